// The long-operations box's memory between polls: which jobs were running, when each was first
// seen finished, and which may be removed yet. A job that has just finished is kept from removal
// for a moment, so that a click meant for its stop button does not remove it instead.

export interface UzunIsKaydi {
  id: number;
  baglanti: string;
  sql: string;
  durum: 'kosuyor' | 'bitti' | 'hata' | 'iptal' | 'kopuk' | string;
  baslangicMs: number;
  sureMs: number;
  hata: string | null;
  satir: number | null;
  uyari: string | null;
  sunucu: string | null;
  sonucVar: boolean;
  commitEdildi?: boolean;
}

export const YOKLAMA_MS = 1500;
export const KORUMA_MS = 1500;

export class IsKutusuDurumu {
  liste: UzunIsKaydi[] = [];
  private readonly kosan = new Set<number>();
  private readonly bitisDamgasi = new Map<number, number>();

  constructor(private readonly simdi: () => number) {}

  /** Takes a poll's answer (null: the poll failed, which shows as an empty list). */
  yoklamaAl(cevap: readonly UzunIsKaydi[] | null): void {
    const liste = cevap ?? [];
    const an = this.simdi();
    for (const k of liste) {
      if (k.durum === 'kosuyor') this.kosan.add(k.id);
      else if (this.kosan.delete(k.id)) this.bitisDamgasi.set(k.id, an);
    }
    this.liste = [...liste];
  }

  korunuyor(id: number): boolean {
    const d = this.bitisDamgasi.get(id);
    return d !== undefined && this.simdi() - d < KORUMA_MS;
  }

  /** Finished jobs that may be cleared now. */
  temizlenebilir(): UzunIsKaydi[] {
    return this.liste.filter((k) => k.durum !== 'kosuyor' && !this.korunuyor(k.id));
  }

  /** Drops the unprotected finished jobs from the list at once; their ids, for the removal calls. */
  bitenleriTemizle(): number[] {
    const idler = this.temizlenebilir().map((k) => k.id);
    const silinen = new Set(idler);
    this.liste = this.liste.filter((k) => !silinen.has(k.id));
    for (const id of idler) this.bitisDamgasi.delete(id);
    return idler;
  }

  kosanSayisi(): number {
    return this.liste.filter((k) => k.durum === 'kosuyor').length;
  }
}
