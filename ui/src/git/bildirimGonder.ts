// The notice card's Commit & Push: only the files of the card's own objects among the project's
// changes are committed (with the card's message) and pushed; other changed or staged files are
// left for the user. Asked for first by the card; nothing is sent when none of its files changed.
import { cevir } from '../dil/cevir';
import type { GitDurumGirdisi } from '../api/komutlar';
import { kartYollari, type GitKarti } from './bildirimler';

export interface KartGonderici {
  durum(proje: string): Promise<GitDurumGirdisi[]>;
  commit(proje: string, yollar: string[], mesaj: string): Promise<unknown>;
  push(proje: string): Promise<unknown>;
}

export interface KartDosyalari {
  /** The card's files among the changes; an empty list sends nothing. */
  yollar: string[];
  /** Files staged by hand outside the card: a commit would take them along, so none is made. */
  baskaStaged: number;
}

export async function kartDosyalari(kart: GitKarti, g: KartGonderici): Promise<KartDosyalari> {
  const liste = await g.durum(kart.proje);
  const yollar = kartYollari(
    kart,
    liste.map((d) => d.yol),
  );
  const baskaStaged = liste.filter((d) => d.staged && !yollar.includes(d.yol)).length;
  return { yollar, baskaStaged };
}

/** Commits the given files of the card and pushes; the number committed (0: nothing was sent). */
export async function kartiGonder(kart: GitKarti, yollar: string[], g: KartGonderici): Promise<number> {
  if (yollar.length === 0) return 0;
  await g.commit(kart.proje, yollar, cevir('bildirim.git-otomatik-commit-mesaj', kart.objeler.length));
  await g.push(kart.proje);
  return yollar.length;
}
