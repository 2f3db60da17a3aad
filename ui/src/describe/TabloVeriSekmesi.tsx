// The data tab of a table's description: the table's rows in the result grid, read in the view's
// own worksheet session. Unlocking reads them again FOR UPDATE with their ROWIDs; the grid's
// edits then become UPDATE and DELETE statements that run in that session, where they stay in
// its open transaction (with the rows locked) until the tab commits or rolls back.
import { useCallback, useEffect, useRef, useState } from 'react';
import { wsCommit, wsDevam, wsKapat, wsRollback, type WsSonucu } from '../api/komutlar';
import { VeriAktarDiyalogu } from '../aktar/VeriAktarDiyalogu';
import { cevir, sayiliCevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { IzgaraDuzenlemeOnayi, SonucIzgarasi, type IzgaraDuzenlemesi, type IzgaraKilidi, type Satir } from '../grid';
import { deleteOlustur, rowidEkle, uygulamaIfadeleri, type Degisenler } from '../grid/duzenleme';
import { sonunaEkle } from '../grid/satirListesi';
import { anahtarOf, degistir, guncellenenleriYaz, satirSil, silinenleriAt, uygulananlariYaz, type DuzenlemeHali } from '../grid/duzenlemeDurumu';
import { hataMetni } from '../hata/hataMetni';
import { nitelikliAd, tirnakliAd } from '../sema/adlandirma';
import { wsCalistir } from '../worksheet/hazirlik';
import './TabloVeriSekmesi.css';

/** Rows fetched by one `ws_devam` when the grid scrolls near the end. */
export const VERI_DEVAM_ADET = 500;

/** The table's query and its locking form, whose ROWID column the grid's edits address rows by. */
export function veriSorgulari(owner: string, ad: string): { sorgu: string; kilitli: string } {
  const sorgu = `SELECT * FROM ${nitelikliAd(owner, ad)}`;
  // The star is always there, so the ROWID form always exists.
  return { sorgu, kilitli: `${rowidEkle(sorgu, tirnakliAd(ad))!} FOR UPDATE` };
}

interface VeriSonucu {
  kolonlar: string[];
  tipler?: string[];
  satirlar: readonly Satir[];
  bitti: boolean;
}

/** The statements the confirmation shows, and what follows once they ran. */
interface BekleyenIfadeler {
  ifadeler: string[];
  /** The row key of each statement, in order. */
  kaynaklar: string[];
  silme: boolean;
  /** Edit mode ends after the run (the lock button was pressed with changes pending). */
  kapat: boolean;
}

export interface VeriHali {
  durum: 'bos' | 'yukleniyor' | 'hazir' | 'hata';
  hata: string | null;
  sonuc: VeriSonucu | null;
  kilitAcik: boolean;
  islemAcik: boolean;
  degisenler: Degisenler;
  bekleyen: BekleyenIfadeler | null;
}

const BOS: VeriHali = { durum: 'bos', hata: null, sonuc: null, kilitAcik: false, islemAcik: false, degisenler: {}, bekleyen: null };

export interface TabloVerisiGirdisi {
  baglanti: string | null;
  /** The worksheet number of the view's data session; without one there is no data tab. */
  wsId: number | undefined;
  owner: string;
  ad: string;
  /** The tab is shown: the first time it is, the rows are read. */
  etkin: boolean;
  /** Raised after every completed action of the view: rows already read are read again. */
  eylemSayaci: number;
  onMesaj: (metin: string) => void;
}

export interface TabloVerisi {
  hal: VeriHali;
  sorgu: string;
  /** Reads the rows again, in the form they were last read (locked or not); pending edits are dropped. */
  yenile: () => void;
  dahaGetir: () => Promise<void>;
  kilitAc: () => Promise<void>;
  kilitKapat: () => void;
  degistir: (anahtar: string, kolon: string, metin: string) => void;
  uygula: (kapat: boolean) => void;
  vazgec: () => void;
  satirSil: (anahtarlar: string[]) => void;
  /** One confirmed statement of the pending set. */
  ifadeCalistir: (ifade: string) => Promise<unknown>;
  /** The pending set ran to its end; or the dialog closed after `calisan` of its statements ran. */
  ifadelerBitti: () => void;
  ifadelerKapandi: (calisan: number) => void;
  islemBitir: (tur: 'COMMIT' | 'ROLLBACK') => Promise<void>;
}

/**
 * The data tab's state, kept by the view so that it outlives switching to another tab: the rows,
 * the pending edits and the open transaction of the view's session. The session is closed when
 * the view goes or its connection, table or session number changes.
 */
export function useTabloVerisi({ baglanti, wsId, owner, ad, etkin, eylemSayaci, onMesaj }: TabloVerisiGirdisi): TabloVerisi {
  const [hal, setHal] = useState<VeriHali>(BOS);
  // Several steps may run before React renders again: they all read and write the newest state.
  const ref = useRef<VeriHali>(BOS);
  const ayarla = useCallback((f: (h: VeriHali) => VeriHali) => {
    ref.current = f(ref.current);
    setHal(ref.current);
  }, []);
  // Every read of the rows gets a new number; an answer for an older one is dropped.
  const nesil = useRef(0);
  const mesaj = useRef(onMesaj);
  mesaj.current = onMesaj;
  const { sorgu, kilitli } = veriSorgulari(owner, ad);
  const tablo = nitelikliAd(owner, ad);

  useEffect(() => {
    nesil.current++;
    ref.current = BOS;
    setHal(BOS);
    if (!baglanti || wsId === undefined) return;
    return () => {
      nesil.current++;
      // A session never opened needs no closing.
      if (ref.current.durum !== 'bos') void wsKapat(baglanti, wsId).catch(() => undefined);
    };
  }, [baglanti, wsId, owner, ad]);

  const oku = useCallback(
    async (kilitle: boolean) => {
      if (!baglanti || wsId === undefined) return;
      const no = ++nesil.current;
      ayarla((h) => ({ ...h, durum: 'yukleniyor', hata: null, degisenler: {}, bekleyen: null }));
      try {
        const r = await wsCalistir<WsSonucu>(baglanti, wsId, kilitle ? kilitli : sorgu, {}, false, false);
        if (no !== nesil.current) return;
        ayarla((h) => ({
          ...h,
          durum: 'hazir',
          sonuc: { kolonlar: r.kolonlar ?? [], tipler: r.tipler, satirlar: r.satirlar ?? [], bitti: r.bitti !== false },
          kilitAcik: kilitle,
          islemAcik: h.islemAcik || kilitle,
        }));
      } catch (e) {
        if (no !== nesil.current) return;
        ayarla((h) => ({ ...h, durum: 'hata', hata: hataMetni(e), sonuc: null, kilitAcik: false }));
      }
    },
    [baglanti, wsId, sorgu, kilitli, ayarla],
  );

  useEffect(() => {
    if (etkin && ref.current.durum === 'bos') void oku(false);
  }, [etkin, oku]);

  const ilkSayac = useRef(eylemSayaci);
  useEffect(() => {
    if (ilkSayac.current === eylemSayaci) return;
    ilkSayac.current = eylemSayaci;
    if (ref.current.durum !== 'bos') void oku(ref.current.kilitAcik);
  }, [eylemSayaci, oku]);

  const dahaGetir = async () => {
    const h = ref.current;
    if (!baglanti || wsId === undefined || h.durum !== 'hazir' || !h.sonuc || h.sonuc.bitti) return;
    const no = nesil.current;
    try {
      const c = await wsDevam(baglanti, wsId, VERI_DEVAM_ADET);
      if (no !== nesil.current) return;
      // A page goes onto the rows already read, not into a copy of them for every page; in edit
      // mode the grid's edits watch the row list by identity, and it gets a new one.
      const ekle = (s: VeriHali, eski: readonly Satir[]) => (s.kilitAcik ? eski.concat(c.satirlar ?? []) : sonunaEkle(eski, c.satirlar ?? []));
      ayarla((s) => (s.sonuc ? { ...s, sonuc: { ...s.sonuc, satirlar: ekle(s, s.sonuc.satirlar), bitti: c.bitti !== false } } : s));
    } catch (e) {
      if (no !== nesil.current) return;
      mesaj.current(cevir('desc.veri-hata', hataMetni(e)));
      // The cursor is gone: asking again at every scroll would only fail again.
      ayarla((s) => (s.sonuc ? { ...s, sonuc: { ...s.sonuc, bitti: true } } : s));
    }
  };

  // Unlocking keeps the rows shown until the locking query answers; a failure leaves them read-only.
  const kilitAc = async () => {
    if (!baglanti || wsId === undefined) return;
    const no = ++nesil.current;
    try {
      const r = await wsCalistir<WsSonucu>(baglanti, wsId, kilitli, {}, false, false);
      if (no !== nesil.current) return;
      ayarla((h) => ({
        ...h,
        durum: 'hazir',
        hata: null,
        sonuc: { kolonlar: r.kolonlar ?? [], tipler: r.tipler, satirlar: r.satirlar ?? [], bitti: r.bitti !== false },
        kilitAcik: true,
        islemAcik: true,
        degisenler: {},
      }));
    } catch (e) {
      if (no !== nesil.current) return;
      mesaj.current(cevir('ws.kilit-acilamadi', hataMetni(e)));
      // The failed statement replaced the session's cursor: no more rows come from it.
      ayarla((h) => (h.sonuc ? { ...h, sonuc: { ...h.sonuc, bitti: true } } : h));
    }
  };

  const duzenHali = (): DuzenlemeHali => ({ satirlar: ref.current.sonuc?.satirlar ?? [], degisenler: ref.current.degisenler, verilen: null });
  const satirlariYaz = (d: DuzenlemeHali, ek: Partial<VeriHali> = {}) =>
    ayarla((h) => ({ ...h, ...ek, degisenler: d.degisenler, sonuc: h.sonuc ? { ...h.sonuc, satirlar: d.satirlar } : h.sonuc }));

  const uygula = (kapat: boolean) => {
    const h = ref.current;
    const kolonlar = h.sonuc?.kolonlar ?? [];
    const tipler = Object.fromEntries(kolonlar.map((k, i) => [k, h.sonuc?.tipler?.[i]]));
    const { ifadeler, kaynaklar } = uygulamaIfadeleri(tablo, (h.sonuc?.satirlar ?? []).map(anahtarOf), h.degisenler, tipler);
    if (ifadeler.length > 0) ayarla((s) => ({ ...s, bekleyen: { ifadeler, kaynaklar, silme: false, kapat } }));
  };

  const ifadelerBitti = () => {
    const b = ref.current.bekleyen;
    if (!b) return;
    if (b.silme) {
      satirlariYaz(silinenleriAt(duzenHali(), b.kaynaklar), { bekleyen: null, islemAcik: true });
      mesaj.current(sayiliCevir('ws.silindi', b.ifadeler.length, sayiYaz(b.ifadeler.length)));
      return;
    }
    satirlariYaz(guncellenenleriYaz(duzenHali()), { bekleyen: null, islemAcik: true, kilitAcik: !b.kapat });
    mesaj.current(cevir('ws.guncellendi'));
  };

  // Statements that ran before a failure stay in the open transaction: their rows are settled
  // here, so that applying again runs only the rest.
  const ifadelerKapandi = (calisan: number) => {
    const b = ref.current.bekleyen;
    if (!b) return;
    if (calisan === 0) {
      ayarla((h) => ({ ...h, bekleyen: null }));
      return;
    }
    const ran = b.kaynaklar.slice(0, calisan);
    satirlariYaz(b.silme ? silinenleriAt(duzenHali(), ran) : uygulananlariYaz(duzenHali(), ran), { bekleyen: null, islemAcik: true });
  };

  const islemBitir = async (tur: 'COMMIT' | 'ROLLBACK') => {
    if (!baglanti || wsId === undefined) return;
    try {
      await (tur === 'COMMIT' ? wsCommit : wsRollback)(baglanti, wsId);
    } catch (e) {
      mesaj.current(cevir(tur === 'COMMIT' ? 'ws.commit-hatasi' : 'ws.rollback-hatasi', hataMetni(e)));
      return;
    }
    mesaj.current(`${owner}.${ad}: ${tur}`);
    // The locks went with the transaction: the rows are read again, plainly.
    ayarla((h) => ({ ...h, islemAcik: false, kilitAcik: false, degisenler: {}, bekleyen: null }));
    await oku(false);
  };

  return {
    hal,
    sorgu,
    yenile: () => void oku(ref.current.kilitAcik),
    dahaGetir,
    kilitAc,
    kilitKapat: () => {
      if (Object.keys(ref.current.degisenler).length > 0) uygula(true);
      else ayarla((h) => ({ ...h, kilitAcik: false }));
    },
    degistir: (a, kolon, metin) => satirlariYaz(degistir(duzenHali(), a, kolon, metin)),
    uygula,
    vazgec: () => ayarla((h) => ({ ...h, degisenler: {} })),
    satirSil: (anahtarlar) => {
      const { silinecek } = satirSil(duzenHali(), anahtarlar);
      if (silinecek.length > 0) {
        ayarla((h) => ({ ...h, bekleyen: { ifadeler: silinecek.map((a) => deleteOlustur(tablo, a)), kaynaklar: silinecek, silme: true, kapat: false } }));
      }
    },
    ifadeCalistir: (ifade) => {
      if (!baglanti || wsId === undefined) return Promise.reject(new Error(cevir('sema.baglanti-yok')));
      // the grid's own statement, not one the user wrote: kept out of the history
      return wsCalistir(baglanti, wsId, ifade, {}, true, false);
    },
    ifadelerBitti,
    ifadelerKapandi,
    islemBitir,
  };
}

export interface TabloVeriSekmesiOzellikleri {
  veri: TabloVerisi;
  baglanti: string;
  owner: string;
  ad: string;
  prodMu: boolean;
  /** The table has columns: only then can its rows be edited. */
  duzenlenebilir: boolean;
  /** Actions are inert (the table is gone). */
  pasif: boolean;
  onMesaj: (metin: string) => void;
}

export function TabloVeriSekmesi({ veri, baglanti, owner, ad, prodMu, duzenlenebilir, pasif, onMesaj }: TabloVeriSekmesiOzellikleri) {
  const [aktarAcik, setAktarAcik] = useState(false);
  const calisan = useRef(0);
  const { hal } = veri;
  const sonuc = hal.sonuc;

  const kilit: IzgaraKilidi | undefined = duzenlenebilir
    ? { acik: hal.kilitAcik, duzenlenebilir: !pasif, onAc: () => void veri.kilitAc(), onKapat: veri.kilitKapat }
    : undefined;
  const duzenleme: IzgaraDuzenlemesi | undefined =
    duzenlenebilir && hal.kilitAcik
      ? { degisenler: hal.degisenler, onDegis: veri.degistir, onUygula: () => veri.uygula(false), onVazgec: veri.vazgec, onSatirSil: veri.satirSil }
      : undefined;

  return (
    <div className="desc-veri">
      <div className="desc-veri-cubuk">
        <code className="desc-veri-sorgu" data-alan="veri-sorgu">{veri.sorgu}</code>
        <button type="button" className="dugme kucuk" data-eylem="veri-yenile" disabled={hal.durum === 'yukleniyor'} onClick={veri.yenile}>
          {cevir('ortak.yenile')}
        </button>
        <button type="button" className="dugme kucuk" data-eylem="veri-aktar" disabled={pasif} onClick={() => setAktarAcik(true)}>
          {cevir('desc.veri-aktar')}
        </button>
      </div>
      {hal.islemAcik && (
        <div className="desc-islem-acik uyari" role="status">
          <span>{cevir('desc.islem-acik')}</span>
          <button type="button" className="dugme kucuk" data-eylem="veri-commit" onClick={() => void veri.islemBitir('COMMIT')}>
            {cevir('ws.commit')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="veri-rollback" onClick={() => void veri.islemBitir('ROLLBACK')}>
            {cevir('ws.rollback')}
          </button>
        </div>
      )}
      {hal.durum === 'yukleniyor' && <p className="soluk">{cevir('desc.veri-yukleniyor')}</p>}
      {hal.durum === 'hata' && (
        <p className="hata-satiri" role="alert">
          {cevir('desc.veri-hata', hal.hata ?? '')}
        </p>
      )}
      {hal.durum === 'hazir' && sonuc && (
        <div className="desc-veri-izgara">
          <SonucIzgarasi
            kolonlar={sonuc.kolonlar}
            tipler={sonuc.tipler}
            satirlar={sonuc.satirlar}
            bittiMi={sonuc.bitti}
            onDahaGetir={sonuc.bitti ? undefined : veri.dahaGetir}
            insertTablo={nitelikliAd(owner, ad)}
            aktarimAdi={ad}
            onMesaj={(m) => onMesaj(m)}
            kilit={kilit}
            duzenleme={duzenleme}
          />
        </div>
      )}
      {hal.bekleyen && (
        <IzgaraDuzenlemeOnayi
          baglanti={baglanti}
          ifadeler={hal.bekleyen.ifadeler}
          uretim={prodMu}
          calistir={async (i) => {
            await veri.ifadeCalistir(i);
            calisan.current += 1;
          }}
          bitti={() => {
            calisan.current = 0;
            veri.ifadelerBitti();
          }}
          kapat={() => {
            const n = calisan.current;
            calisan.current = 0;
            veri.ifadelerKapandi(n);
          }}
        />
      )}
      {aktarAcik && (
        <VeriAktarDiyalogu
          baglanti={baglanti}
          owner={owner}
          tablo={ad}
          prod={prodMu}
          kapat={() => setAktarAcik(false)}
          bitti={(m) => {
            onMesaj(m);
            if (hal.durum !== 'bos') veri.yenile();
          }}
        />
      )}
    </div>
  );
}
