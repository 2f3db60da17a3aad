// Keeps the native menu's items in step with the active worksheet and the window's connection:
// only items whose state changed are sent.
import { useEffect, useRef, useState } from 'react';
import { menuMaddeEtkin } from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { degisenMaddeler, menuDurumlari, type MenuMaddesi, type WsBaglami } from './aktifWorksheet';

export function useWsBaglami(): WsBaglami | null {
  const [baglam, baglamAyarla] = useState<WsBaglami | null>(null);
  useEffect(() => sayfaOlayiDinle('tsvdl-ws-baglami', (d) => baglamAyarla(d ?? null)), []);
  return baglam;
}

export function useMenuMaddeleri(baglam: WsBaglami | null, baglantiVar: boolean): void {
  const gonderilen = useRef<Partial<Record<MenuMaddesi, boolean>>>({});
  useEffect(() => {
    const simdiki = menuDurumlari(baglam, baglantiVar);
    for (const [madde, etkin] of degisenMaddeler(gonderilen.current, simdiki)) {
      gonderilen.current[madde] = etkin;
      menuMaddeEtkin(madde, etkin).catch(() => {
        // sent again with the next change
        delete gonderilen.current[madde];
      });
    }
  }, [baglam, baglantiVar]);
}
