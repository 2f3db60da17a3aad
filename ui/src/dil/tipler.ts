/** A message's texts: English first, Turkish second. */
export type MesajCifti = readonly [en: string, tr: string];
