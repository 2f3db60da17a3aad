// Every uncaught script error and rejected promise of the page is recorded: kept for error
// reports, written to the diagnostics log and announced in the page. Nothing raw reaches the user.
import { olcumKaydet } from '../api/komutlar';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';

export const JS_HATA_OLAYI = 'tsvdl-js-hata' as const;

declare global {
  interface Window {
    __jsHatalari?: string[];
  }
}

export type JsHataTuru = 'error' | 'unhandledrejection';

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'tsvdl-js-hata': { tur: JsHataTuru; metin: string };
  }
}

/** ‘Name: message’ and the first four lines of the stack, or the value as text. */
export function jsHataMetni(deger: unknown): string {
  if (deger instanceof Error) {
    const bas = `${deger.name}: ${deger.message}`;
    if (!deger.stack) return bas;
    return `${bas}\n${deger.stack.split('\n').slice(0, 4).join('\n')}`;
  }
  return String(deger);
}

export function jsHatasiKaydet(tur: JsHataTuru, deger: unknown): void {
  const metin = jsHataMetni(deger);
  (window.__jsHatalari ??= []).push(`${tur}: ${metin}`);
  try {
    olcumKaydet('js_hata', 0, `${tur} | ${metin.slice(0, 900)}`).catch(() => undefined);
  } catch {
    // the log is best effort
  }
  sayfaOlayiYay(JS_HATA_OLAYI, { tur, metin });
}

function editorIptaliMi(neden: unknown): boolean {
  return neden instanceof Error && neden.name === 'Canceled' && neden.message === 'Canceled';
}

/** Installs the two page listeners; returns what removes them. */
export function jsHataKaydediciyiKur(): () => void {
  window.__jsHatalari ??= [];
  const hata = (e: ErrorEvent) => {
    const hataNesnesi: unknown = e.error;
    const mesaj = (hataNesnesi instanceof Error ? hataNesnesi.message : undefined) ?? e.message ?? '';
    if (/ResizeObserver loop/i.test(mesaj)) return;
    jsHatasiKaydet('error', hataNesnesi ?? e.message);
  };
  const ret = (e: PromiseRejectionEvent) => {
    if (editorIptaliMi(e.reason)) return;
    jsHatasiKaydet('unhandledrejection', e.reason);
  };
  window.addEventListener('error', hata);
  window.addEventListener('unhandledrejection', ret);
  return () => {
    window.removeEventListener('error', hata);
    window.removeEventListener('unhandledrejection', ret);
  };
}
