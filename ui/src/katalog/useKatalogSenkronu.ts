// The main window's side of the synchronisation: the back-end events, the settings window's
// "Sync now", the periodic timer of the active connection and the first start's health check.
// Mounted once by the main view, which passes what its connections are.
import { useEffect } from 'react';
import { useOlay } from '../api/useOlay';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { useDepo } from '../ortak/depo';
import { senkronYoneticisi } from './senkron';
import type { SenkronIlerleme } from './senkronDenetimi';

export function useKatalogSenkronu(aktif: string | null, acik: readonly string[]): { ilerleme: SenkronIlerleme | null; agacSurumu: number } {
  const y = senkronYoneticisi();
  const ilerleme = useDepo(y.ilerleme);
  const agacSurumu = useDepo(y.agacSurumu);
  const dakika = useAyarlar().senkronAralikDk;

  useEffect(() => void y.ilkAcilisPing(), [y]);
  useEffect(() => y.acikDegisti(acik), [y, acik]);
  useEffect(() => y.periyodikKur(aktif, dakika), [y, aktif, dakika]);

  useOlay<unknown>('senkron', (yuk) => y.olay(yuk));
  useOlay<unknown>('indeks-degisti', (yuk) => sayfaOlayiYay('tsvdl-indeks-degisti', yuk));
  useOlay<unknown>('ay-metadata', () => {
    if (aktif) void y.metadataSenkronla(aktif);
  });
  return { ilerleme, agacSurumu };
}
