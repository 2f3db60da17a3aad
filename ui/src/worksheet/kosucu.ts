// One worksheet's run logic: running the statement under the cursor or the script, the variables
// and the confirmation before anything is sent, one `ws_calistir` per statement, fetching more
// rows, cancel, commit, rollback, and what the worksheet believes about its session's transaction.
// Everything outside (commands, dialogs, messages, clock) comes in through `KosuOrtami`, so the
// same code runs in the window and in the tests.
import type { WsSonucu } from '../api/komutlar';
import type { YerelKomut } from './hazirlik';
import { ddlHedefleri } from './hazirlik';
import { cevir } from '../dil/cevir';
import { satirlariBirak, sonunaEkle } from '../grid/satirListesi';
import { depoOlustur, type Depo } from '../ortak/depo';
import type { Ifade } from '../editor/ifadeBolucu';
import { ifadeleriBol, imlectekiIfade } from '../editor/ifadeBolucu';
import type { EditorIsareti } from '../editor/KodEditoru';
import {
  cagriCerceveleri,
  dmlMi,
  hataAyir,
  hataKonumu,
  oturumAdi,
  sonAcilanGirdisi,
  sonucEtiketi,
  sorguMu,
  type CagriCercevesi,
  type SonAcilan,
} from './kosuMantigi';

export type Satir = Record<string, unknown>;

export type SonucGirdisi =
  | {
      tur: 'basari';
      etiket: string;
      sonuc: WsSonucu;
      satirlar: readonly Satir[];
      bitti: boolean;
      sql: string;
      bas: number;
      son: number;
      forUpdate: boolean;
      geriAlindi: boolean;
      /** Grid edit mode is on: the rows carry their ROWIDs and may hold new rows. */
      kilitAcik?: boolean;
    }
  | {
      tur: 'hata';
      etiket: string;
      hata: string;
      isaret: EditorIsareti | null;
      cerceveler: CagriCercevesi[];
      bas: number;
      son: number;
      sql: string;
    }
  /** `yenileme` counts the times the tab was shown again, so the view fetches the plan anew even for the same text. */
  | { tur: 'plan'; etiket: string; plan: string; bas: number; son: number; yenileme?: number }
  | { tur: 'baglantisiz'; etiket: string; hata: string };

export interface WsDurumu {
  kosuyor: boolean;
  iptalEdiliyor: boolean;
  gecenMs: number;
  sonuclar: readonly SonucGirdisi[];
  secili: number;
  isaretler: readonly EditorIsareti[];
  islemAcik: boolean;
  bekleyenSatir: number;
  kopmaBildirimi: string | null;
  islemHatasi: string | null;
  ciktiGizli: boolean;
  /** Run generation: grows at the start of every run. */
  nesil: number;
  /**
   * The reply whose cursor the session holds open, or none. Every statement sent to the session
   * closes the cursor before it, so only this result can fetch more rows: ws_devam names no
   * result, and for any other it would read this cursor's rows.
   */
  acikSonuc: WsSonucu | null;
}

export const BOS_WS_DURUMU: WsDurumu = {
  kosuyor: false,
  iptalEdiliyor: false,
  gecenMs: 0,
  sonuclar: [],
  secili: 0,
  isaretler: [],
  islemAcik: false,
  bekleyenSatir: 0,
  kopmaBildirimi: null,
  islemHatasi: null,
  ciktiGizli: false,
  nesil: 0,
  acikSonuc: null,
};

export interface EditorAnlik {
  metin: string;
  imlec: number;
  secim: { bas: number; son: number } | null;
}


export interface DegiskenDegerleri {
  bind: Record<string, unknown>;
  ikame: Record<string, string>;
}

/** Run preparation: variables, substitution and translation, confirmation. */
export interface Hazirlayici {
  /** Asks the run's variables once (null: the user cancelled; no variables: empty values at once). */
  degiskenleriSor(ifadeler: readonly string[]): Promise<DegiskenDegerleri | null>;
  /** A statement's text after substitution and the translation of SHOW, EXEC and DESC. */
  sonMetin(sql: string, ikame: Readonly<Record<string, string>>): string;
  yerelKomut(sql: string): YerelKomut | null;
  /** The bind values a final text uses. */
  bindSec(sql: string, bind: Readonly<Record<string, unknown>>): Record<string, unknown>;
  /** Confirms the run's final texts: "gerekmez" (nothing to confirm), "onaylandi" or "vazgecildi". */
  onayla(sonMetinler: readonly string[], prod: boolean): Promise<'gerekmez' | 'onaylandi' | 'vazgecildi'>;
  /** A locking query (its transaction opens although it changes nothing). */
  forUpdateMu(sql: string): boolean;
  /**
   * The estimate check of a single statement that needed no confirmation: the text to run (the
   * statement or its rewrite), or null when it does not run here.
   */
  kestir?(sql: string, baglanti: string, prod: boolean): Promise<string | null>;
}

export interface IslemCevabi {
  islemli: string[];
  kopuk: string[];
}

export interface DevamCevabi {
  satirlar?: Satir[];
  bitti?: boolean;
}

export interface KosuOrtami {
  calistir(baglanti: string, no: number, sql: string, degiskenler: Record<string, unknown>, onayli: boolean): Promise<WsSonucu>;
  devam(baglanti: string, no: number, adet: number): Promise<DevamCevabi>;
  iptal(baglanti: string, no: number): Promise<unknown>;
  commit(baglanti: string, no: number): Promise<unknown>;
  rollback(baglanti: string, no: number): Promise<unknown>;
  /** Sessions with a transaction and lost sessions; null when the answer was late or failed. */
  islemDurumu(onek: string): Promise<IslemCevabi | null>;
  indeksTazele(baglanti: string, owner: string, ad: string): Promise<unknown>;
  sonAcilanEkle(giris: SonAcilan): void;
  mesaj(metin: string, seviye?: 'bilgi' | 'uyari' | 'hata' | 'durum'): void;
  cikti(satirlar: readonly string[]): void;
  olcum(olay: string, ms: number, detay: string): void;
  otomatikCommit(): boolean;
  hataMetni(e: unknown): string;
  simdi(): number;
  /** Calls `fn` every `ms` until the returned function is called. */
  aralik(fn: () => void, ms: number): () => void;
  /** Many loaded rows were let go: the memory they held is wanted back now. */
  bellekBirak?(): void;
}

export interface WsBilgisi {
  no: number;
  baslik: string;
  /** The worksheet's connection when it is open, else null. */
  baglanti: string | null;
  prod: boolean;
  /** The default owner of catalogue refreshes (the connection's user, upper case), or null. */
  varsayilanOwner: string | null;
  /** The connection the no-connection tab suggests, or null. */
  oneri: string | null;
}

export const DEVAM_ADET = 500;

// Results let go (replaced by a run, their tab closed) holding at least this many rows in all are
// worth a collection of their own: an idle page may not run one for a minute, and a million rows
// hold hundreds of megabytes.
export const BIRAKMA_ESIGI = 100_000;

/**
 * Rows of the results in `eski` that are not in `yeni` (a result's pages and edits stay one
 * result); the row lists of those results that no result kept are emptied.
 */
function birakilanSatirlar(eski: readonly SonucGirdisi[], yeni: readonly SonucGirdisi[]): number {
  const kalan = new Set(yeni.map((g) => (g.tur === 'basari' ? g.sonuc : null)));
  const kalanListeler = new Set(yeni.map((g) => (g.tur === 'basari' ? g.satirlar : null)));
  let adet = 0;
  for (const g of eski) {
    if (g.tur !== 'basari' || kalan.has(g.sonuc)) continue;
    adet += g.satirlar.length;
    if (!kalanListeler.has(g.satirlar)) satirlariBirak(g.satirlar);
  }
  return adet;
}

/** The statements of a run: those of the selection, else the one under the cursor or all. */
export function kosuIfadeleri(editor: EditorAnlik, mod: 'statement' | 'script'): Ifade[] {
  if (editor.secim && editor.secim.son > editor.secim.bas) {
    const { bas } = editor.secim;
    return ifadeleriBol(editor.metin.slice(bas, editor.secim.son)).map((i) => ({ sql: i.sql, bas: i.bas + bas, son: i.son + bas }));
  }
  if (mod === 'script') return ifadeleriBol(editor.metin);
  const i = imlectekiIfade(editor.metin, editor.imlec);
  return i ? [i] : [];
}

export class WorksheetKosucu {
  readonly depo: Depo<WsDurumu> = depoOlustur<WsDurumu>(BOS_WS_DURUMU);
  private iptalBayragi = false;
  private sonBindler: Record<string, unknown> = {};
  /** Results whose next rows are being fetched: the grid asks again on every scroll. */
  private readonly getiriliyor = new Set<SonucGirdisi>();
  /**
   * The next page of the result whose cursor is open, asked for before the current page is
   * handled, so the back end works on it while the page renders. One at a time: the session has
   * one cursor and two fetches in flight could be answered out of order. Keyed by the result's
   * reply, which survives the grid replacing the entry.
   */
  private ileri: { sonuc: WsSonucu; sayfa: Promise<DevamCevabi> } | null = null;
  /** Settles when no read-ahead is in flight (also one whose page was dropped). */
  private ileriUcusta: Promise<unknown> = Promise.resolve();
  sonEtkinlik: number;

  constructor(
    private readonly ortam: KosuOrtami,
    private readonly hazirlayici: Hazirlayici,
    private readonly bilgi: () => WsBilgisi,
  ) {
    this.sonEtkinlik = ortam.simdi();
  }

  get durum(): WsDurumu {
    return this.depo.al();
  }

  private guncelle(kismi: Partial<WsDurumu>): void {
    const onceki = this.depo.al();
    const yeni = { ...onceki, ...kismi };
    if (!yeni.islemAcik) yeni.bekleyenSatir = 0;
    this.depo.ayarla(yeni);
    if (kismi.sonuclar && birakilanSatirlar(onceki.sonuclar, yeni.sonuclar) >= BIRAKMA_ESIGI) this.ortam.bellekBirak?.();
  }

  /** The no-connection case of an action: the message and the one-row notice in the results. */
  baglantisiz(eylemAnahtari: string): void {
    const { oneri } = this.bilgi();
    const eylem = cevir(eylemAnahtari);
    this.ortam.mesaj(cevir('ws.baglanti-sec', eylem), 'uyari');
    const hata = oneri ? cevir('ws.baglanti-yok-oneri', eylem, oneri) : cevir('ws.baglanti-yok-metin', eylem);
    this.guncelle({ sonuclar: [{ tur: 'baglantisiz', etiket: cevir('ws.baglanti-yok-etiket'), hata }], secili: 0 });
  }

  /** Runs the statement under the cursor (or the selection), or the script. */
  async kos(mod: 'statement' | 'script', editor: EditorAnlik): Promise<void> {
    const b = this.bilgi();
    if (this.durum.kosuyor) {
      this.ortam.mesaj(cevir('ws.zaten-kosuyor', b.baslik || cevir('ws.baslik', b.no)), 'uyari');
      return;
    }
    if (b.baglanti === null) {
      this.baglantisiz(mod === 'script' ? 'ws.eylem-script' : 'ws.eylem-sorgu');
      return;
    }
    const ifadeler = kosuIfadeleri(editor, mod);
    if (ifadeler.length === 0) {
      this.ortam.mesaj(cevir('ws.statement-yok'), 'uyari');
      return;
    }
    // The variables come first: the confirmation must judge the texts that will really be sent,
    // since a substitution value can turn a harmless statement into a DROP.
    const degerler = await this.hazirlayici.degiskenleriSor(ifadeler.map((i) => i.sql));
    if (degerler === null) return;
    const sonMetinler = ifadeler.map((i) => this.hazirlayici.sonMetin(i.sql, degerler.ikame));
    const onay = await this.hazirlayici.onayla(sonMetinler, b.prod);
    if (onay === 'vazgecildi') return;
    if (onay === 'gerekmez' && sonMetinler.length === 1 && this.hazirlayici.kestir) {
      const metin = await this.hazirlayici.kestir(sonMetinler[0], b.baglanti, b.prod);
      if (metin === null) return;
      sonMetinler[0] = metin;
    }
    await this.dongu(b.baglanti, ifadeler, sonMetinler, degerler.bind, onay === 'onaylandi', editor.metin);
  }

  private async dongu(
    baglanti: string,
    ifadeler: readonly Ifade[],
    sonMetinler: readonly string[],
    bind: Record<string, unknown>,
    onayli: boolean,
    editorMetni: string,
  ): Promise<void> {
    const { no } = this.bilgi();
    const baslangic = this.ortam.simdi();
    this.sonEtkinlik = baslangic;
    this.iptalBayragi = false;
    this.sonBindler = bind;
    const planlar = this.durum.sonuclar.filter((s) => s.tur === 'plan');
    this.guncelle({ nesil: this.durum.nesil + 1, kosuyor: true, iptalEdiliyor: false, gecenMs: 0, sonuclar: planlar, secili: planlar.length, isaretler: [], acikSonuc: null });
    // The new statement closes the old cursor; a read-ahead still on its way must reach the back
    // end first, or it would take the new result's second page and lose it.
    await this.ileriyiBirak();
    const durdur = this.ortam.aralik(() => this.guncelle({ gecenMs: this.ortam.simdi() - baslangic }), 100);
    const isaretler: EditorIsareti[] = [];
    let derlemeHatali = 0;
    let basarili = 0;
    let basarisiz = 0;
    const toplam = ifadeler.length;
    try {
      for (let k = 0; k < toplam && !this.iptalBayragi; k++) {
        const ifade = ifadeler[k];
        const sql = sonMetinler[k];
        const etiket = sonucEtiketi(ifade.sql, k + 1, toplam);
        const yerel = this.hazirlayici.yerelKomut(sql);
        if (yerel) {
          this.yerelKomutuIsle(yerel);
          basarili++;
          continue;
        }
        // Sending it closes the cursor of any earlier result, even when the statement fails.
        this.imlecKapandi();
        try {
          const sonuc = await this.ortam.calistir(baglanti, no, sql, this.hazirlayici.bindSec(sql, bind), onayli);
          if (sonuc.bitti === false) this.guncelle({ acikSonuc: sonuc });
          if (k === toplam - 1 && sonuc.bitti === false && !this.iptalBayragi) this.ileriIste(baglanti, no, sonuc);
          if (this.basariyiIsle(baglanti, ifade, sql, etiket, sonuc)) derlemeHatali++;
          else basarili++;
        } catch (e) {
          basarisiz++;
          const isaret = this.hatayiIsle(e, ifade, sql, etiket, editorMetni);
          if (isaret) isaretler.push(isaret);
        }
      }
    } finally {
      durdur();
    }
    // A query followed only by statements the worksheet handles itself still holds its cursor.
    const acik = this.durum.acikSonuc;
    if (acik && this.ileri === null && !this.iptalBayragi) this.ileriIste(baglanti, no, acik);
    if (toplam > 1 && derlemeHatali > 0) {
      this.ortam.mesaj(cevir('ws.betik-ozet', toplam, basarili, derlemeHatali, basarisiz));
    }
    const sure = this.ortam.simdi() - baslangic;
    this.guncelle({ kosuyor: false, iptalEdiliyor: false, gecenMs: sure, isaretler });
    this.ortam.olcum('ws_kosu_ui', sure, `statement=${toplam}`);
    await this.islemDenetimi(baglanti, this.durum.islemAcik);
  }

  private yerelKomutuIsle(k: YerelKomut): void {
    switch (k.tur) {
      case 'prompt':
        this.ortam.cikti([k.metin]);
        return;
      case 'serverout':
        this.guncelle({ ciktiGizli: !k.acik });
        this.ortam.mesaj(cevir(k.acik ? 'ws.serverout-acik' : 'ws.serverout-kapali'), 'bilgi');
        return;
      case 'set-desteklenmiyor':
        this.ortam.mesaj(cevir('ws.set-desteklenmiyor', k.komut), 'uyari');
        return;
      case 'bind-desteklenmiyor':
        this.ortam.mesaj(cevir('ws.bind-desteklenmiyor', k.komut), 'uyari');
    }
  }

  /** Records a success; true when it was stored code that compiled with errors. */
  private basariyiIsle(baglanti: string, ifade: Ifade, sql: string, etiket: string, sonuc: WsSonucu): boolean {
    const b = this.bilgi();
    if (sonuc.yenidenBaglandi) {
      const eski = sonuc.eskiOturum ?? cevir('oturum.eski-belirsiz', sonuc.eskiSid ?? '?');
      const metin = cevir('ws.yeniden-baglandi', b.baslik, eski);
      if (this.durum.islemAcik) {
        // The reconnect opened a new session: the transaction the worksheet had open is gone.
        this.kopma(cevir('ws.yeniden-baglandi-islem', b.baslik, eski));
      } else this.ortam.mesaj(metin, 'uyari');
    }
    if (sonuc.cikti && sonuc.cikti.length > 0 && !this.durum.ciktiGizli) this.ortam.cikti(sonuc.cikti);
    try {
      this.ortam.sonAcilanEkle(sonAcilanGirdisi(baglanti, sql));
    } catch {
      // the recent-items list never affects the run
    }
    const owner = b.varsayilanOwner;
    for (const h of ddlHedefleri(sql, owner ?? '')) {
      if (h.owner) void this.ortam.indeksTazele(baglanti, h.owner, h.ad).catch(() => undefined);
    }
    const forUpdate = this.hazirlayici.forUpdateMu(sql);
    let { islemAcik, bekleyenSatir } = this.durum;
    if (!sorguMu(sql) || forUpdate) islemAcik = true;
    if (dmlMi(sql) && typeof sonuc.etkilenen === 'number' && sonuc.etkilenen !== 0) bekleyenSatir += sonuc.etkilenen;
    const girdi: SonucGirdisi = {
      tur: 'basari',
      etiket,
      sonuc,
      satirlar: sonuc.satirlar ?? [],
      bitti: sonuc.bitti !== false,
      sql,
      bas: ifade.bas,
      son: ifade.son,
      forUpdate,
      geriAlindi: false,
    };
    this.guncelle({ islemAcik, bekleyenSatir, sonuclar: [...this.durum.sonuclar, girdi] });
    if (sonuc.derleme) {
      this.derlemeMesajlari(sonuc.derleme);
      return sonuc.derleme.hataVar === true;
    }
    return false;
  }

  private derlemeMesajlari(d: NonNullable<WsSonucu['derleme']>): void {
    const hatali = d.hataVar === true;
    const alter = d.kip === 'alter';
    const tip = d.tip ? d.tip : cevir('ws.derleme-tip.NESNE');
    const tur = cevir(
      hatali ? (alter ? 'ws.derleme-hatali-derlendi' : 'ws.derleme-hatali-olustu') : alter ? 'ws.derleme-uyarili-derlendi' : 'ws.derleme-uyarili-olustu',
      tip,
    );
    const ad = d.ad ? (d.owner ? `${d.owner}.${d.ad}` : d.ad) : '?';
    const seviye = hatali ? 'hata' : 'uyari';
    if (!d.hatalar) {
      this.ortam.mesaj(cevir('ws.derleme-hata-okunamadi', tur, ad), seviye);
      return;
    }
    this.ortam.mesaj(cevir('ws.derleme-ozet', tur, ad, d.hatalar.length), seviye);
    for (const h of d.hatalar.slice(0, 50)) {
      this.ortam.mesaj(cevir('ws.derleme-satir', ad, h.LINE ?? '?', h.POSITION ?? '?', (h.TEXT ?? '').trim()), h.ATTRIBUTE === 'WARNING' ? 'uyari' : 'hata');
    }
    if (d.hatalar.length > 50) this.ortam.mesaj(cevir('ws.derleme-fazla', d.hatalar.length - 50), seviye);
  }

  private hatayiIsle(e: unknown, ifade: Ifade, sql: string, etiket: string, editorMetni: string): EditorIsareti | null {
    const tam = typeof e === 'string' ? e : this.ortam.hataMetni(e);
    const { metin, kuyruk } = hataAyir(tam);
    if (kuyruk === 'MESAJ') {
      const mesaj = metin.replace(/^Error: /, '');
      // The back end composes these texts only when the link under the session dropped: an
      // open transaction of the worksheet went with it.
      if (this.durum.islemAcik) this.kopma(mesaj);
      else this.ortam.mesaj(mesaj, 'hata');
    }
    let isaret: EditorIsareti | null = null;
    if (kuyruk !== null) {
      const yer = hataKonumu(editorMetni, ifade.bas, sql.length, kuyruk);
      if (yer) isaret = { satir: yer.satir, kolon: yer.kolon, mesaj: metin };
    }
    const girdi: SonucGirdisi = { tur: 'hata', etiket, hata: metin, isaret, cerceveler: cagriCerceveleri(metin), bas: ifade.bas, son: ifade.son, sql: ifade.sql };
    this.guncelle({ sonuclar: [...this.durum.sonuclar, girdi] });
    return isaret;
  }

  /**
   * After a run: asks whether the session holds a transaction. A late or failed answer leaves
   * the flag as it was: clearing it on no news would let the idle closer drop changes unasked.
   */
  private async islemDenetimi(baglanti: string, acikti: boolean): Promise<void> {
    const { no, baslik } = this.bilgi();
    const ad = oturumAdi(baglanti, no);
    const cevap = await this.ortam.islemDurumu(ad);
    if (cevap === null) return;
    if (acikti && cevap.kopuk.includes(ad)) {
      this.kopma(cevir('ws.kopma-kendiliginden'));
      return;
    }
    let acik = cevap.islemli.includes(ad);
    if (acik && this.ortam.otomatikCommit()) {
      try {
        await this.ortam.commit(baglanti, no);
        this.ortam.mesaj(cevir('ws.oto-commit-yapildi', baslik), 'bilgi');
        acik = false;
      } catch (e) {
        this.ortam.mesaj(cevir('ws.commit-hatasi', this.ortam.hataMetni(e)), 'hata');
      }
    }
    this.guncelle({ islemAcik: acik });
  }

  /** The session was lost: its changes are gone, and the results that made them say so. */
  kopma(metin: string): void {
    const sonuclar = this.durum.sonuclar.map((s) =>
      s.tur === 'basari' && typeof s.sonuc.etkilenen === 'number' && dmlMi(s.sql) ? { ...s, geriAlindi: true } : s,
    );
    this.guncelle({ kopmaBildirimi: metin, islemAcik: false, sonuclar });
    this.ortam.mesaj(metin, 'hata');
  }

  kopmaKapat(): void {
    this.guncelle({ kopmaBildirimi: null });
  }

  private ileriIste(baglanti: string, no: number, sonuc: WsSonucu): void {
    const sayfa = this.ortam.devam(baglanti, no, DEVAM_ADET);
    // a failure is reported when the page is needed, not when it was read ahead
    const bitti = sayfa.then(
      () => undefined,
      () => undefined,
    );
    this.ileri = { sonuc, sayfa };
    this.ileriUcusta = bitti;
  }

  /**
   * Another part of the worksheet is about to send a statement to its session: the page read
   * ahead is let go first, and the cursor counts as closed.
   */
  async oturumaIfadeGidecek(): Promise<void> {
    await this.ileriyiBirak();
    this.imlecKapandi();
  }

  /** A statement goes to the session: whatever cursor it held is closed by it. */
  private imlecKapandi(): void {
    if (this.durum.acikSonuc !== null) this.guncelle({ acikSonuc: null });
  }

  /** Whether more rows of a result can still be fetched: it has more and its cursor is open. */
  dahaGetirilebilir(girdi: SonucGirdisi): boolean {
    return girdi.tur === 'basari' && !girdi.bitti && girdi.sonuc === this.durum.acikSonuc;
  }

  /** Drops the page read ahead and waits until its fetch has left the session. */
  private async ileriyiBirak(): Promise<void> {
    this.ileri = null;
    await this.ileriUcusta;
  }

  /**
   * Fetches the next rows of a result (the page read ahead when there is one) and, when more
   * follow, asks for the page after it before this one is shown. An answer that arrives after a
   * new run began is dropped.
   */
  async dahaGetir(sira: number): Promise<void> {
    const b = this.bilgi();
    const girdi = this.durum.sonuclar[sira];
    if (!b.baglanti || girdi?.tur !== 'basari' || !this.dahaGetirilebilir(girdi) || this.getiriliyor.has(girdi)) return;
    const nesil = this.durum.nesil;
    this.getiriliyor.add(girdi);
    try {
      let sayfa: Promise<DevamCevabi>;
      if (this.ileri?.sonuc === girdi.sonuc) {
        sayfa = this.ileri.sayfa;
        this.ileri = null;
      } else {
        await this.ileriyiBirak();
        if (nesil !== this.durum.nesil) return;
        sayfa = this.ortam.devam(b.baglanti, b.no, DEVAM_ADET);
      }
      const cevap = await sayfa;
      if (nesil !== this.durum.nesil) return;
      const sonuclar = [...this.durum.sonuclar];
      const simdiki = sonuclar[sira];
      if (simdiki !== girdi) return;
      const bitti = cevap.bitti !== false;
      if (bitti) this.imlecKapandi();
      if (!bitti && !this.durum.kosuyor && this.bilgi().baglanti === b.baglanti) this.ileriIste(b.baglanti, b.no, girdi.sonuc);
      // In edit mode the grid's edits watch the row list by identity: it gets a new list.
      const satirlar = girdi.kilitAcik ? girdi.satirlar.concat(cevap.satirlar ?? []) : sonunaEkle(girdi.satirlar, cevap.satirlar ?? []);
      sonuclar[sira] = { ...girdi, satirlar, bitti };
      this.guncelle({ sonuclar });
    } catch (e) {
      if (nesil === this.durum.nesil) this.ortam.mesaj(this.ortam.hataMetni(e), 'hata');
    } finally {
      this.getiriliyor.delete(girdi);
    }
  }

  async iptal(): Promise<void> {
    const b = this.bilgi();
    if (!b.baglanti) return;
    this.iptalBayragi = true;
    // a cancel breaks whatever the session runs, a read-ahead too: its page is not to be shown
    this.ileri = null;
    if (this.durum.iptalEdiliyor) return;
    this.guncelle({ iptalEdiliyor: true });
    this.ortam.mesaj(cevir('ws.iptal-istendi'), 'bilgi');
    try {
      await this.ortam.iptal(b.baglanti, b.no);
    } catch (e) {
      this.ortam.mesaj(cevir('ws.iptal-hatasi', this.ortam.hataMetni(e)), 'hata');
    }
  }

  commit(): Promise<void> {
    return this.bitir('commit');
  }

  rollback(): Promise<void> {
    return this.bitir('rollback');
  }

  private async bitir(tur: 'commit' | 'rollback'): Promise<void> {
    const b = this.bilgi();
    if (!b.baglanti) {
      this.ortam.mesaj(cevir('ws.commit-baglanti'), 'uyari');
      return;
    }
    this.guncelle({ islemHatasi: null });
    try {
      await (tur === 'commit' ? this.ortam.commit(b.baglanti, b.no) : this.ortam.rollback(b.baglanti, b.no));
    } catch (e) {
      const ham = typeof e === 'string' ? e : this.ortam.hataMetni(e);
      const metin = this.ortam.hataMetni(e);
      if (hataAyir(ham).kuyruk === 'KOPMA') {
        this.kopma(metin);
        return;
      }
      const hata = cevir(tur === 'commit' ? 'ws.commit-hatasi' : 'ws.rollback-hatasi', metin);
      this.guncelle({ islemHatasi: hata });
      this.ortam.mesaj(hata, 'hata');
      const cevap = await this.ortam.islemDurumu(oturumAdi(b.baglanti, b.no));
      if (cevap !== null) this.guncelle({ islemAcik: cevap.islemli.includes(oturumAdi(b.baglanti, b.no)) });
      return;
    }
    this.guncelle({ islemAcik: false });
    this.ortam.mesaj(`${b.baslik}: ${tur === 'commit' ? 'COMMIT' : 'ROLLBACK'}`, 'bilgi');
  }

  /** Once, for a worksheet that moved between windows: whether its session holds a transaction. */
  async islemiYokla(): Promise<void> {
    const b = this.bilgi();
    if (!b.baglanti) return;
    const ad = oturumAdi(b.baglanti, b.no);
    const cevap = await this.ortam.islemDurumu(ad);
    if (cevap !== null && this.bilgi().baglanti === b.baglanti) this.guncelle({ islemAcik: cevap.islemli.includes(ad) });
  }

  islemHatasiKapat(): void {
    this.guncelle({ islemHatasi: null });
  }

  /**
   * Shows the plan of the statement under the cursor in the worksheet's plan tab: the first plan tab is
   * refreshed with it (an explain after an edit means the new plan, not a pile of stale ones), a new tab is
   * added only when there is none.
   */
  planGoster(editor: EditorAnlik): boolean {
    const b = this.bilgi();
    if (!b.baglanti) {
      this.baglantisiz('ws.eylem-plan');
      return false;
    }
    const i = imlectekiIfade(editor.metin, editor.imlec);
    if (!i) {
      this.ortam.mesaj(cevir('ws.plan-statement-yok'), 'uyari');
      return false;
    }
    const eski = this.durum.sonuclar.findIndex((s) => s.tur === 'plan');
    const onceki = eski >= 0 ? this.durum.sonuclar[eski] : null;
    const yenileme = onceki?.tur === 'plan' ? (onceki.yenileme ?? 0) + 1 : 0;
    const girdi = { tur: 'plan' as const, etiket: `plan · ${sonucEtiketi(i.sql, 1, 1)}`, plan: i.sql, bas: i.bas, son: i.son, yenileme };
    const sonuclar = eski >= 0 ? this.durum.sonuclar.map((s, n) => (n === eski ? girdi : s)) : [...this.durum.sonuclar, girdi];
    this.guncelle({ sonuclar, secili: eski >= 0 ? eski : sonuclar.length - 1 });
    return true;
  }

  sekmeSec(sira: number): void {
    if (sira >= 0 && sira < this.durum.sonuclar.length) this.guncelle({ secili: sira });
  }

  /** Closes a result tab: a tab before the selected one shifts it left; the selected one gives way to the one before it. */
  sekmeKapat(sira: number): void {
    const { sonuclar, secili } = this.durum;
    if (sira < 0 || sira >= sonuclar.length) return;
    const kapanan = sonuclar[sira];
    if (kapanan.tur === 'basari' && this.ileri?.sonuc === kapanan.sonuc) this.ileri = null;
    const yeni = sonuclar.filter((_, i) => i !== sira);
    const yeniSecili = sira < secili || (sira === secili && secili > 0) ? secili - 1 : secili;
    this.guncelle({ sonuclar: yeni, secili: Math.max(0, Math.min(yeniSecili, yeni.length - 1)) });
  }

  /** The last run's bind values that a statement names: what running it again needs. */
  yenidenKosuBindleri(sql: string): Record<string, unknown> {
    return this.hazirlayici.bindSec(sql, this.sonBindler);
  }

  /** The bind values of the last run (a re-run for grid editing reuses them). */
  get sonBindDegerleri(): Record<string, unknown> {
    return this.sonBindler;
  }

  /**
   * Runs the ROWID form of a result's query in the worksheet's session (with the last run's bind
   * values it uses) and puts its answer in place of the result, in edit mode. A run started
   * meanwhile wins: its results are left alone. Rejects with the database's error.
   */
  async duzenlemeSorgusu(sira: number, sql: string): Promise<boolean> {
    const b = this.bilgi();
    const girdi = this.durum.sonuclar[sira];
    if (!b.baglanti || girdi?.tur !== 'basari') return false;
    const nesil = this.durum.nesil;
    await this.ileriyiBirak();
    this.imlecKapandi();
    const sonuc = await this.ortam.calistir(b.baglanti, b.no, sql, this.hazirlayici.bindSec(sql, this.sonBindler), false);
    if (sonuc.bitti === false && nesil === this.durum.nesil) this.guncelle({ acikSonuc: sonuc });
    const simdiki = this.durum.sonuclar[sira];
    if (nesil !== this.durum.nesil || simdiki?.tur !== 'basari') return false;
    const sonuclar = [...this.durum.sonuclar];
    sonuclar[sira] = { ...simdiki, sonuc, satirlar: sonuc.satirlar ?? [], bitti: sonuc.bitti !== false, kilitAcik: true };
    const islemAcik = this.durum.islemAcik || this.hazirlayici.forUpdateMu(sql);
    this.guncelle({ sonuclar, islemAcik });
    return true;
  }

  /** Replaces the rows of a result and its edit-mode flag (the grid's edits keep them here). */
  duzenlemeAyarla(sira: number, satirlar: readonly Satir[], kilitAcik: boolean): void {
    const girdi = this.durum.sonuclar[sira];
    if (girdi?.tur !== 'basari') return;
    const sonuclar = [...this.durum.sonuclar];
    sonuclar[sira] = { ...girdi, satirlar, kilitAcik };
    this.guncelle({ sonuclar });
  }

  /** The worksheet's open connection and whether it is tagged as production. */
  get baglantiBilgisi(): { baglanti: string | null; uretim: boolean } {
    const b = this.bilgi();
    return { baglanti: b.baglanti, uretim: b.prod };
  }

  /** One row-change statement of the grid's edits, in the worksheet's session, already confirmed. */
  async duzenlemeIfadesi(sql: string): Promise<WsSonucu> {
    const b = this.bilgi();
    if (!b.baglanti) throw new Error(cevir('ws.commit-baglanti'));
    await this.oturumaIfadeGidecek();
    return this.ortam.calistir(b.baglanti, b.no, sql, {}, true);
  }

  /** The grid's statements ran: the transaction is open with that many more changed rows. */
  duzenlemeUygulandi(adet: number): void {
    this.guncelle({ islemAcik: true, bekleyenSatir: this.durum.bekleyenSatir + adet });
  }

  /** Forgets the session's transaction (the connection closed under the worksheet). */
  islemUnut(): void {
    this.guncelle({ islemAcik: false });
  }
}
