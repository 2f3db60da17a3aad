// One worksheet: toolbar, SQL editor, the result tabs of its last run, and the operations the
// window's menus and shortcuts call while it is the active one.
import './worksheet.css';
import { Suspense, memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type ComponentType } from 'react';
import { dosyaAc, dosyaKaydet, olcumKaydet, tabloOlcu, uzunIsBaslat, wsKapat } from '../api/komutlar';
import { arkaPlanaDevret, isBaslat, type DevirOrtami } from '../isler/devir';
import type { KestirimDiyaloguOzellikleri } from '../isler/KestirimDiyalogu';
import { kestirimDenetle, type KestirimBilgisi, type KestirimSecimi } from '../isler/kestirimDenetimi';
import { acikIslemBildir } from '../baglanti/acikIslemler';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { onaySor } from '../baglanti/onay';
import { ac as adresAc } from '../cerceve/acici';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { cevir, sayiliCevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { mesajEkle } from '../durum/mesajlar';
import { CalisanSerit } from './CalisanSerit';
import type { KodEditoruKontrolu, KodEditoruOzellikleri } from '../editor/KodEditoru';
import { hataAcikla, hataMetni } from '../hata/hataMetni';
import { Ayirici } from '../ortak/Ayirici';
import { Ikon, type IkonAdi } from '../ortak/Ikon';
import { useAracCubuguSeviyesi } from '../tema/aracCubugu';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { eylemTusu, kisayolHaritasi, kisayolluIpucu } from '../ayarlar/kisayollar';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { HataBildirDugmesi } from '../ortak/HataBildirDugmesi';
import { useKayitliBoyut, BOYUTLAR } from '../ortak/boyut';
import { aktifWorksheetYayinla, wsBaglamiDuyur, type AktifWorksheet } from './aktifWorksheet';
import { pencereHazirlayicisi } from './hazirlayici';
import { pencereZamanlayicisi, seyrekAbonelik } from './seyrekDurum';
import { kosuIfadeleri, WorksheetKosucu, type EditorAnlik, type SonucGirdisi, type WsBilgisi } from './kosucu';
import { guvenliYardimAdresi } from './kosuMantigi';
import { bostaAdayMi } from './bostaDenetci';
import { bostaDenetcisi, gercekKosuOrtami } from './ortam';
import { aktarimDosyaAdi } from '../grid/disaAktar';
import type { IzgaraDisKontrol } from '../grid/SonucIzgarasi';
import type { TumunuAktarDiyaloguOzellikleri } from '../grid/TumunuAktarDiyalogu';
import type { BindPenceresiOzellikleri } from './DegiskenlerDiyalogu';
import type { DuzenlenebilirSonucOzellikleri } from './DuzenlenebilirSonuc';
import { GecmisPenceresi, gecmistenEkle } from './GecmisPenceresi';
import { SemaSecimi } from './SemaSecimi';
import type { CagriYiginiOzellikleri } from './CagriYiginiGezgini';
import { tanimHedefi, type TanimIstegi } from './tanimGit';
import type { DegiskenCevabi } from './hazirlik';
import type { OnayOgesi } from './siniflandirma';
import { arkaPlanaUygunDegil, sonucDuzenlenebilirligi } from './siniflandirma';
import type { TehlikeOnayiOzellikleri } from './TehlikeOnayi';
import type { PlanGorunumuOzellikleri } from '../plan/PlanGorunumu';
import { enAzYukseklikler, type EnAzYukseklikler } from './yerlesim';
import { OTO_EYLEM_GECIKMESI_MS, yorumlarSonrasi } from './otoEylem';
import { useTuning } from '../tuning/useTuning';
import type { TuningPaneliOzellikleri } from '../tuning/TuningPaneli';
import { sonradan } from '../ortak/sonradan';
import { debugDenetcisi, useDebug } from '../debug';

// What a worksheet shows only after a run (the result grid, the call stack, the run's questions)
// comes in chunks of their own, the first time each is shown.
const DuzenlenebilirSonuc = sonradan<DuzenlenebilirSonucOzellikleri>(() => import('./DuzenlenebilirSonuc').then((m) => m.DuzenlenebilirSonuc));
const CagriYiginiGezgini = sonradan<CagriYiginiOzellikleri>(() => import('./CagriYiginiGezgini').then((m) => m.CagriYiginiGezgini));
const TumunuAktarDiyalogu = sonradan<TumunuAktarDiyaloguOzellikleri>(() => import('../grid/TumunuAktarDiyalogu').then((m) => m.TumunuAktarDiyalogu));
const BindPenceresi = sonradan<BindPenceresiOzellikleri>(() => import('./DegiskenlerDiyalogu').then((m) => m.BindPenceresi));
const TehlikeOnayi = sonradan<TehlikeOnayiOzellikleri>(() => import('./TehlikeOnayi').then((m) => m.TehlikeOnayi));
const PlanGorunumu = sonradan<PlanGorunumuOzellikleri>(() => import('../plan/PlanGorunumu').then((m) => m.PlanGorunumu));
const KestirimDiyalogu = sonradan<KestirimDiyaloguOzellikleri>(() => import('../isler/KestirimDiyalogu').then((m) => m.KestirimDiyalogu));
const TuningPaneli = sonradan<TuningPaneliOzellikleri>(() => import('../tuning/TuningPaneli').then((m) => m.TuningPaneli));

type Yerlesim = 'normal' | 'editor' | 'sonuc';

/** The editor's own toggle-line-comment action. */
const YORUM_EYLEMI = `editor.action.${'commentLine'}`;

type AcikDiyalog =
  | { tur: 'degisken'; adlar: readonly string[]; coz: (c: DegiskenCevabi | null) => void }
  | { tur: 'tehlike'; ogeler: readonly OnayOgesi[]; ifadeSayisi: number; uretim: boolean; coz: (onay: boolean) => void }
  | { tur: 'gecmis'; baglanti: string }
  | { tur: 'kestirim'; bilgi: KestirimBilgisi; arkaPlanUygun: boolean; coz: (s: KestirimSecimi) => void };

/** Why a detached window offers no debugging. */
const AYRIK_DEBUG_YOK = () => cevir('debug.yetenek-yok', cevir('wsp.debug-ana-pencerede'));

const DEVIR_ORTAMI: DevirOrtami = { baslat: uzunIsBaslat, mesaj: mesajEkle, hataMetni };

/** The table a plain query reads (SELECT … FROM name), as the export's file name. */
function sorguTablosu(sql: string): string | null {
  return /^\s*select\b[\s\S]*?\bfrom\s+("[^"]+"|[A-Za-z_][\w$#]*(?:\s*\.\s*(?:"[^"]+"|[A-Za-z_][\w$#]*))?)/i.exec(sql)?.[1]?.replace(/\s+/g, '') ?? null;
}

export interface WorksheetOzellikleri {
  no: number;
  baslik?: string;
  tema: 'acik' | 'koyu';
  baglantilar: BaglantiDurumu;
  /** The editor component; loaded lazily by the host. */
  Editor: ComponentType<KodEditoruOzellikleri>;
  aktif?: boolean;
  /**
   * False while the host has never shown the worksheet: its editor (the heaviest part of it, a
   * few megabytes each) is made when it is first shown. A window restoring many tabs holds
   * their worksheets, not their editors.
   */
  editorHazir?: boolean;
  onKosuyor?: (kosuyor: boolean) => void;
  onKirli?: (kirli: boolean) => void;
  onImlec?: (satir: number, kolon: number) => void;
  onBaslik?: (baslik: string, yol: string | null) => void;
  /** Hands the host a function that saves the worksheet and yields the saved path. */
  kaydetKaydet?: (kaydet: () => Promise<string | null>) => void;
  /** The text, connection, suggestion, file and dirty state it starts with (a tab's record). */
  icerik?: string;
  ilkBaglanti?: string | null;
  ilkOneri?: string | null;
  ilkYol?: string | null;
  ilkKirli?: boolean;
  /** Every change of the text, for the host's saved tab list. */
  onIcerik?: (metin: string) => void;
  /** The connection and suggestion after every change. */
  onBaglanti?: (baglanti: string | null, oneri: string | null) => void;
  /** The Connect suggestion pressed while that connection is closed: the host connects. */
  onOneriBaglan?: (ad: string) => void;
  /** It moved between windows: ask once whether its session holds a transaction. */
  islemYokla?: boolean;
  /** Run once it has a connection: "script", or any other value for the statement under the cursor. */
  otoKos?: string;
  /** Explain or tune once it has a connection. */
  otoEylem?: 'plan' | 'tuning';
  /** It lives in a detached window, where debugging is not offered. */
  ayrik?: boolean;
  /** Opens the test block of the word at the cursor in a new worksheet; without it the editor offers none. */
  onTestBlogu?: (kelime: string, onek: string, baglanti: string | null) => void;
  /** Goes to a definition (an alias already turned into its table). */
  onTanimGit?: (istek: TanimIstegi, baglanti: string | null) => void;
  /** Opens an object's source at a line; the call-stack browser's "open in tab". */
  onKaynakAc?: (owner: string, tip: string, ad: string, satir: number, baglanti: string | null) => void;
  /** Opens a statement in a new worksheet on a connection (the tuning view's suggestions). */
  onSqlAc?: (sql: string, baslik: string, baglanti: string | null) => void;
}

interface CubukDugmesiOzellikleri {
  eylem: string;
  ikon: IkonAdi;
  /** 1 keeps its label longest as the toolbar narrows, 4 drops it first. */
  oncelik: 1 | 2 | 3 | 4;
  etiket: string;
  ipucu: string;
  kapali?: boolean;
  basili?: boolean;
  onClick?: () => void;
}

/** A toolbar button: its icon, and its label while the toolbar's level reaches its priority. */
function CubukDugmesi({ eylem, ikon, oncelik, etiket, ipucu, kapali, basili, onClick }: CubukDugmesiOzellikleri) {
  return (
    <button
      type="button"
      className="dugme kucuk ws-cubuk-dugmesi"
      data-eylem={eylem}
      data-etiket-onceligi={oncelik}
      disabled={kapali}
      aria-pressed={basili}
      aria-label={etiket}
      title={ipucu}
      onClick={onClick}
    >
      <Ikon ad={ikon} boyut={14} />
      <span className="etiket">{etiket}</span>
    </button>
  );
}

function dosyaAdi(yol: string): string {
  return yol.split(/[\\/]/).pop() ?? yol;
}

export function Worksheet({
  no,
  baslik,
  tema,
  baglantilar,
  Editor,
  aktif = true,
  editorHazir = true,
  onKosuyor,
  onKirli,
  onImlec,
  onBaslik,
  kaydetKaydet,
  icerik = '',
  ilkBaglanti = null,
  ilkOneri = null,
  ilkYol = null,
  ilkKirli = false,
  onIcerik,
  onBaglanti,
  onOneriBaglan,
  islemYokla = false,
  otoKos,
  otoEylem,
  ayrik = false,
  onTestBlogu,
  onTanimGit,
  onKaynakAc,
  onSqlAc,
}: WorksheetOzellikleri) {
  const [baglanti, baglantiAyarla] = useState<string | null>(ilkBaglanti);
  const [oneri, oneriAyarla] = useState<string | null>(ilkOneri);
  const [yol, yolAyarla] = useState<string | null>(ilkYol);
  const [kirli, kirliAyarla] = useState(ilkKirli);
  // Pressing Connect on a suggestion that is not open waits for that connection.
  const bekledigi = useRef<string | null>(null);
  const [yerlesim, yerlesimAyarla] = useState<Yerlesim>('normal');
  const [sonucYuksekligi, sonucYuksekligiAyarla] = useKayitliBoyut('ws-sonuc', BOYUTLAR['ws-sonuc']);
  const kontrolRef = useRef<KodEditoruKontrolu | null>(null);
  const anlikRef = useRef<EditorAnlik>({ metin: icerik, imlec: 0, secim: null });
  const baslikMetni = baslik ?? cevir('ws.baslik', no);

  const acikBaglanti = baglanti !== null && baglantilar.acik.includes(baglanti) ? baglanti : null;
  const bilgiRef = useRef<WsBilgisi>({ no, baslik: baslikMetni, baglanti: null, prod: false, varsayilanOwner: null, oneri: null });
  const tanim = baglantilar.tanimlar.find((t) => t.ad === acikBaglanti);
  bilgiRef.current = {
    no,
    baslik: baslikMetni,
    baglanti: acikBaglanti,
    prod: tanim?.tip === 'prod',
    varsayilanOwner: acikBaglanti ? (baglantilar.kimlikler[acikBaglanti]?.kul ?? tanim?.kullanici ?? null)?.toUpperCase() ?? null : null,
    oneri,
  };

  const [diyalog, diyalogAyarla] = useState<AcikDiyalog | null>(null);
  // The call-stack browser: the result tab it belongs to and the frame it opened on.
  const [yigin, yiginAyarla] = useState<{ girdi: SonucGirdisi; cerceve: number } | null>(null);
  const [tumunuAktar, tumunuAktarAyarla] = useState<{ baglanti: string; sql: string; ad: string | null; degiskenler: Record<string, unknown> } | null>(null);
  const izgaraRef = useRef<IzgaraDisKontrol | null>(null);
  const kosucu = useMemo(
    () =>
      new WorksheetKosucu(
        gercekKosuOrtami(),
        {
          ...pencereHazirlayicisi({
            degiskenler: (adlar) => new Promise((coz) => diyalogAyarla({ tur: 'degisken', adlar, coz })),
            tehlike: (ogeler, ifadeSayisi, uretim) => new Promise((coz) => diyalogAyarla({ tur: 'tehlike', ogeler, ifadeSayisi, uretim, coz })),
          }),
          // A job from the estimate dialog follows the hand-over's rule: none on production and
          // none for a statement that would need a confirmation.
          kestir: async (sql, hedef, prod) => {
            const secim = await kestirimDenetle(sql, {
              olc: (owner, tablo) => tabloOlcu(hedef, owner, tablo),
              sor: (bilgi) =>
                new Promise((coz) => diyalogAyarla({ tur: 'kestirim', bilgi, arkaPlanUygun: !prod && !arkaPlanaUygunDegil(sql, prod), coz })),
            });
            if (secim.tur === 'calistir') return secim.sql;
            if (secim.tur === 'arka-plan') await isBaslat(DEVIR_ORTAMI, hedef, secim.sql);
            return null;
          },
        },
        () => bilgiRef.current,
      ),
    [],
  );
  const seyrekDinle = useMemo(() => seyrekAbonelik(kosucu.depo, pencereZamanlayicisi), [kosucu]);
  // The debugger of the main window; a detached window keeps its refusal.
  const debugDurumu = useDebug();
  const debugci = debugDenetcisi();
  const durum = useSyncExternalStore(seyrekDinle, kosucu.depo.al, kosucu.depo.al);

  // Following the window's connections, on each change of the open set: one whose connection
  // closed keeps it as its suggestion; one without a connection takes the connection it waits
  // for, or its suggestion when that opened (not a production one: that the user attaches
  // himself), or, while active, the window's active connection that just opened.
  const oncekiAcik = useRef<readonly string[] | null>(null);
  useEffect(() => {
    const ilk = oncekiAcik.current === null;
    const once = oncekiAcik.current ?? baglantilar.acik;
    if (once === baglantilar.acik && !ilk) return;
    oncekiAcik.current = baglantilar.acik;
    const kapanan = once.filter((a) => !baglantilar.acik.includes(a));
    const acilan = baglantilar.acik.filter((a) => !once.includes(a));
    if (baglanti !== null && kapanan.includes(baglanti)) {
      baglantiAyarla(null);
      oneriAyarla(baglantilar.tanimlar.some((t) => t.ad === baglanti) ? baglanti : null);
      kosucu.islemUnut();
      return;
    }
    if (baglanti !== null) return;
    const al = (ad: string) => {
      baglantiAyarla(ad);
      oneriAyarla(null);
      bekledigi.current = null;
    };
    if (bekledigi.current && acilan.includes(bekledigi.current)) return al(bekledigi.current);
    if (oneri && acilan.includes(oneri)) {
      if (baglantilar.tanimlar.find((t) => t.ad === oneri)?.tip !== 'prod') al(oneri);
      return;
    }
    const etkin = baglantilar.aktif;
    if (aktif && etkin && acilan.includes(etkin) && (oneri === null || oneri === etkin)) al(etkin);
  }, [baglantilar.acik, baglantilar.aktif, baglantilar.tanimlar, baglanti, oneri, kosucu, aktif]);
  // When the window first reads its connection definitions, a worksheet restored with a connection
  // that was deleted meanwhile lets go of it (it would offer to connect to nothing) and says so.
  const tanimlarOkundu = useRef(baglantilar.yuklendi);
  useEffect(() => {
    if (tanimlarOkundu.current || !baglantilar.yuklendi) return;
    tanimlarOkundu.current = true;
    const ad = baglanti ?? oneri;
    if (ad === null || baglantilar.tanimlar.some((t) => t.ad === ad)) return;
    baglantiAyarla(null);
    oneriAyarla(null);
    bekledigi.current = null;
    mesajEkle(cevir('ws.baglanti-yeniden-atandi', baslikMetni, ad), 'uyari');
  }, [baglantilar.yuklendi, baglantilar.tanimlar, baglanti, oneri, baslikMetni]);
  useEffect(() => onBaglanti?.(baglanti, oneri), [baglanti, oneri, onBaglanti]);
  // The connection's debug capability, asked once per change of the connection.
  useEffect(() => {
    if (!ayrik && acikBaglanti !== null) void debugci.yetenekSor(acikBaglanti);
  }, [ayrik, acikBaglanti, debugci]);

  useEffect(() => onKosuyor?.(durum.kosuyor), [durum.kosuyor, onKosuyor]);
  const yoklandi = useRef(false);
  useEffect(() => {
    if (!islemYokla || yoklandi.current || acikBaglanti === null) return;
    yoklandi.current = true;
    void kosucu.islemiYokla();
  }, [islemYokla, acikBaglanti, kosucu]);

  // The window's idle checker may close this worksheet's session; a new run opens it again.
  const bostaKapandi = useRef(false);
  useEffect(() => {
    bostaKapandi.current = false;
  }, [durum.nesil]);
  useEffect(
    () =>
      bostaDenetcisi().kaydet({
        baslik: () => bilgiRef.current.baslik,
        aday: (simdi, sinirMs) =>
          bostaAdayMi(
            { baglanti: bilgiRef.current.baglanti, islemAcik: kosucu.durum.islemAcik, kosuyor: kosucu.durum.kosuyor, kapandi: bostaKapandi.current, sonEtkinlik: kosucu.sonEtkinlik },
            simdi,
            sinirMs,
          ),
        kapat: async (simdi) => {
          const b = bilgiRef.current.baglanti;
          kosucu.sonEtkinlik = simdi;
          bostaKapandi.current = true;
          if (!b) return false;
          return wsKapat(b, no).then(
            () => true,
            () => false,
          );
        },
      }),
    [kosucu, no],
  );
  useEffect(() => onKirli?.(kirli), [kirli, onKirli]);

  const secili = durum.sonuclar[durum.secili] ?? null;
  const sonucVar = secili?.tur === 'basari' && (secili.sonuc.kolonlar?.length ?? 0) > 0;

  // The open-transaction registry, and the menu state while active.
  const anahtar = `ws-${no}`;
  useEffect(() => {
    acikIslemBildir(anahtar, durum.islemAcik && acikBaglanti ? { baglanti: acikBaglanti, satir: durum.bekleyenSatir, aktif } : null);
  }, [anahtar, durum.islemAcik, durum.bekleyenSatir, acikBaglanti, aktif]);
  useEffect(() => () => acikIslemBildir(anahtar, null), [anahtar]);
  useEffect(() => {
    if (!aktif) return;
    wsBaglamiDuyur({ kosuyor: durum.kosuyor, islemAcik: durum.islemAcik, sonucVar });
  }, [aktif, durum.kosuyor, durum.islemAcik, sonucVar]);
  useEffect(() => (aktif ? () => wsBaglamiDuyur(null) : undefined), [aktif]);

  const editorAnlik = (): EditorAnlik => {
    const k = kontrolRef.current;
    return k ? k.durum() : anlikRef.current;
  };
  const tuning = useTuning({ baglanti: acikBaglanti, anlik: editorAnlik, kosuyor: durum.kosuyor, baglantisiz: (k) => kosucu.baglantisiz(k) }, icerik);
  const tuningDegisti = tuning.degisti;

  // The one road of the text to the host's saved copy: whatever changed the editor (typing, a
  // history pick, a file, a snippet, the formatter, a drop), the host hears every text that
  // differs from the last one it heard.
  const icerikBildir = useRef(onIcerik);
  icerikBildir.current = onIcerik;
  const bildirilen = useRef(icerik);
  const metniBildir = useCallback((metin: string) => {
    if (bildirilen.current === metin) return;
    bildirilen.current = metin;
    icerikBildir.current?.(metin);
  }, []);
  const degisim = useCallback(
    (metin: string, imlec: number, secim: { bas: number; son: number } | null) => {
      anlikRef.current = { metin, imlec, secim };
      metniBildir(metin);
      tuningDegisti(anlikRef.current);
    },
    [metniBildir, tuningDegisti],
  );
  /** Puts a text into the editor as a user edit would, selecting `secim` when given. */
  const metniKoy = useCallback(
    (metin: string, secim: { bas: number; son: number } | null = null) => {
      kontrolRef.current?.icerikDegistir(metin);
      if (secim) kontrolRef.current?.araligiSec(secim.bas, secim.son);
      anlikRef.current = { metin, imlec: secim?.son ?? 0, secim };
      metniBildir(metin);
    },
    [metniBildir],
  );

  const arkaPlandaKos = () => {
    const { baglanti: hedef, prod } = bilgiRef.current;
    if (hedef === null) return;
    const ifadeler = kosuIfadeleri(editorAnlik(), 'statement').map((i) => i.sql);
    void arkaPlanaDevret(DEVIR_ORTAMI, hedef, ifadeler, prod, arkaPlanaUygunDegil);
  };

  const kos = useCallback(
    (mod: 'statement' | 'script') => {
      if (yerlesim === 'editor') {
        yerlesimAyarla('normal');
        mesajEkle(cevir('buyut.kosu-normal'), 'durum');
      }
      void kosucu.kos(mod, editorAnlik());
    },
    [kosucu, yerlesim],
  );

  // Opened to run its text, or to explain or tune it: done once, as soon as it has a connection.
  // The plan and tuning wait a moment, then act on the statement after the leading comment lines.
  const otoYapildi = useRef(false);
  const planGosterRef = useRef<() => void>(() => undefined);
  const tuningRef = useRef<() => void>(() => undefined);
  tuningRef.current = tuning.eylem;
  useEffect(() => {
    if (otoYapildi.current || acikBaglanti === null || (otoKos === undefined && otoEylem === undefined)) return;
    if (otoKos !== undefined) {
      otoYapildi.current = true;
      kos(otoKos === 'script' ? 'script' : 'statement');
      return;
    }
    const zaman = setTimeout(() => {
      if (otoYapildi.current) return;
      otoYapildi.current = true;
      const an = editorAnlik();
      const yer = yorumlarSonrasi(an.metin);
      anlikRef.current = { ...an, imlec: yer, secim: null };
      kontrolRef.current?.araligiSec(yer, yer);
      if (otoEylem === 'tuning') tuningRef.current();
      else planGosterRef.current();
    }, OTO_EYLEM_GECIKMESI_MS);
    return () => clearTimeout(zaman);
  }, [acikBaglanti, otoKos, otoEylem, kos]);

  const kaydet = useCallback(async (): Promise<string | null> => {
    try {
      const cevap = await dosyaKaydet(editorAnlik().metin, yol, null);
      const yazilan = typeof cevap === 'string' ? cevap : (cevap?.yol ?? null);
      if (!yazilan) return null;
      yolAyarla(yazilan);
      onBaslik?.(dosyaAdi(yazilan), yazilan);
      mesajEkle(cevir('ws.kaydedildi', yazilan), 'bilgi');
      // A file of a git project changed on disk: the git panel reads its states again.
      sayfaOlayiYay('tsvdl-dosya-kaydedildi', { yol: yazilan });
      kirliAyarla(false);
      kontrolRef.current?.kirliSifirla();
      return yazilan;
    } catch (e) {
      mesajEkle(cevir('ws.kaydetme-hatasi', hataMetni(e)), 'hata');
      return null;
    }
  }, [yol, onBaslik]);

  useEffect(() => kaydetKaydet?.(kaydet), [kaydet, kaydetKaydet]);

  const ac = useCallback(async () => {
    if (kirli && yol) {
      const yanit = await onaySor({
        baslik: cevir('islem.kaydedilmemis-baslik'),
        mesaj: cevir('ws.acma-kirli-mesaj'),
        dugmeler: [
          { deger: 'kaydet', etiket: cevir('ws.acma-kirli-kaydet-ac') },
          { deger: 'ac', etiket: cevir('ws.acma-kirli-ac'), tehlikeli: true },
        ],
      });
      if (yanit === null) return;
      if (yanit === 'kaydet' && (await kaydet()) === null) return;
    }
    try {
      const dosya = await dosyaAc();
      if (!dosya) return;
      metniKoy(dosya.icerik);
      yolAyarla(dosya.yol);
      onBaslik?.(dosya.ad ?? dosyaAdi(dosya.yol), dosya.yol);
      kirliAyarla(false);
      kontrolRef.current?.kirliSifirla();
    } catch (e) {
      mesajEkle(cevir('ws.acma-hatasi', hataMetni(e)), 'hata');
    }
  }, [kirli, yol, kaydet, onBaslik, metniKoy]);

  const buyutmeDondur = useCallback(() => {
    const sonraki: Yerlesim = yerlesim === 'normal' ? 'editor' : yerlesim === 'editor' ? 'sonuc' : 'normal';
    yerlesimAyarla(sonraki);
    mesajEkle(cevir(sonraki === 'editor' ? 'buyut.durum-editor' : sonraki === 'sonuc' ? 'buyut.durum-sonuc' : 'buyut.durum-normal'), 'durum');
  }, [yerlesim]);

  const planGoster = useCallback(() => {
    if (kosucu.planGoster(editorAnlik()) && yerlesim === 'editor') {
      yerlesimAyarla('normal');
      mesajEkle(cevir('buyut.kosu-normal'), 'durum');
    }
  }, [kosucu, yerlesim]);
  planGosterRef.current = planGoster;

  const sonucSec = useCallback(
    (i: number) => {
      kosucu.sekmeSec(i);
      const g = kosucu.durum.sonuclar[i];
      if (g && g.tur !== 'baglantisiz') kontrolRef.current?.araligiSec(g.bas, g.son);
    },
    [kosucu],
  );

  const sekmeKapat = useCallback((i: number) => kosucu.sekmeKapat(i), [kosucu]);

  // The handle the window's menus and shortcuts reach while this worksheet is active.
  const tutamacRef = useRef<AktifWorksheet | null>(null);
  tutamacRef.current = {
    statementKos: () => kos('statement'),
    scriptKos: () => kos('script'),
    kaydet,
    ac: () => void ac(),
    planGoster,
    debug: () => {
      // Without a connection the answer is to choose one, in a window as anywhere else.
      if (acikBaglanti === null) kosucu.baglantisiz('ws.eylem-sorgu');
      else if (ayrik) mesajEkle(AYRIK_DEBUG_YOK(), 'uyari');
      else if (kosucu.durum.kosuyor || debugci.durum.form !== null || debugci.durum.kosu !== null) return;
      else {
        const engel = debugci.durum.yetenekler[acikBaglanti];
        if (engel) mesajEkle(cevir('debug.yetenek-yok', engel), 'uyari');
        else if (engel === '') {
          const an = editorAnlik();
          debugci.formAc(no, acikBaglanti, an.metin, an.secim);
        }
      }
    },
    tuning: () => tuning.eylem(),
    buyutmeDondur,
    iptal: () => void kosucu.iptal(),
    commit: () => void kosucu.commit(),
    rollback: () => void kosucu.rollback(),
    bul: () => kontrolRef.current?.bul(false),
    degistir: () => kontrolRef.current?.bul(true),
    bicimlendir: () => kontrolRef.current?.bicimlendir(),
    gecmis: () => {
      if (acikBaglanti) diyalogAyarla({ tur: 'gecmis', baglanti: acikBaglanti });
      else mesajEkle(cevir('ws.gecmis-baglanti'), 'uyari');
    },
    aktar: (tur) => {
      const k = sonucVar ? izgaraRef.current : null;
      if (!k) mesajEkle(cevir('ws.aktar-sonuc-yok'), 'uyari');
      else if (tur === 'tumu') {
        // The menu item reaches the grid's own "Export all" whenever the grid offers it.
        if (k.tumu) k.tumu();
        else mesajEkle(cevir('ws.aktar-tumu-yok'), 'uyari');
      } else k[tur]();
    },
    satiraGit: (satir) => kontrolRef.current?.satiraGit(satir),
  };
  useEffect(() => {
    if (!aktif) return;
    const vekil: AktifWorksheet = {
      statementKos: () => tutamacRef.current?.statementKos(),
      scriptKos: () => tutamacRef.current?.scriptKos(),
      kaydet: () => tutamacRef.current?.kaydet() ?? Promise.resolve(null),
      ac: () => tutamacRef.current?.ac(),
      planGoster: () => tutamacRef.current?.planGoster(),
      debug: () => tutamacRef.current?.debug(),
      tuning: () => tutamacRef.current?.tuning(),
      buyutmeDondur: () => tutamacRef.current?.buyutmeDondur(),
      iptal: () => tutamacRef.current?.iptal(),
      commit: () => tutamacRef.current?.commit(),
      rollback: () => tutamacRef.current?.rollback(),
      bul: () => tutamacRef.current?.bul(),
      degistir: () => tutamacRef.current?.degistir(),
      bicimlendir: () => tutamacRef.current?.bicimlendir(),
      gecmis: () => tutamacRef.current?.gecmis(),
      aktar: (t) => tutamacRef.current?.aktar(t),
      satiraGit: (s) => tutamacRef.current?.satiraGit(s),
    };
    return aktifWorksheetYayinla(vekil);
  }, [aktif]);

  // Escape cancels a run of the active worksheet.
  useEffect(() => {
    if (!aktif || !durum.kosuyor) return;
    // Before the editor sees the key (it would only close its own widgets); a dialog open over
    // the page keeps Escape for itself.
    const dinle = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || document.querySelector(`.${MODAL_PERDE_SINIFI}`)) return;
      e.preventDefault();
      void kosucu.iptal();
    };
    window.addEventListener('keydown', dinle, true);
    return () => window.removeEventListener('keydown', dinle, true);
  }, [aktif, durum.kosuyor, kosucu]);

  const editorKirli = useCallback(() => kirliAyarla(true), []);
  const disKontrol = useCallback((k: KodEditoruKontrolu) => {
    kontrolRef.current = k;
    // With the editor made, the chunks of what a run shows are fetched, so that a first result
    // or a run's question shows as soon as it comes and takes the keys at once; a chunk that
    // cannot be had shows its error where its view would be.
    for (const v of [DuzenlenebilirSonuc, BindPenceresi, TehlikeOnayi, KestirimDiyalogu, CagriYiginiGezgini]) v.yukle().catch(() => undefined);
  }, []);

  // The toolbar drops labels by priority as it narrows; editor and results keep minimum heights
  // that follow the room left by the toolbar and the panels.
  // How long the editor took to open, and whether a large file switched its heavy parts off.
  const editorOlcumu = useCallback((etiket: string, ms: number, ayrinti: string) => void olcumKaydet(etiket, ms, ayrinti).catch(() => undefined), []);
  const cubukRef = useRef<HTMLDivElement>(null);
  useAracCubuguSeviyesi(cubukRef, 4);
  // The run keys are the active profile's: a profile switch redraws the tooltips at once.
  const ayar = useAyarlar();
  const tuslar = useMemo(() => kisayolHaritasi(ayar.kisayolProfili, ayar.kisayolOzel), [ayar.kisayolProfili, ayar.kisayolOzel]);
  const kokRef = useRef<HTMLDivElement>(null);
  const [enAz, enAzAyarla] = useState<EnAzYukseklikler>(() => enAzYukseklikler(0, 0));
  // Measured when a panel comes or goes and whenever one of them changes size; not on every
  // render (a running script renders once per statement, and each measurement forces a layout).
  const olcum = useRef<{ parcalar: HTMLElement[]; gozlemci: ResizeObserver | null } | null>(null);
  useLayoutEffect(() => {
    const kok = kokRef.current;
    if (!kok) return;
    const parcalar = [...kok.children].filter((c): c is HTMLElement => c instanceof HTMLElement);
    const onceki = olcum.current;
    if (onceki && onceki.parcalar.length === parcalar.length && onceki.parcalar.every((c, i) => c === parcalar[i])) return;
    onceki?.gozlemci?.disconnect();
    const olc = () => {
      const diger = parcalar.filter((c) => !c.classList.contains('ws-editor') && !c.classList.contains('ws-sonuc')).reduce((t, c) => t + c.offsetHeight, 0);
      const yeni = enAzYukseklikler(kok.clientHeight, diger);
      enAzAyarla((o) => (o.editor === yeni.editor && o.sonuc === yeni.sonuc ? o : yeni));
    };
    olc();
    const gozlemci = typeof ResizeObserver === 'function' ? new ResizeObserver(olc) : null;
    if (gozlemci) {
      gozlemci.observe(kok);
      for (const c of parcalar) gozlemci.observe(c);
    }
    olcum.current = { parcalar, gozlemci };
  });
  useLayoutEffect(
    () => () => {
      olcum.current?.gozlemci?.disconnect();
      olcum.current = null;
    },
    [],
  );

  const sonucGoster = durum.sonuclar.length > 0 && yerlesim !== 'editor';
  const editorGoster = !(yerlesim === 'sonuc' && durum.sonuclar.length > 0);
  const kosuyor = durum.kosuyor;
  const baglantiYok = acikBaglanti === null;
  const debugEngeli = ayrik ? AYRIK_DEBUG_YOK() : acikBaglanti === null ? null : debugDurumu.yetenekler[acikBaglanti];
  const debugKapali = ayrik || baglantiYok || kosuyor || debugDurumu.form !== null || debugDurumu.kosu !== null || debugEngeli !== '';
  const debugIpucu = ayrik ? AYRIK_DEBUG_YOK() : debugEngeli ? cevir('debug.yetenek-yok', debugEngeli) : kisayolluIpucu(cevir('ws.debug'), eylemTusu('debug', tuslar));
  const islemDugmesiKapali = baglantiYok || kosuyor || !durum.islemAcik;
  const islemIpucu = (anahtar: string) => (islemDugmesiKapali && !baglantiYok && !kosuyor ? `${cevir(anahtar)} — ${cevir('ws.islem-yok-ipucu')}` : cevir(anahtar));
  const saniye = sayiYaz(durum.gecenMs / 1000, { minimumFractionDigits: 1, maximumFractionDigits: 1 });

  return (
    <div ref={kokRef} className="worksheet" data-ws={no} data-kosu={durum.nesil} data-kosuyor={durum.kosuyor} data-kirli={kirli}>
      <div ref={cubukRef} className="ws-arac-cubugu" role="toolbar">
        <BaglantiSecimi baglantilar={baglantilar} secili={acikBaglanti} sec={(ad) => {
          baglantiAyarla(ad);
          if (ad) oneriAyarla(null);
        }} />
        <SemaSecimi baglanti={acikBaglanti} ws={no} oturumaGidecek={() => kosucu.oturumaIfadeGidecek()} kullanici={baglantilar.tanimlar.find((t) => t.ad === acikBaglanti)?.kullanici ?? null} />
        {baglantiYok && oneri && (
          <button type="button" className="dugme kucuk" data-eylem="ws-oneri" title={cevir(baglantilar.acik.includes(oneri) ? 'ws.oneri-ipucu-acik' : 'ws.oneri-ipucu')} onClick={() => {
            if (baglantilar.acik.includes(oneri)) {
              baglantiAyarla(oneri);
              oneriAyarla(null);
            } else if (onOneriBaglan) {
              bekledigi.current = oneri;
              onOneriBaglan(oneri);
            }
          }}>
            {cevir('ws.oneri-baglan', oneri)}
          </button>
        )}
        <span className="ws-grup">
          <CubukDugmesi eylem="ws-commit" ikon="commit" oncelik={1} etiket={cevir('ws.etiket.commit')} ipucu={islemIpucu('ws.commit')} kapali={islemDugmesiKapali} onClick={() => void kosucu.commit()} />
          <CubukDugmesi eylem="ws-rollback" ikon="rollback" oncelik={1} etiket={cevir('ws.etiket.rollback')} ipucu={islemIpucu('ws.rollback')} kapali={islemDugmesiKapali} onClick={() => void kosucu.rollback()} />
          {durum.kopmaBildirimi && !durum.islemAcik && (
            <span className="ws-rozet geri-alindi" title={durum.kopmaBildirimi}>
              {cevir('ws.geri-alindi-rozet')}
            </span>
          )}
          {durum.islemAcik && (
            <span className="ws-rozet islem-acik" title={cevir('ws.islem-acik-ipucu')}>
              {durum.bekleyenSatir > 0 ? sayiliCevir('ws.islem-acik-satir', durum.bekleyenSatir, sayiYaz(durum.bekleyenSatir)) : cevir('ws.islem-acik')}
            </span>
          )}
          {durum.islemHatasi && (
            <span className="ws-islem-hatasi">
              {durum.islemHatasi}
              <button type="button" className="ikon-dugme" aria-label={cevir('ortak.kapat')} onClick={() => kosucu.islemHatasiKapat()}>
                ×
              </button>
            </span>
          )}
        </span>
        <span className="ws-grup">
          <CubukDugmesi eylem="ws-ac" ikon="klasor" oncelik={3} etiket={cevir('ws.etiket.ac')} ipucu={cevir('ws.dosya-ac')} onClick={() => void ac()} />
          <CubukDugmesi eylem="ws-kaydet" ikon="kaydet" oncelik={3} etiket={cevir('ws.etiket.kaydet')} ipucu={cevir('ws.kaydet')} onClick={() => void kaydet()} />
        </span>
        <span className="ws-grup">
          <button type="button" className="dugme kucuk birincil" data-eylem="ws-calistir" disabled={kosuyor} title={eylemTusu('statement', tuslar)} onClick={() => kos('statement')}>
            {cevir('ws.calistir')}
          </button>
          <CubukDugmesi eylem="ws-script" ikon="script" oncelik={2} etiket={cevir('ws.etiket.script')} ipucu={kisayolluIpucu(cevir('ws.script'), eylemTusu('script', tuslar))} kapali={kosuyor} onClick={() => kos('script')} />
          <CubukDugmesi eylem="ws-iptal" ikon="durdur" oncelik={2} etiket={cevir('ws.etiket.iptal')} ipucu={cevir('ws.iptal')} kapali={!kosuyor} onClick={() => void kosucu.iptal()} />
          <CubukDugmesi eylem="ws-debug" ikon="bocek" oncelik={2} etiket={cevir('ws.etiket.debug')} ipucu={debugIpucu} kapali={debugKapali} onClick={() => tutamacRef.current?.debug()} />
          <CubukDugmesi eylem="ws-tuning" ikon="izleme" oncelik={3} etiket={cevir('ws.etiket.tuning')} ipucu={tuning.ipucu} kapali={tuning.kapali} onClick={tuning.kos} />
          <CubukDugmesi eylem="ws-yorum" ikon="yorum" oncelik={4} etiket={cevir('ws.etiket.yorum')} ipucu={cevir('editor.yorum-satir')} onClick={() => kontrolRef.current?.komut(YORUM_EYLEMI)} />
          <CubukDugmesi eylem="ws-plan" ikon="plan" oncelik={2} etiket={cevir('ws.etiket.plan')} ipucu={kisayolluIpucu(cevir('ws.plan'), eylemTusu('plan', tuslar))} onClick={planGoster} />
        </span>
        <span className="ws-grup">
          <CubukDugmesi eylem="ws-gecmis" ikon="gecmis" oncelik={4} etiket={cevir('ws.etiket.gecmis')} ipucu={cevir('ws.gecmis-ipucu')} onClick={() => tutamacRef.current?.gecmis()} />
          <CubukDugmesi eylem="ws-bul" ikon="bul" oncelik={4} etiket={cevir('ws.etiket.bul')} ipucu={cevir('ws.bul-ipucu')} onClick={() => kontrolRef.current?.bul(false)} />
          <CubukDugmesi eylem="ws-bicimlendir" ikon="bicimlendir" oncelik={4} etiket={cevir('ws.etiket.bicimlendir')} ipucu={cevir('ws.bicimlendir')} onClick={() => kontrolRef.current?.bicimlendir()} />
          <CubukDugmesi eylem="ws-buyut" ikon="buyut" oncelik={4} etiket={cevir('ws.etiket.buyut')} ipucu={cevir('buyut.ipucu')} basili={yerlesim !== 'normal'} onClick={buyutmeDondur} />
        </span>
        {kosuyor && <span className="ws-kosuyor">{cevir(durum.iptalEdiliyor ? 'ws.iptal-ediliyor' : 'ws.kosuyor', saniye)}</span>}
      </div>
      <CalisanSerit kosuyor={kosuyor} baglanti={acikBaglanti} no={no} prod={bilgiRef.current.prod} />
      {editorGoster && editorHazir && (
        <div className="ws-editor" style={{ minHeight: enAz.editor }}>
          <Suspense fallback={<div className="calisma-sayfasi yukleniyor">{cevir('ortak.yukleniyor')}</div>}>
            <Editor
              // made again after the results had the whole view: it starts from the latest text
              icerik={anlikRef.current.metin}
              tema={tema}
              aktif={aktif}
              yerImiAnahtari={`ws:${no}`}
              baglanti={acikBaglanti}
              calistirMenusu
              onImlec={onImlec}
              onKirli={editorKirli}
              onDegisim={degisim}
              isaretler={durum.isaretler}
              duranSatir={ayrik ? null : debugci.wsDuranSatir(no)}
              onOlcum={editorOlcumu}
              disKontrol={disKontrol}
              onArkaPlandaKos={bilgiRef.current.prod ? null : arkaPlandaKos}
              arkaPlanNeden={cevir('ws.arka-plan-prod')}
              onTanimGit={onTanimGit && ((k, q, konum) => onTanimGit(tanimHedefi(anlikRef.current.metin, konum, k, q === '' ? null : q), acikBaglanti))}
              onTestEt={onTestBlogu && ((k, onek) => onTestBlogu(k, onek, acikBaglanti))}
            />
          </Suspense>
        </div>
      )}
      {sonucGoster && (
        <div className="ws-sonuc" style={yerlesim === 'sonuc' ? { flex: 1, minHeight: enAz.sonuc } : { height: sonucYuksekligi, minHeight: enAz.sonuc }}>
          {yerlesim !== 'sonuc' && <Ayirici yon="yatay" ters boyut={sonucYuksekligi} ayarla={sonucYuksekligiAyarla} />}
          {durum.kopmaBildirimi && (
            <div className="ws-kopma" role="alert">
              <strong>{cevir('ws.kopma-baslik')}</strong>
              <span>{durum.kopmaBildirimi}</span>
              <button type="button" className="dugme kucuk" data-eylem="ws-kopma-anladim" onClick={() => kosucu.kopmaKapat()}>
                {cevir('ws.kopma-anladim')}
              </button>
            </div>
          )}
          <SonucSekmeleri sonuclar={durum.sonuclar} secili={durum.secili} sec={sonucSec} kapat={sekmeKapat} />
          <div className="ws-sonuc-govde">
            {secili && <SonucGorunumu girdi={secili} sira={durum.secili} kosucu={kosucu} plan={{ baglanti: acikBaglanti, wsNo: no, mesaj: (m) => mesajEkle(m, 'bilgi') }} yigin={{ cerceve: yigin?.girdi === secili ? yigin.cerceve : null, baglanti: acikBaglanti, Editor, tema, ac: (c) => yiginAyarla({ girdi: secili, cerceve: c }), kapat: () => yiginAyarla(null), sekmedeAc: onKaynakAc && ((o, t, a, n) => onKaynakAc(o, t, a, n, acikBaglanti)) }} izgaraKontrol={(k) => (izgaraRef.current = k)} tumunuAktar={acikBaglanti ? (sql, ad) => tumunuAktarAyarla({ baglanti: acikBaglanti, sql, ad, degiskenler: kosucu.yenidenKosuBindleri(sql) }) : undefined} satiraGit={(s, k) => kontrolRef.current?.araligiSec(...konumdanAralik(editorAnlik().metin, s, k))} />}
          </div>
        </div>
      )}
      {tumunuAktar && (
        <TumunuAktarDiyalogu
          baglanti={tumunuAktar.baglanti}
          sql={tumunuAktar.sql}
          degiskenler={tumunuAktar.degiskenler}
          oturum={`${tumunuAktar.baglanti}::ws${no}`}
          onerilenAd={aktarimDosyaAdi(tumunuAktar.ad, 'xlsx')}
          kapat={() => tumunuAktarAyarla(null)}
        />
      )}
      {diyalog?.tur === 'degisken' && (
        <BindPenceresi
          adlar={diyalog.adlar}
          sonuc={(c) => {
            diyalogAyarla(null);
            diyalog.coz(c);
          }}
        />
      )}
      {diyalog?.tur === 'tehlike' && acikBaglanti && (
        <TehlikeOnayi
          ogeler={diyalog.ogeler}
          ifadeSayisi={diyalog.ifadeSayisi}
          uretim={diyalog.uretim}
          baglanti={acikBaglanti}
          sonuc={(onay) => {
            diyalogAyarla(null);
            diyalog.coz(onay);
          }}
        />
      )}
      {diyalog?.tur === 'kestirim' && (
        <KestirimDiyalogu
          bilgi={diyalog.bilgi}
          arkaPlanUygun={diyalog.arkaPlanUygun}
          sec={(secim) => {
            diyalogAyarla(null);
            diyalog.coz(secim);
          }}
        />
      )}
      {(tuning.calisiyor || tuning.sonuc) && (
        <TuningPaneli
          calisiyor={tuning.calisiyor}
          sonuc={tuning.sonuc}
          raporAcik={tuning.raporAcik}
          raporDegistir={tuning.raporDegistir}
          kapat={tuning.kapat}
          sqlAc={onSqlAc ? (sql, b) => onSqlAc(sql, b, acikBaglanti) : undefined}
        />
      )}
      {diyalog?.tur === 'gecmis' && (
        <GecmisPenceresi
          baglanti={diyalog.baglanti}
          kapat={() => diyalogAyarla(null)}
          sec={(sql) => {
            diyalogAyarla(null);
            const e = gecmistenEkle(editorAnlik().metin, sql);
            metniKoy(e.metin, { bas: e.secimBas, son: e.secimSon });
            kirliAyarla(true);
          }}
        />
      )}
    </div>
  );
}

interface SonucSekmeleriOzellikleri {
  sonuclar: readonly SonucGirdisi[];
  secili: number;
  sec: (sira: number) => void;
  kapat: (sira: number) => void;
}

/**
 * The result tabs. A script renders the worksheet once per statement and once per tick of its
 * clock: the strip renders only when its list or selection changed, and then only the tabs that
 * did, or a long script would rebuild every earlier tab for each new one.
 */
const SonucSekmeleri = memo(function SonucSekmeleri({ sonuclar, secili, sec, kapat }: SonucSekmeleriOzellikleri) {
  return (
    <div className="ws-sekmeler" role="tablist">
      {sonuclar.map((s, i) => (
        <SonucSekmesi key={i} sira={i} etiket={s.etiket} hatali={s.tur === 'hata' || s.tur === 'baglantisiz'} secili={i === secili} sec={sec} kapat={kapat} />
      ))}
    </div>
  );
});

interface SonucSekmesiOzellikleri {
  sira: number;
  etiket: string;
  hatali: boolean;
  secili: boolean;
  sec: (sira: number) => void;
  kapat: (sira: number) => void;
}

const SonucSekmesi = memo(function SonucSekmesi({ sira, etiket, hatali, secili, sec, kapat }: SonucSekmesiOzellikleri) {
  return (
    <span className={`ws-sekme${secili ? ' secili' : ''}${hatali ? ' hatali' : ''}`}>
      <button type="button" role="tab" aria-selected={secili} className="ws-sekme-etiket" onClick={() => sec(sira)}>
        {etiket}
      </button>
      <button type="button" className="ws-sekme-kapat" aria-label={cevir('ortak.kapat')} onClick={() => kapat(sira)}>
        ×
      </button>
    </span>
  );
});

/** The editor offsets of a line and column (an empty range at that place). */
function konumdanAralik(metin: string, satir: number, kolon: number): [number, number] {
  let konum = 0;
  for (let s = 1; s < satir; s++) {
    const lf = metin.indexOf('\n', konum);
    if (lf < 0) break;
    konum = lf + 1;
  }
  const yer = konum + kolon - 1;
  return [yer, yer];
}

function BaglantiSecimi({ baglantilar, secili, sec }: { baglantilar: BaglantiDurumu; secili: string | null; sec: (ad: string | null) => void }) {
  const gruplu = new Map<string, string[]>();
  const grupsuz: string[] = [];
  const tanimsiz: string[] = [];
  const sirala = (a: string, b: string) => a.localeCompare(b, undefined, { sensitivity: 'base', numeric: true });
  for (const ad of baglantilar.acik) {
    const t = baglantilar.tanimlar.find((x) => x.ad === ad);
    if (!t) tanimsiz.push(ad);
    else if (t.grup) gruplu.set(t.grup, [...(gruplu.get(t.grup) ?? []), ad]);
    else grupsuz.push(ad);
  }
  const tanim = baglantilar.tanimlar.find((t) => t.ad === secili);
  const kimlik = secili ? baglantilar.kimlikler[secili] : undefined;
  const ipucu = [kimlik?.kul && kimlik?.db ? `${kimlik.kul}@${kimlik.db}` : null, secili, cevir(secili ? 'ws.baglanti-ipucu' : 'ws.bagsiz-ipucu')]
    .filter(Boolean)
    .join(' · ');
  return (
    <select
      className={`ws-baglanti${tanim?.tip === 'prod' ? ' prod' : ''}${secili ? '' : ' bagsiz'}`}
      data-eylem="ws-baglanti"
      value={secili ?? ''}
      title={ipucu}
      onChange={(e) => sec(e.target.value === '' ? null : e.target.value)}
    >
      <option value="">{cevir('ws.baglanti-yok-secenek')}</option>
      {[...gruplu.keys()].sort(sirala).map((g) => (
        <optgroup key={g} label={g}>
          {gruplu.get(g)!.sort(sirala).map((ad) => (
            <option key={ad} value={ad}>
              {ad}
            </option>
          ))}
        </optgroup>
      ))}
      {[...grupsuz.sort(sirala), ...tanimsiz].map((ad) => (
        <option key={ad} value={ad}>
          {ad}
        </option>
      ))}
    </select>
  );
}

function SonucGorunumu({
  girdi,
  sira,
  kosucu,
  izgaraKontrol,
  satiraGit,
  tumunuAktar,
  yigin,
  plan,
}: {
  girdi: SonucGirdisi;
  sira: number;
  kosucu: WorksheetKosucu;
  plan: Omit<PlanGorunumuOzellikleri, 'sql'>;
  izgaraKontrol: (k: IzgaraDisKontrol | null) => void;
  satiraGit: (satir: number, kolon: number) => void;
  tumunuAktar?: (sql: string, ad: string | null) => void;
  yigin?: YiginBaglami;
}) {
  // a fresh view for every plan tab and every time it is shown again, so a refreshed tab fetches its plan anew
  if (girdi.tur === 'plan') return <PlanGorunumu key={`${sira}:${girdi.yenileme ?? 0}:${girdi.plan}`} sql={girdi.plan} {...plan} />;
  if (girdi.tur === 'baglantisiz') return <div className="ws-bilgi uyari">{girdi.hata}</div>;
  if (girdi.tur === 'hata') {
    if (yigin && yigin.cerceve !== null && girdi.cerceveler.length > 0) {
      return (
        <CagriYiginiGezgini
          baglanti={yigin.baglanti}
          cerceveler={girdi.cerceveler}
          baslangic={yigin.cerceve}
          hataSatiri={hataAcikla(girdi.hata).ilkSatir}
          Editor={yigin.Editor}
          tema={yigin.tema}
          geri={yigin.kapat}
          sekmedeAc={yigin.sekmedeAc}
        />
      );
    }
    return <HataPaneli girdi={girdi} satiraGit={satiraGit} yiginAc={yigin?.ac} />;
  }
  const s = girdi.sonuc;
  if (s.derleme) {
    return (
      <div className="ws-derleme">
        <div>⚠ {s.derleme.ad ?? ''} ({s.sureMs ?? 0} ms)</div>
        {(s.derleme.hatalar ?? []).length === 0 && <div>{cevir('ws.derleme-hata-yok')}</div>}
        {(s.derleme.hatalar ?? []).map((h, i) => (
          <div key={i} className={h.ATTRIBUTE === 'WARNING' ? 'uyari' : 'hata'}>
            {cevir('ws.derleme-konum', h.LINE ?? '?', h.POSITION ?? '?')} {h.TEXT}
          </div>
        ))}
      </div>
    );
  }
  if (girdi.geriAlindi) return <div className="ws-bilgi uyari">{cevir('ws.geri-alindi-sonuc', s.etkilenen ?? 0)}</div>;
  const kolonlar = s.kolonlar ?? [];
  const duzen = sonucDuzenlenebilirligi(girdi.sql);
  if (s.sonucVarMi && girdi.satirlar.length === 0 && kolonlar.length > 0 && girdi.bitti) {
    return <div className="ws-bilgi">{cevir('ws.satir-yok', cevir('ws.tamamlandi'))}</div>;
  }
  if (kolonlar.length > 0) {
    return (
      <DuzenlenebilirSonuc
        girdi={girdi}
        sira={sira}
        kosucu={kosucu}
        duzen={duzen}
        sureMs={s.sureMs}
        bittiMi={girdi.bitti}
        onDahaGetir={kosucu.dahaGetirilebilir(girdi) ? () => kosucu.dahaGetir(sira) : undefined}
        insertTablo={duzen?.tablo || null}
        aktarimAdi={duzen?.tablo || sorguTablosu(girdi.sql)}
        onTumunuAktar={tumunuAktar ? () => tumunuAktar(girdi.sql, duzen?.tablo || sorguTablosu(girdi.sql)) : undefined}
        disKontrol={izgaraKontrol}
        onMesaj={mesajEkle}
      />
    );
  }
  const etkilenen = typeof s.etkilenen === 'number' && /^\s*(insert|update|delete|merge)\b/i.test(girdi.sql) ? sayiliCevir('ws.etkilenen', s.etkilenen, sayiYaz(s.etkilenen)) : '';
  return (
    <div className="ws-bilgi basarili">
      {cevir('ws.tamamlandi')}
      {etkilenen} ({s.sureMs ?? 0} ms)
    </div>
  );
}

interface YiginBaglami {
  /** The frame the browser is open on, or null while the error panel shows. */
  cerceve: number | null;
  baglanti: string | null;
  Editor: ComponentType<KodEditoruOzellikleri>;
  tema: 'acik' | 'koyu';
  ac(cerceve: number): void;
  kapat(): void;
  sekmedeAc?: (owner: string, tip: string, ad: string, satir: number) => void;
}

function HataPaneli({
  girdi,
  satiraGit,
  yiginAc,
}: {
  girdi: Extract<SonucGirdisi, { tur: 'hata' }>;
  satiraGit: (satir: number, kolon: number) => void;
  yiginAc?: (cerceve: number) => void;
}) {
  const a = hataAcikla(girdi.hata);
  const yardim = guvenliYardimAdresi(a.yardimUrl, a.kod);
  const isaret = girdi.isaret;
  return (
    <div
      className={`ws-hata-paneli${isaret ? ' tiklanir' : ''}`}
      title={isaret ? cevir('ws.hata-satirina-git') : undefined}
      onClick={() => isaret && satiraGit(isaret.satir, isaret.kolon)}
    >
      <div className="ws-hata-baslik">{cevir('ws.hata-baslik')}</div>
      <div className="ws-hata-ilk">{a.ilkSatir}</div>
      {a.aciklama && <div className="ws-hata-aciklama">{a.aciklama}</div>}
      {a.neYapmali && (
        <div className="ws-hata-oneri">
          {cevir('hata.ne-baslik')}: {a.neYapmali}
        </div>
      )}
      {a.teknik && (
        <details onClick={(e) => e.stopPropagation()}>
          <summary>{cevir('ws.hata-teknik')}</summary>
          <pre>{a.teknik}</pre>
        </details>
      )}
      {girdi.cerceveler.length > 0 && (
        <div className="ws-yigin">
          {cevir('ws.cagri-yigini')}{' '}
          {girdi.cerceveler.map((c, i) => (
            <button
              key={i}
              type="button"
              className="dugme kucuk"
              data-eylem="ws-yigin-cerceve"
              disabled={!yiginAc}
              title={cevir('yigin.ipucu')}
              onClick={(e) => {
                e.stopPropagation();
                yiginAc?.(i);
              }}
            >
              {c.owner}.{c.ad}:{c.satir}
            </button>
          ))}
        </div>
      )}
      <div className="ws-hata-eylemler" onClick={(e) => e.stopPropagation()}>
        {isaret && (
          <button type="button" className="dugme kucuk" data-eylem="ws-hata-satir" onClick={() => satiraGit(isaret.satir, isaret.kolon)}>
            {cevir('ws.hata-satir-git', isaret.satir)}
          </button>
        )}
        <button
          type="button"
          className="dugme kucuk"
          data-eylem="ws-hata-kopyala"
          onClick={() =>
            void navigator.clipboard.writeText(girdi.hata).then(
              () => mesajEkle(cevir('ws.hata-kopyalandi'), 'durum'),
              () => undefined,
            )
          }
        >
          {cevir('ws.hata-kopyala')}
        </button>
        <HataBildirDugmesi baglam={`${girdi.hata}\n\n--- SQL ---\n${girdi.sql}`} />
        {yardim && (
          <button type="button" className="dugme kucuk" data-eylem="ws-hata-yardim" onClick={() => void adresAc(yardim).catch(() => undefined)}>
            {cevir('ws.hata-yardim')}
          </button>
        )}
      </div>
    </div>
  );
}

