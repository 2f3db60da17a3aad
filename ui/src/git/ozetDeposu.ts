// The page's one summary store and the main window's refresh of it: for the projects of the
// active connection when that or the list changes, for one project on "git-durum-tazele" and
// "git-degisiklik", and on focus at most every 30 seconds.
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { gitDurumOzet, type GitProje } from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { GitOzetDeposu, type GitOzetleri } from './ozetler';

export const gitOzetDeposu = new GitOzetDeposu(gitDurumOzet);

export function useGitOzetleri(): GitOzetleri {
  return useSyncExternalStore(gitOzetDeposu.abone, gitOzetDeposu.al);
}

const ODAK_ARALIGI_MS = 30_000;

/** The projects a change of connection or list refreshes. */
export function tazelenecekler(liste: readonly GitProje[], aktifBaglanti: string | null): string[] {
  return liste.filter((p) => p.baglanti === aktifBaglanti).map((p) => p.ad);
}

export function useGitOzetYenileme(liste: readonly GitProje[] | null, aktifBaglanti: string | null, simdi = () => performance.now()): void {
  useEffect(() => {
    if (!liste) return;
    for (const ad of tazelenecekler(liste, aktifBaglanti)) void gitOzetDeposu.tazele(ad);
  }, [liste, aktifBaglanti]);

  useOlay<unknown>('git-durum-tazele', (ad) => {
    if (typeof ad === 'string') void gitOzetDeposu.tazele(ad);
  });
  useOlay<{ proje_id?: unknown }>('git-degisiklik', (y) => {
    if (typeof y?.proje_id === 'string') void gitOzetDeposu.tazele(y.proje_id);
  });

  const son = useRef(-Infinity);
  const durum = useRef({ liste, aktifBaglanti, simdi });
  durum.current = { liste, aktifBaglanti, simdi };
  useEffect(() => {
    son.current = durum.current.simdi();
    const odak = () => {
      const { liste: l, aktifBaglanti: b, simdi: s } = durum.current;
      if (!l || document.visibilityState !== 'visible') return;
      const t = s();
      if (t - son.current < ODAK_ARALIGI_MS) return;
      son.current = t;
      for (const ad of tazelenecekler(l, b)) void gitOzetDeposu.tazele(ad);
    };
    window.addEventListener('focus', odak);
    document.addEventListener('visibilitychange', odak);
    return () => {
      window.removeEventListener('focus', odak);
      document.removeEventListener('visibilitychange', odak);
    };
  }, []);
}
