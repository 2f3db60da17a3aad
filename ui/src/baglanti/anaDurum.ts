// The main window's connections: the saved definitions, which are open and which one is active,
// which are being opened, the last error and the identity of each; and every flow that changes
// them (start-up, connect with its confirmations, group connect, disconnect, reconnect, the
// definitions changing under open connections). The controls only call these operations.
import { aktifBaglantiAyarla, aktifKullaniciAyarla } from '../api/aktif';
import { komutCagir } from '../api/komut';
import { olcumKaydet, oracleRpc } from '../api/komutlar';
import { cekirdekAl } from '../api/olay';
import { yenidenYuklemedenAl, yenidenYuklemeyeSakla } from '../ayarlar/yenidenYukleme';
import { cevir } from '../dil/cevir';
import { mesajEkle } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { senkronYoneticisi } from '../katalog/senkron';
import { depoOlustur } from '../ortak/depo';
import { grupOnayIster, grupAdi } from './gruplar';
import { onaySor, type OnaySorusu } from './onay';
import {
  baglantiAc,
  baglantiKapat,
  baglantiKaydet,
  baglantiListesi,
  baglantiPencereAc,
  baglantiSil,
  hedefMetni,
  prodMu,
  type BaglanYaniti,
  type BaglantiPencereIstegi,
  type BaglantiTanim,
} from './tanim';

export const SON_BAGLANTI_ANAHTARI = 'son-baglanti';
export const YENIDEN_YUKLEME_UYESI = 'baglantilar';
const ISLEM_SORUSU_SURE_MS = 3000;

export interface Kimlik {
  db: string | null;
  kul: string | null;
}

export interface BaglantiDurumu {
  tanimlar: readonly BaglantiTanim[];
  yuklendi: boolean;
  acik: readonly string[];
  aktif: string | null;
  baglaniyor: ReadonlySet<string>;
  hatalar: Readonly<Record<string, string>>;
  kimlikler: Readonly<Record<string, Kimlik>>;
}

export const BOS_DURUM: BaglantiDurumu = {
  tanimlar: [],
  yuklendi: false,
  acik: [],
  aktif: null,
  baglaniyor: new Set(),
  hatalar: {},
  kimlikler: {},
};

/** What the flows need from the outside world; tests give their own. */
export interface BaglantiOrtami {
  liste(): Promise<BaglantiTanim[]>;
  ac(ad: string, yeniSifre: string | null): Promise<BaglanYaniti | null>;
  kapat(ad: string): Promise<unknown>;
  kaydet(t: BaglantiTanim, sifre: string): Promise<unknown>;
  sil(ad: string): Promise<BaglantiTanim[]>;
  /** Worksheet sessions with this prefix that hold a transaction; null when it could not be read in time. */
  islemliSay(onek: string): Promise<number | null>;
  /** The main window's worksheet tabs bound to this connection. */
  sekmeSay(ad: string): number;
  pencereAc(istek: BaglantiPencereIstegi): Promise<unknown>;
  acikYay(acik: readonly string[]): void;
  /** Tells the other windows (the settings window's "Sync now") which connection is active. */
  aktifYay(aktif: string | null): void;
  sor<T extends string>(soru: OnaySorusu<T>): Promise<T | null>;
  mesaj(metin: string, seviye?: 'bilgi' | 'uyari' | 'hata'): void;
  olcum(sureMs: number, ad: string): void;
  senkron(ad: string): void;
  simdi(): number;
  depo: Pick<Storage, 'getItem' | 'setItem'> | null;
}

/** Asks the sidecar with a limit: a late or failed answer is "could not be read", never "none". */
export function islemliSaySure(onek: string, sureMs = ISLEM_SORUSU_SURE_MS, zamanla = setTimeout): Promise<number | null> {
  return new Promise((coz) => {
    const zamanlayici = zamanla(() => coz(null), sureMs);
    komutCagir<{ islemli?: unknown }>('islemli_oturumlar', { onek }).then(
      (s) => {
        clearTimeout(zamanlayici);
        coz(Array.isArray(s?.islemli) ? s.islemli.length : null);
      },
      () => {
        clearTimeout(zamanlayici);
        coz(null);
      },
    );
  });
}

// The tab area sits above this module; it hands in how many of its worksheets use a connection.
let sekmeSayici: (ad: string) => number = () => 0;

/** Sets what counts the main window's worksheet tabs of a connection; returns what undoes it. */
export function sekmeSayaciniAyarla(sayac: (ad: string) => number): () => void {
  sekmeSayici = sayac;
  return () => {
    if (sekmeSayici === sayac) sekmeSayici = () => 0;
  };
}

function gercekOrtam(): BaglantiOrtami {
  return {
    liste: baglantiListesi,
    ac: baglantiAc,
    kapat: baglantiKapat,
    kaydet: (t, sifre) => baglantiKaydet(t, { sifre }),
    sil: baglantiSil,
    islemliSay: (onek) => islemliSaySure(onek),
    sekmeSay: (ad) => sekmeSayici(ad),
    pencereAc: baglantiPencereAc,
    acikYay: (acik) => void cekirdekAl().then((c) => c.emit('by-acik', acik)).catch(() => undefined),
    aktifYay: (aktif) => void cekirdekAl().then((c) => c.emit('ay-aktif', aktif)).catch(() => undefined),
    sor: onaySor,
    mesaj: mesajEkle,
    olcum: (ms, ad) => void olcumKaydet('baglanti_ac_ui', ms, ad).catch(() => undefined),
    senkron: (ad) => senkronYoneticisi().baglandi(ad),
    simdi: () => performance.now(),
    depo: globalThis.localStorage ?? null,
  };
}

export type BaglantiYoneticisi = ReturnType<typeof baglantiYoneticisiOlustur>;

export function baglantiYoneticisiOlustur(ortam: BaglantiOrtami = gercekOrtam()) {
  const depo = depoOlustur<BaglantiDurumu>(BOS_DURUM);
  const al = () => depo.al();
  const guncelle = (f: (d: BaglantiDurumu) => Partial<BaglantiDurumu>) => {
    const once = al();
    const yeni = { ...once, ...f(once) };
    depo.ayarla(yeni);
    if (yeni.acik !== once.acik) ortam.acikYay(yeni.acik);
    if (yeni.aktif !== once.aktif || yeni.kimlikler !== once.kimlikler) {
      aktifBaglantiAyarla(yeni.aktif);
      if (yeni.aktif !== once.aktif) ortam.aktifYay(yeni.aktif);
      aktifKullaniciAyarla(yeni.aktif ? (yeni.kimlikler[yeni.aktif]?.kul ?? null) : null);
    }
  };
  const tanim = (ad: string) => al().tanimlar.find((t) => t.ad === ad);

  function aktifYap(ad: string | null): void {
    guncelle(() => ({ aktif: ad }));
    if (ad !== null) {
      try {
        ortam.depo?.setItem(SON_BAGLANTI_ANAHTARI, ad);
      } catch {
        // the last connection is a convenience only
      }
    }
  }

  function baglanmaSorusu(t: BaglantiTanim): OnaySorusu<'baglan'> | null {
    const prod = prodMu(t);
    const grup = grupAdi(t.grup);
    const grupSorar = grupOnayIster(grup);
    if (!prod && !grupSorar) return null;
    const satirlar: string[] = [];
    if (prod) satirlar.push(cevir('baglanma.onay-prod'));
    if (grupSorar) satirlar.push(cevir('baglanma.onay-grup', grup));
    satirlar.push(hedefMetni(t));
    return {
      baslik: cevir('baglanma.onay-baslik', t.ad),
      mesaj: satirlar.join('\n'),
      dugmeler: [{ deger: 'baglan', etiket: cevir('baglanma.onay-baglan') }],
    };
  }

  /** Null on success, else the error text (also when the user declined). */
  async function baglan(ad: string | null, yeniSifre: string | null = null, zorla = false): Promise<string | null> {
    if (!ad) {
      aktifYap(null);
      return null;
    }
    const d = al();
    if (!zorla && d.acik.includes(ad)) {
      aktifYap(ad);
      return null;
    }
    if (d.baglaniyor.has(ad)) return null;
    const t = tanim(ad);
    if (!zorla && t) {
      const soru = baglanmaSorusu(t);
      if (soru && (await ortam.sor(soru)) !== 'baglan') return cevir('baglanma.vazgecildi');
    }
    guncelle((d) => {
      const hatalar = { ...d.hatalar };
      delete hatalar[ad];
      return { baglaniyor: new Set(d.baglaniyor).add(ad), hatalar };
    });
    const bas = ortam.simdi();
    try {
      const yanit = await ortam.ac(ad, yeniSifre);
      const db = yanit?.db ?? null;
      guncelle((d) => ({
        acik: d.acik.includes(ad) ? d.acik : [...d.acik, ad],
        kimlikler: db ? { ...d.kimlikler, [ad]: { db: db.DB ?? null, kul: db.KUL ?? null } } : d.kimlikler,
      }));
      aktifYap(ad);
      const ek = db ? ` — ${db.DB ?? ''} @ ${db.SUNUCU ?? ''} (SID ${db.SID ?? ''})` : '';
      ortam.mesaj(cevir('mesaj.baglandi', ad) + ek, 'bilgi');
      ortam.olcum(ortam.simdi() - bas, ad);
      if (yeniSifre !== null) {
        const guncel = tanim(ad) ?? t;
        if (guncel) await ortam.kaydet(guncel, yeniSifre).catch((e: unknown) => ortam.mesaj(cevir('mesaj.sifre-keychain-hatasi', hataMetni(e)), 'hata'));
      }
      if (yanit?.uyari) ortam.mesaj(cevir('mesaj.sifre-yakinda-doluyor', yanit.uyari), 'uyari');
      ortam.senkron(ad);
      return null;
    } catch (e) {
      const metin = hataMetni(e);
      ortam.mesaj(cevir('mesaj.baglanti-hatasi', ad, metin), 'hata');
      guncelle((d) => ({ hatalar: { ...d.hatalar, [ad]: metin } }));
      if (metin.includes('ORA-28001')) void ortam.pencereAc({ secim: ad, hata: metin, acik: [...al().acik] }).catch(() => undefined);
      return metin;
    } finally {
      guncelle((d) => {
        const b = new Set(d.baglaniyor);
        b.delete(ad);
        return { baglaniyor: b };
      });
    }
  }

  async function grupBaglan(adlar: readonly string[]): Promise<void> {
    const prodlar = adlar.filter((ad) => prodMu(tanim(ad)));
    if (prodlar.length) ortam.mesaj(cevir('mesaj.grup-prod-atlandi', prodlar.join(', ')), 'uyari');
    for (const ad of adlar) {
      if (prodlar.includes(ad)) continue;
      const hata = await baglan(ad);
      if (hata !== null) ortam.mesaj(cevir('mesaj.grup-baglanamadi', ad, hata), 'hata');
    }
  }

  /** Closes at once, without any question. */
  async function kapat(ad: string): Promise<void> {
    await ortam.kapat(ad).catch(() => undefined);
    guncelle((d) => {
      const acik = d.acik.filter((a) => a !== ad);
      const kimlikler = { ...d.kimlikler };
      delete kimlikler[ad];
      return { acik, kimlikler, aktif: d.aktif === ad ? (acik[0] ?? null) : d.aktif };
    });
    ortam.mesaj(cevir('mesaj.baglanti-kapandi', ad), 'bilgi');
  }

  /** The question about open transactions; true when the flow may go on. */
  async function islemSorusu(ad: string, yenile: boolean): Promise<boolean | 'sorulmadi'> {
    const sayi = await ortam.islemliSay(`${ad}::ws`);
    if (sayi === 0) return 'sorulmadi';
    const mesaj =
      sayi === null
        ? cevir(yenile ? 'islem.baglanti-bilinmiyor-yenile-mesaj' : 'islem.baglanti-bilinmiyor-mesaj', ad)
        : cevir(yenile ? 'islem.baglanti-yenile-mesaj' : 'islem.baglanti-mesaj', sayi, ad);
    const dugme = yenile ? 'islem.yine-yenile' : 'islem.yine-kapat';
    const yanit = await ortam.sor({ baslik: cevir('islem.baslik'), mesaj, dugmeler: [{ deger: 'evet', etiket: cevir(dugme), tehlikeli: true }] });
    return yanit === 'evet';
  }

  // Disconnect and reconnect of one connection run one after the other: a disconnect asked for
  // while a reconnect is still opening would otherwise be undone when that open completes.
  const sira = new Map<string, Promise<unknown>>();
  function sirayla<T>(ad: string, is: () => Promise<T>): Promise<T> {
    const bu = (sira.get(ad) ?? Promise.resolve()).then(is, is);
    const son = bu.catch(() => undefined);
    sira.set(ad, son);
    void son.then(() => {
      if (sira.get(ad) === son) sira.delete(ad);
    });
    return bu;
  }

  /** Disconnects after the checks; true when it was closed. */
  function kes(ad: string): Promise<boolean> {
    return sirayla(ad, () => kesSirada(ad));
  }

  async function kesSirada(ad: string): Promise<boolean> {
    const islem = await islemSorusu(ad, false);
    if (islem === false) return false;
    if (islem === 'sorulmadi') {
      const sekme = ortam.sekmeSay(ad);
      if (sekme > 0) {
        const yanit = await ortam.sor({
          baslik: cevir('islem.baglanti-kapat-baslik', ad),
          mesaj: cevir('islem.baglanti-ws-mesaj', sekme, ad),
          dugmeler: [{ deger: 'evet', etiket: cevir('islem.baglanti-kapat'), tehlikeli: true }],
        });
        if (yanit !== 'evet') return false;
      }
    }
    await kapat(ad);
    return true;
  }

  function yenile(ad: string): Promise<string | null> {
    return sirayla(ad, async () => {
      if ((await islemSorusu(ad, true)) === false) return cevir('baglanma.vazgecildi');
      await kapat(ad);
      return baglan(ad, null, true);
    });
  }

  /** A new definition list: connections whose definition is gone are closed after the usual checks. */
  async function tanimlarDegisti(liste: readonly BaglantiTanim[]): Promise<void> {
    guncelle(() => ({ tanimlar: liste }));
    const adlar = new Set(liste.map((t) => t.ad));
    for (const ad of al().acik.filter((a) => !adlar.has(a))) {
      ortam.mesaj(cevir('mesaj.baglanti-tanimi-gitti', ad), 'uyari');
      await kes(ad);
    }
  }

  /** Another window changed the definitions: read them again rather than trusting the event. */
  async function listeyiYenile(): Promise<void> {
    const liste = await ortam.liste().catch(() => null);
    if (liste) await tanimlarDegisti(liste);
  }

  async function sil(ad: string): Promise<void> {
    const yanit = await ortam.sor({
      mesaj: cevir('solpanel.sil-onay', ad),
      dugmeler: [{ deger: 'sil', etiket: cevir('solpanel.sil-onayla'), tehlikeli: true }],
    });
    if (yanit !== 'sil') return;
    try {
      await tanimlarDegisti(await ortam.sil(ad));
    } catch (e) {
      ortam.mesaj(hataMetni(e), 'hata');
    }
  }

  function yonet(secim: string | null = null, eylem: 'cogalt' | null = null, hata: string | null = null): void {
    void ortam.pencereAc({ secim, eylem, hata, acik: [...al().acik] }).catch((e: unknown) => ortam.mesaj(hataMetni(e), 'hata'));
  }

  /** Loads the list (the last connection first) and brings back what a reload left open. */
  async function yukle(): Promise<void> {
    let liste = await ortam.liste().catch(() => [] as BaglantiTanim[]);
    let son: string | null = null;
    try {
      son = ortam.depo?.getItem(SON_BAGLANTI_ANAHTARI) ?? null;
    } catch {
      son = null;
    }
    const i = son === null ? -1 : liste.findIndex((t) => t.ad === son);
    if (i > 0) liste = [liste[i], ...liste.slice(0, i), ...liste.slice(i + 1)];
    guncelle(() => ({ tanimlar: liste, yuklendi: true }));
    const devir = devriOku();
    devirOkundu = true;
    if (!devir) return;
    geriGelecek = devir;
    try {
      for (const ad of devir.acik) {
        if (!tanim(ad)) continue;
        // These were open and confirmed before the reload: they come back as a reconnect does,
        // without the PROD or group question (one unanswered question would hold back the rest).
        const hata = await baglan(ad, null, true);
        if (hata !== null) ortam.mesaj(cevir('mesaj.grup-baglanamadi', ad, hata), 'hata');
      }
      if (devir.aktif && al().acik.includes(devir.aktif)) aktifYap(devir.aktif);
    } finally {
      geriGelecek = null;
    }
  }

  /** The hand-over being restored right now: a reload in the middle of it must not lose its rest. */
  let geriGelecek: { acik: string[]; aktif: string | null } | null = null;

  /** Whether start-up has taken the hand-over of the previous page yet. */
  let devirOkundu = false;

  /** Before a reload: what is open and active, for the page that comes after. */
  function devret(): void {
    // Reloaded again before the previous hand-over was even read: it is still the one to keep.
    if (!devirOkundu) return;
    const acik = [...al().acik];
    let aktif = al().aktif;
    if (geriGelecek) {
      for (const ad of geriGelecek.acik) if (!acik.includes(ad)) acik.push(ad);
      aktif = geriGelecek.aktif ?? aktif;
    }
    yenidenYuklemeyeSakla(YENIDEN_YUKLEME_UYESI, { acik, aktif });
  }

  return { depo, al, baglan, grupBaglan, kes, kapat, yenile, tanimlarDegisti, listeyiYenile, sil, yonet, yukle, devret, baglanmaSorusu };
}

function devriOku(): { acik: string[]; aktif: string | null } | null {
  const d = yenidenYuklemedenAl(YENIDEN_YUKLEME_UYESI) as { acik?: unknown; aktif?: unknown } | undefined;
  if (typeof d !== 'object' || d === null || !Array.isArray(d.acik)) return null;
  return { acik: d.acik.filter((x): x is string => typeof x === 'string'), aktif: typeof d.aktif === 'string' ? d.aktif : null };
}

/** Driver mode thin, then the first ping with its message. */
export async function surucuHazirla(mesaj: (m: string, s?: 'bilgi' | 'hata' | 'uyari') => void = mesajEkle): Promise<void> {
  try {
    await komutCagir('surucu_ayarla', { modu: 'thin', dizin: '' });
    const p = await oracleRpc<{ surum?: string; thin?: boolean; istemciSurumu?: string; thickHata?: string }>('ping', {});
    const kip = p?.thin ? cevir('mesaj.surucu-thin') : cevir('mesaj.surucu-thick', p?.istemciSurumu ?? '');
    mesaj(cevir('mesaj.surucu-hazir', p?.surum ?? '', kip), 'bilgi');
    if (p?.thickHata) mesaj(cevir('mesaj.surucu-thick-hatasi', p.thickHata), 'uyari');
  } catch (e) {
    mesaj(cevir('mesaj.sidecar-hatasi', hataMetni(e)), 'hata');
  }
}

let ortakYonetici: BaglantiYoneticisi | null = null;

/** The main window's one manager; the views of the main window all call this one. */
export function baglantiYoneticisi(): BaglantiYoneticisi {
  ortakYonetici ??= baglantiYoneticisiOlustur();
  return ortakYonetici;
}
