// The main window's git project list: read once, then replaced by what the settings window
// answers after each save or delete.
import { useEffect, useState } from 'react';
import { gitIzlenenListesi, gitProjeListesi, type GitProje } from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { hataMetni } from '../hata/hataMetni';

export interface GitProjeleri {
  liste: GitProje[] | null;
  hata: string | null;
}

export function useGitProjeleri(): GitProjeleri {
  const [durum, durumAyarla] = useState<GitProjeleri>({ liste: null, hata: null });
  useEffect(() => {
    let gecerli = true;
    gitProjeListesi().then(
      (liste) => gecerli && durumAyarla((d) => (d.liste === null ? { liste, hata: null } : d)),
      (e: unknown) => gecerli && durumAyarla((d) => (d.liste === null ? { liste: [], hata: hataMetni(e) } : d)),
    );
    return () => {
      gecerli = false;
    };
  }, []);
  useOlay<unknown>('ga-projeler', (yuk) => Array.isArray(yuk) && durumAyarla({ liste: yuk as GitProje[], hata: null }));
  // The tracked-objects window changed a project's list: that list is read again (errors ignored).
  useOlay<{ projeAd?: unknown }>('gi-degisti', (yuk) => {
    const ad = yuk?.projeAd;
    if (typeof ad !== 'string') return;
    gitIzlenenListesi(ad).then(
      (tracked) =>
        durumAyarla((d) =>
          d.liste === null ? d : { ...d, liste: d.liste.map((p) => (p.ad === ad ? { ...p, tracked_objects: tracked } : p)) },
        ),
      () => undefined,
    );
  });
  return durum;
}
