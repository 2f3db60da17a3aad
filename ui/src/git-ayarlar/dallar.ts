// The branch row of the git settings window, apart from its drawing: what choosing an entry does
// and how the lists look after a switch.
import type { GitDalBilgisi } from '../api/komutlar';

export interface DalListeleri {
  aktif: string;
  dallar: string[];
  uzak: string[];
}

export const bosDallar: DalListeleri = { aktif: '', dallar: [], uzak: [] };

export const dalListeleri = (b: GitDalBilgisi): DalListeleri => ({ aktif: b.aktif, dallar: b.dallar, uzak: b.yalniz_uzak_dallar });

/** Choosing the active branch does nothing; a local one is switched to; any other is taken over from the remote. */
export function dalEylemi(l: DalListeleri, secilen: string): 'yok' | 'degistir' | 'uzaktan' {
  if (secilen === l.aktif) return 'yok';
  return l.dallar.includes(secilen) ? 'degistir' : 'uzaktan';
}

/** After a switch: the local list and the active branch as read, and the chosen name off the remote-only group. */
export function gecistenSonra(l: DalListeleri, okunan: GitDalBilgisi, secilen: string): DalListeleri {
  return { aktif: okunan.aktif, dallar: okunan.dallar, uzak: l.uzak.filter((d) => d !== secilen && !okunan.dallar.includes(d)) };
}
