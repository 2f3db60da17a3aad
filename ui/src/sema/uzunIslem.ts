// Watches the long operations of the database session a statement runs in, so that a DDL
// dialog can show how far a rebuild or a move has got. Short statements cost nothing: the
// session number is looked up only after 800 ms, and the polls never overlap.
import { dbaLongops, oturumSidBul, type SozlukSatiri } from '../api/komutlar';

export const SID_GECIKMESI_MS = 800;
export const YOKLAMA_ARALIGI_MS = 1200;

/** The timers the watcher uses; tests hand in a clock they move by hand. */
export interface Saat {
  /** Runs `f` once after `ms`; the result cancels it. */
  sonra(ms: number, f: () => void): () => void;
  /** Runs `f` every `ms`; the result stops it. */
  her(ms: number, f: () => void): () => void;
}

export const gercekSaat: Saat = {
  sonra(ms, f) {
    const t = setTimeout(f, ms);
    return () => clearTimeout(t);
  },
  her(ms, f) {
    const t = setInterval(f, ms);
    return () => clearInterval(t);
  },
};

/** Where the watcher asks; the real commands unless a caller hands in others. */
export interface UzunIslemKaynagi {
  sidBul(baglanti: string, oturum: string): Promise<number | null>;
  longops(baglanti: string, sid: number): Promise<unknown>;
}

export const komutKaynagi: UzunIslemKaynagi = { sidBul: oturumSidBul, longops: dbaLongops };

/**
 * The rows to show after a poll answered `yanit`. The query leaves finished operations out,
 * so rows that drop out of a non-empty list have completed: they stay, at 100 % with 0 s left.
 * An answer that is not a list changes nothing.
 */
export function sonrakiSatirlar(gosterilen: readonly SozlukSatiri[], yanit: unknown): readonly SozlukSatiri[] {
  if (!Array.isArray(yanit)) return gosterilen;
  const satirlar = yanit.filter((s): s is SozlukSatiri => typeof s === 'object' && s !== null);
  if (satirlar.length > 0 || gosterilen.length === 0) return satirlar;
  return gosterilen.map((s) => ({ ...s, YUZDE: '100', TIME_REMAINING: '0' }));
}

/**
 * Starts watching session `oturum` of connection `baglanti`; `bildir` gets every new list.
 * The result stops the watcher; an answer that arrives after that is dropped.
 */
export function uzunIslemIzle(
  baglanti: string,
  oturum: string,
  bildir: (satirlar: readonly SozlukSatiri[]) => void,
  saat: Saat = gercekSaat,
  kaynak: UzunIslemKaynagi = komutKaynagi,
): () => void {
  let durdu = false;
  let ucusta = false;
  let gosterilen: readonly SozlukSatiri[] = [];
  let yoklamayiDurdur: (() => void) | null = null;

  const yokla = (sid: number) => {
    if (durdu || ucusta) return;
    ucusta = true;
    kaynak.longops(baglanti, sid).then(
      (yanit) => {
        ucusta = false;
        if (durdu) return;
        const yeni = sonrakiSatirlar(gosterilen, yanit);
        if (yeni !== gosterilen) {
          gosterilen = yeni;
          bildir(yeni);
        }
      },
      () => {
        ucusta = false;
      },
    );
  };

  const zamanlayiciyiDurdur = saat.sonra(SID_GECIKMESI_MS, () => {
    void kaynak
      .sidBul(baglanti, oturum)
      .catch(() => null)
      .then((sid) => {
        if (durdu || sid === null || typeof sid !== 'number') return;
        yokla(sid);
        yoklamayiDurdur = saat.her(YOKLAMA_ARALIGI_MS, () => yokla(sid));
      });
  });

  return () => {
    durdu = true;
    zamanlayiciyiDurdur();
    yoklamayiDurdur?.();
  };
}
