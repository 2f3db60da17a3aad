// The main window's bookkeeping of metadata syncs, free of React and of the command layer:
// which progress is shown, when a sync starts, and whether a periodic tick may start one.

export interface SenkronIlerleme {
  alinan: number;
  toplam: number;
  baglanti: string;
}

export interface SenkronOlayi {
  alinan: number;
  toplam: number;
  baglanti?: string;
  bitti?: boolean;
}

// The progress after one `senkron` event. A closing event of another connection than the one
// shown leaves the shown progress alone.
export function senkronOlayiniIsle(onceki: SenkronIlerleme | null, olay: SenkronOlayi): SenkronIlerleme | null {
  if (!olay.bitti) return { alinan: olay.alinan, toplam: olay.toplam, baglanti: olay.baglanti ?? '' };
  if (onceki && onceki.baglanti && olay.baglanti && onceki.baglanti !== olay.baglanti) return onceki;
  return null;
}

// The progress once the list of open connections changed: a sync of a connection that is no
// longer open is not shown any more (its later events may show it again until it closes).
export function acikBaglantilarDegisti(onceki: SenkronIlerleme | null, acik: readonly string[]): SenkronIlerleme | null {
  if (!onceki) return null;
  if (acik.length === 0) return null;
  if (!onceki.baglanti) return onceki;
  return acik.includes(onceki.baglanti) ? onceki : null;
}

export type AcilisKarari = { tur: 'senkronla'; baglanti: string } | { tur: 'mesaj'; anahtar: 'mesaj.senkron-kapali' };

// What follows a successful connect.
export function acilistaSenkron(baglanti: string, otomatikSenkron: boolean): AcilisKarari {
  return otomatikSenkron ? { tur: 'senkronla', baglanti } : { tur: 'mesaj', anahtar: 'mesaj.senkron-kapali' };
}

// The periodic timer's interval in milliseconds, or null when no timer runs.
export function periyodikAralikMs(aktifBaglanti: string | null, senkronAralikDk: number): number | null {
  if (!aktifBaglanti || !(senkronAralikDk > 0)) return null;
  return senkronAralikDk * 60000;
}

// A tick starts a sync only while no sync of any connection is known to run.
export function periyodikTikBaslatsinMi(ilerleme: SenkronIlerleme | null): boolean {
  return ilerleme === null;
}
