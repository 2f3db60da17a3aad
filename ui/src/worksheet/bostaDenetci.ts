// The window's one idle checker: every worksheet registers with it, and once a minute each one
// that has sat idle past the setting `bostaOturumDk` gives its back-end session up, so that it does
// not hold a database connection for nothing. The next run opens the session again.
import { cevir } from '../dil/cevir';

export const BOSTA_ARALIK_MS = 60_000;

export interface BostaWorksheet {
  baslik(): string;
  /** Idle for longer than the limit, with a connection, no transaction and no run. */
  aday(simdi: number, sinirMs: number): boolean;
  /** Marks it idle-closed and closes the session; true when the session was closed. */
  kapat(simdi: number): Promise<boolean>;
}

export interface BostaOrtami {
  dakika(): number;
  simdi(): number;
  aralik(f: () => void, ms: number): () => void;
}

export interface BostaDurumu {
  baglanti: string | null;
  islemAcik: boolean;
  kosuyor: boolean;
  /** Already closed for idleness since its last run. */
  kapandi: boolean;
  sonEtkinlik: number;
}

/** Whether a worksheet in this state gives its session up now. */
export function bostaAdayMi(d: BostaDurumu, simdi: number, sinirMs: number): boolean {
  return d.baglanti !== null && !d.islemAcik && !d.kosuyor && !d.kapandi && simdi - d.sonEtkinlik > sinirMs;
}

export type BostaDenetci = ReturnType<typeof bostaDenetciOlustur>;

export function bostaDenetciOlustur(ortam: BostaOrtami) {
  const kayitlar = new Set<BostaWorksheet>();
  let durdur: (() => void) | null = null;
  let bildir: ((basliklar: readonly string[]) => void) | null = null;

  async function denetle(): Promise<void> {
    const dk = ortam.dakika();
    if (!(dk > 0)) return;
    const simdi = ortam.simdi();
    const adaylar = [...kayitlar].filter((k) => k.aday(simdi, dk * 60_000));
    const sonuclar = await Promise.all(adaylar.map((k) => k.kapat(simdi).catch(() => false)));
    const kapanan = adaylar.filter((_, i) => sonuclar[i]).map((k) => k.baslik());
    if (kapanan.length > 0) bildir?.(kapanan);
  }

  return {
    kaydet(k: BostaWorksheet): () => void {
      kayitlar.add(k);
      durdur ??= ortam.aralik(() => void denetle(), BOSTA_ARALIK_MS);
      return () => {
        kayitlar.delete(k);
        if (kayitlar.size === 0) {
          durdur?.();
          durdur = null;
        }
      };
    },
    /** Where the titles of the worksheets closed in one round go (the tab area posts them). */
    bildirimAyarla(f: ((basliklar: readonly string[]) => void) | null): void {
      bildir = f;
    },
    denetle,
    calisiyor: () => durdur !== null,
  };
}

/** The message for the sessions closed in one round. */
export function bostaMesaji(basliklar: readonly string[]): string {
  return basliklar.length === 1 ? cevir('ws.bosta-kapandi', basliklar[0]) : cevir('ws.bosta-kapandi-toplu', basliklar.length, basliklar.join(', '));
}
