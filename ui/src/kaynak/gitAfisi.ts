// The git banner of a source tab: which project tracks the open object, and what the banner says
// of it (an uncommitted change of its file, the remote out of reach, commits ahead or behind).
import { objeDosyaYolu } from '../api/gitYolu';
import { cevir } from '../dil/cevir';
import { gitHatasiniCoz } from '../hata/gitHatasi';

export interface GitProjesi {
  ad: string;
  baglanti: string;
  tracked_objects: { owner: string; tip: string; ad: string; etkin?: boolean }[];
}
export interface GitDurumOzeti {
  fetch_hata?: string | null;
  ileride?: number | null;
  geride?: number | null;
}

const ascii = (s: string) => s.replace(/[A-Z]/g, (c) => c.toLowerCase());

/**
 * The first project of the connection with an enabled tracked object of this owner and name
 * (ASCII case-insensitive, as names reach the tab in either case) and exactly this type; with the
 * file path of that object.
 */
export function afisProjesi<P extends GitProjesi>(
  projeler: readonly P[],
  baglanti: string | null,
  owner: string,
  tip: string,
  obje: string,
): { proje: P; yol: string } | null {
  if (!baglanti) return null;
  for (const p of projeler) {
    if (p.baglanti !== baglanti) continue;
    const t = p.tracked_objects.find((x) => x.etkin !== false && x.tip === tip && ascii(x.owner) === ascii(owner) && ascii(x.ad) === ascii(obje));
    if (t) return { proje: p, yol: objeDosyaYolu(t) };
  }
  return null;
}

/** The banner's text, or null for none. */
export function gitAfisMetni(projeAd: string, dosyaDurumu: string | null, ozet: GitDurumOzeti | undefined): string | null {
  if (dosyaDurumu) return cevir('kaynak.git-degisti', projeAd, cevir(`git.durum-${dosyaDurumu}`));
  if (ozet?.fetch_hata) {
    const h = gitHatasiniCoz(ozet.fetch_hata);
    return h.tur ? h.metin : cevir('kaynak.git-fetch-hata', h.ayrinti ?? h.metin);
  }
  const ileride = ozet?.ileride ?? 0;
  const geride = ozet?.geride ?? 0;
  return ileride > 0 || geride > 0 ? cevir('kaynak.git-ileride-geride', ileride, geride) : null;
}
