// One worksheet: toolbar, SQL editor, the result tabs of its last run, and the operations the
// window's menus and shortcuts call while it is the active one.
import './worksheet.css';
import { Suspense, useCallback, useEffect, useMemo, useRef, useState, type ComponentType } from 'react';
import { dosyaAc, dosyaKaydet } from '../api/komutlar';
import { acikIslemBildir } from '../baglanti/acikIslemler';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { onaySor } from '../baglanti/onay';
import { ac as adresAc } from '../cerceve/acici';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { mesajEkle } from '../durum/mesajlar';
import type { KodEditoruKontrolu, KodEditoruOzellikleri } from '../editor/KodEditoru';
import { hataAcikla, hataMetni } from '../hata/hataMetni';
import { Ayirici } from '../ortak/Ayirici';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { HataBildirDugmesi } from '../ortak/HataBildirDugmesi';
import { useDepo } from '../ortak/depo';
import { useKayitliBoyut, BOYUTLAR } from '../ortak/boyut';
import { aktifWorksheetYayinla, wsBaglamiDuyur, type AktifWorksheet } from './aktifWorksheet';
import { pencereHazirlayicisi } from './hazirlayici';
import { WorksheetKosucu, type EditorAnlik, type SonucGirdisi, type WsBilgisi } from './kosucu';
import { guvenliYardimAdresi } from './kosuMantigi';
import { gercekKosuOrtami } from './ortam';
import { TumunuAktarDiyalogu, aktarimDosyaAdi, type IzgaraDisKontrol } from '../grid';
import { BindPenceresi } from './DegiskenlerDiyalogu';
import { DuzenlenebilirSonuc } from './DuzenlenebilirSonuc';
import { GecmisPenceresi, gecmistenEkle } from './GecmisPenceresi';
import type { DegiskenCevabi } from './hazirlik';
import type { OnayOgesi } from './siniflandirma';
import { sonucDuzenlenebilirligi } from './siniflandirma';
import { TehlikeOnayi } from './TehlikeOnayi';

type Yerlesim = 'normal' | 'editor' | 'sonuc';

/** The editor's own toggle-line-comment action. */
const YORUM_EYLEMI = `editor.action.${'commentLine'}`;

type AcikDiyalog =
  | { tur: 'degisken'; adlar: readonly string[]; coz: (c: DegiskenCevabi | null) => void }
  | { tur: 'tehlike'; ogeler: readonly OnayOgesi[]; ifadeSayisi: number; uretim: boolean; coz: (onay: boolean) => void }
  | { tur: 'gecmis'; baglanti: string };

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
  onKosuyor?: (kosuyor: boolean) => void;
  onKirli?: (kirli: boolean) => void;
  onImlec?: (satir: number, kolon: number) => void;
  onBaslik?: (baslik: string, yol: string | null) => void;
  /** Hands the host a function that saves the worksheet and yields the saved path. */
  kaydetKaydet?: (kaydet: () => Promise<string | null>) => void;
}

function dosyaAdi(yol: string): string {
  return yol.split(/[\\/]/).pop() ?? yol;
}

export function Worksheet({ no, baslik, tema, baglantilar, Editor, aktif = true, onKosuyor, onKirli, onImlec, onBaslik, kaydetKaydet }: WorksheetOzellikleri) {
  const [baglanti, baglantiAyarla] = useState<string | null>(null);
  const [oneri, oneriAyarla] = useState<string | null>(null);
  const [yol, yolAyarla] = useState<string | null>(null);
  const [kirli, kirliAyarla] = useState(false);
  const [yerlesim, yerlesimAyarla] = useState<Yerlesim>('normal');
  const [sonucYuksekligi, sonucYuksekligiAyarla] = useKayitliBoyut('ws-sonuc', BOYUTLAR['ws-sonuc']);
  const kontrolRef = useRef<KodEditoruKontrolu | null>(null);
  const anlikRef = useRef<EditorAnlik>({ metin: '', imlec: 0, secim: null });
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
  const [tumunuAktar, tumunuAktarAyarla] = useState<{ baglanti: string; sql: string; ad: string | null } | null>(null);
  const izgaraRef = useRef<IzgaraDisKontrol | null>(null);
  const kosucu = useMemo(
    () =>
      new WorksheetKosucu(
        gercekKosuOrtami(),
        pencereHazirlayicisi({
          degiskenler: (adlar) => new Promise((coz) => diyalogAyarla({ tur: 'degisken', adlar, coz })),
          tehlike: (ogeler, ifadeSayisi, uretim) => new Promise((coz) => diyalogAyarla({ tur: 'tehlike', ogeler, ifadeSayisi, uretim, coz })),
        }),
        () => bilgiRef.current,
      ),
    [],
  );
  const durum = useDepo(kosucu.depo);

  // Following the window's connections: a worksheet without one takes the active connection
  // once it is open; one whose connection closes keeps it as its suggestion.
  const oncekiAcik = useRef<readonly string[]>([]);
  useEffect(() => {
    const kapanan = oncekiAcik.current.filter((a) => !baglantilar.acik.includes(a));
    oncekiAcik.current = baglantilar.acik;
    if (baglanti !== null && kapanan.includes(baglanti)) {
      baglantiAyarla(null);
      oneriAyarla(baglantilar.tanimlar.some((t) => t.ad === baglanti) ? baglanti : null);
      kosucu.islemUnut();
      return;
    }
    if (baglanti === null && baglantilar.aktif && baglantilar.acik.includes(baglantilar.aktif) && (oneri === null || oneri === baglantilar.aktif)) {
      baglantiAyarla(baglantilar.aktif);
      oneriAyarla(null);
    }
  }, [baglantilar.acik, baglantilar.aktif, baglantilar.tanimlar, baglanti, oneri, kosucu]);

  useEffect(() => onKosuyor?.(durum.kosuyor), [durum.kosuyor, onKosuyor]);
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

  const kaydet = useCallback(async (): Promise<string | null> => {
    try {
      const cevap = await dosyaKaydet(editorAnlik().metin, yol, null);
      const yazilan = typeof cevap === 'string' ? cevap : (cevap?.yol ?? null);
      if (!yazilan) return null;
      yolAyarla(yazilan);
      onBaslik?.(dosyaAdi(yazilan), yazilan);
      mesajEkle(cevir('ws.kaydedildi', yazilan), 'bilgi');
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
      kontrolRef.current?.icerikDegistir(dosya.icerik);
      anlikRef.current = { metin: dosya.icerik, imlec: 0, secim: null };
      yolAyarla(dosya.yol);
      onBaslik?.(dosya.ad ?? dosyaAdi(dosya.yol), dosya.yol);
      kirliAyarla(false);
      kontrolRef.current?.kirliSifirla();
    } catch (e) {
      mesajEkle(cevir('ws.acma-hatasi', hataMetni(e)), 'hata');
    }
  }, [kirli, yol, kaydet, onBaslik]);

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

  const sonucSec = useCallback(
    (i: number) => {
      kosucu.sekmeSec(i);
      const g = kosucu.durum.sonuclar[i];
      if (g && g.tur !== 'baglantisiz') kontrolRef.current?.araligiSec(g.bas, g.son);
    },
    [kosucu],
  );

  // The handle the window's menus and shortcuts reach while this worksheet is active.
  const tutamacRef = useRef<AktifWorksheet | null>(null);
  tutamacRef.current = {
    statementKos: () => kos('statement'),
    scriptKos: () => kos('script'),
    kaydet,
    ac: () => void ac(),
    planGoster,
    debug: () => mesajEkle(cevir('ws.debug-yok'), 'durum'),
    tuning: () => mesajEkle(cevir('ws.tuning-yok'), 'durum'),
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
      else if (tur === 'tumu') mesajEkle(cevir('ws.aktar-tumu-yok'), 'uyari');
      else k[tur]();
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

  const degisim = useCallback((metin: string, imlec: number, secim: { bas: number; son: number } | null) => {
    anlikRef.current = { metin, imlec, secim };
  }, []);

  const editorKirli = useCallback(() => kirliAyarla(true), []);
  const disKontrol = useCallback((k: KodEditoruKontrolu) => {
    kontrolRef.current = k;
  }, []);

  const sonucGoster = durum.sonuclar.length > 0 && yerlesim !== 'editor';
  const editorGoster = !(yerlesim === 'sonuc' && durum.sonuclar.length > 0);
  const kosuyor = durum.kosuyor;
  const baglantiYok = acikBaglanti === null;
  const islemDugmesiKapali = baglantiYok || kosuyor || !durum.islemAcik;
  const islemIpucu = (anahtar: string) => (islemDugmesiKapali && !baglantiYok && !kosuyor ? `${cevir(anahtar)} — ${cevir('ws.islem-yok-ipucu')}` : cevir(anahtar));
  const saniye = sayiYaz(durum.gecenMs / 1000, { minimumFractionDigits: 1, maximumFractionDigits: 1 });

  return (
    <div className="worksheet" data-ws={no} data-kosu={durum.nesil} data-kosuyor={durum.kosuyor} data-kirli={kirli}>
      <div className="ws-arac-cubugu" role="toolbar">
        <BaglantiSecimi baglantilar={baglantilar} secili={acikBaglanti} sec={(ad) => {
          baglantiAyarla(ad);
          if (ad) oneriAyarla(null);
        }} />
        {baglantiYok && oneri && (
          <button type="button" className="dugme kucuk" data-eylem="ws-oneri" title={cevir(baglantilar.acik.includes(oneri) ? 'ws.oneri-ipucu-acik' : 'ws.oneri-ipucu')} onClick={() => {
            if (baglantilar.acik.includes(oneri)) {
              baglantiAyarla(oneri);
              oneriAyarla(null);
            }
          }}>
            {cevir('ws.oneri-baglan', oneri)}
          </button>
        )}
        <span className="ws-grup">
          <button type="button" className="dugme kucuk" data-eylem="ws-commit" disabled={islemDugmesiKapali} title={islemIpucu('ws.commit')} onClick={() => void kosucu.commit()}>
            {cevir('ws.etiket.commit')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-rollback" disabled={islemDugmesiKapali} title={islemIpucu('ws.rollback')} onClick={() => void kosucu.rollback()}>
            {cevir('ws.etiket.rollback')}
          </button>
          {durum.kopmaBildirimi && !durum.islemAcik && (
            <span className="ws-rozet geri-alindi" title={durum.kopmaBildirimi}>
              {cevir('ws.geri-alindi-rozet')}
            </span>
          )}
          {durum.islemAcik && (
            <span className="ws-rozet islem-acik" title={cevir('ws.islem-acik-ipucu')}>
              {durum.bekleyenSatir > 0 ? cevir('ws.islem-acik-satir', sayiYaz(durum.bekleyenSatir)) : cevir('ws.islem-acik')}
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
          <button type="button" className="dugme kucuk" data-eylem="ws-ac" title={cevir('ws.dosya-ac')} onClick={() => void ac()}>
            {cevir('ws.etiket.ac')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-kaydet" title={cevir('ws.kaydet')} onClick={() => void kaydet()}>
            {cevir('ws.etiket.kaydet')}
          </button>
        </span>
        <span className="ws-grup">
          <button type="button" className="dugme kucuk birincil" data-eylem="ws-calistir" disabled={kosuyor} title="F9" onClick={() => kos('statement')}>
            {cevir('ws.calistir')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-script" disabled={kosuyor} title={`${cevir('ws.script')} (F5)`} onClick={() => kos('script')}>
            {cevir('ws.etiket.script')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-iptal" disabled={!kosuyor} title={cevir('ws.iptal')} onClick={() => void kosucu.iptal()}>
            {cevir('ws.etiket.iptal')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-debug" disabled title={cevir('ws.debug-yok')}>
            {cevir('ws.etiket.debug')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-tuning" disabled title={cevir('ws.tuning-yok')}>
            {cevir('ws.etiket.tuning')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-yorum" title={cevir('editor.yorum-satir')} onClick={() => kontrolRef.current?.komut(YORUM_EYLEMI)}>
            {cevir('ws.etiket.yorum')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-plan" title={`${cevir('ws.plan')} (F10)`} onClick={planGoster}>
            {cevir('ws.etiket.plan')}
          </button>
        </span>
        <span className="ws-grup">
          <button type="button" className="dugme kucuk" data-eylem="ws-gecmis" title={cevir('ws.gecmis-ipucu')} onClick={() => tutamacRef.current?.gecmis()}>
            {cevir('ws.etiket.gecmis')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-bul" title={cevir('ws.bul-ipucu')} onClick={() => kontrolRef.current?.bul(false)}>
            {cevir('ws.etiket.bul')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-bicimlendir" title={cevir('ws.bicimlendir')} onClick={() => kontrolRef.current?.bicimlendir()}>
            {cevir('ws.etiket.bicimlendir')}
          </button>
          <button type="button" className="dugme kucuk" data-eylem="ws-buyut" aria-pressed={yerlesim !== 'normal'} title={cevir('buyut.ipucu')} onClick={buyutmeDondur}>
            {cevir('ws.etiket.buyut')}
          </button>
        </span>
        {kosuyor && <span className="ws-kosuyor">{cevir(durum.iptalEdiliyor ? 'ws.iptal-ediliyor' : 'ws.kosuyor', saniye)}</span>}
      </div>
      {editorGoster && (
        <div className="ws-editor">
          <Suspense fallback={<div className="calisma-sayfasi yukleniyor">{cevir('ortak.yukleniyor')}</div>}>
            <Editor
              tema={tema}
              aktif={aktif}
              yerImiAnahtari={`ws:${no}`}
              baglanti={acikBaglanti}
              calistirMenusu
              onImlec={onImlec}
              onKirli={editorKirli}
              onDegisim={degisim}
              isaretler={durum.isaretler}
              disKontrol={disKontrol}
            />
          </Suspense>
        </div>
      )}
      {sonucGoster && (
        <div className="ws-sonuc" style={yerlesim === 'sonuc' ? { flex: 1 } : { height: sonucYuksekligi }}>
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
          <div className="ws-sekmeler" role="tablist">
            {durum.sonuclar.map((s, i) => (
              <span key={i} className={`ws-sekme${i === durum.secili ? ' secili' : ''}${s.tur === 'hata' || s.tur === 'baglantisiz' ? ' hatali' : ''}`}>
                <button type="button" role="tab" aria-selected={i === durum.secili} className="ws-sekme-etiket" onClick={() => sonucSec(i)}>
                  {s.etiket}
                </button>
                <button type="button" className="ws-sekme-kapat" aria-label={cevir('ortak.kapat')} onClick={() => kosucu.sekmeKapat(i)}>
                  ×
                </button>
              </span>
            ))}
          </div>
          <div className="ws-sonuc-govde">
            {secili && <SonucGorunumu girdi={secili} sira={durum.secili} kosucu={kosucu} izgaraKontrol={(k) => (izgaraRef.current = k)} tumunuAktar={acikBaglanti ? (sql, ad) => tumunuAktarAyarla({ baglanti: acikBaglanti, sql, ad }) : undefined} satiraGit={(s, k) => kontrolRef.current?.araligiSec(...konumdanAralik(editorAnlik().metin, s, k))} />}
          </div>
        </div>
      )}
      {tumunuAktar && (
        <TumunuAktarDiyalogu
          baglanti={tumunuAktar.baglanti}
          sql={tumunuAktar.sql}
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
      {diyalog?.tur === 'gecmis' && (
        <GecmisPenceresi
          baglanti={diyalog.baglanti}
          kapat={() => diyalogAyarla(null)}
          sec={(sql) => {
            diyalogAyarla(null);
            const e = gecmistenEkle(editorAnlik().metin, sql);
            kontrolRef.current?.icerikDegistir(e.metin);
            kontrolRef.current?.araligiSec(e.secimBas, e.secimSon);
            anlikRef.current = { metin: e.metin, imlec: e.secimSon, secim: { bas: e.secimBas, son: e.secimSon } };
            kirliAyarla(true);
          }}
        />
      )}
    </div>
  );
}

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
}: {
  girdi: SonucGirdisi;
  sira: number;
  kosucu: WorksheetKosucu;
  izgaraKontrol: (k: IzgaraDisKontrol | null) => void;
  satiraGit: (satir: number, kolon: number) => void;
  tumunuAktar?: (sql: string, ad: string | null) => void;
}) {
  if (girdi.tur === 'plan') return <div className="ws-bilgi">{cevir('ws.plan-surumde-yok')}</div>;
  if (girdi.tur === 'baglantisiz') return <div className="ws-bilgi uyari">{girdi.hata}</div>;
  if (girdi.tur === 'hata') return <HataPaneli girdi={girdi} satiraGit={satiraGit} />;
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
        onDahaGetir={girdi.bitti ? undefined : () => kosucu.dahaGetir(sira)}
        insertTablo={duzen?.tablo || null}
        aktarimAdi={duzen?.tablo || sorguTablosu(girdi.sql)}
        onTumunuAktar={tumunuAktar ? () => tumunuAktar(girdi.sql, duzen?.tablo || sorguTablosu(girdi.sql)) : undefined}
        disKontrol={izgaraKontrol}
        onMesaj={mesajEkle}
      />
    );
  }
  const etkilenen = typeof s.etkilenen === 'number' && /^\s*(insert|update|delete|merge)\b/i.test(girdi.sql) ? cevir('ws.etkilenen', sayiYaz(s.etkilenen)) : '';
  return (
    <div className="ws-bilgi basarili">
      {cevir('ws.tamamlandi')}
      {etkilenen} ({s.sureMs ?? 0} ms)
    </div>
  );
}

function HataPaneli({ girdi, satiraGit }: { girdi: Extract<SonucGirdisi, { tur: 'hata' }>; satiraGit: (satir: number, kolon: number) => void }) {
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
            <button key={i} type="button" className="dugme kucuk" disabled title={cevir('ws.cagri-yigini-yok')}>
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

