// The back end builds its copy of a connection's catalogue on the first palette search, which at a
// million objects takes about a second. Asking for it as soon as the catalogue is there (the
// connection opened, a sync written) has it built before the first key.
import { useEffect } from 'react';
import { paletAra } from '../api/komutlar';

export interface PaletIsiticisi {
  /** Has the connection's copy built; a call while one is being built asks once more after it. */
  isit(baglanti: string): void;
  /** Settles when no build asked for here is running. */
  bosta(): Promise<void>;
}

export function paletIsiticisiOlustur(ara: (baglanti: string) => Promise<unknown>): PaletIsiticisi {
  const suren = new Map<string, Promise<void>>();
  const yinele = new Set<string>();
  function isit(baglanti: string): void {
    if (suren.has(baglanti)) {
      yinele.add(baglanti);
      return;
    }
    // A build that fails is said by the palette's own search when the user types; this one only
    // saves the wait.
    const is = ara(baglanti).then(
      () => undefined,
      () => undefined,
    );
    suren.set(
      baglanti,
      is.then(() => {
        suren.delete(baglanti);
        if (yinele.delete(baglanti)) isit(baglanti);
      }),
    );
  }
  async function bosta(): Promise<void> {
    while (suren.size > 0) await Promise.all([...suren.values()]);
  }
  return { isit, bosta };
}

const gercekIsitici = paletIsiticisiOlustur((b) => paletAra(b, '', null));

/**
 * The main window's active connection: its copy is built when it opens and after each sync. A
 * single object's refresh also drops the copy, but is not followed here: a compile of hundreds
 * of units would rebuild a million-object copy over and over for a palette nobody opened.
 */
export function usePaletIsitma(aktif: string | null, bagli: boolean, agacSurumu: number, isitici = gercekIsitici): void {
  useEffect(() => {
    if (aktif !== null && bagli) isitici.isit(aktif);
  }, [aktif, bagli, agacSurumu, isitici]);
}
