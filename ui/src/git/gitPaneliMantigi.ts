// The git file panel's rules without the page: type groups and what may be deployed, the states
// a file or folder shows, the rows of the three views, the deploy script, paths made absolute or
// relative to the project folder, the paths Add hands to the index, and the chosen project.

export type DosyaDurumu = 'yeni' | 'degisti' | 'silindi' | 'catisma' | 'yoksayilan';

export interface KlasorGirdisi {
  ad: string;
  yol: string;
  klasor: boolean;
}

export type GrupKimligi = 'plsql' | 'views' | 'storage' | 'script' | 'diger';

/** The type groups in the order they are shown, with their extensions. */
export const GRUPLAR: readonly { id: GrupKimligi; uzantilar: readonly string[] }[] = [
  { id: 'plsql', uzantilar: ['.plsql', '.pks', '.pkb', '.pls', '.sql', '.prc', '.fnc', '.trg', '.apy', '.api'] },
  { id: 'views', uzantilar: ['.views', '.vw'] },
  { id: 'storage', uzantilar: ['.storage'] },
  { id: 'script', uzantilar: ['.ins', '.cdb', '.upg', '.cre'] },
  { id: 'diger', uzantilar: [] },
];
const EK_DEPLOY = ['.tps', '.tpb', '.bdy', '.spc'];

export const SATIR_YUKSEKLIGI = 22;
export const TASMA = 12;
export const FILTRE_SINIRI = 5000;
export const TAZELEME_ARALIGI_MS = 2000;
export const DAR_GENISLIK = 240;

/** From the last dot to the end, lower-cased; none when that dot starts the path or a folder holds it. */
export function uzanti(yol: string): string | null {
  const i = yol.lastIndexOf('.');
  if (i <= 0 || yol.indexOf('/', i) >= 0) return null;
  return yol.slice(i).toLowerCase();
}

export function grubu(yol: string): GrupKimligi {
  const u = uzanti(yol);
  return GRUPLAR.find((g) => u !== null && g.uzantilar.includes(u))?.id ?? 'diger';
}

export function deployEdilebilir(yol: string): boolean {
  const u = uzanti(yol);
  return u !== null && (grubu(yol) !== 'diger' || EK_DEPLOY.includes(u));
}

export const dosyaAdi = (yol: string): string => yol.slice(yol.lastIndexOf('/') + 1);
export const ustKlasor = (yol: string): string => (yol.includes('/') ? yol.slice(0, yol.lastIndexOf('/')) : '');

/** Every folder above the path, nearest last, the root ('') first. */
export function ustler(yol: string): string[] {
  const c = [''];
  const p = yol.split('/');
  for (let i = 1; i < p.length; i++) c.push(p.slice(0, i).join('/'));
  return c;
}

/** The file's own state, else ignored under an ignored folder, else none. */
export function dosyaDurumu(yol: string, durumlar: ReadonlyMap<string, DosyaDurumu>): DosyaDurumu | null {
  const kendi = durumlar.get(yol);
  if (kendi) return kendi;
  return ustler(yol).some((u) => u !== '' && durumlar.get(u) === 'yoksayilan') ? 'yoksayilan' : null;
}

/** Folder badges: every folder above a changed path, "catisma" never replaced by "degisti". */
export function klasorRozetleri(durumlar: ReadonlyMap<string, DosyaDurumu>): Map<string, 'catisma' | 'degisti'> {
  const c = new Map<string, 'catisma' | 'degisti'>();
  for (const [yol, d] of durumlar) {
    if (d === 'yoksayilan') continue;
    const r = d === 'catisma' ? 'catisma' : 'degisti';
    for (const u of ustler(yol)) if (c.get(u) !== 'catisma') c.set(u, r);
  }
  return c;
}

export function klasorDurumu(yol: string, durumlar: ReadonlyMap<string, DosyaDurumu>, rozetler: ReadonlyMap<string, 'catisma' | 'degisti'>): DosyaDurumu | null {
  if (yol !== '' && dosyaDurumu(yol, durumlar) === 'yoksayilan') return 'yoksayilan';
  return rozetler.get(yol) ?? null;
}

export type Satir =
  | { tur: 'grup'; yol: GrupKimligi; derinlik: 0; acik: boolean; sayi: number }
  | { tur: 'klasor' | 'dosya'; yol: string; baslik: string; derinlik: number; acik: boolean; ikincil?: string }
  | { tur: 'yukleniyor'; yol: string; derinlik: number };

export interface SatirGirdileri {
  gorunum: 'klasor' | 'tur';
  filtre: string;
  listeler: ReadonlyMap<string, readonly KlasorGirdisi[]>;
  acikKlasorler: ReadonlySet<string>;
  acikGruplar: ReadonlySet<string>;
  tumDosyalar: readonly string[] | null;
}

// What the filter and the type view derive from the whole file list, kept beside that list
// (the panel holds one array until the list is read again): each keystroke and each group opened
// would otherwise cut, lower-case, group and sort every one of tens of thousands of paths again.
const kucukAdlarOnbellegi = new WeakMap<readonly string[], string[]>();
const turGruplariOnbellegi = new WeakMap<readonly string[], Map<GrupKimligi, string[]>>();
const BOS: readonly string[] = [];

/** Each path's last segment, lower-cased, in list order. */
function kucukAdlar(tum: readonly string[]): string[] {
  let c = kucukAdlarOnbellegi.get(tum);
  if (!c) {
    c = tum.map((y) => dosyaAdi(y).toLowerCase());
    kucukAdlarOnbellegi.set(tum, c);
  }
  return c;
}

/** The files by type group, each group ordered by its file names regardless of case (ties in list order). */
export function turGruplari(tum: readonly string[]): ReadonlyMap<GrupKimligi, readonly string[]> {
  let c = turGruplariOnbellegi.get(tum);
  if (c) return c;
  const adlar = kucukAdlar(tum);
  const gruplar = new Map<GrupKimligi, number[]>();
  tum.forEach((y, i) => {
    const k = grubu(y);
    const l = gruplar.get(k);
    if (l) l.push(i);
    else gruplar.set(k, [i]);
  });
  c = new Map();
  // a stable sort on the names lower-cased once each, not once per comparison
  for (const [k, l] of gruplar) c.set(k, l.sort((a, b) => (adlar[a] < adlar[b] ? -1 : adlar[a] > adlar[b] ? 1 : 0)).map((i) => tum[i]));
  turGruplariOnbellegi.set(tum, c);
  return c;
}

/** The files whose last segment holds the trimmed filter, in list order, at most FILTRE_SINIRI. */
export function filtrele(tum: readonly string[], filtre: string): string[] {
  const f = filtre.trim().toLowerCase();
  const adlar = kucukAdlar(tum);
  const c: string[] = [];
  for (let i = 0; i < tum.length; i++) {
    if (!adlar[i].includes(f)) continue;
    c.push(tum[i]);
    if (c.length >= FILTRE_SINIRI) break;
  }
  return c;
}

/** The visible rows of the panel. */
export function satirlariKur(g: SatirGirdileri): Satir[] {
  const c: Satir[] = [];
  if (g.filtre.trim() !== '') {
    for (const y of filtrele(g.tumDosyalar ?? BOS, g.filtre)) c.push({ tur: 'dosya', yol: y, baslik: dosyaAdi(y), derinlik: 0, acik: false, ikincil: ustKlasor(y) });
    return c;
  }
  if (g.gorunum === 'tur') {
    const gruplar = turGruplari(g.tumDosyalar ?? BOS);
    for (const { id } of GRUPLAR) {
      const l = gruplar.get(id);
      if (!l) continue;
      const acik = g.acikGruplar.has(id);
      c.push({ tur: 'grup', yol: id, derinlik: 0, acik, sayi: l.length });
      if (!acik) continue;
      for (const y of l) c.push({ tur: 'dosya', yol: y, baslik: dosyaAdi(y), derinlik: 1, acik: false, ikincil: ustKlasor(y) });
    }
    return c;
  }
  const gez = (klasor: string, derinlik: number) => {
    for (const e of g.listeler.get(klasor) ?? []) {
      const acik = e.klasor && g.acikKlasorler.has(e.yol);
      c.push({ tur: e.klasor ? 'klasor' : 'dosya', yol: e.yol, baslik: e.ad, derinlik, acik });
      if (!acik) continue;
      if (g.listeler.has(e.yol)) gez(e.yol, derinlik + 1);
      else c.push({ tur: 'yukleniyor', yol: e.yol, derinlik: derinlik + 1 });
    }
  };
  gez('', 0);
  return c;
}

/** The text deployed for one file: trailing white space gone, "/" after a closing END. */
export function deployParcasi(icerik: string): string {
  const m = icerik.replace(/\s+$/u, '');
  return /\bend\b(?:\s+[\w$#".]+)?\s*;$/iu.test(m) ? `${m}\n/` : m;
}

export function deployBetigi(dosyalar: readonly { yol: string; icerik: string }[]): string {
  return dosyalar.map((d) => `-- ==== ${d.yol} ====\n${deployParcasi(d.icerik)}\n`).join('\n');
}

/** The project folder joined with a relative path, in the folder's own separator. */
export function mutlakYol(klasor: string, goreli: string): string {
  const ayirici = /^[A-Za-z]:/.test(klasor) || klasor.includes('\\') ? '\\' : '/';
  const kok = klasor.replace(/[\\/]+$/, '');
  if (goreli === '') return kok;
  return `${kok}${ayirici}${goreli.replaceAll('/', ayirici)}`;
}

/** A file's path relative to the project folder (letter case aside), or null outside it. */
export function goreliYol(klasor: string, dosya: string): string | null {
  const k = klasor.replaceAll('\\', '/').replace(/\/+$/, '');
  const d = dosya.replaceAll('\\', '/').replace(/\/+$/, '');
  if (d.length <= k.length + 1 || d[k.length] !== '/' || d.slice(0, k.length).toLowerCase() !== k.toLowerCase()) return null;
  return d.slice(k.length + 1);
}

/**
 * What Add stages: each selected path becomes the changed paths at or below it (ignored ones
 * left out); a file without any stays as it is, a folder without any is dropped, as the index
 * refuses a folder.
 */
export function stageYollari(secim: readonly { yol: string; klasor: boolean }[], durumlar: ReadonlyMap<string, DosyaDurumu>): string[] {
  const c = new Set<string>();
  for (const s of secim) {
    const alt = [...durumlar].filter(([y, d]) => d !== 'yoksayilan' && (s.yol === '' || y === s.yol || y.startsWith(`${s.yol}/`))).map(([y]) => y);
    if (alt.length > 0) for (const y of alt) c.add(y);
    else if (!s.klasor) c.add(s.yol);
  }
  return [...c];
}

/** Null for a good name, else the key of the refusal. */
export function adHatasi(ad: string): string | null {
  const a = ad.trim();
  return a === '' || a.includes('/') || a.includes('\\') ? 'gitpanel.ad-gecersiz' : null;
}

/** The listings left after a path went away or was renamed: it and everything below it forgotten. */
export function listeleriUnut<T>(listeler: ReadonlyMap<string, T>, yol: string): Map<string, T> {
  const c = new Map<string, T>();
  for (const [k, v] of listeler) if (k !== yol && !k.startsWith(`${yol}/`)) c.set(k, v);
  return c;
}

/** The stored project when it still exists, else the active connection's, else the first. */
export function secilenProje<P extends { ad: string; baglanti: string }>(projeler: readonly P[], kayitli: string | null, aktif: string | null): P | null {
  return projeler.find((p) => p.ad === kayitli) ?? projeler.find((p) => aktif !== null && p.baglanti === aktif) ?? projeler[0] ?? null;
}

/** The rows between two paths of the list, both included; file and folder rows only. */
export function aralik(satirlar: readonly Satir[], a: string, b: string): string[] {
  const yollar = satirlar.filter((s) => s.tur === 'dosya' || s.tur === 'klasor').map((s) => s.yol);
  const i = yollar.indexOf(a);
  const j = yollar.indexOf(b);
  if (i < 0 || j < 0) return j >= 0 ? [b] : [];
  return yollar.slice(Math.min(i, j), Math.max(i, j) + 1);
}
