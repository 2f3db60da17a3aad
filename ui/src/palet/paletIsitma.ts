// The back end builds its copy of a connection's catalogue on the first palette search, which at a
// million objects takes about a second. Asking for it as soon as the catalogue is there (the
// connection opened, a sync written, an object refreshed) has it built before the first key.
import { useEffect, useRef } from 'react';
import { paletAra } from '../api/komutlar';
import { useOlay } from '../api/useOlay';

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

/** The main window's active connection: its copy is built whenever its catalogue changes. */
export function usePaletIsitma(aktif: string | null, bagli: boolean, agacSurumu: number, isitici = gercekIsitici): void {
  const aktifRef = useRef(aktif);
  aktifRef.current = aktif;
  useEffect(() => {
    if (aktif !== null && bagli) isitici.isit(aktif);
  }, [aktif, bagli, agacSurumu, isitici]);
  useOlay<{ baglanti?: unknown }>('indeks-degisti', (yuk) => {
    const a = aktifRef.current;
    if (a !== null && bagli && yuk?.baglanti === a) isitici.isit(a);
  });
}
