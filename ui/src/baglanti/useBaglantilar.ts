// The main window's side of the connections: start-up, the events of the connections window and
// the hand-over before a reload. Mounted once by the main view.
import { useEffect } from 'react';
import { cekirdekAl } from '../api/olay';
import { useOlay } from '../api/useOlay';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { useDepo } from '../ortak/depo';
import { baglantiYoneticisi, surucuHazirla, type BaglantiDurumu } from './anaDurum';

export function useBaglantiDurumu(): BaglantiDurumu {
  return useDepo(baglantiYoneticisi().depo);
}

export function useBaglantiBaslangici(mesaj: (metin: string) => void): void {
  useEffect(() => {
    const y = baglantiYoneticisi();
    void (async () => {
      await surucuHazirla();
      await y.yukle();
    })();
    return sayfaOlayiDinle('tsvdl-yeniden-yukleme-oncesi', () => y.devret());
  }, []);

  useOlay<{ no?: unknown; ad?: unknown; yeniSifre?: unknown }>('by-baglan', (yuk) => {
    if (!yuk || typeof yuk.no !== 'number' || typeof yuk.ad !== 'string') return;
    const { no, ad } = yuk;
    const yeni = typeof yuk.yeniSifre === 'string' ? yuk.yeniSifre : null;
    void (async () => {
      const c = await cekirdekAl();
      await c.invoke('ana_pencereyi_one_getir').catch(() => undefined);
      const hata = await baglantiYoneticisi().baglan(ad, yeni, false);
      await c.emit('by-baglan-sonuc', { no, hata }).catch(() => undefined);
    })();
  });
  // The payload is not trusted: any window can send this event, so the list is read again.
  useOlay<unknown>('by-liste', () => void baglantiYoneticisi().listeyiYenile());
  useOlay<unknown>('by-mesaj', (yuk) => typeof yuk === 'string' && mesaj(yuk));
}
