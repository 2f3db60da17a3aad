// The main window's tab area as state and operations, apart from React: which tabs are open and
// in what order, which is active and which stands beside it, the latest text of each worksheet,
// the closed-worksheet stack, and the closing rules with their questions.
import type { OnaySorusu } from '../baglanti/onay';
import { cevir } from '../dil/cevir';
import { depoOlustur } from '../ortak/depo';
import { kaydediciOlustur, type Kaydedici } from './kaydedici';
import {
  geriYukle,
  kayitListesi,
  KAYIT_ANAHTARI,
  yeniNumara,
  yiginaIt,
  type KapaliWorksheet,
  type Sekme,
} from './model';

export interface SekmeDurumu {
  sekmeler: readonly Sekme[];
  aktif: string;
  /** The tab shown beside the active one, or null. */
  ortak: string | null;
  /** Whether the keyboard focus is in the partner's pane. */
  ortakOdakta: boolean;
}

export interface SekmeOrtami {
  /** Session names holding a transaction under the prefix; null when that could not be read in time. */
  islemli(onek: string): Promise<readonly string[] | null>;
  sor<T extends string>(soru: OnaySorusu<T>): Promise<T | null>;
  mesaj(metin: string, seviye?: 'bilgi' | 'uyari' | 'hata' | 'durum'): void;
  bildir(metin: string, eylem: { etiket: string; yap: () => void }): void;
  wsKapat(baglanti: string, no: number): Promise<unknown>;
  wsCommit(baglanti: string, no: number): Promise<unknown>;
  wsRollback(baglanti: string, no: number): Promise<unknown>;
  yerImleriniSil(anahtar: string): void;
  /** The main window's active connection when it is open. */
  aktifBaglanti(): string | null;
  geriAcKisayolu(): string;
  depo: Pick<Storage, 'getItem' | 'setItem'> | null;
  zamanla(f: () => void, ms: number): () => void;
  simdi(): number;
  hataMetni(e: unknown): string;
}

export interface YeniWorksheet {
  metin?: string;
  baglanti?: string | null;
  baslik?: string;
  yol?: string | null;
}

export interface AcilanDosya {
  yol: string;
  ad: string;
  icerik: string;
}

type TopluTur = 'digerleri' | 'sagdakiler' | 'tumu';

function hosgeldin(): Sekme {
  return { id: 'hosgeldin', baslik: cevir('sekme.hosgeldin'), tur: 'hosgeldin' };
}

function dosyaAdi(yol: string): string {
  return yol.split(/[\\/]/).pop() ?? yol;
}

export type SekmeYoneticisi = ReturnType<typeof sekmeYoneticisiOlustur>;

export function sekmeYoneticisiOlustur(ortam: SekmeOrtami) {
  const depo = depoOlustur<SekmeDurumu>({ sekmeler: [hosgeldin()], aktif: 'hosgeldin', ortak: null, ortakOdakta: false });
  const metinler = new Map<string, string>();
  const kaydetmeler = new Map<string, () => Promise<string | null>>();
  const kosanlar = new Set<string>();
  let yigin: KapaliWorksheet[] = [];
  // The sample text goes into the first new worksheet of a window that started without any.
  let ornekBekliyor = true;

  const al = () => depo.al();
  const kaydedici: Kaydedici = kaydediciOlustur(KAYIT_ANAHTARI, () => JSON.stringify(kayitListesi(al().sekmeler, metinler)), {
    depo: ortam.depo,
    zamanla: ortam.zamanla,
    uyar: () => ortam.mesaj(cevir('sekme.kayit-dolu'), 'uyari'),
  });

  function ayarla(f: (d: SekmeDurumu) => Partial<SekmeDurumu>, kaydet = true) {
    const once = al();
    const yeni = { ...once, ...f(once) };
    if (yeni.ortak !== null && (yeni.ortak === yeni.aktif || !yeni.sekmeler.some((s) => s.id === yeni.ortak))) {
      yeni.ortak = null;
      yeni.ortakOdakta = false;
    }
    depo.ayarla(yeni);
    if (kaydet) kaydedici.planla();
  }

  const bul = (id: string) => al().sekmeler.find((s) => s.id === id);
  const metni = (s: Sekme) => metinler.get(s.id) ?? s.icerik ?? '';

  function ekle(s: Sekme) {
    metinler.set(s.id, s.icerik ?? '');
    ayarla((d) => ({ sekmeler: [...d.sekmeler, s], aktif: s.id }));
  }

  function worksheetOlustur(y: YeniWorksheet): Sekme {
    const no = yeniNumara(al().sekmeler);
    return {
      id: `ws-${no}-${ortam.simdi()}`,
      tur: 'worksheet',
      baslik: y.baslik ?? cevir('ws.baslik', no),
      icerik: y.metin ?? '',
      wsId: no,
      baglanti: y.baglanti !== undefined ? y.baglanti : ortam.aktifBaglanti(),
      oneri: null,
      yol: y.yol ?? null,
      sabit: false,
      kirli: false,
    };
  }

  /** Opens a new worksheet; without a text the very first one gets the sample. */
  function yeni(): Sekme {
    const metin = ornekBekliyor ? cevir('ornek.sql') : '';
    ornekBekliyor = false;
    const s = worksheetOlustur({ metin });
    ekle(s);
    return s;
  }

  /** Opens a worksheet with the given text (other views call this to hand a text over). */
  function worksheetAc(y: YeniWorksheet): Sekme {
    ornekBekliyor = false;
    const s = worksheetOlustur(y);
    ekle(s);
    return s;
  }

  function dosyalariAc(dosyalar: readonly AcilanDosya[]): void {
    let son: string | null = null;
    for (const f of dosyalar) {
      const var_ = al().sekmeler.find((s) => s.tur === 'worksheet' && s.yol === f.yol);
      if (var_) {
        ortam.mesaj(cevir('ws.dosya-zaten-acik', f.ad), 'bilgi');
        son = var_.id;
        continue;
      }
      son = worksheetAc({ metin: f.icerik, baslik: f.ad || dosyaAdi(f.yol), yol: f.yol }).id;
    }
    if (son) etkinlestir(son);
  }

  function cogalt(id: string): void {
    const s = bul(id);
    if (!s || s.tur !== 'worksheet') return;
    worksheetAc({ metin: metni(s), baglanti: s.baglanti ?? null, baslik: cevir('sekme.cogalt-baslik', s.baslik) });
  }

  function geriAc(): void {
    const girdi = yigin.pop();
    if (!girdi) {
      ortam.mesaj(cevir('sekme.geri-ac-yok'), 'bilgi');
      return;
    }
    const adVar = al().sekmeler.some((s) => s.baslik === girdi.baslik);
    const s = worksheetAc({ metin: girdi.icerik, baglanti: girdi.baglanti, yol: girdi.yol, baslik: adVar ? undefined : girdi.baslik });
    ortam.mesaj(cevir('sekme.geri-acildi', s.baslik), 'durum');
  }

  function etkinlestir(id: string): void {
    const d = al();
    if (!d.sekmeler.some((s) => s.id === id)) return;
    // Clicking the partner's tab swaps the panes.
    if (d.ortak === id) ayarla(() => ({ aktif: id, ortak: d.aktif, ortakOdakta: false }), false);
    else ayarla(() => ({ aktif: id, ortakOdakta: false }), false);
  }

  function komsu(yon: 1 | -1): void {
    const { sekmeler, aktif } = al();
    const i = sekmeler.findIndex((s) => s.id === aktif);
    const j = (i + yon + sekmeler.length) % sekmeler.length;
    etkinlestir(sekmeler[j].id);
  }

  function guncelle(id: string, alanlar: Partial<Pick<Sekme, 'baslik' | 'yol' | 'kirli' | 'baglanti' | 'oneri' | 'sabit'>>): void {
    const s = bul(id);
    if (!s) return;
    if (Object.entries(alanlar).every(([k, v]) => s[k as keyof Sekme] === v)) return;
    ayarla((d) => ({ sekmeler: d.sekmeler.map((t) => (t.id === id ? { ...t, ...alanlar } : t)) }));
  }

  function metinBildir(id: string, metin: string): void {
    if (metinler.get(id) === metin) return;
    metinler.set(id, metin);
    kaydedici.planla();
  }

  function yenidenAdlandir(id: string, ad: string): void {
    const temiz = ad.trim();
    if (temiz !== '') guncelle(id, { baslik: temiz });
  }

  function sabitDegistir(id: string): void {
    const s = bul(id);
    if (s) guncelle(id, { sabit: !s.sabit });
  }

  /** Dragging one tab onto another puts it at that tab's place. */
  function tasi(kaynak: string, hedef: string): void {
    const liste = [...al().sekmeler];
    const i = liste.findIndex((s) => s.id === kaynak);
    const j = liste.findIndex((s) => s.id === hedef);
    if (i < 0 || j < 0 || i === j || liste[i].sabit) return;
    const [s] = liste.splice(i, 1);
    liste.splice(j, 0, s);
    ayarla(() => ({ sekmeler: liste }));
  }

  function bolDegistir(): void {
    const d = al();
    if (d.ortak !== null) return void ayarla(() => ({ ortak: null, ortakOdakta: false }), false);
    const digerleri = d.sekmeler.filter((s) => s.id !== d.aktif);
    const son = digerleri[digerleri.length - 1];
    if (son) ayarla(() => ({ ortak: son.id, ortakOdakta: false }), false);
  }

  function bolmedeAc(id: string): void {
    if (id === al().aktif) bolDegistir();
    else ayarla(() => ({ ortak: id }), false);
  }

  function bolmeKapat(): void {
    ayarla(() => ({ ortak: null, ortakOdakta: false }), false);
  }

  function odakBildir(ortakta: boolean): void {
    if (al().ortakOdakta !== ortakta) ayarla(() => ({ ortakOdakta: ortakta }), false);
  }

  /** Removes closed tabs: the welcome tab returns when none is left. */
  function kaldir(idler: ReadonlySet<string>, sonraki: (kalan: readonly Sekme[], d: SekmeDurumu) => string | null): void {
    for (const id of idler) {
      metinler.delete(id);
      kaydetmeler.delete(id);
      kosanlar.delete(id);
    }
    ayarla((d) => {
      const kalan = d.sekmeler.filter((s) => !idler.has(s.id));
      if (kalan.length === 0) return { sekmeler: [hosgeldin()], aktif: 'hosgeldin', ortak: null, ortakOdakta: false };
      const aktif = idler.has(d.aktif) ? (sonraki(kalan, d) ?? kalan[kalan.length - 1].id) : d.aktif;
      const ortak = d.ortak !== null && idler.has(d.ortak) ? null : d.ortak;
      return { sekmeler: kalan, aktif, ortak, ortakOdakta: ortak === null ? false : d.ortakOdakta };
    });
  }

  function bitir(s: Sekme): void {
    if (s.tur === 'worksheet' || s.tur === 'describe') {
      if (s.baglanti && s.wsId) void ortam.wsKapat(s.baglanti, s.wsId).catch(() => undefined);
      if (s.wsId) ortam.yerImleriniSil(`ws:${s.wsId}`);
    }
  }

  /** Closes a tab for good, without questions. */
  function kesinKapat(id: string): void {
    const s = bul(id);
    if (!s) return;
    if (s.tur === 'worksheet') {
      const r = yiginaIt(yigin, { baslik: s.baslik, icerik: metni(s), baglanti: s.baglanti ?? null, yol: s.yol ?? null });
      yigin = r.yigin;
      if (r.itildi) ortam.bildir(cevir('sekme.kapatildi-geri-al', s.baslik, ortam.geriAcKisayolu()), { etiket: cevir('sekme.geri-ac-dugme'), yap: geriAc });
    }
    bitir(s);
    kaldir(new Set([id]), () => null);
  }

  const oturumAdi = (s: Sekme) => (s.baglanti && s.wsId ? `${s.baglanti}::ws${s.wsId}` : null);

  /** Closes one tab after the checks; true when it closed. */
  async function kapat(id: string): Promise<boolean> {
    const s = bul(id);
    if (!s) return false;
    if (s.sabit) {
      ortam.mesaj(cevir('sekme.sabit-kapanamaz', s.baslik), 'uyari');
      return false;
    }
    const oturum = oturumAdi(s);
    if (oturum && s.baglanti && s.wsId) {
      const liste = await ortam.islemli(oturum);
      // An answer that did not come is not "no transaction": the user decides.
      if (liste === null || liste.includes(oturum)) {
        const baglanti = s.baglanti;
        const no = s.wsId;
        const yanit = await ortam.sor({
          baslik: cevir('islem.baslik'),
          mesaj: cevir(liste === null ? 'islem.sekme-bilinmiyor-mesaj' : 'islem.sekme-mesaj', s.baslik),
          dugmeler: [
            { deger: 'commit', etiket: cevir('islem.commit-kapat') },
            { deger: 'rollback', etiket: cevir('islem.rollback-kapat'), tehlikeli: true },
          ],
        });
        if (yanit === null) return false;
        try {
          await (yanit === 'commit' ? ortam.wsCommit(baglanti, no) : ortam.wsRollback(baglanti, no));
        } catch (e) {
          ortam.mesaj(cevir(yanit === 'commit' ? 'ws.commit-hatasi' : 'ws.rollback-hatasi', ortam.hataMetni(e)), 'hata');
        }
        kesinKapat(id);
        return true;
      }
    }
    if (kosanlar.has(id)) {
      const yanit = await ortam.sor({
        baslik: cevir('islem.kosuyor-baslik'),
        mesaj: cevir('islem.kosuyor-mesaj', s.baslik),
        dugmeler: [{ deger: 'kapat', etiket: cevir('islem.kosuyor-kapat'), tehlikeli: true }],
      });
      if (yanit !== 'kapat') return false;
      kesinKapat(id);
      return true;
    }
    const guncel = bul(id) ?? s;
    if (guncel.tur === 'worksheet' && guncel.kirli && guncel.yol) {
      const yanit = await ortam.sor({
        baslik: cevir('islem.kaydedilmemis-baslik'),
        mesaj: cevir('islem.kirli-mesaj', guncel.baslik),
        dugmeler: [
          { deger: 'kaydet', etiket: cevir('islem.kirli-kaydet-kapat') },
          { deger: 'kapat', etiket: cevir('islem.kirli-kapat'), tehlikeli: true },
        ],
      });
      if (yanit === null) return false;
      if (yanit === 'kaydet') {
        const kaydet = kaydetmeler.get(id);
        if (!kaydet || (await kaydet()) === null) return false;
      }
    }
    kesinKapat(id);
    return true;
  }

  /** Closes the others, those to the right of the given tab, or all. */
  async function topluKapat(tur: TopluTur, id: string | null): Promise<void> {
    const d = al();
    const i = id === null ? -1 : d.sekmeler.findIndex((s) => s.id === id);
    let adaylar = d.sekmeler.filter((s, j) => (tur === 'tumu' ? true : tur === 'digerleri' ? s.id !== id : j > i));
    if (adaylar.length === 0) return;
    const oturumlu = adaylar.filter((s) => (s.tur === 'worksheet' || s.tur === 'describe') && oturumAdi(s) !== null);
    const islemli = oturumlu.length > 0 ? await ortam.islemli('') : [];
    if (islemli === null) ortam.mesaj(cevir('islem.atlandi-bilinmiyor'), 'uyari');
    adaylar = adaylar.filter((s) => {
      if (s.sabit) {
        ortam.mesaj(cevir('sekme.sabit-atlandi', s.baslik), 'bilgi');
        return false;
      }
      const oturum = oturumAdi(s);
      if (oturum && (s.tur === 'worksheet' || s.tur === 'describe')) {
        if (islemli === null) return false;
        if (islemli.includes(oturum)) {
          ortam.mesaj(cevir('islem.atlandi', s.baslik), 'uyari');
          return false;
        }
      }
      return true;
    });
    const kirliler = adaylar.filter((s) => s.kirli && (s.tur === 'worksheet' || s.tur === 'kaynak'));
    if (kirliler.length > 0) {
      const wsVar = kirliler.some((s) => s.tur === 'worksheet');
      const yanit = await ortam.sor({
        baslik: cevir('islem.kaydedilmemis-baslik'),
        mesaj: cevir('islem.toplu-kirli-mesaj', kirliler.length, kirliler.map((s) => s.baslik).join(', ')),
        dugmeler: [
          ...(wsVar ? [{ deger: 'kaydet' as const, etiket: cevir('islem.kirli-kaydet-kapat') }] : []),
          { deger: 'kapat' as const, etiket: cevir('islem.toplu-kirli-kapat'), tehlikeli: true },
        ],
      });
      if (yanit === null) return;
      if (yanit === 'kaydet') {
        for (const s of kirliler.filter((k) => k.tur === 'worksheet')) {
          const kaydet = kaydetmeler.get(s.id);
          if (!kaydet || (await kaydet()) === null) {
            ortam.mesaj(cevir('islem.toplu-kaydet-iptal', s.baslik), 'uyari');
            return;
          }
        }
        const kaynaklar = kirliler.filter((k) => k.tur === 'kaynak');
        if (kaynaklar.length > 0) {
          ortam.mesaj(cevir('islem.toplu-kaynak-acik', kaynaklar.map((s) => s.baslik).join(', ')), 'uyari');
          adaylar = adaylar.filter((s) => !kaynaklar.includes(s));
        }
      }
    }
    if (adaylar.length === 0) return;
    // Reverse strip order, so that reopening brings back the leftmost first.
    let itilen = 0;
    for (const s of [...adaylar].reverse()) {
      if (s.tur !== 'worksheet') continue;
      const r = yiginaIt(yigin, { baslik: s.baslik, icerik: metni(s), baglanti: s.baglanti ?? null, yol: s.yol ?? null });
      yigin = r.yigin;
      if (r.itildi) itilen++;
    }
    if (itilen > 0) {
      ortam.bildir(cevir('sekme.toplu-kapatildi-geri-al', itilen, ortam.geriAcKisayolu()), { etiket: cevir('sekme.geri-ac-dugme'), yap: geriAc });
    }
    for (const s of adaylar) bitir(s);
    kaldir(new Set(adaylar.map((s) => s.id)), (kalan) => (tur !== 'tumu' && id !== null && kalan.some((s) => s.id === id) ? id : null));
  }

  /** Restores the saved tabs at start when the setting allows it. */
  function baslat(geriYukleAcik: boolean): void {
    let liste: Sekme[] | null = null;
    if (geriYukleAcik && ortam.depo) {
      let ham: string | null = null;
      try {
        ham = ortam.depo.getItem(KAYIT_ANAHTARI);
      } catch {
        ham = null;
      }
      liste = geriYukle(ham, { dba: 'DBA', git: cevir('git.sekme-baslik'), eklentiler: cevir('eklentiler.sekme-baslik') });
      if (liste && liste.length > 0) {
        for (const s of liste) metinler.set(s.id, s.icerik ?? '');
        ornekBekliyor = !liste.some((s) => s.tur === 'worksheet');
        depo.ayarla({ sekmeler: [hosgeldin(), ...liste], aktif: 'hosgeldin', ortak: null, ortakOdakta: false });
      }
    }
    // Without a worksheet to come back to, the window opens one so that it is ready to type in;
    // the sample text waits for the first worksheet the user asks for.
    if (!al().sekmeler.some((s) => s.tur === 'worksheet')) {
      const s = worksheetOlustur({ metin: '' });
      metinler.set(s.id, '');
      depo.ayarla({ ...al(), sekmeler: [...al().sekmeler, s], aktif: s.id });
    }
  }

  return {
    depo,
    al,
    yeni,
    worksheetAc,
    dosyalariAc,
    cogalt,
    geriAc,
    etkinlestir,
    onceki: () => komsu(-1),
    sonraki: () => komsu(1),
    guncelle,
    metinBildir,
    yenidenAdlandir,
    sabitDegistir,
    tasi,
    bolDegistir,
    bolmedeAc,
    bolmeKapat,
    odakBildir,
    kapat,
    kesinKapat,
    topluKapat,
    baslat,
    metin: (id: string) => metinler.get(id) ?? bul(id)?.icerik ?? '',
    kaydetmeKaydet: (id: string, f: () => Promise<string | null>) => void kaydetmeler.set(id, f),
    kosuyorBildir: (id: string, k: boolean) => void (k ? kosanlar.add(id) : kosanlar.delete(id)),
    kosanSayisi: () => kosanlar.size,
    yiginBoyu: () => yigin.length,
    baglantiSekmeSayisi: (ad: string) => al().sekmeler.filter((s) => s.tur === 'worksheet' && s.baglanti === ad).length,
    /** Titles of dirty worksheets that have a file, for the quit question. */
    kirliDosyalar: () => al().sekmeler.filter((s) => s.tur === 'worksheet' && s.kirli && s.yol).map((s) => s.baslik),
    /** Saves the dirty worksheets with a file one by one; false at the first that is not saved. */
    async hepsiniKaydet(): Promise<boolean> {
      for (const s of al().sekmeler.filter((t) => t.tur === 'worksheet' && t.kirli && t.yol)) {
        const kaydet = kaydetmeler.get(s.id);
        if (!kaydet || (await kaydet()) === null) return false;
      }
      return true;
    },
    kayitBosalt: () => kaydedici.bosalt(),
    birak: () => kaydedici.birak(),
  };
}
