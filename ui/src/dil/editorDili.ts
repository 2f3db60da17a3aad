// The code editor takes its own texts from a page-wide table that must be in place before the
// editor's modules are evaluated. In English it uses its built-in texts; in Turkish it gets its
// Turkish pack, rewritten to the informal address the rest of the UI uses. The rewrite table is
// loaded with the pack: an English page never parses it.
import { etkinDil } from '../ayarlar/etkinDil';

interface EditorDilAlani {
  _VSCODE_NLS_MESSAGES?: unknown;
  _VSCODE_NLS_LANGUAGE?: unknown;
}

/** Replaces, in place, every text of the pack that has an informal form. */
export function turkceEditorMetinleriniDuzelt(mesajlar: unknown, duzeltmeler: ReadonlyMap<string, string>): void {
  if (!Array.isArray(mesajlar)) return;
  for (let i = 0; i < mesajlar.length; i++) {
    const metin: unknown = mesajlar[i];
    if (typeof metin !== 'string') continue;
    const yeni = duzeltmeler.get(metin);
    if (yeni !== undefined) mesajlar[i] = yeni;
  }
}

/** Call before the editor library is loaded. */
export async function editorDiliniHazirla(): Promise<void> {
  const alan = globalThis as EditorDilAlani;
  if (etkinDil() !== 'tr') {
    delete alan._VSCODE_NLS_MESSAGES;
    delete alan._VSCODE_NLS_LANGUAGE;
    return;
  }
  const [, { MONACO_TR_DUZELTMELERI }] = await Promise.all([
    import('monaco-editor/nls/lang/tr.js'),
    import('./monacoDuzeltmeleri'),
  ]);
  turkceEditorMetinleriniDuzelt(alan._VSCODE_NLS_MESSAGES, MONACO_TR_DUZELTMELERI);
}
