// The page's one connection to the desktop back end. The back end injects
// `window.__tsvdlKopru` (a promise of the QWebChannel object) before any of our
// scripts run; everything here is wired to it once, on first use.

export interface KopruSinyali<A extends unknown[]> {
  connect(isleyici: (...argumanlar: A) => void): void;
  disconnect?(isleyici: (...argumanlar: A) => void): void;
}

export interface TsvdlKopru {
  readonly etiket: string;
  /** With `semadan` true, a large answer to the call comes through `buyukYanit`. */
  invoke(no: number, komut: string, argumanJson: string, semadan?: boolean): void;
  olayYay(ad: string, yukJson: string, hedef: string, donus?: (hata: string) => void): void;
  pencereIslem(islem: string, arg: string, donus?: (sonuc: string) => void): void;
  ac(url: string, donus?: (hata: string) => void): void;
  cikis(kod: number): void;
  yenidenBaslat(): void;
  /** "yeniden-yuklendi" once after the page was loaded again because the process behind it ended. */
  sayfaCokmesi?(donus?: (sonuc: string) => void): void;
  readonly yanit: KopruSinyali<[no: number, basarili: boolean, govdeJson: string]>;
  /** A large answer: its JSON body waits at `yol` on the program's own scheme, to be read once. */
  readonly buyukYanit?: KopruSinyali<[no: number, basarili: boolean, yol: string]>;
  readonly olay: KopruSinyali<[ad: string, yukJson: string]>;
  readonly kapatmaIstendi: KopruSinyali<[]>;
}

export type KopruKaynagi = TsvdlKopru | PromiseLike<TsvdlKopru>;

export interface GelenOlay<T = unknown> {
  ad: string;
  yuk: T;
}

export type OlayIsleyici<T = unknown> = (olay: GelenOlay<T>) => void;

declare global {
  // eslint-disable-next-line no-var
  var __tsvdlKopru: KopruKaynagi | undefined;
}

export interface Bekleyen {
  coz: (deger: unknown) => void;
  reddet: (neden: unknown) => void;
}

/** Settles the call waiting for answer `no`, once; an answer nobody waits for is dropped. */
export function yanitiTeslimEt(bekleyenler: Map<number, Bekleyen>, no: number, basarili: boolean, govdeJson: string): void {
  const bekleyen = bekleyenler.get(no);
  if (!bekleyen) return;
  bekleyenler.delete(no);
  const govde = jsonCoz(govdeJson);
  if (basarili) bekleyen.coz(govde);
  else bekleyen.reddet(govde);
}

/** What the call gets when a large answer's body could not be read. */
export const YANIT_OKUNAMADI = 'komutun yanıtı okunamadı';

/** Reads a large answer's body as text; rejects when it cannot be had. */
export type GovdeOkuyucu = (yol: string) => Promise<string>;

// The engine serves the program's scheme to XMLHttpRequest (not to fetch); the body is read as
// text and parsed once, where the channel would have carried it as a string inside its own JSON.
export const xhrIleOku: GovdeOkuyucu = (yol) =>
  new Promise((coz, reddet) => {
    const istek = new XMLHttpRequest();
    istek.open('GET', yol);
    istek.responseType = 'text';
    istek.onload = () => (istek.status === 200 ? coz(istek.responseText) : reddet(new Error(`${yol}: ${istek.status}`)));
    istek.onerror = () => reddet(new Error(`${yol}: okunamadı`));
    istek.send();
  });

/**
 * Settles the call waiting for answer `no` with the body read from `yol`, once. An answer
 * nobody here waits for is left alone: the body can be read only once, and it may be another
 * caller's in this page (the back end drops it when its time is up).
 */
export function buyukYanitiTeslimEt(
  bekleyenler: Map<number, Bekleyen>,
  no: number,
  basarili: boolean,
  yol: string,
  oku: GovdeOkuyucu,
): void {
  const bekleyen = bekleyenler.get(no);
  if (!bekleyen) return;
  bekleyenler.delete(no);
  oku(yol).then(
    (metin) => {
      const govde = jsonCoz(metin);
      if (basarili) bekleyen.coz(govde);
      else bekleyen.reddet(govde);
    },
    () => bekleyen.reddet(YANIT_OKUNAMADI),
  );
}

// One registration; the same function listening twice is two of them, and
// each unlisten function removes only its own.
interface Dinleyici {
  isleyici: OlayIsleyici;
}

interface KopruDurumu {
  kopru: Promise<TsvdlKopru> | null;
  /** The bridge once it is connected, for calls sent without waiting a turn. */
  hazir: TsvdlKopru | null;
  sonNo: number;
  bekleyenler: Map<number, Bekleyen>;
  dinleyenler: Map<string, Set<Dinleyici>>;
  kapatmaIsleyicileri: Set<() => void>;
  kapatmaBagi: (() => void) | null;
}

let elleVerilen: KopruKaynagi | undefined;
let govdeOkuyucu: GovdeOkuyucu = xhrIleOku;
let durum: KopruDurumu = yeniDurum();

function yeniDurum(): KopruDurumu {
  return {
    kopru: null,
    hazir: null,
    sonNo: 0,
    bekleyenler: new Map(),
    dinleyenler: new Map(),
    kapatmaIsleyicileri: new Set(),
    kapatmaBagi: null,
  };
}

/**
 * Tests only: use this bridge instead of `window.__tsvdlKopru` (undefined goes
 * back to the injected one) and forget every pending call and listener; large
 * answers are read with `oku` (XMLHttpRequest when not given).
 */
export function kopruAyarla(kaynak: KopruKaynagi | undefined, oku: GovdeOkuyucu = xhrIleOku): void {
  elleVerilen = kaynak;
  govdeOkuyucu = oku;
  durum = yeniDurum();
}

/** JSON text from the back end; a text that does not parse is kept as it came. */
export function jsonCoz(metin: string): unknown {
  try {
    return JSON.parse(metin);
  } catch {
    return metin;
  }
}

function hataYut(hata: unknown): void {
  // A faulty listener must not keep the others from their event; rethrowing
  // outside the loop still lets the page's error recorder see it.
  queueMicrotask(() => {
    throw hata;
  });
}

function bagla(kopru: TsvdlKopru, d: KopruDurumu): TsvdlKopru {
  kopru.yanit.connect((no, basarili, govdeJson) => yanitiTeslimEt(d.bekleyenler, no, basarili, govdeJson));
  const oku = govdeOkuyucu;
  kopru.buyukYanit?.connect((no, basarili, yol) => buyukYanitiTeslimEt(d.bekleyenler, no, basarili, yol, oku));
  kopru.olay.connect((ad, yukJson) => {
    const kume = d.dinleyenler.get(ad);
    if (!kume || kume.size === 0) return;
    const olay: GelenOlay = { ad, yuk: jsonCoz(yukJson) };
    // A listener may unlisten (or listen) while we deliver: walk a copy.
    for (const { isleyici } of [...kume]) {
      try {
        isleyici(olay);
      } catch (hata) {
        hataYut(hata);
      }
    }
  });
  return kopru;
}

/** The bridge object, connected to our signal handlers; obtained once. */
export function kopruAl(): Promise<TsvdlKopru> {
  if (durum.kopru) return durum.kopru;
  const d = durum;
  const kaynak = elleVerilen ?? globalThis.__tsvdlKopru;
  d.kopru = kaynak
    ? Promise.resolve(kaynak).then((kopru) => (d.hazir = bagla(kopru, d)))
    : Promise.reject(new Error('masaüstü köprüsü yok (sayfa uygulamanın penceresinde açılmamış)'));
  return d.kopru;
}

/** Sends a command; settles when the back end answers that call's number. */
export async function kopruInvoke(komut: string, argumanJson: string): Promise<unknown> {
  const d = durum;
  const kopru = await kopruAl();
  return gonder(d, kopru, komut, argumanJson);
}

/**
 * The same, sent before this returns when the bridge is connected already: the call's cost on
 * the page falls inside the step that makes it (a save timed on the page includes it).
 */
export function kopruInvokeSimdi(komut: string, argumanJson: string): Promise<unknown> {
  const d = durum;
  return d.hazir ? gonder(d, d.hazir, komut, argumanJson) : kopruInvoke(komut, argumanJson);
}

function gonder(d: KopruDurumu, kopru: TsvdlKopru, komut: string, argumanJson: string): Promise<unknown> {
  const no = ++d.sonNo;
  return new Promise((coz, reddet) => {
    d.bekleyenler.set(no, { coz, reddet });
    try {
      if (kopru.buyukYanit) kopru.invoke(no, komut, argumanJson, true);
      else kopru.invoke(no, komut, argumanJson);
    } catch (hata) {
      d.bekleyenler.delete(no);
      reddet(hata);
    }
  });
}

/** Calls a slot whose return value comes back through a callback. */
export async function slotCagir<T>(cagir: (kopru: TsvdlKopru, donus: (deger: T) => void) => void): Promise<T> {
  const kopru = await kopruAl();
  return new Promise<T>((coz, reddet) => {
    try {
      cagir(kopru, coz);
    } catch (hata) {
      reddet(hata);
    }
  });
}

/** For slots that answer "" on success and an error text otherwise. */
export function bosIseTamam(sonuc: string): void {
  if (sonuc !== '') throw sonuc;
}

export async function dinleyiciEkle(ad: string, isleyici: OlayIsleyici): Promise<() => void> {
  const d = durum;
  await kopruAl();
  let kume = d.dinleyenler.get(ad);
  if (!kume) {
    kume = new Set();
    d.dinleyenler.set(ad, kume);
  }
  const kayit: Dinleyici = { isleyici };
  kume.add(kayit);
  return () => kayitlariCikar(d, ad, (k) => k === kayit);
}

/** Removes every registration of this function for the event. */
export function dinleyiciCikar(ad: string, isleyici: OlayIsleyici): void {
  kayitlariCikar(durum, ad, (k) => k.isleyici === isleyici);
}

function kayitlariCikar(d: KopruDurumu, ad: string, secilen: (k: Dinleyici) => boolean): void {
  const kume = d.dinleyenler.get(ad);
  if (!kume) return;
  for (const k of [...kume]) if (secilen(k)) kume.delete(k);
  if (kume.size === 0) d.dinleyenler.delete(ad);
}

/** How many listeners of this page wait for the event (diagnostics and tests). */
export function dinleyenSayisi(ad: string): number {
  return durum.dinleyenler.get(ad)?.size ?? 0;
}

function kapatmaIstendi(d: KopruDurumu): void {
  for (const isleyici of [...d.kapatmaIsleyicileri]) {
    try {
      isleyici();
    } catch (hata) {
      hataYut(hata);
    }
  }
}

// The back end holds a window's close back only while its page listens for it, so the signal
// is connected while there is at least one handler: a page without one closes normally.
export async function kapatmaIsleyicisiEkle(isleyici: () => void): Promise<() => void> {
  const d = durum;
  const kopru = await kopruAl();
  const kayit = () => isleyici();
  if (d.kapatmaIsleyicileri.size === 0) {
    d.kapatmaBagi = () => kapatmaIstendi(d);
    kopru.kapatmaIstendi.connect(d.kapatmaBagi);
  }
  d.kapatmaIsleyicileri.add(kayit);
  return () => {
    if (!d.kapatmaIsleyicileri.delete(kayit) || d.kapatmaIsleyicileri.size > 0) return;
    if (d.kapatmaBagi) kopru.kapatmaIstendi.disconnect?.(d.kapatmaBagi);
    d.kapatmaBagi = null;
  };
}
