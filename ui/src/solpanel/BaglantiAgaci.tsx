// One connection's object tree inside its row of the connection box, replaced whenever the tree
// version changes, with the callbacks that first make its connection the active one; scrolled
// out of the box's drawn rows or folded, it comes back with the state it was left in.
import { useEffect, useRef, useState } from 'react';
import type { AgacGeriCagrilari, AgacOzellikleri } from '../agac/AgacGorunumu';
import { sonradan } from '../ortak/sonradan';
import { senkronYoneticisi } from '../katalog/senkron';
import { useDepo } from '../ortak/depo';
import { agacCagrilariniSar } from './agacCagrilari';
import { agacSaklayicisi } from './agacDurumlari';

// A tree is shown once a connection's row is unfolded: the view comes in a chunk of its own.
const AgacGorunumu = sonradan<AgacOzellikleri>(() => import('../agac/AgacGorunumu').then((m) => m.AgacGorunumu));

export interface BaglantiAgaciOzellikleri {
  ad: string;
  acik: boolean;
  aktif: string | null;
  kullanici: string | null;
  agacSurumu: number;
  cagrilar: AgacGeriCagrilari;
  aktifYap(ad: string): void;
}

export function BaglantiAgaci({ ad, acik, aktif, kullanici, agacSurumu, cagrilar, aktifYap }: BaglantiAgaciOzellikleri) {
  const sarili = agacCagrilariniSar(cagrilar, { baglanti: ad, acik, aktif, aktifYap });
  return (
    <div className="baglanti-agaci" data-agac={ad} onDoubleClick={(e) => e.stopPropagation()}>
      <AgacGorunumu
        key={`${ad}:${agacSurumu}`}
        baglanti={acik ? ad : null}
        kullanici={kullanici}
        saklayici={agacSaklayicisi(ad, agacSurumu)}
        {...sarili}
      />
    </div>
  );
}

/**
 * The tree version: raised when a sync from the UI ended and whenever the active connection is
 * set or cleared, so that every tree loads its owners again.
 */
export function useAgacSurumu(aktif: string | null): number {
  const senkron = useDepo(senkronYoneticisi().agacSurumu);
  const [degisim, degisimAyarla] = useState(0);
  const onceki = useRef(aktif);
  useEffect(() => {
    if (onceki.current === aktif) return;
    onceki.current = aktif;
    degisimAyarla((n) => n + 1);
  }, [aktif]);
  return senkron + degisim;
}
