// The git tab's view of the tracked objects: their states as git_durum_detay answers them, read
// again on request with an older answer dropped, the conflicts among them, and the summary of the
// enabled objects per type.
import type { GitIzlenenDurumu, GitTrackedObject } from '../api/komutlar';
import { hataMetni } from '../hata/hataMetni';

export interface IzlenenDurumlari {
  okunuyor: boolean;
  hata: string | null;
  satirlar: GitIzlenenDurumu[];
  /** The tracked list read after the states, for the last DDL times; null before the first. */
  izlenenler: GitTrackedObject[] | null;
}

export const BOS_DURUMLAR: IzlenenDurumlari = { okunuyor: false, hata: null, satirlar: [], izlenenler: null };

/** The enabled tracked objects counted per type, types in the order they first appear. */
export function tipOzeti(liste: readonly GitTrackedObject[]): { tip: string; sayi: number }[] {
  const m = new Map<string, number>();
  for (const o of liste) if (o.etkin) m.set(o.tip, (m.get(o.tip) ?? 0) + 1);
  return [...m.entries()].map(([tip, sayi]) => ({ tip, sayi }));
}

export const catismalar = (satirlar: readonly GitIzlenenDurumu[]) => satirlar.filter((s) => s.durum === 'catisma');

/** The first database-check error of the rows: the database side could not be read. */
export function dbHatasi(d: IzlenenDurumlari): string | null {
  return d.hata ?? d.satirlar.find((s) => s.db_kontrol_hata !== null)?.db_kontrol_hata ?? null;
}

/**
 * One project's state reads: each read replaces the last, and an answer that arrives after a
 * later read started (or for another project) is dropped.
 */
export class IzlenenDurumOkuyucu {
  private sayac = 0;
  private d: IzlenenDurumlari = BOS_DURUMLAR;
  private readonly dinleyiciler = new Set<() => void>();
  constructor(
    private readonly oku: (projeAd: string) => Promise<GitIzlenenDurumu[]>,
    private readonly liste: (projeAd: string) => Promise<GitTrackedObject[]>,
  ) {}

  al = (): IzlenenDurumlari => this.d;
  abone = (f: () => void) => {
    this.dinleyiciler.add(f);
    return () => void this.dinleyiciler.delete(f);
  };
  private ayarla(d: IzlenenDurumlari) {
    this.d = d;
    for (const f of this.dinleyiciler) f();
  }
  sifirla(): void {
    this.sayac++;
    this.ayarla(BOS_DURUMLAR);
  }
  async tazele(projeAd: string): Promise<void> {
    const n = ++this.sayac;
    this.ayarla({ ...this.d, okunuyor: true });
    try {
      const satirlar = await this.oku(projeAd);
      if (n !== this.sayac) return;
      this.ayarla({ ...this.d, okunuyor: false, hata: null, satirlar });
    } catch (e) {
      if (n === this.sayac) this.ayarla({ ...this.d, okunuyor: false, hata: hataMetni(e) });
      return;
    }
    // then the last DDL times the check may have recorded
    try {
      const izlenenler = await this.liste(projeAd);
      if (n === this.sayac) this.ayarla({ ...this.d, izlenenler });
    } catch {
      // the states stand without them
    }
  }
}
