// The label of this page's window, as start-up found it ("main", "ayarlar", "ws-3", or null).
let etiket: string | null = null;

export function pencereEtiketiAyarla(yeni: string | null): void {
  etiket = yeni;
}

export function pencereEtiketi(): string | null {
  return etiket;
}

/** Only the framework's label "main" makes this the main window (a query parameter does not). */
export function anaPencereMi(): boolean {
  return etiket === 'main';
}
