// Row lists that grow as a result's pages come in. A page is appended to the loaded rows in
// place: copying every loaded row for each 500-row page made fetching a million rows quadratic
// (the copies, and the collections of the copies thrown away, outgrew the fetch itself). Only a
// list grown here is grown again; a list from elsewhere (a reply, which its reply still holds, or
// the grid's edits) is copied once before it is grown.
import type { Satir } from './hucre';

const kendiListeleri = new WeakSet<readonly Satir[]>();

/** `satirlar` with `yeniler` appended: the same list when it was grown here before, else a copy. */
export function sonunaEkle(satirlar: readonly Satir[], yeniler: readonly Satir[]): readonly Satir[] {
  let liste: Satir[];
  if (kendiListeleri.has(satirlar)) liste = satirlar as Satir[];
  else {
    liste = satirlar.slice();
    kendiListeleri.add(liste);
  }
  for (let i = 0; i < yeniler.length; i++) liste.push(yeniler[i]);
  return liste;
}

/**
 * A list grown here whose result is gone (replaced by a run, its tab closed) is emptied in place:
 * a view that drew it may still hold the list a while after it is let go (a framework keeps the
 * state before the last render until the next one), and a million rows held that way stayed
 * until the worksheet happened to render twice more. A list from elsewhere is left as it is.
 */
export function satirlariBirak(satirlar: readonly Satir[]): void {
  if (!kendiListeleri.has(satirlar)) return;
  kendiListeleri.delete(satirlar);
  (satirlar as Satir[]).length = 0;
}
