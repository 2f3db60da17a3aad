// Commands and events: what the rest of the UI sees of the desktop framework.
import {
  bosIseTamam,
  dinleyiciCikar,
  dinleyiciEkle,
  kopruInvoke,
  kopruInvokeSimdi,
  slotCagir,
  type OlayIsleyici,
} from './kopru';

export type { GelenOlay, OlayIsleyici } from './kopru';

/**
 * Runs a back-end command. Resolves with its JSON result; rejects with the
 * back end's rejection value, normally its error text (a string).
 */
export function invoke(komut: string, argumanlar: object = {}): Promise<unknown> {
  let argumanJson: string;
  try {
    argumanJson = JSON.stringify(argumanlar ?? {});
  } catch (hata) {
    return Promise.reject(hata);
  }
  return kopruInvoke(komut, argumanJson);
}

/**
 * Runs a back-end command with its arguments already as JSON text (a large value made as text
 * is passed on as it is, not parsed and written again); sent at once when the bridge is there.
 */
export function invokeHam(komut: string, argumanJson: string): Promise<unknown> {
  return kopruInvokeSimdi(komut, argumanJson);
}

/** Listens to an event sent to this window; resolves with its unlisten function. */
export function listen<T = unknown>(ad: string, isleyici: OlayIsleyici<T>): Promise<() => void> {
  return dinleyiciEkle(ad, isleyici as OlayIsleyici);
}

/** Stops every registration of this handler for the event. */
export function unlisten<T = unknown>(ad: string, isleyici: OlayIsleyici<T>): void {
  dinleyiciCikar(ad, isleyici as OlayIsleyici);
}

function yukMetni(yuk: unknown): string {
  return yuk === undefined ? 'null' : JSON.stringify(yuk);
}

async function olayGonder(ad: string, yuk: unknown, hedef: string): Promise<void> {
  const yukJson = yukMetni(yuk);
  bosIseTamam(await slotCagir<string>((k, donus) => k.olayYay(ad, yukJson, hedef, donus)));
}

/** Sends an event to every window, this one included. */
export function emit(ad: string, yuk?: unknown): Promise<void> {
  return olayGonder(ad, yuk, '');
}

/** Sends an event to the window with this label only. */
export function emitTo(etiket: string, ad: string, yuk?: unknown): Promise<void> {
  // The bridge reads an empty target as "everyone"; a caller that meant one
  // window must not broadcast by accident.
  if (etiket === '') return Promise.reject(new Error('emitTo: hedef pencere etiketi boş'));
  return olayGonder(ad, yuk, etiket);
}
