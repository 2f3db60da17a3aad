// The main window: top bar, the code editor, the status bar, notification cards and the update
// dialogs, and the window's answers to menu actions, shortcuts and back-end events.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { anaPencereyiOneGetir, bekleyenDosyalariAl, dosyaAc, ekPencereAc, olcumKaydet, paletAra, uzunIsIptal, uzunIsler, wsPencereleriKapat } from '../api/komutlar';
import { bekleyenDosyaDinle, cekirdekAl } from '../api/olay';
import { istekleriYanitla } from '../api/pencereArasi';
import { useOlay } from '../api/useOlay';
import { gecerliPencere } from '../cerceve/pencere';
import { arkaUcAyarlariniIzle } from '../ayarlar/arkaUc';
import { sayiYaz } from '../dil/bicim';
import { dilDegistirVeYenidenYukle, yenidenYuklemedenAl, yenidenYuklemeyeSakla } from '../ayarlar/yenidenYukleme';
import { zoomAdimi, zoomKaydet, zoomOku, zoomSinirla, zoomUygula, type ZoomYonu } from '../ayarlar/zoom';
import { sayfaOlayiDinle, sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { cikis, cokmedenSonraYuklendi } from '../cerceve/surec';
import { cevir } from '../dil/cevir';
import { BildirimKartlari } from '../durum/BildirimKartlari';
import { DurumCubugu } from '../durum/DurumCubugu';
import { guncellemeDenetle, type Guncelleme, type Guncelleyici } from '../durum/guncelleme';
import { GuncelDiyalogu, GuncellemeDiyalogu } from '../durum/GuncellemeDiyaloglari';
import { mesajEkle } from '../durum/mesajlar';
import { imlecDeposu, izlemeDurumunuYenile, olcumYaz } from '../durum/notlar';
import { aktifEditorKontrolu, aktifYerImi } from '../editor/aktifEditor';
import { editorKisayollariniBagla } from '../editor/kisayolBaglantisi';
import { EditorYeri } from '../editor/EditorYeri';
import { hataMetni } from '../hata/hataMetni';
import { anaPencereKisayollariniKur, EYLEM_MENU_KIMLIGI } from '../kisayol/eylemler';
import { eylemTetikle, katmanAcikMi, kisayolGoster, kisayolTetikle, kombinasyon, tusDinleyicisiniKur } from '../kisayol/kayit';
import { kisayolHaritasi } from '../ayarlar/kisayollar';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { ayarlar } from '../ayarlar/depo';
import { baglantiYoneticisi, sekmeSayaciniAyarla } from '../baglanti/anaDurum';
import { BaglantiSecici } from '../baglanti/BaglantiSecici';
import { OnayDiyalogu } from '../baglanti/OnayDiyalogu';
import { ProdSerit } from '../baglanti/ProdSerit';
import { prodMu } from '../baglanti/tanim';
import { veriAktarAc, VeriAktarKatmani } from '../aktar/veriAktarKatmani';
import { agacOncedeni, agactanExport, ExportFonu, menudenExport } from './exportFonu';
import { menuKutusu, SolPanel, type SolPanelCagrilari } from '../baglanti/SolPanel';
import { anaAgacCagrilari, type WorksheetIstegi } from '../solpanel/agacCagrilari';
import { semaAgacCagrilari } from '../sema/agacEylemleri';
import { YeniObjeMenusu } from '../sema/YeniObjeMenusu';
import { yeniObjeAc, type YeniObjeOrtami } from '../sema/yeniObjeAc';
import type { YeniObjeTuru } from '../sema/yeniObje';
import { useBaglantiBaslangici, useBaglantiDurumu } from '../baglanti/useBaglantilar';
import { useKatalogSenkronu } from '../katalog/useKatalogSenkronu';
import { usePaletIsitma } from '../palet/paletIsitma';
import { hataBildirAc } from '../ortak/hataBildir';
import { Ikon } from '../ortak/Ikon';
import { JS_HATA_OLAYI } from '../ortak/jsHatalari';
import { kaliciDepo } from '../ortak/kaliciDepo';
import type { TemaDurumu } from '../tema/mod';
import { onaySor } from '../baglanti/onay';
import { aktifWorksheet, type AktarmaTuru, type AktifWorksheet } from '../worksheet/aktifWorksheet';
import { AltPanel } from '../worksheet/AltPanel';
import { EklentilerPaneli } from '../eklentiler/EklentilerPaneli';
import { cikisAkisi, kosanIsler } from '../worksheet/cikis';
import { sifreMaskele } from '../worksheet/kosuMantigi';
import { bostaMesaji } from '../worksheet/bostaDenetci';
import { bostaDenetcisi, islemDurumuKesin } from '../worksheet/ortam';
import { useMenuMaddeleri, useWsBaglami } from '../worksheet/useMenuMaddeleri';
import { useDepo } from '../ortak/depo';
import { satiraGitKutusunuAc, SekmeAlani, sekmeYoneticisi, WorksheetKutusu, YerImleriKutusu } from '../sekmeler';
import { kaynakAc, kaynakAgacCagrilari, kaynakGorunumu, kaynakObjeAc, yerImiKaynaginiAc, type KaynakOrtami } from './kaynakSekmeleri';
import { tanimAc, type TanimIstegi } from '../worksheet/tanimGit';
import { worksheetTestBlogu } from '../kaynak';
// The palette stays in the first chunk: it is typed into the moment its key opens it, and
// what is typed must not reach the editor while its chunk would be on its way.
import { Palet } from '../palet/Palet';
import { kaynakTipi } from '../palet/paletMantigi';
import { SATIRA_ATLAMA_OLAYI } from '../editor/satiraAtlama';
import { dugumunSekmesi } from '../sekmeler/editoreGit';
import { tanimAgacCagrilari, tanimGorunumu } from '../describe';
import { GitSekmesi } from '../git/GitSekmesi';
import { DbaPaneli } from '../dba/DbaPaneli';
import { DbaKutusu } from '../dba/DbaKutusu';
import type { DbaSekmesi } from '../dba/mantik';
import { gitHedefineAbone } from '../git/hedef';
import { BreakpointKutusu, DebugCubugu, DebugDiyaloglari, debugDenetcisi } from '../debug';
import { ciktiEkle } from '../worksheet/cikti';
import { GitUstbarDugmesi } from '../git/GitUstbarDugmesi';
import { GitBildirimKartlari } from '../git/GitBildirimKartlari';
import { gitOzetDeposu, useGitOzetleri, useGitOzetYenileme } from '../git/ozetDeposu';
import { useGitProjeleri } from '../git/projeler';
import { GitDosyaPaneli } from '../git/GitDosyaPaneli';
import { gitHedefiIste } from '../git/hedef';

/** The idle checker's closed sessions go to the message list; returns what stops that. */
function bostaBildirimi(): () => void {
  bostaDenetcisi().bildirimAyarla((basliklar) => mesajEkle(bostaMesaji(basliklar), 'bilgi'));
  return () => bostaDenetcisi().bildirimAyarla(null);
}

const imlecBildir = (satir: number, kolon: number) => imlecDeposu.ayarla([satir, kolon]);

/** Runs an editor action of the menu on the active editor; false when there is none. */
function editorEylemi(kimlik: string): boolean {
  const kontrol = aktifEditorKontrolu();
  const yerImi = aktifYerImi();
  switch (kimlik) {
    case 'bicimlendir':
      kontrol?.bicimlendir();
      return kontrol !== null;
    case 'bul':
    case 'degistir':
      kontrol?.bul(kimlik === 'degistir');
      return kontrol !== null;
    case 'yer-imi':
      yerImi?.degistir();
      return yerImi !== null;
    case 'yer-imi-sonraki':
      yerImi?.sonraki();
      return yerImi !== null;
    case 'yer-imi-onceki':
      yerImi?.onceki();
      return yerImi !== null;
    default:
      return false;
  }
}

/** Menu actions that act on the active worksheet, by their id. */
const WS_EYLEMLERI: Readonly<Record<string, (ws: AktifWorksheet) => void>> = {
  'calistir-statement': (ws) => ws.statementKos(),
  'calistir-script': (ws) => ws.scriptKos(),
  plan: (ws) => ws.planGoster(),
  debug: (ws) => ws.debug(),
  tuning: (ws) => ws.tuning(),
  iptal: (ws) => ws.iptal(),
  commit: (ws) => ws.commit(),
  rollback: (ws) => ws.rollback(),
  kaydet: (ws) => void ws.kaydet(),
  'dosya-ac': (ws) => ws.ac(),
  gecmis: (ws) => ws.gecmis(),
  ...Object.fromEntries(
    (['csv', 'xlsx', 'json', 'insert', 'tumu'] as AktarmaTuru[]).map((t) => [`aktar-${t}`, (ws: AktifWorksheet) => ws.aktar(t)]),
  ),
};

type GuncellemeGorunumu = { tur: 'teklif'; guncelleme: Guncelleme } | { tur: 'guncel' } | null;

/** The export's ways in, on the connection active at the moment of asking. */
function exportIstemi() {
  return {
    aktif: baglantiYoneticisi().al().aktif,
    mesaj: (m: string, tur: 'hata' | 'uyari') => mesajEkle(m, tur),
    baglantilariAc: () => baglantiYoneticisi().yonet(null),
  };
}

function ilkSatir(metin: string): string {
  return metin.split('\n', 1)[0] ?? '';
}

export interface AnaUygulamaOzellikleri {
  tema: TemaDurumu;
  guncelleyici?: Guncelleyici;
}

/** The longest the quit waits for the kept values to reach the disk. */
const KALICI_BEKLEME_MS = 3000;

/** Asks every view to hand over what it keeps and waits until that is on the disk (bounded). */
function kalicilariYaz(): Promise<void> {
  sayfaOlayiYay('tsvdl-kalici-bosalt', null);
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const sure = new Promise<void>((coz) => (zamanlayici = setTimeout(coz, KALICI_BEKLEME_MS)));
  return Promise.race([kaliciDepo().bosalt(), sure]).finally(() => clearTimeout(zamanlayici));
}

export function AnaUygulama({ tema, guncelleyici }: AnaUygulamaOzellikleri) {
  const [guncelleme, guncellemeAyarla] = useState<GuncellemeGorunumu>(null);
  const [altPanel, altPanelAyarla] = useState(true);
  // Shown at every start: the toggle lasts as long as the window.
  const [solPanelAcik, solPanelAyarla] = useState(true);
  const [paletAcik, paletAyarla] = useState(false);
  const sekmeler = sekmeYoneticisi();
  const cikiliyor = useRef(false);
  // Another view asked to show a project's file in the git tab: bring the tab forward.
  useEffect(() => gitHedefineAbone(() => sekmeler.panelAc('git')), [sekmeler]);

  const cik = useCallback(() => {
    if (cikiliyor.current) return;
    cikiliyor.current = true;
    void cikisAkisi({
      kosan: () => sekmeler.kosanSayisi(),
      islemli: async () => (await islemDurumuKesin(''))?.islemli.length ?? null,
      dosyalar: () => sekmeler.kirliDosyalar(),
      debug: () => debugDenetcisi().bitmemisBaglanti(),
      hepsiniKaydet: () => sekmeler.hepsiniKaydet(),
      isler: () => uzunIsler().then(kosanIsler, () => null),
      isiBitir: (id) => uzunIsIptal(id),
      sor: onaySor,
      // What is kept in the data folder is on the disk before the process goes.
      cik: () => void kalicilariYaz().then(() => cikis(0)).catch(() => undefined),
    }).finally(() => {
      cikiliyor.current = false;
    });
  }, [sekmeler]);
  const temaRef = useRef(tema);
  temaRef.current = tema;

  const guncellemeKontrol = useCallback(
    (elle: boolean) => {
      if (!guncelleyici) {
        if (elle) mesajEkle(cevir('uygulama.eylem-yok'), 'durum');
        return;
      }
      void guncellemeDenetle(() => guncelleyici.kontrolEt(), elle, {
        guncellemeVar: (g) => guncellemeAyarla({ tur: 'teklif', guncelleme: g }),
        guncel: () => guncellemeAyarla({ tur: 'guncel' }),
        hata: (metin) => mesajEkle(cevir('mesaj.guncelleme-kontrol-hata', metin), 'hata'),
      });
    },
    [guncelleyici],
  );

  const zoom = useCallback((yon: ZoomYonu) => {
    const yeni = zoomAdimi(zoomOku(), yon);
    zoomKaydet(yeni);
    zoomUygula(yeni);
    mesajEkle(cevir('mesaj.zoom', yeni), 'durum');
  }, []);

  const menuEylemi = useCallback(
    (kimlik: string) => {
      const wsEylemi = WS_EYLEMLERI[kimlik];
      if (wsEylemi) {
        const ws = aktifWorksheet();
        if (ws) wsEylemi(ws);
        else mesajEkle(cevir('ws.once-worksheet'), 'uyari');
        return;
      }
      switch (kimlik) {
        case 'yeni-worksheet':
          sekmeler.yeni();
          return;
        case 'dosya-ac':
          // The menu opens a file in a tab of its own; the worksheet's toolbar opens into itself.
          void dosyaAc().then(
            (f) => f && sekmeler.dosyalariAc([{ yol: f.yol, ad: f.ad ?? f.yol.split(/[\\/]/).pop() ?? f.yol, icerik: f.icerik }]),
            (e: unknown) => mesajEkle(cevir('ws.acma-hatasi', hataMetni(e)), 'hata'),
          );
          return;
        case 'sekme-kapat': {
          const d = sekmeler.al();
          void sekmeler.kapat(d.ortak !== null && d.ortakOdakta ? d.ortak : d.aktif);
          return;
        }
        case 'sekme-digerleri-kapat':
          void sekmeler.topluKapat('digerleri', sekmeler.al().aktif);
          return;
        case 'sekme-tumu-kapat':
          void sekmeler.topluKapat('tumu', null);
          return;
        case 'sekme-geri-ac':
          sekmeler.geriAc();
          return;
        case 'sekme-bol':
          sekmeler.bolDegistir();
          return;
        case 'ws-ayir':
          void sekmeler.ayir();
          return;
        case 'onceki-sekme':
          sekmeler.onceki();
          return;
        case 'geri':
          sekmeler.geri();
          return;
        case 'ileri':
          sekmeler.ileri();
          return;
        case 'sonraki-sekme':
          sekmeler.sonraki();
          return;
        case 'editor-buyut': {
          const ws = aktifWorksheet();
          if (ws) ws.buyutmeDondur();
          else mesajEkle(cevir('buyut.worksheet-yok'), 'uyari');
          return;
        }
        case 'alt-panel':
          altPanelAyarla((g) => !g);
          return;
        case 'sol-panel':
          solPanelAyarla((g) => !g);
          return;
        case 'satira-git':
          if (!satiraGitKutusunuAc()) mesajEkle(cevir('ws.once-worksheet'), 'uyari');
          return;
        case 'palet':
          paletAyarla(true);
          return;
        case 'eklentiler':
          sekmeler.gorunumAc({ id: 'eklentiler', tur: 'eklentiler', baslik: cevir('eklentiler.sekme-baslik') });
          return;
        case 'ayarlar':
        case 'kisayollar':
          ekPencereAc('ayarlar', { kategori: kimlik === 'kisayollar' ? 'kisayollar' : null, aktifBaglanti: baglantiYoneticisi().al().aktif }).catch((e: unknown) =>
            mesajEkle(hataMetni(e), 'hata'),
          );
          return;
        case 'guncelle-kontrol':
          guncellemeKontrol(true);
          return;
        case 'tema-degistir':
          temaRef.current.degistir();
          return;
        case 'hata-bildir':
          void hataBildirAc(null);
          return;
        case 'baglantilar':
          baglantiYoneticisi().yonet(baglantiYoneticisi().al().aktif);
          return;
        case 'disa-aktar':
          menudenExport(exportIstemi());
          return;
        case 'baglanti-kapat': {
          // The menu closes the active connection at once, without the questions of the panel.
          const aktif = baglantiYoneticisi().al().aktif;
          if (aktif) void baglantiYoneticisi().kapat(aktif);
          return;
        }
        case 'bicimlendir':
        case 'bul':
        case 'degistir':
        case 'yer-imi':
        case 'yer-imi-sonraki':
        case 'yer-imi-onceki':
          if (!editorEylemi(kimlik)) mesajEkle(cevir('uygulama.eylem-yok'), 'durum');
          return;
        case 'cik':
          cik();
          return;
        case 'git':
          sekmeler.panelAc('git');
          return;
        case 'dba':
          sekmeler.panelAc('dba');
          return;
        default: {
          const kutu = menuKutusu(kimlik);
          if (kutu) sayfaOlayiYay('tsvdl-solpanel-kutu-degistir', kutu);
          else mesajEkle(cevir('uygulama.eylem-yok'), 'durum');
        }
      }
    },
    [guncellemeKontrol, cik, sekmeler],
  );

  // A page loaded again after the process behind it ended says so once, as a card: what the
  // user saw last may not all be back.
  useEffect(() => {
    void cokmedenSonraYuklendi().then(
      (evet) => evet && mesajEkle(cevir('uygulama.sayfa-yeniden-yuklendi'), 'hata'),
      () => undefined,
    );
  }, []);

  // The tabs: restored once at start (when the kept values have been read: the page's start asked
  // for them already), written at once when the page goes away; worksheet windows of an earlier
  // page are closed.
  useEffect(() => {
    let gecerli = true;
    const geriYuklendi = kaliciDepo()
      .yukle()
      .then(() => {
        if (gecerli) sekmeler.baslat(ayarlar().oturumGeriYukle, yenidenYuklemedenAl('paneller'));
      });
    void wsPencereleriKapat().catch(() => undefined);
    // Files handed to the program wait in the back end until the tabs exist: taken once the
    // event is heard (so none that arrives meanwhile is missed) and again after every event.
    const bekleyenleriAc = () =>
      void geriYuklendi.then(bekleyenDosyalariAl).then(
        (liste) => {
          const acilan = liste.filter((f) => f.hata === undefined);
          for (const f of liste) if (f.hata !== undefined) mesajEkle(`${f.ad}: ${f.hata}`, 'hata');
          if (acilan.length > 0) sekmeler.dosyalariAc(acilan.map((f) => ({ yol: f.yol, ad: f.ad, icerik: f.icerik ?? '' })));
        },
        () => undefined,
      );
    const bekleyenler = bekleyenDosyaDinle(bekleyenleriAc);
    void bekleyenler.hazir.then(bekleyenleriAc);
    const bosalt = () => sekmeler.kayitBosalt();
    const gizlenince = () => document.visibilityState === 'hidden' && bosalt();
    document.addEventListener('visibilitychange', gizlenince);
    window.addEventListener('pagehide', bosalt);
    window.addEventListener('beforeunload', bosalt);
    const birakmalar = [
      sayfaOlayiDinle('tsvdl-kalici-bosalt', bosalt),
      sayfaOlayiDinle('tsvdl-yeniden-yukleme-oncesi', () => yenidenYuklemeyeSakla('paneller', sekmeler.panelDurumu())),
      sekmeSayaciniAyarla((ad) => sekmeler.baglantiSekmeSayisi(ad)),
      bostaBildirimi(),
    ];
    return () => {
      gecerli = false;
      document.removeEventListener('visibilitychange', gizlenince);
      window.removeEventListener('pagehide', bosalt);
      window.removeEventListener('beforeunload', bosalt);
      for (const b of birakmalar) b();
      bekleyenler();
      bosalt();
    };
  }, [sekmeler]);

  useEffect(() => {
    editorKisayollariniBagla({
      tetikle: kisayolTetikle,
      kombinasyon,
      eylem: (ad) => {
        const kimlik = EYLEM_MENU_KIMLIGI[ad];
        if (kimlik) menuEylemi(kimlik);
      },
    });
    const birakmalar = [
      () => editorKisayollariniBagla(null),
      arkaUcAyarlariniIzle(),
      tusDinleyicisiniKur(),
      anaPencereKisayollariniKur({
        menuEylemi,
        satiraGit: () => eylemTetikle('klavye', 'satira-git', () => menuEylemi('satira-git')),
        geri: () => eylemTetikle('klavye', 'geri', () => menuEylemi('geri')),
        ileri: () => eylemTetikle('klavye', 'ileri', () => menuEylemi('ileri')),
        zoom,
      }),
      istekleriYanitla('ay-durum-sor', 'ay-durum', () => ({ kosan: 0, debugVar: debugDenetcisi().kosuVar() })),
      sayfaOlayiDinle('tsvdl-zoom', (detay) => {
        const yuzde = zoomSinirla(detay);
        zoomKaydet(yuzde);
        zoomUygula(yuzde);
      }),
      sayfaOlayiDinle('tsvdl-test-blogu', (d) =>
        d && void worksheetTestBlogu(d.baglanti, d.kelime, d.onek, (baslik, metin) => sekmeler.worksheetAc({ metin, baglanti: d.baglanti, baslik }), (m) => mesajEkle(m, 'durum')),
      ),
      // The go-to-line box took the cursor to a line: a place of its own in the history.
      sayfaOlayiDinle(SATIRA_ATLAMA_OLAYI, (d) => {
        const id = d && dugumunSekmesi(d.dugum);
        if (id) sekmeler.satiraGidildi(id, d.satir, d.onceki);
      }),
      sayfaOlayiDinle(JS_HATA_OLAYI, (detay) =>
        mesajEkle(cevir('uygulama.js-hata', ilkSatir(detay?.metin ?? '')), 'hata'),
      ),
    ];
    zoomUygula(zoomOku());
    void izlemeDurumunuYenile();
    guncellemeKontrol(false);
    return () => {
      for (const birak of birakmalar) birak();
    };
  }, [menuEylemi, zoom, guncellemeKontrol, sekmeler]);

  useOlay<string>('menu-secim', (kimlik) => {
    if (typeof kimlik !== 'string' || katmanAcikMi()) return;
    eylemTetikle('menu', kimlik, () => menuEylemi(kimlik));
  });
  useOlay<{ mesaj?: string }>('eski-oturum', (yuk) => yuk?.mesaj && mesajEkle(yuk.mesaj));
  useOlay<{ mesaj?: string }>('uzun-is-mesaj', (yuk) => yuk?.mesaj && mesajEkle(yuk.mesaj));
  useOlay<{ id: number; etiket: string; satir?: number; sureMs: number }>('uzun-is-bitti', (yuk) => {
    if (!yuk) return;
    const saniye = sayiYaz(yuk.sureMs / 1000, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
    mesajEkle(
      typeof yuk.satir === 'number'
        ? cevir('is.bitti-mesaj-satir', `#${yuk.id}`, yuk.etiket, sayiYaz(yuk.satir), saniye)
        : cevir('is.bitti-mesaj', `#${yuk.id}`, yuk.etiket, saniye),
      'bilgi',
    );
  });
  useOlay<null>('cikis-istegi', () => cik());
  // The detached worksheet windows.
  useOlay<{ sekmeId?: unknown; metin?: unknown }>('wsp-icerik', (y) => sekmeler.ayrikOlaylari.icerik(y));
  useOlay<Record<string, unknown>>('wsp-degisti', (y) => sekmeler.ayrikOlaylari.degisti(y));
  useOlay<{ sekmeId?: unknown; kosuyor?: unknown }>('wsp-kosuyor', (y) => sekmeler.ayrikOlaylari.kosuyor(y));
  useOlay<{ sekmeId?: unknown; metin?: unknown }>('wsp-geri', (y) => sekmeler.ayrikOlaylari.geri(y));
  useOlay<unknown>('wsp-kapandi', (etiket) => sekmeler.ayrikOlaylari.kapandi(etiket));
  useOlay<unknown>('wsp-mesaj', (m) => typeof m === 'string' && mesajEkle(m));
  useOlay<unknown>('wsp-menu', (kimlik) => {
    if (typeof kimlik !== 'string' || katmanAcikMi()) return;
    menuEylemi(kimlik);
  });
  useOlay<{ sql?: unknown; baslik?: unknown; baglanti?: unknown; eylem?: unknown }>('wsp-sql-ac', (y) => {
    if (typeof y?.sql !== 'string') return;
    void anaPencereyiOneGetir().catch(() => undefined);
    const eylem = y.eylem === 'plan' || y.eylem === 'tuning' ? y.eylem : undefined;
    sekmeler.worksheetAc({ metin: y.sql, baslik: typeof y.baslik === 'string' ? y.baslik : undefined, baglanti: typeof y.baglanti === 'string' ? y.baglanti : undefined, ...(eylem ? { otoEylem: eylem } : {}) });
  });
  useOlay<{ sekmeId?: unknown; ad?: unknown }>('wsp-baglan', (y) => {
    if (typeof y?.sekmeId !== 'string' || typeof y.ad !== 'string') return;
    const { sekmeId, ad } = y;
    const bagla = () => {
      sekmeler.ayrikOlaylari.degisti({ sekmeId, baglanti: ad });
      void cekirdekAl().then((c) => c.emit('wsp-sekme', { sekmeId, baglanti: ad, oneri: null })).catch(() => undefined);
    };
    if (baglantiYoneticisi().al().acik.includes(ad)) bagla();
    else void baglantiYoneticisi().baglan(ad).then((hata) => hata === null && bagla());
  });
  useOlay<null>('wsp-durum-iste', () => wspDurumYay());
  useOlay<unknown>('ek-mesaj', (yuk) => typeof yuk === 'string' && mesajEkle(yuk));
  useOlay<null>('ay-yeniden-yukle', () => void dilDegistirVeYenidenYukle());
  useOlay<{ baglam?: string | null }>('hata-bildir-iste', (yuk) => void hataBildirAc(yuk?.baglam ?? null));

  useBaglantiBaslangici(mesajEkle);
  const baglanti = useBaglantiDurumu();
  // Each git project's summary: the top bar's Git button, the git tab and the source banners read it.
  const gitProjeleri = useGitProjeleri();
  const gitOzetleri = useGitOzetleri();
  useGitOzetYenileme(gitProjeleri.liste, baglanti.aktif);
  const gitKaynak = useMemo(
    () => ({ projeler: gitProjeleri.liste ?? [], ozetler: gitOzetleri, tazele: (ad: string) => void gitOzetDeposu.tazele(ad) }),
    [gitProjeleri.liste, gitOzetleri],
  );
  const wspDurumYay = useCallback(() => {
    const d = baglantiYoneticisi().al();
    void cekirdekAl().then((c) => c.emit('wsp-durum', { acikBaglantilar: d.acik, kimlikler: d.kimlikler })).catch(() => undefined);
  }, []);
  const ayrikVar = useDepo(sekmeler.depo).ayrik.length > 0;
  useEffect(() => {
    if (ayrikVar) wspDurumYay();
  }, [ayrikVar, baglanti.acik, baglanti.kimlikler, wspDurumYay]);
  const { ilerleme: senkron, agacSurumu } = useKatalogSenkronu(baglanti.aktif, baglanti.acik);
  usePaletIsitma(baglanti.aktif, baglanti.aktif !== null && baglanti.acik.includes(baglanti.aktif), agacSurumu);
  const sekmeDurumu = useDepo(sekmeler.depo);
  const odakliId = sekmeDurumu.ortak !== null && sekmeDurumu.ortakOdakta ? sekmeDurumu.ortak : sekmeDurumu.aktif;
  const odakli = sekmeDurumu.sekmeler.find((s) => s.id === odakliId);
  const sekmeBaglantisi = odakli && (odakli.tur === 'worksheet' || odakli.tur === 'kaynak') ? (odakli.baglanti ?? null) : null;
  // The connection in view: the focused tab's own, else the window's active one.
  const gosterilen = sekmeBaglantisi ?? baglanti.aktif;
  const gosterilenTanim = baglanti.tanimlar.find((t) => t.ad === gosterilen);
  const wsBaglami = useWsBaglami();
  useMenuMaddeleri(wsBaglami, gosterilen !== null && baglanti.acik.includes(gosterilen));

  const baglan = useCallback((ad: string) => void baglantiYoneticisi().baglan(ad), []);
  const altPaneliGoster = useCallback(() => altPanelAyarla(true), []);

  // The tree and the Recent list open their statements in a new worksheet tab.
  const kaynakOrtami = useMemo<KaynakOrtami>(() => ({ acici: sekmeler, aktifBaglanti: () => baglantiYoneticisi().al().aktif }), [sekmeler]);
  const solPanelCagrilari = useMemo<SolPanelCagrilari>(() => {
    const worksheetAc = ({ metin, baglanti, baslik }: WorksheetIstegi) => {
      sekmeler.worksheetAc({ metin, baglanti: baglanti ?? baglantiYoneticisi().al().aktif, baslik });
    };
    const ana = { onWorksheetAc: worksheetAc, onMesaj: (m: string) => mesajEkle(m, 'durum'), onOlcum: (o: string, ms: number, d: string) => void olcumKaydet(o, ms, d).catch(() => undefined) };
    // The tree makes its connection the active one before it asks for an import.
    const veriAktar = (owner: string, tablo: string) => {
      const d = baglantiYoneticisi().al();
      if (d.aktif === null) return;
      veriAktarAc({ baglanti: d.aktif, owner, tablo, prod: prodMu(d.tanimlar.find((t) => t.ad === d.aktif)) });
    };
    // a table opens its description; the table actions run on the active connection
    const etkin = () => {
      const d = baglantiYoneticisi().al();
      const ad = d.aktif !== null && d.acik.includes(d.aktif) ? d.aktif : null;
      return { ad, prodMu: prodMu(d.tanimlar.find((t) => t.ad === ad)) };
    };
    const agac = tanimAgacCagrilari({ acici: sekmeler, baglanti: etkin, mesaj: ana.onMesaj }, kaynakAgacCagrilari(kaynakOrtami, anaAgacCagrilari(ana, () => baglantiYoneticisi().al().aktif)));
    // the table and sequence dialogs of the tree's menus
    const sema = semaAgacCagrilari({ objeAc: (o, t, a) => agac.onObjeAc?.(o, t, a), mesaj: ana.onMesaj });
    // the new-object wizard and the dialogs it routes to, from a schema or a folder of the tree
    const yeni: YeniObjeOrtami = { mesaj: ana.onMesaj, objeAc: (o, t, a) => agac.onObjeAc?.(o, t, a) };
    const onYeniObje = (tur: string, owner: string) => void yeniObjeAc(tur as YeniObjeTuru, owner, yeni);
    const onDisaAktar = (owner: string, tip: string, ad: string) => agactanExport(exportIstemi(), agacOncedeni(owner, tip, ad));
    // A file entry of the Favorites opens as a tab of its own, read from its git project.
    const onDosyaAc = (f: { yol: string; ad: string; icerik: string }) => sekmeler.dosyalariAc([f]);
    return { ...agac, ...sema, onYeniObje, onDisaAktar, onVeriAktar: veriAktar, onSonSqlAc: (sql) => worksheetAc({ metin: sql }), onDosyaAc, sqlMaskele: sifreMaskele };
  }, [kaynakOrtami, sekmeler]);

  // The tracked-objects window opens an object here: this window comes forward with its source.
  useOlay<{ owner?: unknown; tip?: unknown; ad?: unknown }>('gi-obje-ac', (y) => {
    if (typeof y?.owner !== 'string' || typeof y.tip !== 'string' || typeof y.ad !== 'string') return;
    const pencere = gecerliPencere();
    void pencere.goster().then(() => pencere.odakla()).catch(() => undefined);
    kaynakAc(kaynakOrtami, { owner: y.owner, tip: y.tip, obje: y.ad });
  });

  // Go to definition from a worksheet here or in a detached window: a table opens its
  // description, anything else its source tab.
  const tanimGit = useCallback(
    (b: string | null, istek: TanimIstegi) =>
      void tanimAc(b, istek, (owner, tip, ad, uye) => {
        if (tip === 'TABLE') solPanelCagrilari.onObjeAc?.(owner, tip, ad);
        else kaynakAc(kaynakOrtami, { owner, tip, obje: ad, ...(uye ? { hedef: uye } : {}) }, b);
      }).then((m) => m && mesajEkle(m, 'uyari')),
    [kaynakOrtami, solPanelCagrilari],
  );
  useOlay<{ kelime?: unknown; onceki?: unknown; baglanti?: unknown }>('wsp-tanim-git', (y) => {
    if (typeof y?.kelime !== 'string') return;
    void anaPencereyiOneGetir().catch(() => undefined);
    const b = typeof y.baglanti === 'string' ? y.baglanti : baglantiYoneticisi().al().aktif;
    tanimGit(b, { kelime: y.kelime, onceki: typeof y.onceki === 'string' ? y.onceki : null });
  });
  // The debugger's way to the window: Output, source tabs, a worksheet's tab, the bottom panel.
  useEffect(() => {
    debugDenetcisi().ortamAyarla({
      ciktiEkle,
      mesaj: mesajEkle,
      kaynakAc: (owner, tip, ad, satir, b) => void kaynakAc(kaynakOrtami, { owner, tip, obje: ad, ...(satir > 0 ? { satir } : {}) }, b),
      wsSatiraGit: (wsId) => {
        const s = sekmeler.al().sekmeler.find((x) => x.tur === 'worksheet' && x.wsId === wsId);
        if (s && sekmeler.al().aktif !== s.id) sekmeler.etkinlestir(s.id);
      },
      altPaneliGoster: () => altPanelAyarla(true),
    });
  }, [kaynakOrtami, sekmeler]);
  // A load of this page (a reload too) leaves any run without the page that drove it.
  useEffect(() => void debugDenetcisi().sahipsizleriDurdur(), []);
  const kaynaktaAc = useCallback(
    (owner: string, tip: string, ad: string, satir: number, b: string | null) => void kaynakAc(kaynakOrtami, { owner, tip, obje: ad, satir }, b),
    [kaynakOrtami],
  );
  // A call-stack frame opened in a detached window: its source in a tab here.
  useOlay<{ owner?: unknown; ad?: unknown; satir?: unknown; tip?: unknown; baglanti?: unknown }>('wsp-yigin-ac', (y) => {
    if (typeof y?.owner !== 'string' || typeof y.ad !== 'string' || typeof y.tip !== 'string' || typeof y.satir !== 'number') return;
    void anaPencereyiOneGetir().catch(() => undefined);
    kaynaktaAc(y.owner, y.tip, y.ad, y.satir, typeof y.baglanti === 'string' ? y.baglanti : baglantiYoneticisi().al().aktif);
  });

  // The tab area draws a tab again only when what it shows changed: the view of source and
  // describe tabs, and the left panel, are kept over their real inputs, so a switch between tabs
  // (which renders this window, as the tabs' state changed) leaves every other tab alone.
  const temaAdi = tema.koyu ? 'koyu' : 'acik';
  // The DBA panel follows the window's active connection; the left panel's box asks for a tab.
  const [dbaIstek, dbaIstekAyarla] = useState<{ sekme: DbaSekmesi; sayac: number } | null>(null);
  const dbaTip = baglanti.tanimlar.find((t) => t.ad === baglanti.aktif)?.tip;
  const dbaOrtami = dbaTip === 'prod' || dbaTip === 'test' || dbaTip === 'dev' ? dbaTip : 'yok';
  const dbaAc = useCallback(
    (sekme: DbaSekmesi) => {
      sekmeler.panelAc('dba');
      dbaIstekAyarla((o) => ({ sekme, sayac: (o?.sayac ?? 0) + 1 }));
    },
    [sekmeler],
  );
  const gorunum = useCallback(
    (s: Parameters<typeof kaynakGorunumu>[0], aktif: boolean) =>
      (s.tur === 'eklentiler' ? <EklentilerPaneli onMesaj={(m) => mesajEkle(m)} /> : null) ??
      kaynakGorunumu(s, aktif, { o: kaynakOrtami, baglantilar: baglanti, tema: temaAdi, Editor: EditorYeri, onImlec: imlecBildir, onObjeAc: solPanelCagrilari.onObjeAc, git: gitKaynak }) ??
      tanimGorunumu(s, { baglantilar: baglanti, onObjeAc: (o, t, a) => solPanelCagrilari.onObjeAc?.(o, t, a) }) ??
      (s.tur === 'git' ? <GitSekmesi aktifBaglanti={baglanti.aktif} aktif={aktif} onObjeAc={solPanelCagrilari.onObjeAc} onMesaj={(m) => mesajEkle(m)} /> : null) ??
      (s.tur === 'dba' ? (
        <DbaPaneli
          baglanti={baglanti.aktif}
          prod={dbaOrtami === 'prod'}
          ortam={dbaOrtami}
          kimlik={baglanti.aktif ? { db: baglanti.kimlikler[baglanti.aktif]?.db ?? undefined, kullanici: baglanti.kimlikler[baglanti.aktif]?.kul ?? undefined } : null}
          onMesaj={(m, hata) => mesajEkle(m, hata ? 'hata' : 'durum')}
          onOlcum={olcumYaz}
          istek={dbaIstek}
          gorunur={aktif}
          onSqlAc={(metin, baslik, eylem) =>
            sekmeler.worksheetAc({ metin, baslik, baglanti: baglanti.aktif ?? undefined, ...(eylem ? { otoEylem: eylem } : {}) })
          }
        />
      ) : null),
    [kaynakOrtami, baglanti, temaAdi, solPanelCagrilari, dbaIstek, dbaOrtami, gitKaynak, sekmeler],
  );
  // The git box: the focused tab's file is what "show open file" finds; the summaries' change
  // re-reads the states; a deploy opens a worksheet that runs it as a script.
  const acikDosyaYolu = odakli?.yol ?? null;
  const gitYenilemeAnahtari = useMemo(() => JSON.stringify(gitOzetleri), [gitOzetleri]);
  const aktifProd = prodMu(baglanti.tanimlar.find((t) => t.ad === baglanti.aktif));
  const gitPaneli = useMemo(
    () => (
      <GitDosyaPaneli
        projeler={gitProjeleri.liste ?? []}
        aktifBaglanti={baglanti.aktif}
        prod={aktifProd}
        acikDosyaYolu={acikDosyaYolu}
        yenilemeAnahtari={gitYenilemeAnahtari}
        onDosyaAc={(f) => sekmeler.dosyalariAc([f])}
        onScriptAc={(metin, baslik) => sekmeler.worksheetAc({ metin, baslik, baglanti: baglanti.aktif, otoKos: 'script' })}
        onIncelemeAc={(proje, yol) => gitHedefiIste(proje, { yol })}
        onMesaj={(m, tur) => mesajEkle(m, tur ?? 'durum')}
      />
    ),
    [gitProjeleri.liste, baglanti.aktif, aktifProd, acikDosyaYolu, gitYenilemeAnahtari, sekmeler],
  );
  const solPanel = useMemo(
    () => (
      <SolPanel
        git={gitPaneli}
        cagrilar={solPanelCagrilari}
        gizli={!solPanelAcik}
        yeniWorksheet={() => sekmeler.yeni()}
        worksheetler={<WorksheetKutusu yonetici={sekmeler} />}
        dba={<DbaKutusu baglanti={baglanti.aktif} ac={dbaAc} />}
        breakpoints={<BreakpointKutusu git={(k) => void kaynakAc(kaynakOrtami, { owner: k.owner, tip: k.tip, obje: k.ad, satir: k.satir }, k.baglanti)} />}
        yerImleri={
          <YerImleriKutusu
            yonetici={sekmeler}
            kaynakAc={(k, b) => (yerImiKaynaginiAc(kaynakOrtami, { owner: k.owner, tip: k.tip, obje: k.obje, ...(k.ddl ? { ddl: true } : {}) }, b, sekmeler.al().sekmeler) ? sekmeler.al().aktif : null)}
          />
        }
      />
    ),
    [solPanelCagrilari, sekmeler, kaynakOrtami, solPanelAcik, baglanti.aktif, dbaAc, gitPaneli],
  );

  const temaMetni = cevir('ustbar.tema-ipucu');
  const ayarlarKaydi = useAyarlar();
  const ayarKombosu = kisayolHaritasi(ayarlarKaydi.kisayolProfili, ayarlarKaydi.kisayolOzel).ayarlar;
  const ayarMetni = ayarKombosu ? cevir('ustbar.ayarlar-ipucu', kisayolGoster(ayarKombosu)) : cevir('kisayol.ayarlar');
  const paletKombosu = kisayolHaritasi(ayarlarKaydi.kisayolProfili, ayarlarKaydi.kisayolOzel).palet;
  const paletMetni = cevir('ustbar.palet-ipucu', paletKombosu ? kisayolGoster(paletKombosu) : '');
  return (
    <div className="ana-uygulama">
      <header className="ust-cubuk">
        <span className="uygulama-adi">Tessaravondel</span>
        <BaglantiSecici />
        <span className="esnek" />
        <YeniObjeMenusu
          bagli={baglanti.aktif !== null && baglanti.acik.includes(baglanti.aktif)}
          worksheet={() => sekmeler.yeni()}
          sec={(tur) => solPanelCagrilari.onYeniObje?.(tur, '')}
        />
        <GitUstbarDugmesi liste={gitProjeleri.liste ?? []} ozetler={gitOzetleri} aktifBaglanti={baglanti.aktif} ac={() => menuEylemi('git')} />
        <button type="button" className="ikon-dugme" data-eylem="dba" title={cevir('ustbar.dba-ipucu')} aria-label={cevir('ustbar.dba-ipucu')} onClick={() => menuEylemi('dba')}>
          <Ikon ad="dba" />
        </button>
        <button
          type="button"
          className="ikon-dugme"
          data-eylem="eklentiler"
          title={cevir('ustbar.eklentiler-ipucu')}
          aria-label={cevir('ustbar.eklentiler-ipucu')}
          onClick={() => menuEylemi('eklentiler')}
        >
          <Ikon ad="eklenti" />
        </button>
        <button type="button" className="ikon-dugme" data-eylem="palet" title={paletMetni} aria-label={paletMetni} onClick={() => menuEylemi('palet')}>
          <Ikon ad="bul" />
        </button>
        <button type="button" className="ikon-dugme" data-eylem="tema" title={temaMetni} aria-label={temaMetni} onClick={tema.degistir}>
          <Ikon ad={tema.koyu ? 'gunes' : 'ay'} />
        </button>
        <button
          type="button"
          className="ikon-dugme"
          data-eylem="ayarlar"
          title={ayarMetni}
          aria-label={ayarMetni}
          onClick={() => menuEylemi('ayarlar')}
        >
          <Ikon ad="ayarlar" />
        </button>
      </header>
      <ProdSerit baglanti={gosterilen} tanimlar={baglanti.tanimlar} commit={() => aktifWorksheet()?.commit()} rollback={() => aktifWorksheet()?.rollback()} />
      <div className="ana-govde">
        {solPanel}
        <main className="ana-gorunum">
          <SekmeAlani
            yonetici={sekmeler}
            tema={temaAdi}
            baglantilar={baglanti}
            Editor={EditorYeri}
            onImlec={imlecBildir}
            baglan={baglan}
            onTanimGit={tanimGit}
            onKaynakAc={kaynaktaAc}
            gorunum={gorunum}
          />
          <DebugCubugu />
          <AltPanel gorunur={altPanel} goster={altPaneliGoster} />
          <DebugDiyaloglari />
        </main>
      </div>
      <DurumCubugu
        baglaniyor={[...baglanti.baglaniyor][0] ?? null}
        sekmeBaglantisi={sekmeBaglantisi}
        bagli={gosterilen !== null && baglanti.acik.includes(gosterilen)}
        aktifBaglanti={gosterilen}
        tur={gosterilenTanim?.tip ?? null}
        kimlik={gosterilen ? (baglanti.kimlikler[gosterilen] ?? null) : null}
        senkron={senkron}
      />
      {paletAcik && (
        <Palet
          baglanti={baglanti.aktif}
          bagliMi={baglanti.aktif !== null && baglanti.acik.includes(baglanti.aktif)}
          onKapat={() => paletAyarla(false)}
          onObjeSec={({ owner, tip, ad }) => solPanelCagrilari.onObjeAc?.(owner, tip, ad)}
          onKaynakSec={({ owner, ad, aranan }, isabet) => {
            // The hit's own object: a stand-alone procedure or function has no package body.
            void paletAra(baglanti.aktif, ad, null)
              .then((objeler) => kaynakTipi(isabet, objeler), () => kaynakTipi(isabet, null))
              .then((tip) => kaynakObjeAc(kaynakOrtami, owner, tip, ad, { aranan }));
          }}
          onOlcum={olcumYaz}
        />
      )}
      <OnayDiyalogu />
      <VeriAktarKatmani bitti={(m) => mesajEkle(m, 'bilgi')} />
      <ExportFonu aktif={baglanti.aktif} mesaj={(m) => mesajEkle(m, 'durum')} />
      <BildirimKartlari />
      <GitBildirimKartlari projeler={gitProjeleri.liste ?? []} mesaj={mesajEkle} />
      {guncelleme?.tur === 'teklif' && guncelleyici && (
        <GuncellemeDiyalogu
          guncelleme={guncelleme.guncelleme}
          kur={(g, ilerleme) => guncelleyici.kurVeYenidenBaslat(g, ilerleme)}
          kapat={() => guncellemeAyarla(null)}
        />
      )}
      {guncelleme?.tur === 'guncel' && <GuncelDiyalogu kapat={() => guncellemeAyarla(null)} />}
    </div>
  );
}

