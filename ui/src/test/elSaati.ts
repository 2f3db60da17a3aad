// A clock the test moves by hand, for code that takes its timers as a `Saat`.
import type { Saat } from '../sema/uzunIslem';

export interface ElSaati extends Saat {
  /** Moves time on by `ms`, running every timer that comes due, in order. */
  ilerlet(ms: number): void;
  /** Timers still waiting. */
  bekleyen(): number;
}

export function elSaatiOlustur(): ElSaati {
  let simdi = 0;
  let sira = 0;
  const zamanlar = new Map<number, { zaman: number; aralik: number | null; f: () => void }>();
  const ekle = (ms: number, aralik: number | null, f: () => void) => {
    const no = sira++;
    zamanlar.set(no, { zaman: simdi + ms, aralik, f });
    return () => void zamanlar.delete(no);
  };
  return {
    sonra: (ms, f) => ekle(ms, null, f),
    her: (ms, f) => ekle(ms, ms, f),
    ilerlet(ms) {
      const hedef = simdi + ms;
      for (;;) {
        let enErken: [number, { zaman: number; aralik: number | null; f: () => void }] | null = null;
        for (const g of zamanlar) if (g[1].zaman <= hedef && (!enErken || g[1].zaman < enErken[1].zaman)) enErken = g;
        if (!enErken) break;
        const [no, z] = enErken;
        simdi = z.zaman;
        if (z.aralik === null) zamanlar.delete(no);
        else z.zaman += z.aralik;
        z.f();
      }
      simdi = hedef;
    },
    bekleyen: () => zamanlar.size,
  };
}
