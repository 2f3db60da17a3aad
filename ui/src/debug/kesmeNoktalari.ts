// The breakpoints the user set in source views, kept in the browser's local storage per
// connection and unit, with their conditions and whether they are enabled.
import type { DebugBreakpoint } from '../api/komutlar';
import { depoOlustur, type Depo } from '../ortak/depo';

export const BREAKPOINT_ANAHTARI = 'debug-breakpoints';

export interface KesmeNoktasi {
  baglanti: string;
  owner: string;
  tip: string;
  ad: string;
  satir: number;
  kosul: string;
  etkin: boolean;
}

export interface Birim {
  owner: string;
  tip: string;
  ad: string;
}

const ayni = (a: string, b: string) => a.toUpperCase() === b.toUpperCase();

/** The breakpoint belongs to this unit of this connection: owner, type and name compared in upper case. */
export function birimin(k: KesmeNoktasi, baglanti: string, b: Birim): boolean {
  return k.baglanti === baglanti && ayni(k.owner, b.owner) && ayni(k.tip, b.tip) && ayni(k.ad, b.ad);
}

function kesmeNoktasiMi(x: unknown): x is KesmeNoktasi {
  if (typeof x !== 'object' || x === null) return false;
  const k = x as Record<string, unknown>;
  return (
    typeof k.baglanti === 'string' &&
    typeof k.owner === 'string' &&
    typeof k.tip === 'string' &&
    typeof k.ad === 'string' &&
    typeof k.satir === 'number' &&
    Number.isInteger(k.satir) &&
    k.satir > 0 &&
    typeof k.kosul === 'string' &&
    typeof k.etkin === 'boolean'
  );
}

/** The stored list; entries that cannot be read are dropped, an unreadable store is empty. */
export function kesmeNoktalariniOku(depo: Pick<Storage, 'getItem'> | undefined = globalThis.localStorage): KesmeNoktasi[] {
  try {
    const d: unknown = JSON.parse(depo?.getItem(BREAKPOINT_ANAHTARI) ?? '[]');
    return Array.isArray(d) ? d.filter(kesmeNoktasiMi) : [];
  } catch {
    return [];
  }
}

export class KesmeNoktalari {
  readonly depo: Depo<readonly KesmeNoktasi[]>;

  constructor(private readonly saklama: Pick<Storage, 'getItem' | 'setItem'> | undefined = globalThis.localStorage) {
    this.depo = depoOlustur<readonly KesmeNoktasi[]>(kesmeNoktalariniOku(saklama));
  }

  private yaz(liste: readonly KesmeNoktasi[]): void {
    this.depo.ayarla(liste);
    try {
      this.saklama?.setItem(BREAKPOINT_ANAHTARI, JSON.stringify(liste));
    } catch {
      // a full store keeps the list for this page
    }
  }

  hepsi(): readonly KesmeNoktasi[] {
    return this.depo.al();
  }

  birimde(baglanti: string, b: Birim): KesmeNoktasi[] {
    return this.hepsi().filter((k) => birimin(k, baglanti, b));
  }

  bul(baglanti: string, b: Birim, satir: number): KesmeNoktasi | undefined {
    return this.hepsi().find((k) => birimin(k, baglanti, b) && k.satir === satir);
  }

  /** Adds an enabled breakpoint without a condition, or removes the one on that line; the new one, or null. */
  degistir(baglanti: string, b: Birim, satir: number): KesmeNoktasi | null {
    const var_ = this.bul(baglanti, b, satir);
    if (var_) {
      this.yaz(this.hepsi().filter((k) => k !== var_));
      return null;
    }
    const yeni: KesmeNoktasi = { baglanti, owner: b.owner.toUpperCase(), tip: b.tip.toUpperCase(), ad: b.ad.toUpperCase(), satir, kosul: '', etkin: true };
    this.yaz([...this.hepsi(), yeni]);
    return yeni;
  }

  guncelle(k: KesmeNoktasi, degisen: Partial<Pick<KesmeNoktasi, 'kosul' | 'etkin'>>): KesmeNoktasi {
    const yeni = { ...k, ...degisen };
    this.yaz(this.hepsi().map((x) => (x === k ? yeni : x)));
    return yeni;
  }

  sil(k: KesmeNoktasi): void {
    this.yaz(this.hepsi().filter((x) => x !== k));
  }

  /** Removes every breakpoint of a unit, or of a connection when no unit is given. */
  hepsiniSil(baglanti: string, b?: Birim): void {
    this.yaz(this.hepsi().filter((k) => !(b ? birimin(k, baglanti, b) : k.baglanti === baglanti)));
  }

  /**
   * What a start on this connection sends: the enabled ones only. The back end would set a
   * disabled one all the same, so it never goes.
   */
  gonderilecekler(baglanti: string): DebugBreakpoint[] {
    return this.hepsi()
      .filter((k) => k.baglanti === baglanti && k.etkin)
      .map((k) => ({ owner: k.owner, ad: k.ad, tip: k.tip, satir: k.satir, kosul: k.kosul, etkin: true }));
  }
}
