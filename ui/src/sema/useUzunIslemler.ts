// The long operations of a running statement's session, as React state.
import { useEffect, useState } from 'react';
import type { SozlukSatiri } from '../api/komutlar';
import { gercekSaat, komutKaynagi, uzunIslemIzle, type Saat, type UzunIslemKaynagi } from './uzunIslem';

const BOS: readonly SozlukSatiri[] = [];

/** Rows to show while `aktif` holds; empty when it drops, when a name is missing and at first. */
export function useUzunIslemler(
  aktif: boolean,
  baglanti: string | null,
  oturum: string | null,
  saat: Saat = gercekSaat,
  kaynak: UzunIslemKaynagi = komutKaynagi,
): readonly SozlukSatiri[] {
  const [satirlar, setSatirlar] = useState<readonly SozlukSatiri[]>(BOS);
  useEffect(() => {
    if (!aktif || !baglanti || !oturum) return;
    const durdur = uzunIslemIzle(baglanti, oturum, setSatirlar, saat, kaynak);
    return () => {
      durdur();
      setSatirlar(BOS);
    };
  }, [aktif, baglanti, oturum, saat, kaynak]);
  return satirlar;
}
