// Watches what a running worksheet statement waits for: after 3 s the session number is looked
// up once, then the diagnosis is asked every 2.5 s, never two at a time. A statement that ends
// sooner costs nothing.
import { useEffect, useState } from 'react';
import { beklemeTeshisi, oturumSidBul, type BeklemeTeshisi } from '../api/komutlar';
import { gercekSaat, type Saat } from '../sema/uzunIslem';

export const BEKLEME_SID_GECIKMESI_MS = 3000;
export const BEKLEME_ARALIGI_MS = 2500;

export interface BeklemeKaynagi {
  sidBul(baglanti: string, oturum: string): Promise<number | null>;
  teshis(baglanti: string, sid: number): Promise<BeklemeTeshisi>;
}

export const beklemeKaynagi: BeklemeKaynagi = { sidBul: oturumSidBul, teshis: beklemeTeshisi };

/** After a reply: a waiting diagnosis shows; "not waiting" shows only once something had shown. */
export function sonrakiTeshis(onceki: BeklemeTeshisi | null, yanit: unknown): BeklemeTeshisi | null {
  if (typeof yanit !== 'object' || yanit === null || typeof (yanit as BeklemeTeshisi).bekliyor !== 'boolean') return onceki;
  const t = yanit as BeklemeTeshisi;
  if (t.bekliyor) return t;
  return onceki === null ? null : { bekliyor: false };
}

export function beklemeIzle(
  baglanti: string,
  oturum: string,
  bildir: (t: BeklemeTeshisi | null) => void,
  saat: Saat = gercekSaat,
  kaynak: BeklemeKaynagi = beklemeKaynagi,
): () => void {
  let durdu = false;
  let ucusta = false;
  let gosterilen: BeklemeTeshisi | null = null;
  let yoklamayiDurdur: (() => void) | null = null;
  const yokla = (sid: number) => {
    if (durdu || ucusta) return;
    ucusta = true;
    kaynak.teshis(baglanti, sid).then(
      (y) => {
        ucusta = false;
        if (durdu) return;
        const yeni = sonrakiTeshis(gosterilen, y);
        if (yeni !== gosterilen) {
          gosterilen = yeni;
          bildir(yeni);
        }
      },
      () => {
        ucusta = false;
      },
    );
  };
  const iptal = saat.sonra(BEKLEME_SID_GECIKMESI_MS, () => {
    kaynak.sidBul(baglanti, oturum).then(
      (sid) => {
        if (durdu || typeof sid !== 'number') return;
        yokla(sid);
        yoklamayiDurdur = saat.her(BEKLEME_ARALIGI_MS, () => yokla(sid));
      },
      () => undefined,
    );
  });
  return () => {
    durdu = true;
    iptal();
    yoklamayiDurdur?.();
  };
}

/** The diagnosis while `aktif` holds; null when it drops and at first. */
export function useBekleme(aktif: boolean, baglanti: string | null, oturum: string | null, saat: Saat = gercekSaat, kaynak: BeklemeKaynagi = beklemeKaynagi): BeklemeTeshisi | null {
  const [t, tAyarla] = useState<BeklemeTeshisi | null>(null);
  useEffect(() => {
    if (!aktif || !baglanti || !oturum) return undefined;
    const durdur = beklemeIzle(baglanti, oturum, tAyarla, saat, kaynak);
    return () => {
      durdur();
      tAyarla(null);
    };
  }, [aktif, baglanti, oturum, saat, kaynak]);
  return t;
}
