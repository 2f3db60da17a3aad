// The editor hands key combinations to the window's shortcut registry. The registry already
// looks into the editors (to select all, to close a suggestion list), so the editor cannot import
// it back: the window connects the two once, when it starts.

export interface EditorKisayollari {
  /** Runs the handler of a combination; false when none ran. */
  tetikle(kombo: string): boolean;
  /** The combination text of a key event ("cmd", "shift", "alt", key, joined by "+"). */
  kombinasyon(e: KeyboardEvent): string;
  /**
   * Runs a run action by its name, as the window's menu does: not through its key, which a debug
   * session lays its step keys over.
   */
  eylem(ad: EditorEylemi): void;
}

/** The run actions the editor's context menu offers. */
export type EditorEylemi = 'statement' | 'script' | 'plan';

let bagli: EditorKisayollari | null = null;

export function editorKisayollariniBagla(k: EditorKisayollari | null): void {
  bagli = k;
}

export function editorKisayolTetikle(kombo: string): boolean {
  return bagli?.tetikle(kombo) ?? false;
}

export function editorKombinasyonu(e: KeyboardEvent): string | null {
  return bagli?.kombinasyon(e) ?? null;
}

export function editorEylemiTetikle(ad: EditorEylemi): void {
  bagli?.eylem(ad);
}
