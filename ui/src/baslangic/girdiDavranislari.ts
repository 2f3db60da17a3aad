// Page-wide behaviour of text fields: no browser suggestions or spell checking (SQL is not
// prose), straight quotes where SQL is typed, and no browser context menu outside text fields.

function metinGirdisiMi(e: EventTarget | null): e is HTMLInputElement | HTMLTextAreaElement {
  if (e instanceof HTMLTextAreaElement) return true;
  return e instanceof HTMLInputElement && (e.type === 'text' || e.type === 'search');
}

function odaklaninca(e: FocusEvent): void {
  const hedef = e.target;
  if (!metinGirdisiMi(hedef) || hedef.getAttribute('data-sistem-oneri') === 'acik') return;
  if (!hedef.hasAttribute('autocomplete')) hedef.setAttribute('autocomplete', 'off');
  hedef.setAttribute('autocorrect', 'off');
  hedef.setAttribute('autocapitalize', 'off');
  if (!hedef.hasAttribute('spellcheck')) hedef.spellcheck = false;
}

const KIVRIK = /[\u2018-\u201f]/;

/** Typographic quotes in `metin` made straight: ‘ ’ ‚ ‛ → ' and “ ” „ ‟ → ". */
export function duzTirnak(metin: string): string {
  return metin.replace(/[\u2018-\u201b]/g, "'").replace(/[\u201c-\u201f]/g, '"');
}

function yazilinca(e: Event): void {
  const hedef = e.target;
  if (!(hedef instanceof HTMLTextAreaElement || hedef instanceof HTMLInputElement)) return;
  if (hedef instanceof HTMLInputElement && !metinGirdisiMi(hedef)) return;
  if (!hedef.closest('.sihirbaz, [data-sql]')) return;
  if (!KIVRIK.test(hedef.value)) return;
  const { selectionStart, selectionEnd } = hedef;
  hedef.value = duzTirnak(hedef.value);
  // Each quote is one code unit before and after, so the caret stays where it was.
  if (selectionStart !== null && selectionEnd !== null) hedef.setSelectionRange(selectionStart, selectionEnd);
}

function sagTiklaninca(e: MouseEvent): void {
  const hedef = e.target;
  if (hedef instanceof HTMLInputElement || hedef instanceof HTMLTextAreaElement) return;
  if (hedef instanceof Element && hedef.closest('[contenteditable="true"]')) return;
  e.preventDefault();
}

export function girdiDavranislariniKur(belge: Document = document): () => void {
  belge.addEventListener('focusin', odaklaninca, true);
  belge.addEventListener('input', yazilinca, true);
  belge.addEventListener('contextmenu', sagTiklaninca, true);
  return () => {
    belge.removeEventListener('focusin', odaklaninca, true);
    belge.removeEventListener('input', yazilinca, true);
    belge.removeEventListener('contextmenu', sagTiklaninca, true);
  };
}
