// Small page-wide facts the status bar shows.
import { izlemeDurum, olcumKaydet } from '../api/komutlar';
import { depoOlustur } from '../ortak/depo';

/** The latest status-bar note; `n` counts up so that the same text again still counts as new. */
export interface DurumNotu {
  metin: string;
  n: number;
}

export const durumNotuDeposu = depoOlustur<DurumNotu | null>(null);

export function durumNotuGoster(metin: string): void {
  durumNotuDeposu.ayarla({ metin, n: (durumNotuDeposu.al()?.n ?? 0) + 1 });
}

/** [line, column] of the active editor's caret. */
export const imlecDeposu = depoOlustur<readonly [number, number]>([1, 1], (a, b) => a[0] === b[0] && a[1] === b[1]);

export interface IzlemeOzeti {
  kaydedenler: readonly string[];
  backoff: boolean;
}

const izlemeEsit = (a: IzlemeOzeti, b: IzlemeOzeti) =>
  a.backoff === b.backoff && a.kaydedenler.length === b.kaydedenler.length && a.kaydedenler.every((k, i) => k === b.kaydedenler[i]);

export const izlemeDeposu = depoOlustur<IzlemeOzeti>({ kaydedenler: [], backoff: false }, izlemeEsit);

/** Asks the back end which connections are being monitored; a failure leaves the store as it was. */
export async function izlemeDurumunuYenile(): Promise<void> {
  try {
    const durum = await izlemeDurum(null);
    const aktifler = Array.isArray(durum?.aktifler) ? durum.aktifler : [];
    izlemeDeposu.ayarla({
      kaydedenler: aktifler.map((a) => String(a.baglanti)),
      backoff: aktifler.some((a) => a.backoff === true),
    });
  } catch {
    // not known now; the next start or sampler change asks again
  }
}

/** Duration in ms of the latest measured UI operation. */
export const sonIslemDeposu = depoOlustur<number | null>(null);

/** Records a measured operation: for the status bar and, ignoring failures, for the log. */
export function olcumYaz(olay: string, sureMs: number, detay = ''): void {
  sonIslemDeposu.ayarla(sureMs);
  olcumKaydet(olay, sureMs, detay).catch(() => undefined);
}
