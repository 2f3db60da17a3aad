// A small page-wide value with subscribers, readable from components.
import { useSyncExternalStore } from 'react';

export interface Depo<T> {
  al(): T;
  ayarla(yeni: T): void;
  dinle(dinleyici: (deger: T) => void): () => void;
}

/** Subscribers hear of a new value only when `esit` says it differs from the old one. */
export function depoOlustur<T>(ilk: T, esit: (a: T, b: T) => boolean = Object.is): Depo<T> {
  let deger = ilk;
  const dinleyiciler = new Set<(d: T) => void>();
  return {
    al: () => deger,
    ayarla(yeni) {
      if (esit(deger, yeni)) return;
      deger = yeni;
      for (const d of [...dinleyiciler]) d(deger);
    },
    dinle(dinleyici) {
      const kayit = (d: T) => dinleyici(d);
      dinleyiciler.add(kayit);
      return () => {
        dinleyiciler.delete(kayit);
      };
    },
  };
}

export function useDepo<T>(depo: Depo<T>): T {
  return useSyncExternalStore(depo.dinle, depo.al, depo.al);
}
