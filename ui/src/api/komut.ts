// The one road every command takes to the back end.
import { bolgeIsaretle } from './bolge';

type InvokeFn = (komut: string, argumanlar?: object) => Promise<unknown>;

const DIL_KOMUTU = 'dil_ayarla';
const DIL_BEKLEME_MS = 2000;

let invokeYukleniyor: Promise<InvokeFn> | null = null;
type HamInvoke = (komut: string, argumanJson: string) => Promise<unknown>;
let hamYukleniyor: Promise<HamInvoke> | null = null;
let hamInvoke: HamInvoke | null = null;

// Settled at first; `dilAyarla` replaces it so that commands sent in the first
// moments of a window reach the back end after it knows the UI language.
let dilKapisi: Promise<void> = Promise.resolve();
let dilBildirildi = true;

function invokeAl(): Promise<InvokeFn> {
  invokeYukleniyor ??= import('../cerceve/cekirdek').then((m) => m.invoke);
  return invokeYukleniyor;
}

/**
 * Runs a command. The result has its time-zone region marks applied; a
 * rejection (the back end's error text) reaches the caller unchanged.
 */
export async function komutCagir<T = unknown>(komut: string, argumanlar: object = {}): Promise<T> {
  const invoke = await invokeAl();
  if (komut !== DIL_KOMUTU) await dilKapisi;
  const sonuc = await invoke(komut, argumanlar);
  return bolgeIsaretle(sonuc) as T;
}

/**
 * Runs a command whose arguments the caller has as JSON text already (an object's text, made by
 * JSON.stringify or to its rules). The text goes to the back end as it is, and before this
 * returns once the bridge is there and the UI language has been told.
 */
export function komutHamCagir<T = unknown>(komut: string, argumanJson: string): Promise<T> {
  if (hamInvoke && dilBildirildi) return hamInvoke(komut, argumanJson) as Promise<T>;
  return (async () => {
    hamYukleniyor ??= import('../cerceve/cekirdek').then((m) => (hamInvoke = m.invokeHam));
    const invoke = await hamYukleniyor;
    await dilKapisi;
    return (await invoke(komut, argumanJson)) as T;
  })();
}

/**
 * Tells the back end the UI language. Other commands wait for this call to
 * settle, but never more than 2 s. The call itself is returned, so a failure
 * still reaches the caller.
 */
export function dilAyarla(dil: string): Promise<unknown> {
  const cagri = komutCagir(DIL_KOMUTU, { dil });
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<void>((coz) => {
    zamanlayici = setTimeout(coz, DIL_BEKLEME_MS);
  });
  const bitti = cagri.then(
    () => undefined,
    () => undefined,
  );
  dilBildirildi = false;
  const kapi: Promise<void> = Promise.race([bitti, sure]).then(() => {
    clearTimeout(zamanlayici);
    if (dilKapisi === kapi) dilBildirildi = true;
  });
  dilKapisi = kapi;
  return cagri;
}
