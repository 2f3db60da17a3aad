// The window-wide editor registries, kept on the window object so that menu and shortcut actions
// of any view reach them: the editor focused last, the set of live editors, and the bookmark
// operations of the editor created last. Types only from the editor library: this module loads
// without it.
import type { editor as monacoEditor } from 'monaco-editor/editor/editor.api';

type Editor = monacoEditor.IStandaloneCodeEditor;

export interface YerImiIslemleri {
  degistir(satir?: number): void;
  sonraki(): void;
  onceki(): void;
  satirlar(): number[];
  tumunuTemizle(): void;
}

/** What the control object of an editor offers its window's actions. */
export interface AktifEditorKontrolu {
  bicimlendir(): void;
  bul(degistir?: boolean): void;
}

declare global {
  interface Window {
    __aktifEditor?: Editor | null;
    __editorler?: Set<Editor>;
    __aktifYerImi?: YerImiIslemleri | null;
  }
}

const kontroller = new WeakMap<Editor, AktifEditorKontrolu>();
const yerImiIslemleri = new WeakMap<Editor, YerImiIslemleri>();

// Inside a hidden element: a hidden tab keeps its boxes (only its rendering is skipped), so the
// hidden attribute is what says it is off screen; asked first, it also spares a layout of it.
const gorunur = (e: Editor) => {
  const dugum = e.getDomNode();
  return dugum !== null && dugum.isConnected && dugum.closest('[hidden]') === null && dugum.offsetParent !== null;
};

/** Registers a new editor; its bookmark operations become the window's. */
export function editorKaydiEkle(
  editor: Editor,
  yerImi: YerImiIslemleri,
): { odaklandi(): void; kontrol(k: AktifEditorKontrolu): void; birak(): void } {
  const w = window;
  w.__editorler ??= new Set();
  w.__editorler.add(editor);
  w.__aktifEditor ??= editor;
  w.__aktifYerImi = yerImi;
  yerImiIslemleri.set(editor, yerImi);
  return {
    odaklandi: () => {
      w.__aktifEditor = editor;
    },
    kontrol: (k) => void kontroller.set(editor, k),
    birak: () => {
      w.__editorler?.delete(editor);
      if (w.__aktifEditor === editor) w.__aktifEditor = null;
      if (w.__aktifYerImi === yerImi) w.__aktifYerImi = null;
      kontroller.delete(editor);
      yerImiIslemleri.delete(editor);
    },
  };
}

/**
 * The editor the window's actions act on: the one focused last when it is visible, else the first
 * visible one, else the one focused last all the same.
 */
export function aktifEditor(): Editor | null {
  const w = typeof window === 'undefined' ? undefined : window;
  const son = w?.__aktifEditor ?? null;
  if (son && gorunur(son)) return son;
  for (const e of w?.__editorler ?? []) if (gorunur(e)) return e;
  return son;
}

export function aktifEditorKontrolu(): AktifEditorKontrolu | null {
  const e = aktifEditor();
  return e ? (kontroller.get(e) ?? null) : null;
}

/** The bookmark operations of the active editor, else those of the editor created last. */
export function aktifYerImi(): YerImiIslemleri | null {
  const e = aktifEditor();
  return (e ? yerImiIslemleri.get(e) : undefined) ?? (typeof window === 'undefined' ? null : (window.__aktifYerImi ?? null));
}
