// What the editor's completion, signature help and hover know of the database: columns, package
// members and subprogram signatures, all from the local catalogue through the command wrappers.
// The caches live as long as the window and hold pending lookups too, so a burst of keystrokes
// asking for the same table or package costs one command.
import { kaynakGetir, kolonlarGetir, paletAra, tanimBul, type KolonListesi, type PaletSonucu, type TanimAdayi } from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { imzalariCoz, type Imza } from './metinCozumleme';

const KOLON_OMRU_MS = 30_000;

let saat: () => number = () => Date.now();

/** The clock the column cache ages by; tests set their own. */
export function servisSaatiAyarla(yeni: (() => number) | null): void {
  saat = yeni ?? (() => Date.now());
}

const kolonOnbellegi = new Map<string, { zaman: number; soz: Promise<KolonListesi> }>();
const uyeOnbellegi = new Map<string, Promise<string[]>>();
const paletOnbellegi = new Map<string, { zaman: number; soz: Promise<PaletSonucu[]>; satirlar?: PaletSonucu[] }>();
const imzaOnbellegi = new Map<string, Promise<Imza[]>>();

/** Forgets every cached answer (a new catalogue, or a test starting over). */
export function servisOnbellekleriniBosalt(): void {
  kolonOnbellegi.clear();
  paletOnbellegi.clear();
  uyeOnbellegi.clear();
  imzaOnbellegi.clear();
}

const BOS_KOLONLAR = (owner: string | null, tablo: string): KolonListesi => ({ owner: owner ?? '', tablo, kolonlar: [] });

/**
 * The columns of a table, from the cache when its entry is younger than 30 s. A failed lookup
 * is kept as an empty answer for the same 30 s, so a missing table does not cost a command per
 * keystroke.
 */
export function onbellekliKolonlar(owner: string | null | undefined, tablo: string, baglanti: string | null): Promise<KolonListesi> {
  const anahtar = [baglanti ?? '', owner ?? '', tablo].join('|');
  const simdi = saat();
  const kayit = kolonOnbellegi.get(anahtar);
  if (kayit && simdi - kayit.zaman < KOLON_OMRU_MS) return kayit.soz;
  const soz = kolonlarGetir(baglanti as string, tablo, owner ?? null).then(
    (y) => (y && Array.isArray(y.kolonlar) ? y : BOS_KOLONLAR(owner ?? null, tablo)),
    () => BOS_KOLONLAR(owner ?? null, tablo),
  );
  kolonOnbellegi.set(anahtar, { zaman: simdi, soz });
  return soz;
}

/** The most rows `palet_ara` answers: its best matches, prefix matches first, shorter names first. */
export const PALET_SINIRI = 50;
const PALET_OMRU_MS = 30_000;

// An object refresh or a sync changes what the palette would answer.
sayfaOlayiDinle('tsvdl-indeks-degisti', () => paletOnbellegi.clear());
sayfaOlayiDinle('tsvdl-senkron', () => paletOnbellegi.clear());

/**
 * The palette's answer for a word, kept per window for 30 s. A longer word is answered from a
 * shorter one's answer without a command when that answer holds every row that begins with the
 * longer word: it was not full (so it held every match), or all its rows begin with the longer
 * word (so they are that word's best 50 too). Completion reads only the rows that begin with
 * the word, so such an answer gives only those.
 */
export function onbellekliPalet(baglanti: string | null, kelime: string): Promise<PaletSonucu[]> {
  const buyuk = kelime.toUpperCase();
  const onek = `${baglanti ?? ''}|`;
  const simdi = saat();
  const kayit = paletOnbellegi.get(onek + buyuk);
  if (kayit && simdi - kayit.zaman < PALET_OMRU_MS) return kayit.soz;
  for (let n = buyuk.length - 1; n >= 1; n--) {
    const kisa = paletOnbellegi.get(onek + buyuk.slice(0, n));
    if (!kisa?.satirlar || simdi - kisa.zaman >= PALET_OMRU_MS) continue;
    const uyan = kisa.satirlar.filter((r) => r.ad.toUpperCase().startsWith(buyuk));
    if (kisa.satirlar.length < PALET_SINIRI || uyan.length === kisa.satirlar.length) return Promise.resolve(uyan);
  }
  const girdi: { zaman: number; soz: Promise<PaletSonucu[]>; satirlar?: PaletSonucu[] } = { zaman: simdi, soz: Promise.resolve([]) };
  girdi.soz = paletAra(baglanti, kelime).then(
    (satirlar) => {
      girdi.satirlar = satirlar;
      return satirlar;
    },
    (e: unknown) => {
      if (paletOnbellegi.get(onek + buyuk) === girdi) paletOnbellegi.delete(onek + buyuk);
      throw e;
    },
  );
  if (paletOnbellegi.size >= 256) for (const [k, g] of paletOnbellegi) if (simdi - g.zaman >= PALET_OMRU_MS) paletOnbellegi.delete(k);
  paletOnbellegi.set(onek + buyuk, girdi);
  return girdi.soz;
}

const metin = (d: unknown) => (d === null || d === undefined ? '' : String(d));
const varMi = (d: unknown) => d !== null && d !== undefined && String(d) !== '';

/** "VARCHAR2(30 CHAR) · NOT NULL", "NUMBER(10,2)", "DATE". */
export function kolonTipMetni(k: Record<string, unknown>): string {
  const tip = metin(k.DATA_TYPE);
  let s = tip;
  if (tip.includes('CHAR') && varMi(k.CHAR_LENGTH)) s += `(${metin(k.CHAR_LENGTH)}${k.CHAR_USED === 'C' ? ' CHAR' : ''})`;
  else if (tip === 'NUMBER' && varMi(k.DATA_PRECISION)) {
    const olcek = varMi(k.DATA_SCALE) && Number(k.DATA_SCALE) !== 0 ? `,${metin(k.DATA_SCALE)}` : '';
    s += `(${metin(k.DATA_PRECISION)}${olcek})`;
  }
  if (k.NULLABLE === 'N') s += ' · NOT NULL';
  return s;
}

/** The source text of an object from the catalogue (or the database, when not yet cached there). */
export async function kaynakMetni(baglanti: string | null, owner: string, tip: string, ad: string): Promise<string> {
  const y = await kaynakGetir(baglanti, owner, tip, ad);
  return typeof y?.icerik === 'string' ? y.icerik : '';
}

const paketAdayi = (adaylar: readonly TanimAdayi[]) =>
  adaylar.find((a) => a.tip === 'PACKAGE') ?? adaylar.find((a) => a.tip === 'PACKAGE BODY');

const UYE_SATIRI = /^[ \t]*(?:procedure|function)[ \t]+("[^"]+"|[A-Za-z0-9_$#]+)/gim;

async function uyeleriGetir(ad: string, baglanti: string | null): Promise<string[] | undefined> {
  const aday = paketAdayi(await tanimBul(baglanti, ad));
  if (!aday) return undefined;
  const kaynak = await kaynakMetni(baglanti, aday.owner, 'PACKAGE', aday.ad);
  const uyeler: string[] = [];
  for (const m of kaynak.matchAll(UYE_SATIRI)) {
    const uye = m[1].replace(/"/g, '');
    if (!uyeler.includes(uye)) uyeler.push(uye);
  }
  return uyeler;
}

/**
 * The procedures and functions a package's spec declares, each once, in text order. A package
 * not found, or whose source could not be read, gives none and is asked for again next time.
 */
export function paketUyeleri(paket: string, baglanti: string | null): Promise<string[]> {
  const anahtar = `${baglanti ?? ''}|${paket.toUpperCase()}`;
  let soz = uyeOnbellegi.get(anahtar);
  if (!soz) {
    const yeni = uyeleriGetir(paket.toUpperCase(), baglanti).then(
      (l) => {
        if (l === undefined && uyeOnbellegi.get(anahtar) === yeni) uyeOnbellegi.delete(anahtar);
        return l ?? [];
      },
      () => {
        if (uyeOnbellegi.get(anahtar) === yeni) uyeOnbellegi.delete(anahtar);
        return [] as string[];
      },
    );
    uyeOnbellegi.set(anahtar, yeni);
    soz = yeni;
  }
  return soz;
}

async function imzalariGetir(paket: string | null, ad: string, baglanti: string | null): Promise<Imza[]> {
  const anahtarAd = (paket ?? ad).toUpperCase();
  const adaylar = await tanimBul(baglanti, anahtarAd);
  const aday = paket ? paketAdayi(adaylar) : adaylar.find((a) => a.tip === 'FUNCTION' || a.tip === 'PROCEDURE');
  if (!aday) return [];
  const kaynak = await kaynakMetni(baglanti, aday.owner, paket ? 'PACKAGE' : aday.tip, aday.ad);
  return imzalariCoz(kaynak);
}

/**
 * The signatures of a package's subprograms (or of a stand-alone unit); with both a package and
 * a name, only those of that name. A lookup that fails or finds none is not kept.
 */
export async function altProgramImzalari(paket: string | null, ad: string | null, baglanti: string | null): Promise<Imza[]> {
  const anahtarAd = (paket ?? ad ?? '').toUpperCase();
  const anahtar = [baglanti ?? '', paket ? 'P' : 'S', anahtarAd].join('|');
  let soz = imzaOnbellegi.get(anahtar);
  if (!soz) {
    soz = imzalariGetir(paket, ad ?? anahtarAd, baglanti);
    imzaOnbellegi.set(anahtar, soz);
    soz.then(
      (l) => l.length === 0 && imzaOnbellegi.get(anahtar) === soz && imzaOnbellegi.delete(anahtar),
      () => imzaOnbellegi.get(anahtar) === soz && imzaOnbellegi.delete(anahtar),
    );
  }
  const hepsi = await soz;
  if (!paket || !ad) return hepsi;
  const aranan = ad.toUpperCase();
  return hepsi.filter((i) => i.ad.toUpperCase() === aranan);
}

/** The signatures with parameters that a call of `ad` (after `niteleyici`, when given) may mean. */
export async function cagriImzalari(niteleyici: string | null, ad: string, baglanti: string | null): Promise<Imza[]> {
  const guvenli = (s: Promise<Imza[]>) => s.catch(() => [] as Imza[]);
  let imzalar: Imza[] = niteleyici ? await guvenli(altProgramImzalari(niteleyici, ad, baglanti)) : [];
  if (imzalar.length === 0) {
    const aranan = ad.toUpperCase();
    imzalar = (await guvenli(altProgramImzalari(null, ad, baglanti))).filter((i) => i.ad.toUpperCase() === aranan);
  }
  return imzalar.filter((i) => i.parametreler.length > 0);
}
