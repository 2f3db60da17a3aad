// The report window's rules without the view: the first title, sizes, labels, the preview cut,
// the error texts and the collection input the main window builds.
import type { RaporParcasi } from '../api/komutlar';
import { cevir, mesajVarMi } from '../dil/cevir';

export const ONIZLEME_SINIRI = 200_000;
export const BOYUT_UYARISI = 10 * 1024 * 1024;
export const JS_HATA_SAYISI = 50;
export const ILK_BASLIK_SINIRI = 160;
export const BASLIK_SINIRI = 200;
export const EPOSTA_SINIRI = 254;
export const ONEMLER = ['dusuk', 'orta', 'yuksek', 'engelleyici'] as const;

/** Characters (code points), not UTF-16 units: a cut never splits one. */
function ilkKarakterler(metin: string, n: number): string {
  let i = 0;
  let sayi = 0;
  while (i < metin.length && sayi < n) {
    const k = metin.codePointAt(i)!;
    i += k > 0xffff ? 2 : 1;
    sayi++;
  }
  return metin.slice(0, i);
}

/** The first non-blank line of the context, trimmed, cut to 160 characters; "" without one. */
export function ilkBaslik(baglam: string | null | undefined): string {
  const satir = (baglam ?? '').split(/\r?\n/).find((s) => s.trim() !== '');
  return satir === undefined ? '' : ilkKarakterler(satir.trim(), ILK_BASLIK_SINIRI);
}

export function boyutMetni(bayt: number): string {
  if (bayt < 1024) return `${bayt} B`;
  if (bayt < 1024 * 1024) return `${(bayt / 1024).toFixed(1)} KB`;
  return `${(bayt / (1024 * 1024)).toFixed(1)} MB`;
}

/** The translated name of a part; its file name where the table has none. */
export function ekEtiketi(p: Pick<RaporParcasi, 'kimlik' | 'ad'>): string {
  const anahtar = `hatarapor.ek-${p.kimlik.startsWith('ws-') ? 'ws' : p.kimlik}`;
  return mesajVarMi(anahtar) ? cevir(anahtar) : p.ad;
}

/**
 * The file name shown beside a part's label: a worksheet's own, made from its title. The other
 * parts' names are the package's fixed entries; their label says what they hold.
 */
export function ekAdi(p: Pick<RaporParcasi, 'kimlik' | 'ad'>): string {
  if (!p.kimlik.startsWith('ws-')) return '';
  return p.ad.slice(p.ad.lastIndexOf('/') + 1);
}

/** A text part as previewed: its first 200,000 characters and the note when it is longer. */
export function onizlemeMetni(icerik: string): { metin: string; kesildi: boolean } {
  const bas = ilkKarakterler(icerik, ONIZLEME_SINIRI);
  return bas.length < icerik.length ? { metin: bas, kesildi: true } : { metin: icerik, kesildi: false };
}

/**
 * What the window shows for a failure: without a leading "Error:", cut at U+001F; a report key
 * shown as its text with the part after the separator in {0}.
 */
export function raporHataMetni(hata: unknown): string {
  const ham = hata instanceof Error ? hata.message : String(hata);
  const metin = ham.replace(/^Error:\s*/, '');
  const ayrac = metin.indexOf('\u001f');
  const bas = ayrac < 0 ? metin : metin.slice(0, ayrac);
  const arguman = ayrac < 0 ? '' : metin.slice(ayrac + 1);
  return bas.startsWith('hatarapor.') ? cevir(bas, arguman) : metin;
}

export function secilenler(parcalar: readonly RaporParcasi[], cikarilan: ReadonlySet<string>): RaporParcasi[] {
  return parcalar.filter((p) => !cikarilan.has(p.kimlik));
}

export function toplamBoyut(parcalar: readonly RaporParcasi[]): number {
  return parcalar.reduce((t, p) => t + p.boyut, 0);
}

// --- the collection input

export interface WsGirdisi {
  baslik: string;
  icerik: string;
  baglanti: string | null;
}

export interface ToplaGirdisi {
  worksheetler: WsGirdisi[];
  mesajlar: string[];
  baglam: string | null;
  baglanti: unknown;
  ekran: string | null;
  js_hatalari: string[];
  arayuz: {
    aktif_baglanti: string | null;
    baglanti_sayisi: number;
    konum: string;
    ekran_boyutu: string;
    uygulama_acik: boolean;
  };
}

/** The open worksheets of the kept tab list (its JSON text): non-blank worksheet tabs only. */
export function worksheetGirdileri(json: string | null): WsGirdisi[] {
  if (json === null) return [];
  let liste: unknown;
  try {
    liste = JSON.parse(json);
  } catch {
    return [];
  }
  if (!Array.isArray(liste)) return [];
  const sonuc: WsGirdisi[] = [];
  for (const k of liste) {
    if (typeof k !== 'object' || k === null) continue;
    const r = k as Record<string, unknown>;
    if (r.tur !== undefined && r.tur !== 'worksheet') continue;
    const icerik = typeof r.icerik === 'string' ? r.icerik : '';
    if (icerik.trim() === '') continue;
    sonuc.push({
      baslik: typeof r.baslik === 'string' ? r.baslik : 'Worksheet',
      icerik,
      baglanti: typeof r.baglanti === 'string' ? r.baglanti : null,
    });
  }
  return sonuc;
}

/** The message panel's lines, oldest first; a repeated one as "text (×n)". */
export function mesajSatirlari(mesajlar: readonly { metin: string; adet: number }[]): string[] {
  return mesajlar.map((m) => (m.adet > 1 ? `${m.metin} (×${m.adet})` : m.metin));
}

export interface GirdiKaynaklari {
  worksheetJson: string | null;
  mesajlar: readonly { metin: string; adet: number }[];
  tanimlar: readonly { ad: string }[];
  aktif: string | null;
  jsHatalari: readonly string[];
  konum: string;
  genislik: number;
  yukseklik: number;
  uygulamaAcik: boolean;
}

export function toplaGirdisiKur(k: GirdiKaynaklari, olay: { baglam: string | null; ekran: string | null }): ToplaGirdisi {
  return {
    worksheetler: worksheetGirdileri(k.worksheetJson),
    mesajlar: mesajSatirlari(k.mesajlar),
    baglam: olay.baglam,
    baglanti: (k.aktif !== null && k.tanimlar.find((t) => t.ad === k.aktif)) || null,
    ekran: olay.ekran,
    js_hatalari: k.jsHatalari.slice(-JS_HATA_SAYISI),
    arayuz: {
      aktif_baglanti: k.aktif,
      baglanti_sayisi: k.tanimlar.length,
      konum: k.konum,
      ekran_boyutu: `${k.genislik}x${k.yukseklik}`,
      uygulama_acik: k.uygulamaAcik,
    },
  };
}
