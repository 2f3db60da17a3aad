// The git tab's review of one project, apart from its drawing: the changes split into sections,
// the chosen file's two sides, stage and unstage, the commit with the identity form and its one
// retry, the revert, the filter and the focus refresh. Every read carries a sequence number and
// the project and file that asked; a reply for anything no longer current is dropped.
import type { GitAyarNotu, GitCommitSonucu, GitDalBilgisi, GitDiffSonucu, GitDurumGirdisi, GitDurumOzeti, GitPullSonucu } from '../api/komutlar';
import { dosyaAdiniCoz } from '../api/gitYolu';
import { cevir } from '../dil/cevir';
import { gitHataAyrintili, gitHatasiniCoz, type GitHatasi } from '../hata/gitHatasi';
import { hataMetni } from '../hata/hataMetni';

/** The commands the review calls, injected so that the view can be tested without a back end. */
export interface IncelemeKomutlari {
  durum(proje: string): Promise<GitDurumGirdisi[]>;
  diff(proje: string, yol: string): Promise<GitDiffSonucu>;
  stage(proje: string, yollar: string[]): Promise<null>;
  unstage(proje: string, yollar: string[]): Promise<null>;
  commit(proje: string, yollar: string[], mesaj: string): Promise<GitCommitSonucu>;
  kimlikAyarla(proje: string, ad: string, eposta: string): Promise<null>;
  geriAl(proje: string, yol: string): Promise<null>;
  dalBilgisi(proje: string): Promise<GitDalBilgisi>;
  push(proje: string): Promise<null>;
  pull(proje: string): Promise<GitPullSonucu>;
  ayarNotlari(proje: string): Promise<GitAyarNotu[]>;
}

/** The main window's summaries, which the review reads and refreshes. */
export interface IncelemeOzetleri {
  al(proje: string): GitDurumOzeti | undefined;
  tazele(proje: string): Promise<void>;
}

export interface IncelemeOrtami {
  komutlar: IncelemeKomutlari;
  /** A line for the main window's messages panel. */
  mesaj(metin: string): void;
  /** Milliseconds of a clock that only goes forward; injected for the focus refresh's spacing. */
  simdi(): number;
  ozetler?: IncelemeOzetleri;
}

export interface SeciliFark {
  yol: string;
  fark: GitDiffSonucu | null;
  hata: string | null;
}

export interface IncelemeDurumu {
  proje: string | null;
  /** null while the first read runs. */
  degisiklikler: GitDurumGirdisi[] | null;
  durumHatasi: GitHatasi | null;
  dal: string | null;
  secili: SeciliFark | null;
  filtre: string;
  acik: { degisiklik: boolean; staged: boolean };
  commitMesaji: string;
  commitSuruyor: boolean;
  eylemHatasi: GitHatasi | null;
  kimlikFormu: boolean;
  /** The remote action running, if any. */
  uzakSuruyor: 'fetch' | 'pull' | 'push' | null;
  /** The last fetch found nothing ahead or behind: the top bar says so until the next one. */
  fetchGuncel: boolean;
  /** The repository's settings the program leaves unapplied, shown until the user closes the note. */
  ayarNotlari: GitAyarNotu[];
}

/** A tracked object's file is owner/type/name.sql; other paths name no object. */
export interface YolObjesi {
  owner: string;
  tip: string;
  ad: string;
}

export function yolObjesi(yol: string): YolObjesi | null {
  const p = yol.split('/');
  if (p.length !== 3 || p.some((x) => x === '')) return null;
  if (!/\.sql$/i.test(p[2]) || p[2].length <= 4) return null;
  return { owner: dosyaAdiniCoz(p[0]), tip: dosyaAdiniCoz(p[1]), ad: dosyaAdiniCoz(p[2].slice(0, -4)) };
}

/** The unstaged and the staged changes, each in the order the status gave them. */
export function bolumlereAyir(liste: readonly GitDurumGirdisi[]): { degisiklik: GitDurumGirdisi[]; staged: GitDurumGirdisi[] } {
  const degisiklik: GitDurumGirdisi[] = [];
  const staged: GitDurumGirdisi[] = [];
  for (const g of liste) (g.staged ? staged : degisiklik).push(g);
  return { degisiklik, staged };
}

/** Rows whose path holds the filter, in any case. */
export function suz(liste: readonly GitDurumGirdisi[], filtre: string): GitDurumGirdisi[] {
  const f = filtre.trim().toLocaleLowerCase();
  return f ? liste.filter((g) => g.yol.toLocaleLowerCase().includes(f)) : [...liste];
}

/** A section's count: all rows, or with a filter the matching rows, a slash and all rows. */
export function bolumSayisi(gorunen: number, toplam: number, filtre: string): string {
  return filtre.trim() ? `${gorunen}/${toplam}` : String(toplam);
}

/** The bottom button: with every change staged it unstages all paths, else it stages all. */
export function topluEylem(liste: readonly GitDurumGirdisi[]): { tur: 'stage' | 'unstage'; yollar: string[] } {
  const hepsi = liste.length > 0 && liste.every((g) => g.staged);
  return { tur: hepsi ? 'unstage' : 'stage', yollar: liste.map((g) => g.yol) };
}

/** The note on a repository's settings that are not applied, or null when there are none. */
export function ayarNotuMetni(notlar: readonly GitAyarNotu[]): string | null {
  if (notlar.length === 0) return null;
  const adlar = notlar.map((n) =>
    n.tur === 'imza' ? cevir('git.ayar-notu-imza') : n.tur === 'kanca' ? cevir('git.ayar-notu-kanca', n.ad) : cevir('git.ayar-notu-suzgec', n.ad),
  );
  return cevir('git.ayar-notu', adlar.join(', '));
}

/** A commit refused because git knows no author. */
export const kimlikHatasiMi = (e: unknown) => hataMetni(e).includes('user.name/user.email');

const ODAK_ARALIGI_MS = 3000;

const bosDurum = (proje: string | null): IncelemeDurumu => ({
  proje,
  degisiklikler: null,
  durumHatasi: null,
  dal: null,
  secili: null,
  filtre: '',
  acik: { degisiklik: true, staged: true },
  commitMesaji: '',
  commitSuruyor: false,
  eylemHatasi: null,
  kimlikFormu: false,
  uzakSuruyor: null,
  fetchGuncel: false,
  ayarNotlari: [],
});

/** Why a remote button is disabled (its tooltip key), or null when it can be pressed. */
export interface UzakDugmeleri {
  fetch: string | null;
  pull: string | null;
  push: string | null;
  commitPush: string | null;
}

export function uzakDugmeleri(remoteVar: boolean, ozet: GitDurumOzeti | undefined): UzakDugmeleri {
  if (!remoteVar) {
    const k = 'git.push-remote-yok';
    return { fetch: k, pull: k, push: k, commitPush: k };
  }
  const gonderilecekYok = !!ozet && !ozet.fetch_hata && ozet.ileride === 0;
  return { fetch: null, pull: null, push: gonderilecekYok ? 'git.g1-push-yok' : null, commitPush: null };
}

/** The top bar's change count: 0 when the status cannot be read, the summary's while the first read runs. */
export function ustbarSayisi(d: IncelemeDurumu, ozet: GitDurumOzeti | undefined): number {
  if (d.durumHatasi) return 0;
  if (d.degisiklikler === null) return ozet?.degisen_sayisi ?? 0;
  return d.degisiklikler.length;
}

/** The top bar's remote text: the fetch error, the commits ahead and behind, or the up-to-date fetch. */
export function ustbarUzakMetni(ozet: GitDurumOzeti | undefined, fetchGuncel: boolean): string | null {
  if (ozet?.fetch_hata) return gitHatasiniCoz(ozet.fetch_hata).metin;
  const ileride = ozet?.ileride ?? 0;
  const geride = ozet?.geride ?? 0;
  if (ileride > 0 || geride > 0) return cevir('kaynak.git-ileride-geride', ileride, geride);
  return fetchGuncel ? cevir('git.g1-fetch-guncel') : null;
}

export class GitIncelemesi {
  private d: IncelemeDurumu = bosDurum(null);
  private dinleyiciler = new Set<() => void>();
  private durumSirasi = 0;
  private dalSirasi = 0;
  private farkSirasi = 0;
  private notSirasi = 0;
  private sonOdak = -Infinity;
  /** Projects whose unapplied settings were said once: the note is closed and no commit repeats it. */
  private soylenenNotlar = new Set<string>();
  /** A path asked for from elsewhere, selected as soon as its project's changes list it. */
  private bekleyen: { proje: string; yol: string } | null = null;

  constructor(private readonly o: IncelemeOrtami) {}

  al = (): IncelemeDurumu => this.d;

  abone = (f: () => void): (() => void) => {
    this.dinleyiciler.add(f);
    return () => this.dinleyiciler.delete(f);
  };

  private ayarla(p: Partial<IncelemeDurumu>): void {
    this.d = { ...this.d, ...p };
    for (const f of this.dinleyiciler) f();
  }

  /** A new project (or the first show): everything cleared, then the changes and the branch read. */
  projeSec(proje: string | null, hedefYol: string | null = null): void {
    this.durumSirasi++;
    this.dalSirasi++;
    this.farkSirasi++;
    if (proje !== null && hedefYol !== null) this.bekleyen = { proje, yol: hedefYol };
    else if (this.bekleyen?.proje !== proje) this.bekleyen = null;
    this.d = bosDurum(proje);
    this.ayarla({});
    if (proje === null) return;
    this.sonOdak = this.o.simdi();
    void this.degisiklikleriOku();
    void this.dalOku();
    void this.ayarNotlariniOku();
    void this.o.ozetler?.tazele(proje);
  }

  private async ayarNotlariniOku(): Promise<void> {
    const proje = this.d.proje;
    if (proje === null || this.soylenenNotlar.has(proje)) return;
    const n = ++this.notSirasi;
    try {
      const notlar = await this.o.komutlar.ayarNotlari(proje);
      if (n === this.notSirasi && proje === this.d.proje && !this.soylenenNotlar.has(proje)) this.ayarla({ ayarNotlari: notlar });
    } catch {
      // the changes' read reports what keeps the repository from opening
    }
  }

  /** The note's close button: said once for this project. */
  ayarNotunuKapat(): void {
    if (this.d.proje !== null) this.soylenenNotlar.add(this.d.proje);
    this.ayarla({ ayarNotlari: [] });
  }

  /** A target from another view: the project, then the path once the changes list it. */
  hedefAc(proje: string, yol: string | null): void {
    if (proje !== this.d.proje) return this.projeSec(proje, yol);
    this.bekleyen = yol === null ? null : { proje, yol };
    if (yol && this.d.degisiklikler?.some((g) => g.yol === yol)) {
      this.bekleyen = null;
      void this.dosyaSec(yol);
    } else void this.degisiklikleriOku(true);
  }

  async degisiklikleriOku(sessiz = false): Promise<void> {
    const proje = this.d.proje;
    if (proje === null) return;
    const n = ++this.durumSirasi;
    if (!sessiz && this.d.degisiklikler !== null) this.ayarla({ degisiklikler: null });
    try {
      const liste = await this.o.komutlar.durum(proje);
      if (n !== this.durumSirasi || proje !== this.d.proje) return;
      const secili = this.d.secili && liste.some((g) => g.yol === this.d.secili?.yol) ? this.d.secili : null;
      this.ayarla({ degisiklikler: liste, durumHatasi: null, secili });
      const hedef = this.bekleyen?.proje === proje ? this.bekleyen.yol : null;
      if (hedef && liste.some((g) => g.yol === hedef)) {
        this.bekleyen = null;
        void this.dosyaSec(hedef);
      } else if (secili) void this.farkOku(secili.yol);
    } catch (e) {
      if (n !== this.durumSirasi || proje !== this.d.proje) return;
      this.ayarla({ degisiklikler: [], durumHatasi: gitHatasiniCoz(e), secili: null });
    }
  }

  async dalOku(): Promise<void> {
    const proje = this.d.proje;
    if (proje === null) return;
    const n = ++this.dalSirasi;
    try {
      const b = await this.o.komutlar.dalBilgisi(proje);
      if (n === this.dalSirasi && proje === this.d.proje) this.ayarla({ dal: b.aktif });
    } catch {
      if (n === this.dalSirasi && proje === this.d.proje) this.ayarla({ dal: null });
    }
  }

  /** The window got focus or the tab came forward: a quiet re-read, at most every 3 seconds. */
  odaklandi(): void {
    if (this.d.proje === null) return;
    const t = this.o.simdi();
    if (t - this.sonOdak < ODAK_ARALIGI_MS) return;
    this.sonOdak = t;
    void this.degisiklikleriOku(true);
    void this.dalOku();
  }

  /** The Refresh button: the branch, the changes and the summary at once. */
  yenile(): void {
    void this.dalOku();
    void this.degisiklikleriOku();
    if (this.d.proje !== null) void this.o.ozetler?.tazele(this.d.proje);
  }

  /** The settings window closed: its errors are stale, the branch and the changes may have moved. */
  ayarlarKapandi(): void {
    this.ayarla({ eylemHatasi: null });
    void this.dalOku();
    void this.degisiklikleriOku(true);
  }

  async dosyaSec(yol: string): Promise<void> {
    this.ayarla({ secili: { yol, fark: null, hata: null } });
    await this.farkOku(yol);
  }

  private async farkOku(yol: string): Promise<void> {
    const proje = this.d.proje;
    if (proje === null) return;
    const n = ++this.farkSirasi;
    const gecerli = () => n === this.farkSirasi && proje === this.d.proje && this.d.secili?.yol === yol;
    try {
      const fark = await this.o.komutlar.diff(proje, yol);
      if (gecerli()) this.ayarla({ secili: { yol, fark, hata: null } });
    } catch (e) {
      if (gecerli()) this.ayarla({ secili: { yol, fark: null, hata: gitHatasiniCoz(e).metin } });
    }
  }

  filtreAyarla(filtre: string): void {
    this.ayarla({ filtre });
  }

  bolumAcKapa(bolum: 'degisiklik' | 'staged'): void {
    this.ayarla({ acik: { ...this.d.acik, [bolum]: !this.d.acik[bolum] } });
  }

  commitMesajiAyarla(commitMesaji: string): void {
    this.ayarla({ commitMesaji });
  }

  eylemHatasiKapat(): void {
    this.ayarla({ eylemHatasi: null });
  }

  private eylemBasarisiz(e: unknown): void {
    const h = gitHatasiniCoz(e);
    this.ayarla({ eylemHatasi: h });
    this.o.mesaj(gitHataAyrintili(h));
  }

  /** One row's button: a staged file is unstaged, another staged; then a quiet re-read. */
  async stageDegistir(g: GitDurumGirdisi): Promise<void> {
    const proje = this.d.proje;
    if (proje === null) return;
    try {
      await (g.staged ? this.o.komutlar.unstage(proje, [g.yol]) : this.o.komutlar.stage(proje, [g.yol]));
    } catch (e) {
      if (proje === this.d.proje) this.eylemBasarisiz(e);
    }
    if (proje === this.d.proje) await this.degisiklikleriOku(true);
  }

  async tumunuDegistir(): Promise<void> {
    const proje = this.d.proje;
    const liste = this.d.degisiklikler;
    if (proje === null || !liste?.length) return;
    const { tur, yollar } = topluEylem(liste);
    try {
      await (tur === 'unstage' ? this.o.komutlar.unstage(proje, yollar) : this.o.komutlar.stage(proje, yollar));
    } catch (e) {
      if (proje === this.d.proje) this.eylemBasarisiz(e);
    }
    if (proje === this.d.proje) await this.degisiklikleriOku(true);
  }

  commitYapilabilir(): boolean {
    return !this.d.commitSuruyor && this.d.commitMesaji.trim() !== '' && !!this.d.degisiklikler?.some((g) => g.staged);
  }

  private sonPushlu = false;

  /**
   * Commits the staged paths with the trimmed message, then pushes when asked to. A refusal for
   * want of an author opens the identity form, unless this is already the retry after that form.
   */
  async commit(tekrar = false, pushla = false): Promise<void> {
    const proje = this.d.proje;
    if (proje === null || !this.commitYapilabilir()) return;
    const yollar = (this.d.degisiklikler ?? []).filter((g) => g.staged).map((g) => g.yol);
    const mesaj = this.d.commitMesaji.trim();
    this.sonPushlu = pushla;
    this.ayarla({ commitSuruyor: true, eylemHatasi: null });
    let sonuc: GitCommitSonucu;
    try {
      sonuc = await this.o.komutlar.commit(proje, yollar, mesaj);
    } catch (e) {
      if (proje !== this.d.proje) return;
      this.ayarla({ commitSuruyor: false });
      if (!tekrar && kimlikHatasiMi(e)) this.ayarla({ kimlikFormu: true });
      else {
        this.ayarla({ kimlikFormu: false });
        this.eylemBasarisiz(e);
      }
      return;
    }
    if (proje !== this.d.proje) return;
    this.ayarla({ commitMesaji: '', secili: null, kimlikFormu: false });
    if (!pushla) this.o.mesaj(cevir('git.commit-sonuc'));
    // The first commit of a project whose signing, hooks or filters were left out says so.
    const not = this.soylenenNotlar.has(proje) ? null : ayarNotuMetni(sonuc.ayar_notlari);
    if (not !== null) {
      this.soylenenNotlar.add(proje);
      this.o.mesaj(not);
      this.ayarla({ ayarNotlari: sonuc.ayar_notlari });
    }
    await this.degisiklikleriOku(true);
    const ozet = this.o.ozetler?.tazele(proje);
    if (pushla) {
      await ozet;
      await this.pushGonder(proje, 'git.commit-push-sonuc');
    }
    if (proje === this.d.proje) this.ayarla({ commitSuruyor: false });
  }

  /** Commit & Push's confirmation passed. */
  commitVePush(): Promise<void> {
    return this.commit(false, true);
  }

  /** The identity form's button: the project's identity saved, then the commit (and push) once more. */
  async kimlikKaydetVeDene(ad: string, eposta: string): Promise<void> {
    const proje = this.d.proje;
    if (proje === null || !ad.trim() || !eposta.trim()) return;
    try {
      await this.o.komutlar.kimlikAyarla(proje, ad.trim(), eposta.trim());
    } catch (e) {
      if (proje === this.d.proje) this.eylemBasarisiz(e);
      return;
    }
    if (proje === this.d.proje) await this.commit(true, this.sonPushlu);
  }

  private async pushGonder(proje: string, basari: string): Promise<void> {
    this.ayarla({ uzakSuruyor: 'push' });
    try {
      await this.o.komutlar.push(proje);
      if (proje === this.d.proje) this.o.mesaj(cevir(basari));
    } catch (e) {
      if (proje === this.d.proje) this.eylemBasarisiz(e);
    }
    if (proje === this.d.proje) this.ayarla({ uzakSuruyor: null });
    await this.o.ozetler?.tazele(proje);
  }

  /** Push's confirmation passed. */
  async push(): Promise<void> {
    const proje = this.d.proje;
    if (proje === null || this.d.uzakSuruyor) return;
    this.ayarla({ eylemHatasi: null });
    await this.pushGonder(proje, 'git.push-sonuc');
  }

  /** Fetch: the summary (which fetches) and the branch; then what it found. */
  async fetch(): Promise<void> {
    const proje = this.d.proje;
    if (proje === null || this.d.uzakSuruyor || !this.o.ozetler) return;
    this.ayarla({ uzakSuruyor: 'fetch', eylemHatasi: null });
    await Promise.all([this.o.ozetler.tazele(proje), this.dalOku()]);
    if (proje !== this.d.proje) return;
    const o = this.o.ozetler.al(proje);
    let guncel = false;
    if (o?.fetch_hata) this.o.mesaj(cevir('git.g1-fetch-mesaj', gitHataAyrintili(gitHatasiniCoz(o.fetch_hata))));
    else if ((o?.ileride ?? 0) > 0 || (o?.geride ?? 0) > 0) this.o.mesaj(cevir('git.ayar-fetch-sonuc', o?.ileride ?? 0, o?.geride ?? 0));
    else {
      guncel = true;
      this.o.mesaj(cevir('git.g1-fetch-guncel'));
    }
    this.ayarla({ uzakSuruyor: null, fetchGuncel: guncel });
  }

  /** Pull by fast-forward; then the changes and the summary again. */
  async pull(): Promise<void> {
    const proje = this.d.proje;
    if (proje === null || this.d.uzakSuruyor) return;
    this.ayarla({ uzakSuruyor: 'pull', eylemHatasi: null });
    try {
      const r = await this.o.komutlar.pull(proje);
      if (proje === this.d.proje) this.o.mesaj(cevir(r.degisti ? 'git.ayar-pull-sonuc' : 'git.ayar-pull-guncel'));
    } catch (e) {
      if (proje === this.d.proje) {
        const h = gitHatasiniCoz(e);
        const sarili = { ...h, metin: cevir('git.ayar-pull-hata', h.metin) };
        this.ayarla({ eylemHatasi: sarili });
        this.o.mesaj(gitHataAyrintili(sarili));
      }
    }
    if (proje !== this.d.proje) return;
    this.ayarla({ uzakSuruyor: null });
    await Promise.all([this.degisiklikleriOku(true), this.o.ozetler?.tazele(proje)]);
  }

  kimlikFormunuKapat(): void {
    this.ayarla({ kimlikFormu: false });
  }

  /** After the confirmation: HEAD's text back, or a new file deleted. */
  async geriAl(yol: string): Promise<void> {
    const proje = this.d.proje;
    if (proje === null) return;
    try {
      await this.o.komutlar.geriAl(proje, yol);
      if (proje !== this.d.proje) return;
      this.o.mesaj(cevir('git.diff-revert-sonuc'));
      if (this.d.secili?.yol === yol) this.ayarla({ secili: null });
    } catch (e) {
      if (proje === this.d.proje) this.eylemBasarisiz(e);
    }
    if (proje === this.d.proje) await this.degisiklikleriOku(true);
  }
}
