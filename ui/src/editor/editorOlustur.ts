// The code editor, bundled whole: its worker, its languages and its icon font all come from our
// own assets, never from the network.
import * as monaco from 'monaco-editor/editor/editor.api';
import 'monaco-editor/features/register.all';
import 'monaco-editor/languages/definitions/sql/register';
import EditorWorker from 'monaco-editor/editor/editor.worker?worker';

export type KodEditoruOrnegi = monaco.editor.IStandaloneCodeEditor;
export type EditorSecenekleri = monaco.editor.IStandaloneEditorConstructionOptions;

/** The library's theme functions, for the theme module. */
export const monacoEditoru = {
  defineTheme: (ad: string, veri: monaco.editor.IStandaloneThemeData) => monaco.editor.defineTheme(ad, veri),
  setTheme: (ad: string) => monaco.editor.setTheme(ad),
};

let ortamKuruldu = false;

function ortamKur(): void {
  if (ortamKuruldu) return;
  ortamKuruldu = true;
  // Only the editor's own worker is bundled; no language here has a worker of its own.
  self.MonacoEnvironment = { getWorker: () => new EditorWorker() };
}

export function editorOlustur(eleman: HTMLElement, secenekler: EditorSecenekleri = {}): KodEditoruOrnegi {
  ortamKur();
  return monaco.editor.create(eleman, { automaticLayout: true, ...secenekler });
}
