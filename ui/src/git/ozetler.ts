// The main window's status summary of each git project (changed files; ahead and behind its
// remote), shared by the top bar's Git button, the git tab and the source tabs' banners. One
// store for the page: whoever refreshes a project, every reader sees the new summary.
import type { GitDurumOzeti, GitProje } from '../api/komutlar';
import { hataMetni } from '../hata/hataMetni';

export type GitOzetleri = Readonly<Record<string, GitDurumOzeti>>;

/** A failed summary keeps the last count and shows the error where the counts were. */
export function basarisizOzet(onceki: GitDurumOzeti | undefined, e: unknown): GitDurumOzeti {
  return { degisen_sayisi: onceki?.degisen_sayisi ?? 0, ileride: null, geride: null, fetch_hata: hataMetni(e) };
}

/** The projects the top bar counts: those of the active connection, or all when none is active. */
export function sayilanProjeler(liste: readonly GitProje[], aktifBaglanti: string | null): GitProje[] {
  return aktifBaglanti === null ? [...liste] : liste.filter((p) => p.baglanti === aktifBaglanti);
}

/** The Git button's sum and its tooltip ("name: count" of each project with changes, joined by " · "). */
export function ustbarOzeti(projeler: readonly GitProje[], ozetler: GitOzetleri): { toplam: number; ipucu: string } {
  let toplam = 0;
  const parcalar: string[] = [];
  for (const p of projeler) {
    const n = ozetler[p.ad]?.degisen_sayisi ?? 0;
    toplam += n;
    if (n > 0) parcalar.push(`${p.ad}: ${n}`);
  }
  return { toplam, ipucu: parcalar.join(' · ') };
}

export class GitOzetDeposu {
  private ozetler: GitOzetleri = {};
  private dinleyiciler = new Set<() => void>();
  /** The latest request per project: an older reply arriving later is dropped. */
  private siralar = new Map<string, number>();

  constructor(private readonly oku: (proje: string) => Promise<GitDurumOzeti>) {}

  al = (): GitOzetleri => this.ozetler;

  abone = (f: () => void): (() => void) => {
    this.dinleyiciler.add(f);
    return () => this.dinleyiciler.delete(f);
  };

  private koy(proje: string, o: GitDurumOzeti): void {
    this.ozetler = { ...this.ozetler, [proje]: o };
    for (const f of this.dinleyiciler) f();
  }

  async tazele(proje: string): Promise<void> {
    const n = (this.siralar.get(proje) ?? 0) + 1;
    this.siralar.set(proje, n);
    try {
      const o = await this.oku(proje);
      if (this.siralar.get(proje) === n) this.koy(proje, o);
    } catch (e) {
      if (this.siralar.get(proje) === n) this.koy(proje, basarisizOzet(this.ozetler[proje], e));
    }
  }
}
