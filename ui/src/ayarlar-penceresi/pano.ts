// The clipboard of the settings export and import. Either way a failure comes back as its
// reason, so that the window can say why nothing was copied or read.
import { cevir } from '../dil/cevir';

/** How long a read may take before the import box opens empty. */
export const PANO_BEKLEME_MS = 800;

export type PanoOkumasi = { tamam: true; metin: string } | { tamam: false; neden: string };

function panoApi(): Clipboard | undefined {
  return globalThis.navigator?.clipboard;
}

function neden(hata: unknown): string {
  // The browser's DOMException is not an Error in every engine; its message is what it says.
  const mesaj = (hata as { message?: unknown } | null)?.message;
  const metin = typeof mesaj === 'string' ? mesaj : String(hata ?? '');
  return metin.trim() === '' ? cevir('ayar.pano-erisim-yok') : metin;
}

export function panoOku(beklemeMs: number = PANO_BEKLEME_MS): Promise<PanoOkumasi> {
  const api = panoApi();
  if (!api?.readText) return Promise.resolve({ tamam: false, neden: cevir('ayar.pano-erisim-yok') });
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<PanoOkumasi>((coz) => {
    zamanlayici = setTimeout(() => coz({ tamam: false, neden: cevir('ayar.pano-yanitsiz') }), beklemeMs);
  });
  const okuma = api.readText().then(
    (metin): PanoOkumasi => ({ tamam: true, metin }),
    (e: unknown): PanoOkumasi => ({ tamam: false, neden: neden(e) }),
  );
  return Promise.race([okuma, sure]).finally(() => clearTimeout(zamanlayici));
}

/** Null once written, else the reason it was not. */
export async function panoyaYaz(metin: string): Promise<string | null> {
  const api = panoApi();
  if (!api?.writeText) return cevir('ayar.pano-erisim-yok');
  return api.writeText(metin).then(
    () => null,
    (e: unknown) => neden(e),
  );
}
