// Moving the cursor of the code editor inside one tab's pane, for a tab that may not have its
// editor yet: a source tab just opened builds its editor only once its text has arrived.
import type { editor as monacoEditor } from 'monaco-editor/editor/editor.api';
import { YER_IMI_GECIKMESI_MS } from './yonetici';

type Editor = monacoEditor.IStandaloneCodeEditor;

/** How long a pane may take to build its editor before the move is given up. */
export const EDITOR_BEKLEME_SINIRI_MS = 15_000;

function bolmedekiEditor(bolme: Element): Editor | null {
  for (const e of window.__editorler ?? []) {
    const dugum = e.getDomNode();
    if (dugum && bolme.contains(dugum)) return e;
  }
  return null;
}

function bolmesi(sekmeId: string): HTMLElement | undefined {
  // tab ids hold blanks and dots ("k-HR.PACKAGE BODY.PKG"): compared, not put in a selector
  return [...document.querySelectorAll<HTMLElement>('[data-sekme-icerik]')].find((b) => b.dataset.sekmeIcerik === sekmeId);
}

/** The cursor line of the editor in the pane of tab `sekmeId`; null without one. */
export function bolmedekiSatir(sekmeId: string): number | null {
  const bolme = bolmesi(sekmeId);
  const e = bolme ? bolmedekiEditor(bolme) : null;
  return e?.getPosition()?.lineNumber ?? null;
}

/** The tab whose pane holds a node (an editor's root), or null. */
export function dugumunSekmesi(dugum: Element): string | null {
  return dugum.closest<HTMLElement>('[data-sekme-icerik]')?.dataset.sekmeIcerik ?? null;
}

function git(e: Editor, satir: number): void {
  const s = Math.min(Math.max(1, satir), e.getModel()?.getLineCount() ?? satir);
  e.revealLineInCenter(s);
  e.setPosition({ lineNumber: s, column: 1 });
  e.focus();
}

/**
 * Puts the cursor of the editor in the pane of tab `sekmeId` on a line, once the pane shows (the
 * tab was just activated) and has its editor; returns what cancels a move still waiting.
 */
export function bolmedekiEditoreGit(sekmeId: string, satir: number): () => void {
  let bitti = false;
  let gozcu: MutationObserver | null = null;
  const zamanlar: ReturnType<typeof setTimeout>[] = [];
  const birak = () => {
    bitti = true;
    gozcu?.disconnect();
    for (const z of zamanlar) clearTimeout(z);
  };
  const dene = (): boolean => {
    const bolme = bolmesi(sekmeId);
    const e = bolme ? bolmedekiEditor(bolme) : null;
    if (!e) return false;
    birak();
    git(e, satir);
    return true;
  };
  // The pane is shown at the next render; an editor that exists already is moved after it.
  zamanlar.push(
    setTimeout(() => {
      if (bitti || dene()) return;
      gozcu = new MutationObserver(() => void (!bitti && dene()));
      gozcu.observe(document.body, { childList: true, subtree: true });
      zamanlar.push(setTimeout(birak, EDITOR_BEKLEME_SINIRI_MS));
    }, YER_IMI_GECIKMESI_MS),
  );
  return birak;
}
