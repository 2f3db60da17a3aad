// Carries settings changes and the theme and zoom events between the windows. A window that
// learns of a change re-reads local storage (the last writer wins) and re-raises the event
// locally; while it does so it sends nothing, so a change never bounces back.
import { cekirdekAl, dinle } from '../api/olay';
import { sayfaOlayiDinle, sayfaOlayiYay, type SayfaOlayiAdi } from '../cerceve/sayfaOlayi';
import { ayarDinle, ayarlariDepodanYukle } from './depo';

export const AYAR_KOPRUSU_OLAYI = 'tsvdl-ayar-koprusu';
/** Window events that every window of the program should see. */
export const KOPRULU_OLAYLAR = ['tsvdl-tema-modu', 'tsvdl-zoom', 'tsvdl-zoom-degisti'] as const;

type KopruMesaji =
  | { tur: 'ayarlar'; kaynak: string }
  | { tur: 'olay'; ad: string; detay: unknown; kaynak: string };

function mesajMi(deger: unknown): deger is KopruMesaji {
  return typeof deger === 'object' && deger !== null && typeof (deger as { kaynak?: unknown }).kaynak === 'string';
}

/** Installs the bridge of this window; returns what removes it again. */
export function ayarKoprusunuKur(): () => void {
  const kimlik = Math.random().toString(36).slice(2);
  let gelenIsleniyor = false;

  const gonder = (mesaj: KopruMesaji) => {
    if (gelenIsleniyor) return;
    cekirdekAl()
      .then((c) => c.emit(AYAR_KOPRUSU_OLAYI, mesaj))
      .catch(() => undefined);
  };

  const ayarBirak = ayarDinle(() => gonder({ tur: 'ayarlar', kaynak: kimlik }));
  const olayDinleyicileri = KOPRULU_OLAYLAR.map((ad) =>
    sayfaOlayiDinle(ad, (detay) => gonder({ tur: 'olay', ad, detay: detay ?? null, kaynak: kimlik })),
  );

  const abonelik = dinle<unknown>(AYAR_KOPRUSU_OLAYI, (mesaj) => {
    if (!mesajMi(mesaj) || mesaj.kaynak === kimlik) return;
    gelenIsleniyor = true;
    try {
      if (mesaj.tur === 'ayarlar') ayarlariDepodanYukle();
      else if (typeof mesaj.ad === 'string') {
        // Raised under the sender's name: the sending window has the same page, hence the same events.
        sayfaOlayiYay(mesaj.ad as SayfaOlayiAdi, (mesaj.detay ?? undefined) as never);
      }
    } finally {
      gelenIsleniyor = false;
    }
  });

  return () => {
    ayarBirak();
    for (const birak of olayDinleyicileri) birak();
    abonelik();
  };
}
