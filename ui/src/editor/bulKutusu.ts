// The find box of the editor stays in the page while it is hidden; nothing in it may then take
// the keyboard, or Tab would walk into an invisible box.

const ESKI_SEKME_SIRASI = 'data-tsvdl-tabindex';
const ODAKLANABILIR = 'input, textarea, [tabindex], [role="button"], [role="checkbox"]';

/** Inside a hidden find box nothing may take the keyboard; shown again, it gets its old order back. */
export function bulKutusuSekmeleri(kok: HTMLElement, gizli: boolean): void {
  for (const e of kok.querySelectorAll<HTMLElement>(ODAKLANABILIR)) {
    if (gizli) {
      if (e.getAttribute('tabindex') === '-1' && e.hasAttribute(ESKI_SEKME_SIRASI)) continue;
      if (!e.hasAttribute(ESKI_SEKME_SIRASI)) e.setAttribute(ESKI_SEKME_SIRASI, e.getAttribute('tabindex') ?? '');
      e.setAttribute('tabindex', '-1');
    } else if (e.hasAttribute(ESKI_SEKME_SIRASI)) {
      const eski = e.getAttribute(ESKI_SEKME_SIRASI) ?? '';
      if (eski === '') e.removeAttribute('tabindex');
      else e.setAttribute('tabindex', eski);
      e.removeAttribute(ESKI_SEKME_SIRASI);
    }
  }
}
