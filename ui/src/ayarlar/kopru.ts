// Carries settings changes and the theme and zoom events between the windows. A change travels
// with the whole record its window saved (the last writer wins): the receiving page's view of
// local storage may not show that write yet. The receiver takes the record and re-raises the
// event locally; while it does so it sends nothing, so a change never bounces back.
import { cekirdekAl, dinle } from '../api/olay';
import { sayfaOlayiDinle, sayfaOlayiYay, type SayfaOlayiAdi } from '../cerceve/sayfaOlayi';
import { ayarDinle, ayarlariBaskaPenceredenAl } from './depo';
import type { ArayuzAyarlari } from './varsayilan';

export const AYAR_KOPRUSU_OLAYI = 'tsvdl-ayar-koprusu';
/** Window events that every window of the program should see. */
export const KOPRULU_OLAYLAR = ['tsvdl-tema-modu', 'tsvdl-zoom', 'tsvdl-zoom-degisti'] as const;

type KopruMesaji =
  | { tur: 'ayarlar'; kayit: ArayuzAyarlari; kaynak: string }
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

  const ayarBirak = ayarDinle((kayit) => gonder({ tur: 'ayarlar', kayit, kaynak: kimlik }));
  const olayDinleyicileri = KOPRULU_OLAYLAR.map((ad) =>
    sayfaOlayiDinle(ad, (detay) => gonder({ tur: 'olay', ad, detay: detay ?? null, kaynak: kimlik })),
  );

  const abonelik = dinle<unknown>(AYAR_KOPRUSU_OLAYI, (mesaj) => {
    if (!mesajMi(mesaj) || mesaj.kaynak === kimlik) return;
    gelenIsleniyor = true;
    try {
      if (mesaj.tur === 'ayarlar') ayarlariBaskaPenceredenAl(mesaj.kayit);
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
