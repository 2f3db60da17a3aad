// What a compile answer turns into: editor markers, the panel's rows, the one-line message of the
// source view, and the tree's message after a batch compile of one object.
import type { DerlemeHatasi, KaynakDerlemeSonucu, TopluDerlemeSonucu } from '../api/komutlar';
import { cevir, sayiliCevir } from '../dil/cevir';
import type { EditorIsareti } from '../editor/KodEditoru';

export interface DerlemeSatiri {
  satir: number;
  kolon: number;
  metin: string;
  uyari: boolean;
}

// A line or column that is not a positive number points at the first one.
function konum(d: unknown): number {
  const n = typeof d === 'number' ? d : typeof d === 'string' && d.trim() !== '' ? Number(d) : NaN;
  return Number.isFinite(n) && n >= 1 ? Math.floor(n) : 1;
}

/** The rows of the answer in order; a missing list is an empty one. */
export function derlemeSatirlari(sonuc: KaynakDerlemeSonucu | null): DerlemeSatiri[] {
  return (sonuc?.hatalar ?? []).map((h: DerlemeHatasi) => ({
    satir: konum(h.LINE),
    kolon: konum(h.POSITION),
    metin: String(h.TEXT ?? '').trim(),
    uyari: h.ATTRIBUTE === 'WARNING',
  }));
}

export function derlemeIsaretleri(satirlar: readonly DerlemeSatiri[]): EditorIsareti[] {
  return satirlar.map((s) => ({ satir: s.satir, kolon: s.kolon, mesaj: s.metin, uyari: s.uyari }));
}

/** "HR.P compiled: INVALID — 2 errors — 1 warning" */
export function derlemeMesaji(tam: string, sonuc: KaynakDerlemeSonucu): string {
  const satirlar = derlemeSatirlari(sonuc);
  const uyari = satirlar.filter((s) => s.uyari).length;
  const hata = satirlar.length - uyari;
  return (
    cevir('kaynak.derlendi', tam, sonuc.durum) +
    (hata > 0 ? sayiliCevir('kaynak.derleme-hata-sayi', hata, String(hata)) : '') +
    (uyari > 0 ? sayiliCevir('kaynak.derleme-uyari-sayi', uyari, String(uyari)) : '')
  );
}

/** A database version that differs from both the base and the current text was changed elsewhere. */
export function cakismaVarMi(db: string, taban: string, simdiki: string): boolean {
  return db !== taban && db !== simdiki;
}

/** The tree's message after compiling one object. */
export function agacDerlemeMesaji(owner: string, ad: string, sonuc: TopluDerlemeSonucu): string {
  const tam = `${owner}.${ad}`;
  const ilk = sonuc.basarisiz[0];
  if (!ilk) return cevir('agac.derlendi', tam);
  return cevir('agac.derlenemedi', tam, ilk.hata !== '' ? ilk.hata : cevir('dba.toplu-hata-yok'));
}
