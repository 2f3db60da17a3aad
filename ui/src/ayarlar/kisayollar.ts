// Which key combination runs which action: a common base, one of two profiles for the run keys,
// and the user's overrides. Combinations are lower-case parts joined by "+" in the order
// "cmd", "shift", "alt", key.
import { macMi } from '../cerceve/platform';
import { ayarlar } from './depo';
import { TSVDL_PROFIL } from './varsayilan';

export const KISAYOL_EYLEMLERI = [
  { ad: 'statement', etiket: 'kisayol.statement' },
  { ad: 'script', etiket: 'kisayol.script' },
  { ad: 'plan', etiket: 'kisayol.plan' },
  { ad: 'yeniWorksheet', etiket: 'kisayol.yeni-worksheet' },
  { ad: 'ac', etiket: 'kisayol.dosya-ac' },
  { ad: 'kaydet', etiket: 'kisayol.kaydet' },
  { ad: 'palet', etiket: 'kisayol.palet' },
  { ad: 'solPanel', etiket: 'kisayol.sol-panel' },
  { ad: 'altPanel', etiket: 'kisayol.alt-panel' },
  { ad: 'satiraGit', etiket: 'kisayol.satira-git' },
  { ad: 'geri', etiket: 'kisayol.geri' },
  { ad: 'ileri', etiket: 'kisayol.ileri' },
  { ad: 'ayarlar', etiket: 'kisayol.ayarlar' },
  { ad: 'hataBildir', etiket: 'kisayol.hata-bildir' },
  { ad: 'sekmeKapat', etiket: 'kisayol.sekme-kapat' },
  { ad: 'sekmeGeriAc', etiket: 'kisayol.sekme-geri-ac' },
  { ad: 'disaAktar', etiket: 'kisayol.disa-aktar' },
  { ad: 'bul', etiket: 'kisayol.bul' },
  { ad: 'degistir', etiket: 'kisayol.degistir' },
  { ad: 'bicimlendir', etiket: 'kisayol.bicimlendir' },
  { ad: 'yerImi', etiket: 'kisayol.yer-imi' },
  { ad: 'yerImiSonraki', etiket: 'kisayol.yer-imi-sonraki' },
  { ad: 'yerImiOnceki', etiket: 'kisayol.yer-imi-onceki' },
  { ad: 'buyut', etiket: 'kisayol.buyut' },
  { ad: 'debug', etiket: 'kisayol.debug' },
  { ad: 'debugDevam', etiket: 'debug.devam' },
  { ad: 'debugAtla', etiket: 'debug.atla' },
  { ad: 'debugGir', etiket: 'debug.gir' },
  { ad: 'debugCik', etiket: 'debug.cik' },
  { ad: 'debugDurdur', etiket: 'debug.durdur' },
] as const;

export type KisayolEylemi = (typeof KISAYOL_EYLEMLERI)[number]['ad'];
export type KisayolHaritasi = Record<KisayolEylemi, string>;

/** The debugger's step actions: live only during a debug session, so they may share keys. */
export const DEBUG_ADIM_EYLEMLERI: readonly KisayolEylemi[] = ['debugDevam', 'debugAtla', 'debugGir', 'debugCik', 'debugDurdur'];

/** Combinations that can never be assigned. */
export const SABIT_KOMBOLAR: readonly string[] = ['cmd+/', 'cmd+=', 'cmd+shift+=', 'cmd++', 'cmd+shift++', 'cmd+-', 'cmd+0', 'cmd+q', 'cmd+a'];

const EYLEM_ADLARI = new Set<string>(KISAYOL_EYLEMLERI.map((e) => e.ad));

export function kisayolEylemiMi(ad: string): ad is KisayolEylemi {
  return EYLEM_ADLARI.has(ad);
}

function temelHarita(mac: boolean): Omit<KisayolHaritasi, 'statement' | 'script' | 'plan'> {
  return {
    yeniWorksheet: 'cmd+t',
    ac: 'cmd+o',
    kaydet: 'cmd+s',
    palet: 'cmd+p',
    solPanel: 'cmd+b',
    altPanel: 'cmd+j',
    satiraGit: 'cmd+g',
    geri: 'cmd+[',
    ileri: 'cmd+]',
    ayarlar: 'cmd+,',
    hataBildir: '',
    sekmeKapat: 'cmd+w',
    sekmeGeriAc: 'cmd+shift+t',
    disaAktar: 'cmd+shift+e',
    bul: 'cmd+f',
    degistir: 'cmd+h',
    bicimlendir: 'shift+alt+f',
    yerImi: 'cmd+f2',
    yerImiSonraki: 'f2',
    yerImiOnceki: 'shift+f2',
    buyut: 'cmd+shift+m',
    debug: 'cmd+shift+f9',
    debugDevam: mac ? 'f9' : 'f8',
    debugAtla: mac ? 'f8' : 'f10',
    debugGir: mac ? 'f7' : 'f11',
    debugCik: mac ? 'shift+f8' : 'shift+f11',
    debugDurdur: 'shift+f5',
  };
}

/** The run keys of a profile. */
export function profilKombolari(profil: string): Pick<KisayolHaritasi, 'statement' | 'script' | 'plan'> {
  return profil === TSVDL_PROFIL
    ? { statement: 'f9', script: 'f5', plan: 'f10' }
    : { statement: 'f8', script: 'shift+f8', plan: 'shift+f10' };
}

/** The effective map: base, the profile's run keys, then every non-empty override of a known action. */
export function kisayolHaritasi(
  profil: string = ayarlar().kisayolProfili,
  ozel: Readonly<Record<string, string>> = ayarlar().kisayolOzel,
  mac: boolean = macMi(),
): KisayolHaritasi {
  const harita: KisayolHaritasi = { ...temelHarita(mac), ...profilKombolari(profil) };
  for (const [eylem, kombo] of Object.entries(ozel)) {
    if (kisayolEylemiMi(eylem) && typeof kombo === 'string' && kombo !== '') harita[eylem] = kombo.toLowerCase();
  }
  return harita;
}

const MAC_SEMBOL: Record<string, string> = { cmd: '⌘', ctrl: '⌃', shift: '⇧', alt: '⌥' };
const ADLAR: Record<string, string> = { cmd: 'Ctrl', ctrl: 'Ctrl', shift: 'Shift', alt: 'Alt' };

/** A combination as the user reads it: "Ctrl+Shift+T", or "⌘⇧T" on a Mac. */
export function kisayolGoster(kombo: string, mac: boolean = macMi()): string {
  if (kombo === '') return '';
  const parcalar = kombo.split(/\+(?=.)/).map((p) => (mac ? MAC_SEMBOL[p] : ADLAR[p]) ?? p.toUpperCase());
  return parcalar.join(mac ? '' : '+');
}

/** The display text of an action's combination in a map (the effective one by default). */
export function eylemTusu(eylem: KisayolEylemi, harita: KisayolHaritasi = kisayolHaritasi(), mac: boolean = macMi()): string {
  return kisayolGoster(harita[eylem] ?? '', mac);
}

/**
 * A tooltip with its shortcut: the key in parentheses after a blank, or after " · " when the text
 * already ends with ")"; the text alone when the action has no key.
 */
export function kisayolluIpucu(metin: string, tus: string): string {
  if (tus === '') return metin;
  return metin.endsWith(')') ? `${metin} · ${tus}` : `${metin} (${tus})`;
}
