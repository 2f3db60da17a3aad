// Events between the parts of one page (never between windows: those go through the framework).
// Each module that owns an event adds its name and payload to `SayfaOlaylari`, so a sender and
// its listeners cannot disagree on either:
//
//   declare module '../cerceve/sayfaOlayi' {
//     interface SayfaOlaylari { 'tsvdl-zoom': unknown }
//   }

// eslint-disable-next-line @typescript-eslint/no-empty-object-type
export interface SayfaOlaylari {}

export type SayfaOlayiAdi = keyof SayfaOlaylari & string;

export interface YaymaSecenekleri {
  /** Where the event starts; the window unless given. */
  hedef?: EventTarget;
  /** Let it rise through the parents of `hedef`. */
  kabarcik?: boolean;
}

/** Sends an event with its payload; an event without one (undefined) carries no detail. */
export function sayfaOlayiYay<A extends SayfaOlayiAdi>(ad: A, detay: SayfaOlaylari[A], { hedef = window, kabarcik = false }: YaymaSecenekleri = {}): void {
  const olay = detay === undefined ? new CustomEvent(ad, { bubbles: kabarcik }) : new CustomEvent(ad, { detail: detay, bubbles: kabarcik });
  hedef.dispatchEvent(olay);
}

/**
 * Listens to an event; returns what stops listening. The payload is the sender's, or undefined
 * for an event that came without one.
 */
export function sayfaOlayiDinle<A extends SayfaOlayiAdi>(
  ad: A,
  isleyici: (detay: SayfaOlaylari[A] | undefined) => void,
  hedef: EventTarget = window,
): () => void {
  const dinleyici = (e: Event) => isleyici(e instanceof CustomEvent && e.detail !== null ? (e.detail as SayfaOlaylari[A]) : undefined);
  hedef.addEventListener(ad, dinleyici);
  return () => hedef.removeEventListener(ad, dinleyici);
}
