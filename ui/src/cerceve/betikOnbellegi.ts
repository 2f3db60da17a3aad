// The page's side of the script cache (see sw/betikIscisi.js): once the editor is up, the main
// window hands the build's scripts to the service worker of the build's version, unless that
// worker already controls the page. The engine cannot fetch the program's scheme from a worker,
// so the page reads the scripts (XMLHttpRequest can) into a staging cache the worker's install
// copies from; a later start is served from the worker's cache, with the code compiled then.

export interface BetikListesi {
  surum: string;
  betikler: string[];
}

const HAZIRLIK = 'betikler-hazirlik';
const ANAHTAR_KOKU = 'https://betikler.invalid';

/** A text of the program's own scheme; fetch() refuses the scheme, XMLHttpRequest does not. */
function oku(yol: string): Promise<string> {
  return new Promise((tamam, ret) => {
    const x = new XMLHttpRequest();
    x.open('GET', yol);
    x.onload = () => (x.status === 200 ? tamam(x.responseText) : ret(new Error(`${yol}: ${x.status}`)));
    x.onerror = () => ret(new Error(`${yol}: okunamadı`));
    x.send();
  });
}

/** Whether the worker of `surum` is the one that serves the page. */
export function isciGuncel(isciAdresi: string | undefined, surum: string): boolean {
  if (!isciAdresi) return false;
  try {
    const a = new URL(isciAdresi);
    return a.pathname === '/sw.js' && a.searchParams.get('surum') === surum;
  } catch {
    return false;
  }
}

/** The list the build wrote, or null when it is not one. */
export function listeyiAyristir(metin: string): BetikListesi | null {
  let v: unknown;
  try {
    v = JSON.parse(metin);
  } catch {
    return null;
  }
  if (!v || typeof v !== 'object') return null;
  const { surum, betikler } = v as Record<string, unknown>;
  if (typeof surum !== 'string' || !/^[0-9a-f]{8,64}$/.test(surum)) return null;
  if (!Array.isArray(betikler) || betikler.length === 0) return null;
  if (!betikler.every((b) => typeof b === 'string' && /^\/assets\/[\w.-]+\.js$/.test(b))) return null;
  return { surum, betikler: betikler as string[] };
}

/**
 * Hands the scripts to the worker of this build when it does not serve the page yet. Failures
 * are only logged: without the worker the page loads its scripts from the scheme, as before.
 */
export async function betikOnbelleginiKur(): Promise<void> {
  if (!('serviceWorker' in navigator) || typeof caches === 'undefined') return;
  try {
    const liste = listeyiAyristir(await oku('/betikler.json'));
    if (!liste) return;
    const kayit = await navigator.serviceWorker.getRegistration('/');
    if (isciGuncel(kayit?.active?.scriptURL, liste.surum)) return;
    const hazirlik = await caches.open(HAZIRLIK);
    for (const yol of liste.betikler) {
      const metin = await oku(yol);
      await hazirlik.put(`${ANAHTAR_KOKU}${yol}`, new Response(metin, { headers: { 'Content-Type': 'text/javascript' } }));
    }
    await navigator.serviceWorker.register(`/sw.js?surum=${liste.surum}`, { scope: '/' });
  } catch (e) {
    console.warn('[betik önbelleği]', e instanceof Error ? e.message : String(e));
  }
}

/** `f` once the page has marked its editor ready and is idle: the scripts are read after the start. */
export function editorHazirOlunca(f: () => void): void {
  const bosta = () => void requestIdleCallback(() => f(), { timeout: 5000 });
  if (performance.getEntriesByName('tsvdl-editor-hazir').length > 0) {
    bosta();
    return;
  }
  const gozcu = new PerformanceObserver((liste) => {
    if (!liste.getEntriesByName('tsvdl-editor-hazir').length) return;
    gozcu.disconnect();
    bosta();
  });
  gozcu.observe({ type: 'mark' });
}
