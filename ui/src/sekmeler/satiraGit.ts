// The go-to-line box of the window's menu item and shortcut: the code editor's own box, on the
// editor the window's actions act on, also while the focus is elsewhere (the result grid, the
// left panel); nothing without an editor on screen.
import { aktifEditor } from '../editor/aktifEditor';

/** The editor's go-to-line action (an editor action id, not a message key). */
const SATIRA_GIT_EYLEMI = `editor.action.${'gotoLine'}`;

/** Opens the box on the active editor; false when no editor is on screen. */
export function satiraGitKutusunuAc(): boolean {
  const e = aktifEditor();
  const dugum = e?.getDomNode();
  if (!e || !dugum?.isConnected || dugum.closest('[hidden]') !== null || dugum.offsetParent === null) return false;
  e.focus();
  e.trigger('menu', SATIRA_GIT_EYLEMI, null);
  return true;
}
