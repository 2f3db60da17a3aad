// The source view: one database object's text in the code editor, read-only by default. The
// cached text shows at once and the database is asked afterwards whether it has a newer one;
// unsaved edits are kept as drafts across restarts; the contents panel lists the procedures and
// functions; DDL and member tabs are read-only views of the same object.
import { useCallback, useEffect, useMemo, useRef, useState, type ComponentType, type ReactNode } from 'react';
import { ddlAl, gitDurum, kaynakGetir, kaynakGetirTaze, type KaynakSonucu } from '../api/komutlar';
import { etkinDil } from '../ayarlar/etkinDil';
import { useSanalListe } from '../baglanti/sanalListe';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { editorMetniCevirici } from '../editor/editorMetinleri';
import type { EditorIsareti, KodEditoruKontrolu, KodEditoruOzellikleri } from '../editor/KodEditoru';
import { useKesmeNoktalari } from '../debug';
import { testBloguOlustur } from '../editor/testBlogu';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { hataMetni } from '../hata/hataMetni';
import { kaliciDepo } from '../ortak/kaliciDepo';
import {
  arananKonumu,
  DUZENLENEBILIR,
  ddlBirlestir,
  icerenUye,
  ilkSatir,
  modu,
  taslakAl,
  taslakAnahtari,
  taslakKaydet,
  taslakSil,
  TASLAK_ANAHTARI,
  tanimSatiri,
  tazelikKarari,
  UYE_SIRA_ANAHTARI,
  uyeleriCikar,
  uyeleriSirala,
  uyeSirasiOku,
  type Depo,
  type KaynakGirdisi,
  type Uye,
  type UyeSirasi,
} from './kaynakMantigi';
import { afisProjesi, gitAfisMetni, type GitDurumOzeti, type GitProjesi } from './gitAfisi';
import './kaynak.css';

export type { GitDurumOzeti, GitProjesi } from './gitAfisi';

/** What the compile button, which the compile feature supplies, gets from the view. */
export interface DerlemeBaglami {
  baglanti: string | null;
  owner: string;
  tip: string;
  obje: string;
  /** Whether the editor is writable; the compile itself is offered only then. */
  duzenleme: boolean;
  /** The editor's text now. */
  metin(): string;
  /** The text the database holds according to this view (last loaded or compiled). */
  taban(): string;
  /** After a successful compile: the current text becomes the base, the draft goes. */
  derlendi(): void;
  /** Replaces the text with a given one (a newer database version). */
  degistir(metin: string): void;
  isaretleriAyarla(isaretler: readonly EditorIsareti[]): void;
  /** Moves the editor's cursor to a line (a row of the compile panel was clicked). */
  satiraGit(satir: number): void;
}

export interface KaynakKomutlari {
  kaynakGetir: typeof kaynakGetir;
  kaynakGetirTaze: typeof kaynakGetirTaze;
  ddlAl: typeof ddlAl;
  gitDurum: typeof gitDurum;
}
const GERCEK_KOMUTLAR: KaynakKomutlari = { kaynakGetir, kaynakGetirTaze, ddlAl, gitDurum };

export interface KaynakSekmesiOzellikleri extends KaynakGirdisi {
  baglanti: string | null;
  baglantiAcik: boolean;
  aktifMi?: boolean;
  tema?: 'acik' | 'koyu';
  Editor: ComponentType<KodEditoruOzellikleri>;
  gitProjeler?: readonly GitProjesi[];
  gitDurumOzetleri?: Readonly<Record<string, GitDurumOzeti>>;
  onGitDurumTazele?(projeAd: string): void;
  onMesaj?(metin: string): void;
  onOlcum?(etiket: string, ms: number, detay: string): void;
  onKirli?(kirli: boolean): void;
  /** Hands the host what drops the uncompiled edits (the tab closes without them); returns its release. */
  onTaslakAtici?(at: () => void): () => void;
  onObjeAc?(owner: string, tip: string, ad: string): void;
  onUyeAc?(uye: string, tip: 'PACKAGE BODY'): void;
  onTanimGit?(ad: string, niteleyici?: string): void;
  onTestBlogu?(baslik: string, sql: string): void;
  onImlec?(satir: number, kolon: number): void;
  /**
   * The compile button (shown while editing) with the last result's badge and panel, which stay
   * while reading: the markers they explain stay in the editor too.
   */
  derleDugmesi?(b: DerlemeBaglami): ReactNode;
  komutlar?: KaynakKomutlari;
  depo?: Depo;
}

const TASLAK_BEKLEME_MS = 300;
/** The contents panel's row height in pixels, as kaynak.css fixes it for the virtual list. */
export const UYE_SATIR_YUKSEKLIGI = 22;

/** A row of the contents list: a member, or a group heading when ordered by kind. */
type IcerikOgesi = { tur: 'baslik'; grup: 'PROCEDURE' | 'FUNCTION' } | { tur: 'uye'; u: Uye };

// The drafts are kept in the data folder, the outline's order in the web view's storage.
function yerelDepo(): Depo {
  let yerel: Depo;
  try {
    yerel = window.localStorage;
  } catch {
    yerel = { getItem: () => null, setItem: () => undefined };
  }
  const kalici = kaliciDepo();
  return {
    getItem: (k) => (k === TASLAK_ANAHTARI ? kalici.getItem(k) : yerel.getItem(k)),
    setItem: (k, v) => {
      // a write that fails on its way loses the draft, never the edit itself
      if (k === TASLAK_ANAHTARI) void kalici.setItem(k, v).catch(() => undefined);
      else yerel.setItem(k, v);
    },
  };
}

/** The stored units a debug run can stop in. */
const PLSQL_BIRIMLERI: ReadonlySet<string> = new Set(['PACKAGE', 'PACKAGE BODY', 'PROCEDURE', 'FUNCTION', 'TRIGGER', 'TYPE', 'TYPE BODY']);

export function KaynakSekmesi(p: KaynakSekmesiOzellikleri) {
  const { owner, tip, obje, baglanti, baglantiAcik, Editor } = p;
  const aktifMi = p.aktifMi ?? true;
  const k = p.komutlar ?? GERCEK_KOMUTLAR;
  const depo = useMemo(() => p.depo ?? yerelDepo(), [p.depo]);
  const mod = modu(p);
  // The debugger's marks: only the unit's own text carries them, not its DDL or a member's part.
  const bp = useKesmeNoktalari(baglanti, mod === 'normal' && PLSQL_BIRIMLERI.has(tip) ? { owner, tip, ad: obje } : null);
  const tam = `${owner}.${obje}`;
  const tipEtiketi = objeTipiEtiketi(tip);
  // A member tab shares its drafts with the normal tab of its package body.
  const taslakKey = taslakAnahtari(baglanti, owner, mod === 'uye' ? 'PACKAGE BODY' : tip, obje);
  const cb = useRef(p);
  cb.current = p;

  const [gosterilen, gosterilenAyarla] = useState<string | null>(null);
  const [surum, surumAyarla] = useState(0); // rebuilds the editor with the shown text
  const [hata, hataAyarla] = useState<string | null>(null);
  const [bekliyor, bekliyorAyarla] = useState(false);
  const [duzenleme, duzenlemeAyarla] = useState(false);
  const [yeniDb, yeniDbAyarla] = useState<string | null>(null);
  const [icerikAcik, icerikAcikAyarla] = useState(false);
  const [uyeFiltre, uyeFiltreAyarla] = useState('');
  const [uyeSira, uyeSiraAyarla] = useState<UyeSirasi>(() => uyeSirasiOku(depo));
  const [imlecSatiri, imlecSatiriAyarla] = useState(1);
  const [yeniden, yenidenAyarla] = useState(0);
  const [gitDurumu, gitDurumuAyarla] = useState<{ durum: string } | null>(null);
  const [isaretler, isaretleriAyarla] = useState<readonly EditorIsareti[]>([]);

  const taban = useRef('');
  const simdiki = useRef('');
  const duzenlendi = useRef(false);
  const kirli = useRef(false);
  const taslakZamanlayici = useRef<ReturnType<typeof setTimeout> | null>(null);
  const kontrol = useRef<KodEditoruKontrolu | null>(null);
  const acikBasta = useRef(baglantiAcik);
  // The searched word still to be selected once the editor of a loaded text exists.
  const bulunacak = useRef<string | undefined>(undefined);
  const gizliydi = useRef(!aktifMi);

  const kirliBildir = useCallback((k2: boolean) => {
    if (kirli.current === k2) return;
    kirli.current = k2;
    cb.current.onKirli?.(k2);
  }, []);

  const taslakYazSimdi = useCallback(() => {
    if (simdiki.current !== taban.current) taslakKaydet(depo, taslakKey, simdiki.current, Date.now());
    else taslakSil(depo, taslakKey);
  }, [depo, taslakKey]);
  // Writes a pending draft at once.
  const taslakYaz = useCallback(() => {
    if (taslakZamanlayici.current === null) return;
    clearTimeout(taslakZamanlayici.current);
    taslakZamanlayici.current = null;
    taslakYazSimdi();
  }, [taslakYazSimdi]);

  // Dropping the edits also drops a draft still waiting to be written, so that the view going
  // away right after writes none.
  const taslakAt = useCallback(() => {
    if (taslakZamanlayici.current !== null) clearTimeout(taslakZamanlayici.current);
    taslakZamanlayici.current = null;
    taslakSil(depo, taslakKey);
  }, [depo, taslakKey]);
  useEffect(() => cb.current.onTaslakAtici?.(taslakAt), [taslakAt]);

  const degistir = useCallback(
    (metin: string) => {
      taban.current = metin;
      simdiki.current = metin;
      duzenlendi.current = false;
      if (taslakZamanlayici.current !== null) clearTimeout(taslakZamanlayici.current);
      taslakZamanlayici.current = null;
      taslakSil(depo, taslakKey);
      kirliBildir(false);
      gosterilenAyarla(metin);
      surumAyarla((s) => s + 1);
      yeniDbAyarla(null);
    },
    [depo, taslakKey, kirliBildir],
  );

  const tazelikDenetle = useCallback(() => {
    if (mod !== 'normal' || !baglanti || !cb.current.baglantiAcik) return;
    k.kaynakGetirTaze(baglanti, owner, tip, obje).then(
      (r) => {
        switch (tazelikKarari(r.icerik, taban.current, simdiki.current)) {
          case 'yenile':
            degistir(r.icerik);
            cb.current.onMesaj?.(cevir('kaynak.tazelendi', tam));
            break;
          case 'afis':
            yeniDbAyarla(r.icerik);
            break;
          default:
        }
      },
      () => undefined,
    );
  }, [mod, baglanti, k, owner, tip, obje, degistir, tam]);

  // Loading
  useEffect(() => {
    let gecerli = true;
    acikBasta.current = cb.current.baglantiAcik;
    const bas = performance.now();
    const yukle: Promise<KaynakSonucu> =
      mod === 'ddl'
        ? baglanti
          ? k.ddlAl(baglanti, owner, tip, obje).then((r) => {
              if (r.hata) throw new Error(r.hata);
              const ddl = ddlBirlestir(r.ddl ?? '', r.ek ?? '');
              if (ddl === '') throw new Error(cevir('kaynak.ddl-yok', tam, tipEtiketi));
              return { icerik: `${cevir('kaynak.ddl-yorum', tip)}\n${ddl}`, nereden: 'db', sure_ms: Math.round(performance.now() - bas) };
            })
          : Promise.reject(new Error(cevir('kaynak.ddl-baglanti')))
        : k.kaynakGetir(baglanti, owner, tip, obje);
    yukle.then(
      (r) => {
        if (!gecerli) return;
        hataAyarla(null);
        bekliyorAyarla(false);
        taban.current = r.icerik;
        simdiki.current = r.icerik;
        duzenlendi.current = false;
        kirliBildir(false);
        let metin = r.icerik;
        if (mod !== 'ddl') {
          const taslak = taslakAl(depo, taslakKey);
          if (taslak !== null && taslak !== r.icerik) {
            metin = taslak;
            simdiki.current = taslak;
            if (mod === 'normal') {
              duzenlendi.current = true;
              kirliBildir(true);
            }
          }
        }
        gosterilenAyarla(metin);
        surumAyarla((s) => s + 1);
        bulunacak.current = cb.current.aranan;
        if (mod === 'uye' && metin !== r.icerik) return;
        cb.current.onOlcum?.('kaynak_ui', r.sure_ms, `${tam} ${r.nereden}`);
        if (mod === 'normal' && r.nereden === 'cache') tazelikDenetle();
      },
      (e: unknown) => {
        if (!gecerli) return;
        if (!acikBasta.current) {
          if (cb.current.baglantiAcik) yenidenAyarla((n) => n + 1);
          else bekliyorAyarla(true);
          return;
        }
        const metin = hataMetni(e);
        hataAyarla(metin);
        cb.current.onMesaj?.(cevir('kaynak.acilamadi', tam, metin));
      },
    );
    return () => {
      gecerli = false;
    };
    // the load follows the object and the reload counter only
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [owner, tip, obje, mod, yeniden]);

  // A connection that opens reloads a view that waits or failed.
  useEffect(() => {
    if (baglantiAcik && (bekliyor || hata !== null)) yenidenAyarla((n) => n + 1);
  }, [baglantiAcik, bekliyor, hata]);

  // Becoming the visible tab again looks for a newer database text.
  useEffect(() => {
    if (!aktifMi) {
      gizliydi.current = true;
      return;
    }
    if (gizliydi.current && gosterilen !== null) tazelikDenetle();
    gizliydi.current = false;
  }, [aktifMi, gosterilen, tazelikDenetle]);

  // A pending draft is written when the page is hidden and when the view goes away.
  useEffect(() => {
    const yaz = () => taslakYaz();
    document.addEventListener('visibilitychange', yaz);
    window.addEventListener('pagehide', yaz);
    const birak = sayfaOlayiDinle('tsvdl-kalici-bosalt', yaz);
    return () => {
      document.removeEventListener('visibilitychange', yaz);
      window.removeEventListener('pagehide', yaz);
      birak();
      yaz();
    };
  }, [taslakYaz]);

  // Selects the searched word in a freshly built editor, unless a line or member decides where
  // the view opens; the word is looked for once per load or per new word, not on every rebuild.
  const arananiSec = useCallback((kk: KodEditoruKontrolu) => {
    const kelime = bulunacak.current;
    bulunacak.current = undefined;
    const g = cb.current;
    if (!kelime || (g.satir !== undefined && g.satir > 0) || g.hedef || g.uye) return;
    const konum = arananKonumu(kk.durum().metin, kelime);
    if (konum) kk.araligiSec(konum.bas, konum.son);
  }, []);
  // The tab opened again for another word: the editor that stands selects it at once.
  const oncekiAranan = useRef(p.aranan);
  useEffect(() => {
    if (oncekiAranan.current === p.aranan) return;
    oncekiAranan.current = p.aranan;
    bulunacak.current = p.aranan;
    if (kontrol.current && gosterilen !== null) arananiSec(kontrol.current);
    // only a new word moves the selection
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [p.aranan]);

  const degisim = useCallback(
    (metin: string) => {
      simdiki.current = metin;
      duzenlendi.current = true;
      if (mod !== 'normal') return;
      kirliBildir(metin !== taban.current);
      if (taslakZamanlayici.current !== null) clearTimeout(taslakZamanlayici.current);
      taslakZamanlayici.current = setTimeout(() => {
        taslakZamanlayici.current = null;
        taslakYazSimdi();
      }, TASLAK_BEKLEME_MS);
    },
    [mod, kirliBildir, taslakYazSimdi],
  );

  const { uyeler, tavan } = useMemo(() => (gosterilen === null ? { uyeler: [], tavan: false } : uyeleriCikar(gosterilen)), [gosterilen]);

  const testBlogu = useCallback(
    (istenen: string, satir: number) => {
      const paketMi = tip === 'PACKAGE' || tip === 'PACKAGE BODY';
      const onek = paketMi ? tam : owner;
      const adaylar = [istenen];
      if (tip === 'PROCEDURE' || tip === 'FUNCTION') adaylar.push(obje);
      if (paketMi) {
        const u = icerenUye(uyeleriCikar(simdiki.current).uyeler, satir);
        if (u) adaylar.push(u.ad);
      }
      const metinAl = editorMetniCevirici(etkinDil());
      for (const ad of adaylar) {
        if (!ad) continue;
        const blok = testBloguOlustur(simdiki.current, onek, ad, metinAl);
        if (blok !== undefined) {
          cb.current.onTestBlogu?.(cevir('kaynak.test-baslik', ad), blok);
          return;
        }
      }
      cb.current.onMesaj?.(cevir('kaynak.imza-yok', istenen || obje));
    },
    [tip, tam, owner, obje],
  );

  const tanimGit = useCallback(
    (kelime: string, niteleyici: string) => {
      const paket = mod === 'normal' && (tip === 'PACKAGE' || tip === 'PACKAGE BODY');
      if (paket && (niteleyici === '' || niteleyici.toUpperCase() === obje.toUpperCase()) && tanimSatiri(simdiki.current, kelime) !== null) {
        cb.current.onUyeAc?.(kelime, 'PACKAGE BODY');
        return;
      }
      cb.current.onTanimGit?.(kelime, niteleyici || undefined);
    },
    [mod, tip, obje],
  );

  // Git banner: the first project of this connection that tracks the object.
  const eslesme = useMemo(
    () => (mod === 'normal' ? afisProjesi(p.gitProjeler ?? [], baglanti, owner, tip, obje) : null),
    [mod, baglanti, p.gitProjeler, owner, tip, obje],
  );
  const proje = eslesme?.proje;
  const afisYolu = eslesme?.yol;
  const ozet = proje ? p.gitDurumOzetleri?.[proje.ad] : undefined;
  useEffect(() => {
    if (!proje || !afisYolu) return;
    if (!ozet) cb.current.onGitDurumTazele?.(proje.ad);
    k.gitDurum(proje.ad).then(
      (d) => {
        const liste = Array.isArray(d) ? d : [];
        const girdi = liste.find((x) => (x as { yol?: unknown })?.yol === afisYolu) as { durum?: string } | undefined;
        gitDurumuAyarla(girdi?.durum ? { durum: girdi.durum } : null);
      },
      () => undefined,
    );
  }, [proje, afisYolu, ozet, k]);

  const gitAfisi = proje ? gitAfisMetni(proje.ad, gitDurumu?.durum ?? null, ozet) : null;

  const duzenlenebilir = mod === 'normal' && DUZENLENEBILIR.has(tip);
  const gecis = () => {
    gosterilenAyarla(simdiki.current);
    surumAyarla((s) => s + 1);
    duzenlemeAyarla((d) => !d);
  };

  const satirIsaretleri = useMemo<readonly EditorIsareti[]>(
    () => (p.satir !== undefined && p.satir > 0 ? [...isaretler, { satir: p.satir, kolon: 1, mesaj: cevir('ws.cagri-yigini-satiri') }] : isaretler),
    [isaretler, p.satir],
  );

  const derlemeBaglami: DerlemeBaglami = {
    baglanti,
    owner,
    tip,
    obje,
    duzenleme,
    metin: () => simdiki.current,
    taban: () => taban.current,
    derlendi: () => {
      taban.current = simdiki.current;
      if (taslakZamanlayici.current !== null) clearTimeout(taslakZamanlayici.current);
      taslakZamanlayici.current = null;
      taslakSil(depo, taslakKey);
      kirliBildir(false);
    },
    degistir,
    isaretleriAyarla,
    satiraGit: (satir) => kontrol.current?.satiraGit(satir),
  };

  const yerImi = `${mod === 'ddl' ? 'kaynak-ddl' : 'kaynak'}:${owner}.${tip}.${obje}`;
  const aktifUye = icerenUye(uyeler, imlecSatiri);

  return (
    <div className="kaynak-sekmesi" data-kaynak={`${owner}.${tip}.${obje}`} data-mod={mod}>
      <div className="kaynak-arac">
        <span className="kaynak-baslik">
          {tam} · {tipEtiketi}
          {mod === 'ddl' && ` · DDL · ${cevir('kaynak.salt-okunur')}`}
          {mod === 'uye' && ` · ${p.uye} · ${cevir('kaynak.salt-okunur')}`}
        </span>
        <span className="kaynak-bosluk" />
        <button type="button" className="dugme" data-eylem="kaynak-bul" title={cevir(duzenleme ? 'kaynak.bul-degistir-ipucu' : 'kaynak.bul-ipucu')} onClick={() => kontrol.current?.bul(duzenleme)}>
          {cevir('kaynak.bul')}
        </button>
        {uyeler.length > 0 && (
          <button type="button" className={`dugme${icerikAcik ? ' secili' : ''}`} data-eylem="kaynak-icerik" title={cevir('kaynak.icerik-ipucu')} onClick={() => icerikAcikAyarla((a) => !a)}>
            {cevir('kaynak.icerik')}
          </button>
        )}
        {duzenlenebilir && (
          <button type="button" className="dugme" data-eylem="kaynak-duzenle" title={cevir(duzenleme ? 'kaynak.okumaya-don' : 'kaynak.duzenlemeye-gec')} onClick={gecis}>
            {cevir(duzenleme ? 'kaynak.duzenleme' : 'kaynak.salt-okunur')}
          </button>
        )}
        {duzenlenebilir && p.derleDugmesi?.(derlemeBaglami)}
        {mod !== 'ddl' && (tip === 'PACKAGE' || tip === 'PACKAGE BODY') && (
          <span className="kaynak-paket">
            <button type="button" className={`dugme${tip === 'PACKAGE' ? ' secili' : ''}`} data-eylem="kaynak-spec" onClick={() => tip !== 'PACKAGE' && p.onObjeAc?.(owner, 'PACKAGE', obje)}>
              Spec
            </button>
            <button type="button" className={`dugme${tip === 'PACKAGE BODY' ? ' secili' : ''}`} data-eylem="kaynak-body" onClick={() => tip !== 'PACKAGE BODY' && p.onObjeAc?.(owner, 'PACKAGE BODY', obje)}>
              Body
            </button>
          </span>
        )}
      </div>
      {gitAfisi && (
        <div className="kaynak-afis kaynak-git" data-afis="git">
          {gitAfisi}
        </div>
      )}
      {yeniDb !== null && (
        <div className="kaynak-afis" data-afis="db-degisti" role="alert">
          <span>{cevir('kaynak.db-degisti', tam)}</span>
          <button type="button" className="dugme" data-eylem="kaynak-db-yukle" onClick={() => degistir(yeniDb)}>
            {cevir('kaynak.db-surumunu-yukle')}
          </button>
          <button type="button" className="dugme" data-eylem="kaynak-benimki" onClick={() => yeniDbAyarla(null)}>
            {cevir('kaynak.benimkini-tut')}
          </button>
        </div>
      )}
      {gosterilen === null && hata === null && !bekliyor && <div className="kaynak-durum">{cevir('kaynak.yukleniyor')}</div>}
      {bekliyor && <div className="kaynak-durum">{cevir('kaynak.baglaninca-yuklenecek', baglanti ?? '—')}</div>}
      {hata !== null && <div className="kaynak-hata">{hata}</div>}
      {hata === null && !bekliyor && gosterilen !== null && (
        <div className="kaynak-govde">
          <div className="kaynak-editor">
            <Editor
              key={surum}
              aktif={aktifMi}
              icerik={gosterilen}
              yerImiAnahtari={yerImi}
              tema={p.tema}
              saltOkunur={!(duzenlenebilir && duzenleme)}
              baglanti={baglanti}
              ilkSatir={ilkSatir(p, gosterilen)}
              isaretler={satirIsaretleri}
              breakpointSatirlari={bp.satirlar}
              onBreakpointDegis={bp.degistir}
              duranSatir={bp.duranSatir}
              onDegisim={degisim}
              onImlec={(satir, kolon) => {
                imlecSatiriAyarla(satir);
                cb.current.onImlec?.(satir, kolon);
              }}
              onTanimGit={tanimGit}
              onTestEt={(kelime, _onek, satir) => testBlogu(kelime, satir)}
              disKontrol={(kk) => {
                kontrol.current = kk;
                arananiSec(kk);
              }}
            />
          </div>
          {icerikAcik && (
            <IcerikPaneli
              uyeler={uyeler}
              tavan={tavan}
              filtre={uyeFiltre}
              filtreAyarla={uyeFiltreAyarla}
              sira={uyeSira}
              siraAyarla={(s) => {
                uyeSiraAyarla(s);
                try {
                  depo.setItem(UYE_SIRA_ANAHTARI, s);
                } catch {
                  // the order holds for this view only
                }
              }}
              aktif={aktifUye}
              git={(u) => kontrol.current?.satiraGit(u.satir)}
              test={(u) => testBlogu(u.ad, u.satir)}
            />
          )}
        </div>
      )}
    </div>
  );
}

function IcerikPaneli({
  uyeler,
  tavan,
  filtre,
  filtreAyarla,
  sira,
  siraAyarla,
  aktif,
  git,
  test,
}: {
  uyeler: readonly Uye[];
  tavan: boolean;
  filtre: string;
  filtreAyarla(f: string): void;
  sira: UyeSirasi;
  siraAyarla(s: UyeSirasi): void;
  aktif: Uye | null;
  git(u: Uye): void;
  test(u: Uye): void;
}) {
  const aranan = filtre.trim().toLowerCase();
  const gosterilen = useMemo(() => uyeleriSirala(aranan ? uyeler.filter((u) => u.ad.toLowerCase().includes(aranan)) : uyeler, sira), [uyeler, aranan, sira]);
  const tekrar = useMemo(() => {
    const say = new Map<string, number>();
    for (const u of uyeler) say.set(u.ad.toUpperCase(), (say.get(u.ad.toUpperCase()) ?? 0) + 1);
    return say;
  }, [uyeler]);
  // The row texts are looked up once for the list, not once per row (500 rows).
  const metinler = useMemo(() => ({ satir: cevir('kaynak.uye-satir', '\u0000'), test: cevir('kaynak.test-ipucu') }), []);
  const satir = (u: Uye) => {
    const i = aranan ? u.ad.toLowerCase().indexOf(aranan) : -1;
    return (
      <li key={`${u.ad}:${u.satir}`} className={aktif === u ? 'aktif' : undefined} title={`${u.ad} · ${metinler.satir.replace('\u0000', String(u.satir))}`} data-uye={u.ad}>
        <button type="button" className="kaynak-uye" onClick={() => git(u)}>
          <span className={`kaynak-rozet ${u.tur === 'PROCEDURE' ? 'prc' : 'fn'}`}>{u.tur === 'PROCEDURE' ? 'PRC' : 'FN'}</span>
          {i >= 0 ? (
            <>
              {u.ad.slice(0, i)}
              <mark>{u.ad.slice(i, i + aranan.length)}</mark>
              {u.ad.slice(i + aranan.length)}
            </>
          ) : (
            u.ad
          )}
          {(tekrar.get(u.ad.toUpperCase()) ?? 0) > 1 && <span className="kaynak-uye-satir">:{u.satir}</span>}
        </button>
        <button type="button" className="kaynak-test" title={metinler.test} data-eylem="kaynak-uye-test" onClick={() => test(u)}>
          ▶
        </button>
      </li>
    );
  };
  // Up to 500 rows of two buttons each: only the rows in view are built, so that the panel opens
  // at once even on a large package body.
  const ogeler = useMemo<IcerikOgesi[]>(() => {
    if (sira !== 'tur') return gosterilen.map((u) => ({ tur: 'uye', u }));
    const r: IcerikOgesi[] = [];
    for (const grup of ['PROCEDURE', 'FUNCTION'] as const) {
      const grubun = gosterilen.filter((u) => u.tur === grup);
      if (grubun.length === 0) continue;
      r.push({ tur: 'baslik', grup });
      for (const u of grubun) r.push({ tur: 'uye', u });
    }
    return r;
  }, [gosterilen, sira]);
  const liste = useRef<HTMLDivElement | null>(null);
  const { dilim, kaydirildi } = useSanalListe(liste, ogeler.length, UYE_SATIR_YUKSEKLIGI);
  return (
    <div className="kaynak-icerik" data-panel="icerik">
      <div className="kaynak-icerik-ust">
        <input
          type="search"
          value={filtre}
          placeholder={cevir('kaynak.uye-ara')}
          aria-label={cevir('kaynak.uye-ara')}
          onChange={(e) => filtreAyarla(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Escape' && filtre !== '') {
              e.stopPropagation();
              filtreAyarla('');
            }
          }}
        />
        <span className="kaynak-sayi" data-sayi>
          {aranan ? `${gosterilen.length}/${uyeler.length}` : uyeler.length}
        </span>
        <select aria-label={cevir('kaynak.uye-sira')} value={sira} onChange={(e) => siraAyarla(e.target.value as UyeSirasi)}>
          <option value="kaynak">{cevir('kaynak.uye-sira-kaynak')}</option>
          <option value="ad">{cevir('kaynak.uye-sira-ad')}</option>
          <option value="tur">{cevir('kaynak.uye-sira-tur')}</option>
        </select>
      </div>
      {aranan && gosterilen.length === 0 && <div className="kaynak-not">{cevir('kaynak.uye-yok', filtre.trim())}</div>}
      <div className="kaynak-uye-liste" ref={liste} onScroll={kaydirildi} data-adet={ogeler.length}>
        <div style={{ height: dilim.ustBosluk }} />
        <ul>
          {ogeler.slice(dilim.bas, dilim.son).map((o) =>
            o.tur === 'baslik' ? (
              <li key={`grup:${o.grup}`} className="kaynak-grup" role="presentation">
                {cevir(o.grup === 'PROCEDURE' ? 'kaynak.uye-prosedurler' : 'kaynak.uye-fonksiyonlar')}
              </li>
            ) : (
              satir(o.u)
            ),
          )}
        </ul>
        <div style={{ height: dilim.altBosluk }} />
      </div>
      {tavan && <div className="kaynak-not" data-not="tavan">{cevir('kaynak.uye-tavan', 500)}</div>}
    </div>
  );
}
