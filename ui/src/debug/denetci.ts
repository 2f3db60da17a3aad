// The main window's debugger: the start form and its compile question, the one run, its polling,
// steps, watches, stack and breakpoints, and its end. Every view of the debugger reads this one
// state; the window supplies what lies outside the debugger (opening a source tab, the Output
// lines, a worksheet's line, the messages).
import * as api from '../api/komutlar';
import type { DebugBaslatIstegi, DebugHali, DebugYetenek, DerlemeBirimi, DurmaKonumu, TanimAdayi, YiginCercevesi } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hamHataMetni, hataMetni } from '../hata/hataMetni';
import { debugKisayollariniKur, type DebugAdimIsleyicileri } from '../kisayol/eylemler';
import { depoOlustur, type Depo } from '../ortak/depo';
import { KesmeNoktalari, type Birim, type KesmeNoktasi } from './kesmeNoktalari';
import { anonimMi, baslatmaHatasiAyir, birimAnahtari, debugEngeli, durakTipi, gonderilecekBlok, programAyir, worksheetSatiri, zamanAsimiOku } from './mantik';

/** How often a run is asked for its state and output. */
export const YOKLAMA_MS = 250;

export type Karar = 'onay' | 'red';

export interface DerlemeSorusu {
  birimler: DerlemeBirimi[];
  kararlar: Readonly<Record<string, Karar>>;
  /** Another schema's units may be approved only after this was ticked. */
  semaKabul: boolean;
}

export interface BaslatFormu {
  wsId: number;
  baglanti: string;
  blok: string;
  /** The worksheet line of the block's first line. */
  blokSatiri: number;
  ilkSatirdaDur: boolean;
  zamanAsimi: string;
  derleme: DerlemeSorusu | null;
  /** Decisions of earlier questions of this start, kept for the next try. */
  onaylar: readonly string[];
  redler: readonly string[];
  /** The approved units with the settings they had, to be compiled back after the run. */
  onaylananBirimler: readonly DerlemeBirimi[];
  hata: string | null;
  gonderiliyor: boolean;
}

export interface DebugKosusu {
  baglanti: string;
  wsId: number;
  blokSatiri: number;
  hal: DebugHali;
  /** The stop's unit type, once known (a stored unit's stop). */
  durakTipi: string | null;
  yigin: YiginCercevesi[];
  /** The frame whose variables show: 0 is the innermost. */
  cerceve: number;
  degerler: Readonly<Record<string, { deger: string; kod: number }>>;
  degerHatasi: string | null;
  /** Counts the reads of the values, so that a view can tell a fresh read from the last one. */
  okuma: number;
  adimda: boolean;
  derlenen: readonly DerlemeBirimi[];
}

export interface GeriDerleTeklifi {
  baglanti: string;
  /** Why the offer came: the run's end, or the start's failure. */
  metin: string;
  birimler: readonly DerlemeBirimi[];
  hatalar: readonly string[] | null;
  calisiyor: boolean;
}

export interface DebugDurumu {
  form: BaslatFormu | null;
  kosu: DebugKosusu | null;
  teklif: GeriDerleTeklifi | null;
  /** Each connection's answer: null while asked, else the reason it cannot debug, or "" when it can. */
  yetenekler: Readonly<Record<string, string | null>>;
  /** The watched names of each worksheet. */
  izlemeler: Readonly<Record<number, readonly string[]>>;
}

export interface DebugOrtami {
  ciktiEkle(satirlar: readonly string[]): void;
  /** Opens a unit's source tab; at a line (marked as a call's place), or with 0 where the stop mark alone shows the place. */
  kaynakAc(owner: string, tip: string, ad: string, satir: number, baglanti: string): void;
  wsSatiraGit(wsId: number, satir: number): void;
  mesaj(metin: string, seviye: 'bilgi' | 'uyari' | 'hata' | 'durum'): void;
  /** The bottom panel shows the run's tabs. */
  altPaneliGoster?(): void;
}

export type DebugKomutlari = Pick<
  typeof api,
  | 'debugHazirla'
  | 'debugHazirlikBirak'
  | 'debugBaslat'
  | 'debugAdim'
  | 'debugDurdur'
  | 'debugHepsiniDurdur'
  | 'debugBreakpointEkle'
  | 'debugBreakpointSil'
  | 'debugYigin'
  | 'debugDegerler'
  | 'debugDegerAta'
  | 'debugGeriDerle'
  | 'debugYetenek'
  | 'debugCikti'
  | 'debugDurum'
  | 'tanimBul'
>;

const BOS: DebugDurumu = { form: null, kosu: null, teklif: null, yetenekler: {}, izlemeler: {} };

function konumAyni(a: DurmaKonumu, b: DurmaKonumu): boolean {
  return a.owner === b.owner && a.ad === b.ad && a.satir === b.satir && a.derinlik === b.derinlik && a.namespace === b.namespace && a.gecenMs === b.gecenMs;
}

function halAyni(a: DebugHali, b: DebugHali): boolean {
  if (a.durum !== b.durum) return false;
  if (a.durum === 'Durdu' && b.durum === 'Durdu') return konumAyni(a.konum, b.konum);
  if (a.durum === 'Bitti' && b.durum === 'Bitti') return a.hata === b.hata && a.sureMs === b.sureMs;
  return true;
}

function sureMetni(ms: number): string {
  return ms < 1000 ? `${ms} ms` : `${(ms / 1000).toFixed(1)} s`;
}

export class DebugDenetcisi {
  readonly depo: Depo<DebugDurumu> = depoOlustur<DebugDurumu>(BOS);
  private yoklamaZamani: ReturnType<typeof setTimeout> | null = null;
  private yoklamada = false;
  private ciktiSayisi = 0;
  private tuslariBirak: (() => void) | null = null;
  private bpBirak: (() => void) | null = null;
  /** Breakpoint numbers the run gave, by the stored entry. */
  private bpNolari = new Map<KesmeNoktasi, number>();
  /** A unit's object type by connection, owner, name and namespace: it cannot change during a run, and each stop in a unit would ask again. */
  private tipler = new Map<string, string>();
  private nesil = 0;

  constructor(
    private readonly k: DebugKomutlari,
    readonly kesmeNoktalari: KesmeNoktalari,
    private ortam: DebugOrtami,
    private readonly tuslar: (i: DebugAdimIsleyicileri) => () => void = debugKisayollariniKur,
  ) {}

  ortamAyarla(o: DebugOrtami): void {
    this.ortam = o;
  }

  get durum(): DebugDurumu {
    return this.depo.al();
  }

  private degis(f: (d: DebugDurumu) => Partial<DebugDurumu>): void {
    const d = this.depo.al();
    this.depo.ayarla({ ...d, ...f(d) });
  }

  private formDegis(f: (form: BaslatFormu) => Partial<BaslatFormu>): void {
    this.degis((d) => (d.form ? { form: { ...d.form, ...f(d.form) } } : {}));
  }

  private kosuDegis(f: (k: DebugKosusu) => Partial<DebugKosusu>): void {
    this.degis((d) => (d.kosu ? { kosu: { ...d.kosu, ...f(d.kosu) } } : {}));
  }

  /** A run that has not ended exists. */
  kosuVar(): boolean {
    const k = this.durum.kosu;
    return k !== null && k.hal.durum !== 'Bitti';
  }

  /** The connection of a run that has not ended, for the quit question. */
  bitmemisBaglanti(): string | null {
    return this.kosuVar() ? this.durum.kosu!.baglanti : null;
  }

  // ---- capability

  /** Asks once per connection change; a second ask for the same connection answers from memory. */
  async yetenekSor(baglanti: string, yeniden = false): Promise<string | null> {
    const bilinen = this.durum.yetenekler[baglanti];
    if (!yeniden && typeof bilinen === 'string') return bilinen === '' ? null : bilinen;
    this.degis((d) => ({ yetenekler: { ...d.yetenekler, [baglanti]: null } }));
    let engel: string;
    try {
      const y: DebugYetenek = await this.k.debugYetenek(baglanti);
      engel = debugEngeli(y) ?? '';
    } catch (e) {
      engel = hataMetni(e);
    }
    this.degis((d) => ({ yetenekler: { ...d.yetenekler, [baglanti]: engel } }));
    return engel === '' ? null : engel;
  }

  // ---- the start form

  /** Opens the start form for a worksheet's block; false (with a message) when there is nothing to send. */
  formAc(wsId: number, baglanti: string, metin: string, secim: { bas: number; son: number } | null): boolean {
    const { blok, satir } = gonderilecekBlok(metin, secim);
    if (blok === '') {
      this.ortam.mesaj(cevir('ws.statement-yok'), 'uyari');
      return false;
    }
    this.degis(() => ({
      form: { wsId, baglanti, blok, blokSatiri: satir, ilkSatirdaDur: false, zamanAsimi: '', derleme: null, onaylar: [], redler: [], onaylananBirimler: [], hata: null, gonderiliyor: false },
    }));
    // the two side sessions open while the user reads the form
    void this.k.debugHazirla(baglanti).catch(() => undefined);
    return true;
  }

  formAyarla(degisen: Partial<Pick<BaslatFormu, 'ilkSatirdaDur' | 'zamanAsimi'>>): void {
    this.formDegis(() => ({ ...degisen, hata: null }));
  }

  /** Cancelling the form gives the warm sessions back. */
  formKapat(): void {
    const f = this.durum.form;
    if (!f) return;
    this.degis(() => ({ form: null }));
    void this.k.debugHazirlikBirak(f.baglanti).catch(() => undefined);
  }

  derlemeKarari(anahtar: string, karar: Karar): void {
    this.formDegis((f) => (f.derleme ? { derleme: { ...f.derleme, kararlar: { ...f.derleme.kararlar, [anahtar]: karar } } } : {}));
  }

  semaKabul(kabul: boolean): void {
    this.formDegis((f) => {
      if (!f.derleme) return {};
      // taking the tick back withdraws the approvals it allowed
      const kararlar = { ...f.derleme.kararlar };
      if (!kabul) for (const b of f.derleme.birimler) if (b.baskaSema && kararlar[birimAnahtari(b)] === 'onay') kararlar[birimAnahtari(b)] = 'red';
      return { derleme: { ...f.derleme, semaKabul: kabul, kararlar } };
    });
  }

  /** What the start sends now. */
  istek(): DebugBaslatIstegi | null {
    const f = this.durum.form;
    if (!f) return null;
    return {
      blok: f.blok,
      breakpoints: this.kesmeNoktalari.gonderilecekler(f.baglanti),
      ilkSatirdaDur: f.ilkSatirdaDur,
      zamanAsimiSn: zamanAsimiOku(f.zamanAsimi).deger,
      derlemeOnayi: [...f.onaylar],
      derlemeRed: [...f.redler],
    };
  }

  /**
   * The compile question answered: each unit approved or declined (another schema's unit only
   * with the schema tick), or every unit declined, then the same start again.
   */
  async derlemeyleBaslat(hepsiniReddet = false): Promise<void> {
    const f = this.durum.form;
    if (!f?.derleme) return;
    const onay: string[] = [];
    const red: string[] = [];
    const onaylanan: DerlemeBirimi[] = [];
    for (const b of f.derleme.birimler) {
      const a = birimAnahtari(b);
      const k = hepsiniReddet ? 'red' : (f.derleme.kararlar[a] ?? 'red');
      if (k === 'onay' && (!b.baskaSema || f.derleme.semaKabul)) {
        onay.push(a);
        onaylanan.push(b);
      } else red.push(a);
    }
    const ekle = (liste: readonly string[], yeni: string[]) => [...liste.filter((x) => !yeni.includes(x)), ...yeni];
    this.formDegis((x) => ({
      onaylar: ekle(x.onaylar.filter((a) => !red.includes(a)), onay),
      redler: ekle(x.redler.filter((a) => !onay.includes(a)), red),
      onaylananBirimler: [...x.onaylananBirimler.filter((b) => !onay.includes(birimAnahtari(b)) && !red.includes(birimAnahtari(b))), ...onaylanan],
      derleme: null,
    }));
    await this.baslat();
  }

  async baslat(): Promise<void> {
    const f = this.durum.form;
    if (!f || f.gonderiliyor || this.kosuVar()) return;
    if (!zamanAsimiOku(f.zamanAsimi).gecerli) {
      this.formDegis(() => ({ hata: cevir('debug.zaman-asimi-gecersiz') }));
      return;
    }
    const istek = this.istek()!;
    this.formDegis(() => ({ gonderiliyor: true, hata: null }));
    const nesil = ++this.nesil;
    let hal: DebugHali;
    try {
      hal = await this.k.debugBaslat(f.baglanti, istek);
    } catch (e) {
      if (nesil !== this.nesil) return;
      const h = baslatmaHatasiAyir(hamHataMetni(e));
      h.metin = hataMetni(h.metin);
      if (h.derlenen.length > 0) this.teklifEt(f.baglanti, h.metin || cevir('debug.baslat-hata', ''), h.derlenen);
      if (h.derleme !== null && h.derleme.length > 0) {
        const kararlar: Record<string, Karar> = {};
        // own units are proposed for the compile; another schema's wait for the user
        for (const b of h.derleme) kararlar[birimAnahtari(b)] = b.baskaSema ? 'red' : 'onay';
        this.formDegis(() => ({ gonderiliyor: false, derleme: { birimler: h.derleme!, kararlar, semaKabul: false } }));
      } else {
        this.formDegis(() => ({ gonderiliyor: false, hata: cevir('debug.baslat-hata', h.metin) }));
      }
      return;
    }
    if (nesil !== this.nesil) return;
    this.degis(() => ({
      form: null,
      kosu: { baglanti: f.baglanti, wsId: f.wsId, blokSatiri: f.blokSatiri, hal: { durum: 'Kosuyor' }, durakTipi: null, yigin: [], cerceve: 0, degerler: {}, degerHatasi: null, okuma: 0, adimda: false, derlenen: f.onaylananBirimler },
    }));
    this.ciktiSayisi = 0;
    this.bpNolari.clear();
    this.tipler.clear();
    this.ortam.altPaneliGoster?.();
    this.tuslariBirak?.();
    this.tuslariBirak = this.tuslar({
      debugDevam: () => void this.adim('devam'),
      debugAtla: () => void this.adim('atla'),
      debugGir: () => void this.adim('gir'),
      debugCik: () => void this.adim('cik'),
      debugDurdur: () => void this.durdur(),
    });
    this.bpIzle();
    await this.halUygula(hal);
    this.yoklamaKur();
  }

  // ---- the run

  private yoklamaKur(): void {
    if (this.yoklamaZamani !== null || !this.kosuVar()) return;
    this.yoklamaZamani = setTimeout(() => {
      this.yoklamaZamani = null;
      void this.yokla().finally(() => this.yoklamaKur());
    }, YOKLAMA_MS);
  }

  /** One poll of state and output; a poll still in flight is not doubled. */
  async yokla(): Promise<void> {
    const k = this.durum.kosu;
    if (!k || this.yoklamada || k.hal.durum === 'Bitti') return;
    this.yoklamada = true;
    const nesil = this.nesil;
    try {
      const [hal, cikti] = await Promise.all([this.k.debugDurum(k.baglanti), this.k.debugCikti(k.baglanti)]);
      if (nesil !== this.nesil) return;
      this.ciktiAl(cikti);
      // a step's own answer brings its stop; the poll only sees what happens between steps
      if (hal && !this.durum.kosu?.adimda) await this.halUygula(hal);
      else if (hal === null && this.durum.kosu) await this.halUygula({ durum: 'Bitti', hata: cevir('debug.oturum-hatasi'), sureMs: 0 });
    } catch {
      // the next poll asks again
    } finally {
      this.yoklamada = false;
    }
  }

  private ciktiAl(cikti: readonly string[]): void {
    if (cikti.length < this.ciktiSayisi) this.ciktiSayisi = 0;
    const yeni = cikti.slice(this.ciktiSayisi);
    this.ciktiSayisi = cikti.length;
    if (yeni.length > 0) this.ortam.ciktiEkle(yeni);
  }

  private async halUygula(hal: DebugHali): Promise<void> {
    const k = this.durum.kosu;
    if (!k) return;
    if (halAyni(k.hal, hal)) return;
    this.kosuDegis(() => ({ hal }));
    if (hal.durum === 'Durdu') await this.durakta(hal.konum);
    else if (hal.durum === 'Bitti') await this.bitti(hal);
  }

  private async durakta(konum: DurmaKonumu): Promise<void> {
    const k = this.durum.kosu!;
    const sebep = konum.breakpoint !== null || konum.sebepAdi.toLowerCase().includes('breakpoint') ? cevir('debug.sebep-breakpoint') : cevir('debug.sebep-satir');
    this.ortam.mesaj(`${sebep} · ${cevir('debug.derinlik', konum.derinlik)}`, 'durum');
    if (konum.breakpoint !== null) {
      // a breakpoint the start set makes itself known by stopping: its number is learnt here
      const bp = this.kesmeNoktalari
        .hepsi()
        .find((b) => b.baglanti === k.baglanti && b.etkin && b.satir === konum.satir && b.owner.toUpperCase() === konum.owner.toUpperCase() && b.ad.toUpperCase() === konum.ad.toUpperCase());
      if (bp && !this.bpNolari.has(bp)) this.bpNolari.set(bp, konum.breakpoint);
    }
    let tip: string | null = null;
    if (anonimMi(konum)) this.ortam.wsSatiraGit(k.wsId, worksheetSatiri(k.blokSatiri, konum.satir));
    else {
      tip = await this.tipBul(k.baglanti, konum.owner, konum.ad, konum.namespace);
      this.ortam.kaynakAc(konum.owner, tip, konum.ad, 0, k.baglanti);
    }
    this.kosuDegis(() => ({ durakTipi: tip, cerceve: 0 }));
    // the watches first: both go to the one debug session, one after the other, and the values are what the user waits for
    await Promise.all([this.degerleriOku(), this.yiginOku()]);
  }

  private async tipBul(baglanti: string, owner: string, ad: string, ns: number | null): Promise<string> {
    const anahtar = JSON.stringify([baglanti, owner.toUpperCase(), ad.toUpperCase(), ns]);
    const bilinen = this.tipler.get(anahtar);
    if (bilinen !== undefined) return bilinen;
    let adaylar: TanimAdayi[];
    try {
      adaylar = await this.k.tanimBul(baglanti, ad);
    } catch {
      // without the catalogue the namespace alone decides, and the next stop asks again
      return durakTipi(ns, owner, []);
    }
    const tip = durakTipi(ns, owner, adaylar);
    this.tipler.set(anahtar, tip);
    return tip;
  }

  private async yiginOku(): Promise<void> {
    const k = this.durum.kosu;
    if (!k) return;
    try {
      const yigin = await this.k.debugYigin(k.baglanti);
      this.kosuDegis(() => ({ yigin }));
    } catch {
      this.kosuDegis(() => ({ yigin: [] }));
    }
  }

  /** The watched values of the run's worksheet, in the chosen frame. */
  async degerleriOku(): Promise<void> {
    const k = this.durum.kosu;
    if (!k || k.hal.durum !== 'Durdu') return;
    const adlar = [...(this.durum.izlemeler[k.wsId] ?? [])];
    if (adlar.length === 0) {
      this.kosuDegis((x) => ({ degerler: {}, degerHatasi: null, okuma: x.okuma + 1 }));
      return;
    }
    try {
      const satirlar = await this.k.debugDegerler(k.baglanti, adlar, k.cerceve === 0 ? null : k.cerceve);
      const degerler: Record<string, { deger: string; kod: number }> = {};
      for (const [ad, deger, kod] of satirlar) degerler[ad.toUpperCase()] = { deger, kod };
      this.kosuDegis((x) => ({ degerler, degerHatasi: null, okuma: x.okuma + 1 }));
    } catch (e) {
      this.kosuDegis((x) => ({ degerHatasi: cevir('debug.degerler-hatasi', hataMetni(e)), okuma: x.okuma + 1 }));
    }
  }

  async adim(mod: 'gir' | 'atla' | 'cik' | 'devam'): Promise<void> {
    const k = this.durum.kosu;
    if (!k || k.adimda || k.hal.durum !== 'Durdu') return;
    this.kosuDegis(() => ({ adimda: true, hal: { durum: 'Kosuyor' } }));
    const nesil = this.nesil;
    try {
      const hal = await this.k.debugAdim(k.baglanti, mod);
      if (nesil !== this.nesil) return;
      this.kosuDegis(() => ({ adimda: false }));
      await this.halUygula(hal);
    } catch (e) {
      if (nesil !== this.nesil) return;
      this.kosuDegis(() => ({ adimda: false }));
      // a step that failed leaves the run as the back end has it
      this.ortam.mesaj(hataMetni(e), 'hata');
      try {
        const hal = await this.k.debugDurum(k.baglanti);
        await this.halUygula(hal ?? { durum: 'Bitti', hata: hataMetni(e), sureMs: 0 });
      } catch {
        // the poll will see it
      }
    }
    this.yoklamaKur();
  }

  private async bitti(hal: Extract<DebugHali, { durum: 'Bitti' }>): Promise<void> {
    const k = this.durum.kosu!;
    this.kosuyuBirak();
    try {
      this.ciktiAl(await this.k.debugCikti(k.baglanti));
    } catch {
      // what was read is there
    }
    const metin = hal.hata ? cevir('debug.bitti-hata', hataMetni(hal.hata)) : cevir('debug.bitti', sureMetni(hal.sureMs));
    this.ortam.mesaj(metin, hal.hata ? 'hata' : 'bilgi');
    this.degis(() => ({ kosu: null }));
    if (k.derlenen.length > 0) this.teklifEt(k.baglanti, metin, k.derlenen);
  }

  private kosuyuBirak(): void {
    this.nesil++;
    if (this.yoklamaZamani !== null) clearTimeout(this.yoklamaZamani);
    this.yoklamaZamani = null;
    this.tuslariBirak?.();
    this.tuslariBirak = null;
    this.bpBirak?.();
    this.bpBirak = null;
    this.bpNolari.clear();
    this.tipler.clear();
  }

  /** Stops the run (or the start in progress). */
  async durdur(): Promise<void> {
    const k = this.durum.kosu;
    const f = this.durum.form;
    const baglanti = k?.baglanti ?? (f?.gonderiliyor ? f.baglanti : null);
    if (baglanti === null) return;
    if (k) {
      this.kosuyuBirak();
      this.degis(() => ({ kosu: null }));
    }
    try {
      await this.k.debugDurdur(baglanti);
      this.ortam.mesaj(cevir('debug.iptal-edildi'), 'bilgi');
    } catch (e) {
      this.ortam.mesaj(hataMetni(e), 'hata');
    }
    if (k && k.derlenen.length > 0) this.teklifEt(k.baglanti, cevir('debug.iptal-edildi'), k.derlenen);
  }

  /** A page load stops the runs no page owns any more; a detached window never calls this. */
  async sahipsizleriDurdur(): Promise<number> {
    try {
      const n = await this.k.debugHepsiniDurdur();
      if (n > 0) this.ortam.mesaj(cevir('debug.sahipsiz-durduruldu', n), 'uyari');
      return n;
    } catch {
      return 0;
    }
  }

  // ---- watches and values

  izlemeEkle(wsId: number, ad: string): void {
    const t = ad.trim();
    if (t === '') return;
    this.degis((d) => {
      const liste = d.izlemeler[wsId] ?? [];
      return liste.some((x) => x.toUpperCase() === t.toUpperCase()) ? {} : { izlemeler: { ...d.izlemeler, [wsId]: [...liste, t] } };
    });
    void this.degerleriOku();
  }

  izlemeSil(wsId: number, ad: string): void {
    this.degis((d) => ({ izlemeler: { ...d.izlemeler, [wsId]: (d.izlemeler[wsId] ?? []).filter((x) => x !== ad) } }));
  }

  async degerAta(ad: string, ifade: string): Promise<boolean> {
    const k = this.durum.kosu;
    if (!k || k.hal.durum !== 'Durdu') return false;
    try {
      await this.k.debugDegerAta(k.baglanti, ad, ifade, k.cerceve === 0 ? null : k.cerceve);
    } catch (e) {
      this.ortam.mesaj(hataMetni(e), 'hata');
      return false;
    }
    await this.degerleriOku();
    return true;
  }

  /**
   * A frame of the stack chosen: its variables show, and its place opens (the worksheet's line
   * for the user's block, else the unit's source tab). The stack lists the outermost first.
   */
  async cerceveSec(sira: number): Promise<void> {
    const k = this.durum.kosu;
    const c = k?.yigin[sira];
    if (!k || !c) return;
    this.kosuDegis(() => ({ cerceve: k.yigin.length - 1 - sira }));
    const p = programAyir(c.program);
    if (p.owner === '' || anonimMi(p)) this.ortam.wsSatiraGit(k.wsId, worksheetSatiri(k.blokSatiri, c.satir));
    else this.ortam.kaynakAc(p.owner, await this.tipBul(k.baglanti, p.owner, p.ad, null), p.ad, c.satir, k.baglanti);
    await this.degerleriOku();
  }

  // ---- breakpoints during a run

  private bpIzle(): void {
    const k = this.durum.kosu;
    if (!k) return;
    // what the start sent already stands in the run; its numbers are not known here, so those
    // are matched by their place when removed
    const gonderilen = new Set(this.kesmeNoktalari.hepsi().filter((b) => b.baglanti === k.baglanti && b.etkin));
    let onceki = gonderilen;
    this.bpBirak = this.kesmeNoktalari.depo.dinle((liste) => {
      const kosu = this.durum.kosu;
      if (!kosu) return;
      const simdi = new Set(liste.filter((b) => b.baglanti === kosu.baglanti && b.etkin));
      const anahtar = (b: KesmeNoktasi) => `${b.owner}|${b.tip}|${b.ad}|${b.satir}`;
      const simdiAnahtarlar = new Map([...simdi].map((b) => [anahtar(b), b]));
      const oncekiAnahtarlar = new Map([...onceki].map((b) => [anahtar(b), b]));
      for (const [a, b] of simdiAnahtarlar) {
        const eski = oncekiAnahtarlar.get(a);
        if (!eski) void this.bpKoy(kosu.baglanti, b);
        else if (eski !== b) {
          // a changed condition: the same place, set again
          const no = this.bpNolari.get(eski);
          this.bpNolari.delete(eski);
          if (no !== undefined) this.bpNolari.set(b, no);
          if (eski.kosul !== b.kosul) void this.bpYenile(kosu.baglanti, b);
        }
      }
      for (const [a, b] of oncekiAnahtarlar) if (!simdiAnahtarlar.has(a)) void this.bpKaldir(kosu.baglanti, b);
      onceki = simdi;
    });
  }

  private async bpKoy(baglanti: string, b: KesmeNoktasi): Promise<void> {
    try {
      const r = await this.k.debugBreakpointEkle(baglanti, { owner: b.owner, ad: b.ad, tip: b.tip, satir: b.satir, kosul: b.kosul, etkin: true });
      if (typeof r.no === 'number') this.bpNolari.set(b, r.no);
    } catch (e) {
      this.ortam.mesaj(cevir('debug.breakpoint-hatasi', hataMetni(e)), 'uyari');
    }
  }

  private async bpKaldir(baglanti: string, b: KesmeNoktasi): Promise<void> {
    const no = this.bpNolari.get(b);
    this.bpNolari.delete(b);
    if (no === undefined) {
      // one the start sent: the run knows it by its place only, so it stays until it is passed
      // or the run ends; say so rather than pretend it went
      this.ortam.mesaj(cevir('debug.bp-kosuda-kaldi'), 'durum');
      return;
    }
    try {
      await this.k.debugBreakpointSil(baglanti, no);
    } catch (e) {
      this.ortam.mesaj(cevir('debug.breakpoint-hatasi', hataMetni(e)), 'uyari');
    }
  }

  private async bpYenile(baglanti: string, b: KesmeNoktasi): Promise<void> {
    await this.bpKaldir(baglanti, b);
    await this.bpKoy(baglanti, b);
  }

  // ---- compiling back

  private teklifEt(baglanti: string, metin: string, birimler: readonly DerlemeBirimi[]): void {
    this.degis(() => ({ teklif: { baglanti, metin, birimler, hatalar: null, calisiyor: false } }));
  }

  async geriDerle(): Promise<void> {
    const t = this.durum.teklif;
    if (!t || t.calisiyor) return;
    this.degis((d) => ({ teklif: d.teklif && { ...d.teklif, calisiyor: true } }));
    let hatalar: string[];
    try {
      hatalar = await this.k.debugGeriDerle(t.baglanti, [...t.birimler]);
    } catch (e) {
      hatalar = [hataMetni(e)];
    }
    if (hatalar.length === 0) {
      this.degis(() => ({ teklif: null }));
      this.ortam.mesaj(cevir('debug.geri-derlendi', t.birimler.length), 'bilgi');
    } else {
      this.degis((d) => ({ teklif: d.teklif && { ...d.teklif, calisiyor: false, hatalar } }));
    }
  }

  teklifKapat(): void {
    this.degis(() => ({ teklif: null }));
  }

  // ---- what the views read

  /** The worksheet line the run stands on in this worksheet, or null. */
  wsDuranSatir(wsId: number): number | null {
    const k = this.durum.kosu;
    if (!k || k.wsId !== wsId || k.hal.durum !== 'Durdu' || !anonimMi(k.hal.konum)) return null;
    return worksheetSatiri(k.blokSatiri, k.hal.konum.satir);
  }

  /** The line the run stands on in this unit of this connection, or null. */
  birimDuranSatir(baglanti: string | null, b: Birim): number | null {
    const k = this.durum.kosu;
    if (!k || baglanti !== k.baglanti || k.hal.durum !== 'Durdu' || anonimMi(k.hal.konum)) return null;
    const konum = k.hal.konum;
    if (konum.owner.toUpperCase() !== b.owner.toUpperCase() || konum.ad.toUpperCase() !== b.ad.toUpperCase()) return null;
    const govde = /BODY$/i.test(b.tip);
    return govde === (konum.namespace === 2) ? konum.satir : null;
  }

  /** Forgets everything; for the tests. */
  sifirla(): void {
    this.kosuyuBirak();
    this.depo.ayarla(BOS);
  }
}

let tek: DebugDenetcisi | null = null;

/** The page's debugger. */
export function debugDenetcisi(): DebugDenetcisi {
  tek ??= new DebugDenetcisi(api, new KesmeNoktalari(), { ciktiEkle: () => undefined, kaynakAc: () => undefined, wsSatiraGit: () => undefined, mesaj: () => undefined });
  return tek;
}
