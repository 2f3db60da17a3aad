// Tab-focus mode: one switch for every editor of the window, off at start. While it is on, Tab
// and Shift+Tab move the focus out of an editor instead of indenting.

type Dinleyici = (acik: boolean) => void;

let acik = false;
const dinleyiciler = new Set<Dinleyici>();

export function tabOdakModu(): boolean {
  return acik;
}

export function tabOdakAyarla(yeni: boolean): void {
  if (yeni === acik) return;
  acik = yeni;
  for (const d of [...dinleyiciler]) d(acik);
}

export function tabOdakDegistir(): void {
  tabOdakAyarla(!acik);
}

/** Calls at once with the current state, then at every change. */
export function tabOdakDinle(d: Dinleyici): () => void {
  dinleyiciler.add(d);
  d(acik);
  return () => void dinleyiciler.delete(d);
}
