// Binding the shortcut map to a window's actions, and handing the menu's combinations to the
// native menu as accelerators.
import { nativeKisayollariGuncelle } from '../api/komutlar';
import { ayarDinle } from '../ayarlar/depo';
import { DEBUG_ADIM_EYLEMLERI, kisayolHaritasi, type KisayolEylemi, type KisayolHaritasi } from '../ayarlar/kisayollar';
import { ZOOM_KOMBOLARI, type ZoomYonu } from '../ayarlar/zoom';
import { eylemTetikle, hizlandiriciMetni, kisayolKaydet, kisayolSil, kisayolUstuneKaydet } from './kayit';

/** The main window's menu action each shortcut action runs. */
export const EYLEM_MENU_KIMLIGI: Readonly<Partial<Record<KisayolEylemi, string>>> = {
  solPanel: 'sol-panel',
  altPanel: 'alt-panel',
  palet: 'palet',
  statement: 'calistir-statement',
  script: 'calistir-script',
  kaydet: 'kaydet',
  ac: 'dosya-ac',
  plan: 'plan',
  ayarlar: 'ayarlar',
  yeniWorksheet: 'yeni-worksheet',
  sekmeKapat: 'sekme-kapat',
  sekmeGeriAc: 'sekme-geri-ac',
  disaAktar: 'disa-aktar',
  bul: 'bul',
  degistir: 'degistir',
  bicimlendir: 'bicimlendir',
  yerImi: 'yer-imi',
  yerImiSonraki: 'yer-imi-sonraki',
  yerImiOnceki: 'yer-imi-onceki',
  buyut: 'editor-buyut',
  debug: 'debug',
  hataBildir: 'hata-bildir',
};

/** The actions whose combinations the native menu shows, by the menu item's id. */
export const NATIVE_MENU_KIMLIKLERI: Readonly<Partial<Record<KisayolEylemi, string>>> = {
  statement: 'calistir-statement',
  script: 'calistir-script',
  plan: 'plan',
  yeniWorksheet: 'yeni-worksheet',
  ac: 'dosya-ac',
  kaydet: 'kaydet',
  solPanel: 'sol-panel',
  altPanel: 'alt-panel',
  palet: 'palet',
  ayarlar: 'ayarlar',
  hataBildir: 'hata-bildir',
  satiraGit: 'satira-git',
  sekmeKapat: 'sekme-kapat',
  sekmeGeriAc: 'sekme-geri-ac',
  disaAktar: 'disa-aktar',
  bul: 'bul',
  yerImi: 'yer-imi',
  buyut: 'editor-buyut',
};

/** native menu item id → accelerator text ("" = none). */
export function nativeHizlandiricilar(harita: KisayolHaritasi): Record<string, string> {
  const sonuc: Record<string, string> = {};
  for (const [eylem, menuKimligi] of Object.entries(NATIVE_MENU_KIMLIKLERI)) {
    sonuc[menuKimligi] = hizlandiriciMetni(harita[eylem as KisayolEylemi]);
  }
  return sonuc;
}

export interface AnaPencereEylemleri {
  /** Runs the main window's action of a menu id. */
  menuEylemi: (kimlik: string) => void;
  satiraGit: () => void;
  geri: () => void;
  ileri: () => void;
  zoom: (yon: ZoomYonu) => void;
}

/**
 * Registers the main window's shortcuts from the current map, and again after every settings
 * change; each time the native menu gets the new accelerators. Returns what removes them all.
 */
export function anaPencereKisayollariniKur(eylemler: AnaPencereEylemleri): () => void {
  let kayitli: string[] = [];

  const kaydet = (kombo: string, isleyici: () => void) => {
    kisayolKaydet(kombo, isleyici);
    kayitli.push(kombo);
  };

  const kur = () => {
    for (const kombo of kayitli) kisayolSil(kombo);
    kayitli = [];
    const harita = kisayolHaritasi();
    for (const [eylem, kombo] of Object.entries(harita) as [KisayolEylemi, string][]) {
      if (kombo === '' || DEBUG_ADIM_EYLEMLERI.includes(eylem)) continue;
      if (eylem === 'satiraGit') kaydet(kombo, eylemler.satiraGit);
      else if (eylem === 'geri') kaydet(kombo, eylemler.geri);
      else if (eylem === 'ileri') kaydet(kombo, eylemler.ileri);
      else {
        const menuKimligi = EYLEM_MENU_KIMLIGI[eylem];
        if (menuKimligi) kaydet(kombo, () => eylemTetikle('klavye', menuKimligi, () => eylemler.menuEylemi(menuKimligi)));
      }
    }
    for (const [kombo, yon] of Object.entries(ZOOM_KOMBOLARI)) kaydet(kombo, () => eylemler.zoom(yon));
    nativeKisayollariGuncelle(nativeHizlandiricilar(harita)).catch(() => undefined);
  };

  kur();
  const birak = ayarDinle(() => kur());
  return () => {
    birak();
    for (const kombo of kayitli) kisayolSil(kombo);
    kayitli = [];
  };
}

export type DebugAdimIsleyicileri = Record<'debugDevam' | 'debugAtla' | 'debugGir' | 'debugCik' | 'debugDurdur', () => void>;

/**
 * While a debug session runs its step keys lie over whatever those keys do otherwise; ending
 * the session gives the keys back. Follows settings changes meanwhile. Every step takes a press
 * of its own: a key held down (the one that started the run, say) would otherwise step on with
 * its repeats and pass the breakpoint the user was waiting for.
 */
export function debugKisayollariniKur(isleyiciler: DebugAdimIsleyicileri): () => void {
  let birakmalar: (() => void)[] = [];
  const kur = () => {
    for (const birak of birakmalar.reverse()) birak();
    const harita = kisayolHaritasi();
    // Always in the order continue, step over, step into, step out, stop, whatever order the
    // handlers came in: with two step actions on one key the later one wins, the same each time.
    birakmalar = (DEBUG_ADIM_EYLEMLERI as readonly (keyof DebugAdimIsleyicileri)[])
      .filter((eylem) => harita[eylem] !== '')
      .map((eylem) => kisayolUstuneKaydet(harita[eylem], isleyiciler[eylem], { tekrarsiz: true }));
  };
  kur();
  const ayarBirak = ayarDinle(() => kur());
  return () => {
    ayarBirak();
    for (const birak of birakmalar.reverse()) birak();
    birakmalar = [];
  };
}
