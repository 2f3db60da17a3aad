// The keys of a detached worksheet window: the worksheet keys of the current shortcut map, bound to
// the window's own action handling, and the zoom keys. Registered again after every settings
// change, so a changed combination works in every window at once.
import { ayarDinle } from '../ayarlar/depo';
import { kisayolHaritasi, type KisayolEylemi } from '../ayarlar/kisayollar';
import { ZOOM_KOMBOLARI, zoomAdimi, zoomKaydet, zoomOku, zoomSinirla, zoomUygula, type ZoomYonu } from '../ayarlar/zoom';
import { sayfaOlayiDinle, sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { EYLEM_MENU_KIMLIGI } from '../kisayol/eylemler';
import { eylemTetikle, kisayolKaydet, kisayolSil } from '../kisayol/kayit';

/** The shortcut actions a detached window binds, each to the menu action of the same id. */
export const AYRIK_KISAYOL_EYLEMLERI: readonly KisayolEylemi[] = [
  'statement',
  'script',
  'kaydet',
  'plan',
  'satiraGit',
  'bul',
  'degistir',
  'bicimlendir',
  'yerImi',
  'yerImiSonraki',
  'yerImiOnceki',
  'buyut',
  'debug',
  'altPanel',
  'sekmeKapat',
  'ayarlar',
  'yeniWorksheet',
  'palet',
  'hataBildir',
];

/** The menu id a shortcut action runs in a detached window. */
export function ayrikMenuKimligi(eylem: KisayolEylemi): string | null {
  if (eylem === 'satiraGit') return 'satira-git';
  return EYLEM_MENU_KIMLIGI[eylem] ?? null;
}

/**
 * Binds the window's keys; `eylem` runs a menu action id as the window's menu would. A key press
 * and the native menu's echo of it within 300 ms run the action once.
 */
export function ayrikKisayollariKur(eylem: (kimlik: string) => void): () => void {
  let kayitli: string[] = [];
  const kaydet = (kombo: string, isleyici: () => void) => {
    kisayolKaydet(kombo, isleyici);
    kayitli.push(kombo);
  };
  const kur = () => {
    for (const kombo of kayitli) kisayolSil(kombo);
    kayitli = [];
    const harita = kisayolHaritasi();
    for (const e of AYRIK_KISAYOL_EYLEMLERI) {
      const kombo = harita[e];
      const kimlik = ayrikMenuKimligi(e);
      if (kombo && kimlik) kaydet(kombo, () => eylemTetikle('klavye', kimlik, () => eylem(kimlik)));
    }
    for (const [kombo, yon] of Object.entries(ZOOM_KOMBOLARI)) kaydet(kombo, () => ayrikZoomAdimi(yon));
  };
  kur();
  const birak = ayarDinle(() => kur());
  return () => {
    birak();
    for (const kombo of kayitli) kisayolSil(kombo);
    kayitli = [];
  };
}

/**
 * A zoom key in a detached window: the new value from storage, stored, and asked of every window
 * (the main window applies it and the bridge carries it; this window follows the same request).
 */
export function ayrikZoomAdimi(yon: ZoomYonu): void {
  const yeni = zoomAdimi(zoomOku(), yon);
  zoomKaydet(yeni);
  sayfaOlayiYay('tsvdl-zoom', yeni);
}

/**
 * Applies the stored zoom and follows the zoom of the other windows (clamped, not stored: the
 * window that chose it stored it). Applying raises the page's own zoom event, which is heard here
 * again; the value already shown ends that echo.
 */
export function ayrikZoomuIzle(): () => void {
  let gosterilen = zoomOku();
  zoomUygula(gosterilen);
  const izle = (detay: unknown) => {
    const yuzde = zoomSinirla(detay);
    if (yuzde === gosterilen) return;
    gosterilen = yuzde;
    zoomUygula(yuzde);
  };
  const birakmalar = [sayfaOlayiDinle('tsvdl-zoom', izle), sayfaOlayiDinle('tsvdl-zoom-degisti', izle)];
  return () => {
    for (const b of birakmalar) b();
  };
}
