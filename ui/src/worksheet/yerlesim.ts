// The worksheet's vertical layout: the editor and the result area each keep a minimum height
// that follows the room the view has, so neither can be dragged or squeezed out of sight.

const EDITOR_EN_AZ = 80;
const EDITOR_EN_COK = 200;
const SONUC_EN_COK = 140;
/** Kept for the results' minimum, taken from the editor's first. */
const SONUC_PAYI = 140;
/** The borders between the parts. */
const KENAR_PAYI = 3;

const sinirla = (x: number, alt: number, ust: number) => Math.min(ust, Math.max(alt, x));

export interface EnAzYukseklikler {
  editor: number;
  sonuc: number;
}

/**
 * Minimum heights of editor and results for a worksheet body of `govde` px of which `diger` go
 * to the toolbar and the panels around them.
 */
export function enAzYukseklikler(govde: number, diger: number): EnAzYukseklikler {
  const h = govde - diger - KENAR_PAYI;
  const editor = sinirla(h - SONUC_PAYI, EDITOR_EN_AZ, EDITOR_EN_COK);
  return { editor, sonuc: sinirla(h - editor, 0, SONUC_EN_COK) };
}
