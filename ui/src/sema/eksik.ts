// What keeps a form from running, as a message key with its arguments: the dialogs show it
// below the preview and translate it there.

export interface Eksik {
  anahtar: string;
  argumanlar: readonly unknown[];
}

export const eksik = (anahtar: string, ...argumanlar: unknown[]): Eksik => ({ anahtar, argumanlar });

/** Blank after trimming. */
export const bos = (metin: string): boolean => metin.trim() === '';
