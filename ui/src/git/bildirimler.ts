// The main window's change notices of the git projects, apart from their drawing: one card per
// project that later events of it update, the text of the automatic result, and the timers (an
// injected clock: a card without an error goes 10 seconds after its last update; one with an error
// stays until dismissed).
import { objeDosyaYolu } from '../api/gitYolu';
import { cevir } from '../dil/cevir';
import { gitHataAyrintili, gitHatasiniCoz } from '../hata/gitHatasi';

export interface DegisenObje {
  owner: string;
  tip: string;
  ad: string;
}
export interface GitOtomatikSonucu {
  stage_edilen: string[];
  commit: string | null;
  push_edildi: boolean;
  hata_asama: 'stage' | 'commit' | 'push' | null;
  hata: string | null;
}
export interface GitDegisiklikYuku {
  proje_id: string;
  degisen_objeler: DegisenObje[];
  toplam_sayi: number;
  bildirim: boolean;
  otomatik: GitOtomatikSonucu | null;
}
export interface GitKarti {
  proje: string;
  objeler: DegisenObje[];
  otomatik: GitOtomatikSonucu | null;
  /** The automatic result's text, or null when there was none. */
  sonucMetni: string | null;
  hatali: boolean;
}

export const KART_SURESI_MS = 10_000;

/** A payload as it arrived, checked member by member; null for anything unusable. */
export function yukuOku(y: unknown): GitDegisiklikYuku | null {
  if (!y || typeof y !== 'object') return null;
  const o = y as Record<string, unknown>;
  if (typeof o.proje_id !== 'string' || !Array.isArray(o.degisen_objeler)) return null;
  const objeler: DegisenObje[] = [];
  for (const x of o.degisen_objeler) {
    const e = x as Record<string, unknown> | null;
    if (e && typeof e.owner === 'string' && typeof e.tip === 'string' && typeof e.ad === 'string') objeler.push({ owner: e.owner, tip: e.tip, ad: e.ad });
  }
  const a = o.otomatik as Record<string, unknown> | null | undefined;
  const otomatik: GitOtomatikSonucu | null =
    a && typeof a === 'object'
      ? {
          stage_edilen: Array.isArray(a.stage_edilen) ? a.stage_edilen.filter((s): s is string => typeof s === 'string') : [],
          commit: typeof a.commit === 'string' ? a.commit : null,
          push_edildi: a.push_edildi === true,
          hata_asama: a.hata_asama === 'stage' || a.hata_asama === 'commit' || a.hata_asama === 'push' ? a.hata_asama : null,
          hata: typeof a.hata === 'string' ? a.hata : null,
        }
      : null;
  return { proje_id: o.proje_id, degisen_objeler: objeler, toplam_sayi: objeler.length, bildirim: o.bildirim === true, otomatik };
}

/** The text of an automatic result. */
export function otomatikMetni(o: GitOtomatikSonucu): string {
  if (o.hata !== null) {
    if (o.hata.startsWith('baska-staged:')) return cevir('bildirim.git-oto-baska-staged', o.hata.slice('baska-staged:'.length));
    if (o.hata === 'remote-yok') return cevir('bildirim.git-oto-remote-yok');
    const h = gitHataAyrintili(gitHatasiniCoz(o.hata));
    const anahtar = o.hata_asama === 'push' ? 'bildirim.git-oto-hata-push' : o.hata_asama === 'commit' ? 'bildirim.git-oto-hata-commit' : 'bildirim.git-oto-hata-stage';
    return cevir(anahtar, h);
  }
  if (o.commit) return cevir(o.push_edildi ? 'bildirim.git-oto-push' : 'bildirim.git-oto-commit', o.commit.slice(0, 7));
  return cevir('bildirim.git-oto-stage', o.stage_edilen.length);
}

const hataliMi = (o: GitOtomatikSonucu | null) => !!o && o.hata !== null;
const ayni = (a: DegisenObje, b: DegisenObje) => a.owner === b.owner && a.tip === b.tip && a.ad === b.ad;

export interface Zamanlayici {
  kur(ms: number, f: () => void): unknown;
  iptal(k: unknown): void;
}

export class GitBildirimleri {
  private kartlar: GitKarti[] = [];
  private sayaclar = new Map<string, unknown>();
  private dinleyiciler = new Set<() => void>();

  constructor(
    private readonly z: Zamanlayici,
    private readonly mesaj: (m: string) => void,
  ) {}

  al = (): GitKarti[] => this.kartlar;
  abone = (f: () => void): (() => void) => {
    this.dinleyiciler.add(f);
    return () => this.dinleyiciler.delete(f);
  };
  private yay(): void {
    for (const f of this.dinleyiciler) f();
  }

  /** One git-degisiklik event. */
  olay(y: GitDegisiklikYuku): void {
    const sonucMetni = y.otomatik ? otomatikMetni(y.otomatik) : null;
    if (sonucMetni !== null) this.mesaj(cevir('bildirim.git-mesaj', y.proje_id, sonucMetni));
    if (!y.bildirim && !hataliMi(y.otomatik)) return;
    const i = this.kartlar.findIndex((k) => k.proje === y.proje_id);
    let kart: GitKarti;
    if (i >= 0) {
      const eski = this.kartlar[i];
      const objeler = [...eski.objeler, ...y.degisen_objeler.filter((o) => !eski.objeler.some((e) => ayni(e, o)))];
      // An error shown stays until a new error replaces it.
      const degistir = y.otomatik !== null && (!eski.hatali || hataliMi(y.otomatik));
      kart = degistir ? { proje: y.proje_id, objeler, otomatik: y.otomatik, sonucMetni, hatali: hataliMi(y.otomatik) } : { ...eski, objeler };
      this.kartlar = this.kartlar.map((k, j) => (j === i ? kart : k));
    } else {
      kart = { proje: y.proje_id, objeler: [...y.degisen_objeler], otomatik: y.otomatik, sonucMetni, hatali: hataliMi(y.otomatik) };
      this.kartlar = [...this.kartlar, kart];
    }
    this.zamanla(kart);
    this.yay();
  }

  private zamanla(kart: GitKarti): void {
    const eski = this.sayaclar.get(kart.proje);
    if (eski !== undefined) this.z.iptal(eski);
    this.sayaclar.delete(kart.proje);
    if (kart.hatali) return;
    this.sayaclar.set(
      kart.proje,
      this.z.kur(KART_SURESI_MS, () => this.kapat(kart.proje)),
    );
  }

  kapat(proje: string): void {
    const k = this.sayaclar.get(proje);
    if (k !== undefined) this.z.iptal(k);
    this.sayaclar.delete(proje);
    const onceki = this.kartlar.length;
    this.kartlar = this.kartlar.filter((x) => x.proje !== proje);
    if (this.kartlar.length !== onceki) this.yay();
  }
}

/** The card's Commit & Push offer: the project commits and pushes automatically and this result did not commit. */
export const commitPushTeklifi = (kart: GitKarti, proje: { otomatik_commit: boolean; otomatik_push: boolean } | undefined) =>
  !!proje && proje.otomatik_commit && proje.otomatik_push && !kart.otomatik?.commit;

/** The files of the card's objects among the changes: only those are committed from a card. */
export function kartYollari(kart: GitKarti, degisenler: readonly string[]): string[] {
  const istenen = new Set(kart.objeler.map(objeDosyaYolu));
  return degisenler.filter((y) => istenen.has(y));
}
