// Asking for an error report about some context text. Only the main window opens the report;
// every other window hands the request over to it.
import { cekirdekAl } from '../api/olay';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { anaPencereMi } from './pencereEtiketi';
import { raporGoruntusuAl } from './sayfaGoruntusu';

/** Page event inside the main window: {baglam, ekran}. */
export const HATA_BILDIR_AC_OLAYI = 'hata-bildir-ac' as const;
/** Window event from any other window to the main window: {baglam}. */
export const HATA_BILDIR_ISTE_OLAYI = 'hata-bildir-iste';

export interface HataBildirIstegi {
  baglam: string | null;
  ekran: string | null;
}

declare module '../cerceve/sayfaOlayi' {
  interface SayfaOlaylari {
    'hata-bildir-ac': HataBildirIstegi;
  }
}

let acilisSuruyor = false;

export async function hataBildirAc(baglam: string | null = null): Promise<void> {
  if (!anaPencereMi()) {
    await cekirdekAl()
      .then((c) => c.emit(HATA_BILDIR_ISTE_OLAYI, { baglam }))
      .catch(() => undefined);
    return;
  }
  if (acilisSuruyor) return;
  acilisSuruyor = true;
  try {
    const istek: HataBildirIstegi = { baglam, ekran: await raporGoruntusuAl() };
    sayfaOlayiYay(HATA_BILDIR_AC_OLAYI, istek);
  } finally {
    acilisSuruyor = false;
  }
}
