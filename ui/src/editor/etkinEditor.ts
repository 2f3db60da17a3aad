// The window's code editors, so that window-wide keys (select all) reach the right one: the
// editor focused last when it is still visible, else the first visible one.
export interface KayitliEditor {
  eleman: HTMLElement;
  odakla(): void;
  tumunuSec(): void;
  /** Closes the suggestion list, if it is open. */
  oneriGizle(): void;
}

const editorler: KayitliEditor[] = [];
let sonOdaklanan: KayitliEditor | null = null;

// A hidden tab keeps its boxes, so its hidden attribute is what says its editor is off screen.
const gorunur = (e: KayitliEditor) => e.eleman.isConnected && e.eleman.closest('[hidden]') === null && e.eleman.offsetParent !== null;

/** Registers an editor; returns what removes it. Call `odaklandi` when it gains focus. */
export function editorKaydet(editor: KayitliEditor): { birak: () => void; odaklandi: () => void } {
  editorler.push(editor);
  return {
    birak: () => {
      const yer = editorler.indexOf(editor);
      if (yer >= 0) editorler.splice(yer, 1);
      if (sonOdaklanan === editor) sonOdaklanan = null;
    },
    odaklandi: () => {
      sonOdaklanan = editor;
    },
  };
}

export function etkinEditor(): KayitliEditor | null {
  if (sonOdaklanan && gorunur(sonOdaklanan)) return sonOdaklanan;
  return editorler.find(gorunur) ?? null;
}

/** The registered editor whose element holds `eleman` (a key event's target), or null. */
export function icerenEditor(eleman: Element): KayitliEditor | null {
  return editorler.find((e) => e.eleman.contains(eleman)) ?? null;
}

/** Focuses the active editor and selects all its text; false when there is none. */
export function etkinEditoruTumunuSec(): boolean {
  const editor = etkinEditor();
  if (!editor) return false;
  editor.odakla();
  editor.tumunuSec();
  return true;
}
