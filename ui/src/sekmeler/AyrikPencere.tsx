// A worksheet moved into a window of its own ("ws-" and its number). The main window stays the
// owner of the tab: this window tells it the text, title, dirty mark, connection and running
// state, and gives the tab back when it closes. The worksheet keeps its number, so it keeps its
// back-end session and any open transaction.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { anaPencereyiOneGetir } from '../api/komutlar';
import { cekirdekAl } from '../api/olay';
import { useOlay } from '../api/useOlay';
import { BOS_DURUM, type BaglantiDurumu, type Kimlik } from '../baglanti/anaDurum';
import { OnayDiyalogu } from '../baglanti/OnayDiyalogu';
import { ProdSerit } from '../baglanti/ProdSerit';
import { baglantiListesi, type BaglantiTanim } from '../baglanti/tanim';
import { gecerliPencere } from '../cerceve/pencere';
import { cevir } from '../dil/cevir';
import { ayrikPencereMesajlari, mesajDeposu, mesajEkle } from '../durum/mesajlar';
import { useDepo } from '../ortak/depo';
import { aktifYerImi } from '../editor/aktifEditor';
import { EditorYeri } from '../editor/EditorYeri';
import { editorKisayollariniBagla } from '../editor/kisayolBaglantisi';
import { eylemTetikle, katmanAcikMi, kisayolTetikle, kombinasyon, tusDinleyicisiniKur } from '../kisayol/kayit';
import { worksheetTestBlogu } from '../kaynak';
import { useIkincilIstek } from '../ortak/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { aktifWorksheet, type AktarmaTuru, type AktifWorksheet } from '../worksheet/aktifWorksheet';
import { AltPanel } from '../worksheet/AltPanel';
import { Worksheet } from '../worksheet/Worksheet';
import { ayrikKisayollariKur, ayrikMenuKimligi, ayrikZoomuIzle } from './ayrikKisayollar';
import { satiraGitKutusunuAc } from './satiraGit';
import type { AyrikIstek } from './yonetici';

export const SENKRON_GECIKMESI_MS = 300;

/** Menu actions this window runs on its own worksheet; the rest go to the main window. */
const KENDI_EYLEMLERI: Readonly<Record<string, (ws: AktifWorksheet) => void>> = {
  kaydet: (ws) => void ws.kaydet(),
  bul: (ws) => ws.bul(),
  degistir: (ws) => ws.degistir(),
  bicimlendir: (ws) => ws.bicimlendir(),
  'editor-buyut': (ws) => ws.buyutmeDondur(),
  'calistir-statement': (ws) => ws.statementKos(),
  'calistir-script': (ws) => ws.scriptKos(),
  plan: (ws) => ws.planGoster(),
  tuning: (ws) => ws.tuning(),
  iptal: (ws) => ws.iptal(),
  commit: (ws) => ws.commit(),
  rollback: (ws) => ws.rollback(),
  gecmis: (ws) => ws.gecmis(),
  debug: (ws) => ws.debug(),
  'satira-git': () => void satiraGitKutusunuAc(),
  'yer-imi': () => aktifYerImi()?.degistir(),
  'yer-imi-sonraki': () => aktifYerImi()?.sonraki(),
  'yer-imi-onceki': () => aktifYerImi()?.onceki(),
  ...Object.fromEntries((['csv', 'xlsx', 'json', 'insert', 'tumu'] as AktarmaTuru[]).map((t) => [`aktar-${t}`, (ws: AktifWorksheet) => ws.aktar(t)])),
};

const yay = (ad: string, yuk: unknown) => void cekirdekAl().then((c) => c.emit(ad, yuk)).catch(() => undefined);

/** The request of a window opened without one: a worksheet numbered by the label. */
function varsayilanIstek(etiket: string): AyrikIstek {
  const no = Number(etiket.slice(3));
  return { sekmeId: '', wsId: no, baslik: cevir('ws.baslik', no), icerik: 'SELECT * FROM dual;', baglanti: null, oneri: null, yol: null, kirli: false, acikBaglantilar: [], kimlikler: {} };
}

export function AyrikPencere({ etiket, tema }: { etiket: string; tema: { koyu: boolean } }) {
  // this page is the window: its messages are only listed, in its own list
  ayrikPencereMesajlari();
  const { istek } = useIkincilIstek<AyrikIstek>(etiket, varsayilanIstek(etiket), false);
  if (!istek) return null;
  return <AyrikWorksheet etiket={etiket} istek={istek} koyu={tema.koyu} />;
}

function AyrikWorksheet({ etiket, istek, koyu }: { etiket: string; istek: AyrikIstek; koyu: boolean }) {
  const [baslik, baslikAyarla] = useState(istek.baslik);
  const [kirli, kirliAyarla] = useState(istek.kirli);
  const [baglanti, baglantiAyarla] = useState<string | null>(istek.baglanti);
  const [acik, acikAyarla] = useState<readonly string[]>(istek.acikBaglantilar);
  const [kimlikler, kimliklerAyarla] = useState<Record<string, Kimlik>>(istek.kimlikler as Record<string, Kimlik>);
  const [tanimlar, tanimlarAyarla] = useState<readonly BaglantiTanim[] | null>(null);
  const [imlec, imlecAyarla] = useState<[number, number]>([1, 1]);
  const [altPanel, altPanelAyarla] = useState(false);
  const kosuyorRef = useRef(false);
  const metinRef = useRef(istek.icerik);
  const senkron = useRef<ReturnType<typeof setTimeout> | null>(null);
  const gitti = useRef(false);
  const sekmeId = istek.sekmeId;

  useEffect(() => {
    const geri = boyamadanSonra(() => void pencereyiAc(`Tessaravondel — ${istek.baslik}`));
    // Unreadable definitions count as none read, so nothing is dropped for want of them.
    baglantiListesi().then(tanimlarAyarla, () => undefined);
    yay('wsp-durum-iste', null);
    return geri;
  }, [istek.baslik]);

  useEffect(() => {
    void gecerliPencere().baslikAyarla(`Tessaravondel — ${baslik}`).catch(() => undefined);
  }, [baslik]);

  const durum: BaglantiDurumu = useMemo(
    () => ({ ...BOS_DURUM, tanimlar: tanimlar ?? [], yuklendi: tanimlar !== null, acik, aktif: baglanti, kimlikler }),
    [tanimlar, acik, baglanti, kimlikler],
  );

  /** Back to the main window with the editor's text; refused while a statement runs. */
  const geriDon = useCallback(() => {
    if (gitti.current) return;
    if (kosuyorRef.current) {
      mesajEkle(cevir('wsp.kosarken-donmez'), 'uyari');
      return;
    }
    gitti.current = true;
    if (senkron.current) clearTimeout(senkron.current);
    // The window goes only once the main window has the text: sent side by side, the destroy
    // could reach the back end first and take the page, and the unsent text, with it.
    void cekirdekAl()
      .then((c) => c.emit('wsp-geri', { sekmeId, metin: metinRef.current }))
      .catch(() => undefined)
      .then(() => gecerliPencere().yokEt())
      .catch(() => undefined);
  }, [sekmeId]);

  useEffect(() => {
    let birak: (() => void) | null = null;
    void gecerliPencere()
      .kapatmaIstendiginde(geriDon)
      .then((b) => (birak = b));
    return () => birak?.();
  }, [geriDon]);

  useOlay<{ acikBaglantilar?: unknown; kimlikler?: unknown }>('wsp-durum', (y) => {
    if (Array.isArray(y?.acikBaglantilar)) acikAyarla(y.acikBaglantilar.filter((x): x is string => typeof x === 'string'));
    if (y?.kimlikler && typeof y.kimlikler === 'object') kimliklerAyarla(y.kimlikler as Record<string, Kimlik>);
  });
  useOlay<{ sekmeId?: unknown; baglanti?: unknown }>('wsp-sekme', (y) => {
    if (y?.sekmeId !== sekmeId) return;
    baglantiAyarla(typeof y.baglanti === 'string' ? y.baglanti : null);
  });
  useOlay<unknown>('wsp-geri-iste', (id) => id === sekmeId && geriDon());
  /** A menu action of this window: its own worksheet's, or the main window's. */
  const eylem = useCallback(
    (kimlik: string) => {
      if (kimlik === 'sekme-kapat' || kimlik === 'ws-ayir') return geriDon();
      if (kimlik === 'alt-panel') return altPanelAyarla((g) => !g);
      const ws = aktifWorksheet();
      const kendi = KENDI_EYLEMLERI[kimlik];
      if (kendi && ws) return kendi(ws);
      yay('wsp-menu', kimlik);
      void anaPencereyiOneGetir().catch(() => undefined);
    },
    [geriDon],
  );
  const eylemRef = useRef(eylem);
  eylemRef.current = eylem;
  useOlay<{ etiket?: unknown; id?: unknown }>('ws-menu-secim', (y) => {
    if (y?.etiket !== etiket || typeof y.id !== 'string' || katmanAcikMi()) return;
    const kimlik = y.id;
    eylemTetikle('menu', kimlik, () => eylemRef.current(kimlik));
  });
  // The same keys as the main window's worksheets, and the zoom every window shares.
  useEffect(() => {
    editorKisayollariniBagla({
      tetikle: kisayolTetikle,
      kombinasyon,
      eylem: (ad) => {
        const kimlik = ayrikMenuKimligi(ad);
        if (kimlik) eylemRef.current(kimlik);
      },
    });
    const birakmalar = [() => editorKisayollariniBagla(null), tusDinleyicisiniKur(), ayrikKisayollariKur((k) => eylemRef.current(k)), ayrikZoomuIzle()];
    return () => {
      for (const b of birakmalar) b();
    };
  }, []);

  // A warning or an error opens the bottom panel: the window has no other place to show it.
  const mesajlar = useDepo(mesajDeposu);
  const sonGorulen = useRef('');
  useEffect(() => {
    const son = mesajlar.at(-1);
    const anahtar = son ? `${son.id}:${son.adet}` : '';
    if (!son || anahtar === sonGorulen.current) return;
    sonGorulen.current = anahtar;
    if (son.seviye !== 'bilgi') altPanelAyarla(true);
  }, [mesajlar]);

  const icerik = useCallback(
    (metin: string) => {
      metinRef.current = metin;
      if (senkron.current) clearTimeout(senkron.current);
      senkron.current = setTimeout(() => {
        senkron.current = null;
        yay('wsp-icerik', { sekmeId, metin });
      }, SENKRON_GECIKMESI_MS);
    },
    [sekmeId],
  );
  const kirliBildir = useCallback(
    (k: boolean) => {
      kirliAyarla((once) => {
        if (k && !once) yay('wsp-degisti', { sekmeId, kirli: true });
        return k;
      });
    },
    [sekmeId],
  );
  const baslikBildir = useCallback(
    (b: string, yol: string | null) => {
      baslikAyarla(b);
      kirliAyarla(false);
      yay('wsp-degisti', { sekmeId, baslik: b, yol, kirli: false });
    },
    [sekmeId],
  );
  const baglantiBildir = useCallback(
    (b: string | null) => {
      baglantiAyarla((once) => {
        if (once !== b) yay('wsp-degisti', { sekmeId, baglanti: b });
        return b;
      });
    },
    [sekmeId],
  );
  const kosuyorBildir = useCallback(
    (k: boolean) => {
      if (kosuyorRef.current === k) return;
      kosuyorRef.current = k;
      yay('wsp-kosuyor', { sekmeId, kosuyor: k });
    },
    [sekmeId],
  );
  // A test block opens in a new worksheet of the main window, on this window's connection; what
  // stops it is said here, where the user asked (this window has no status line for notes).
  const testBlogu = useCallback(
    (kelime: string, onek: string, b: string | null) =>
      void worksheetTestBlogu(b, kelime, onek, (tbBaslik, sql) => yay('wsp-sql-ac', { sql, baslik: tbBaslik, baglanti: b }), (m) => mesajEkle(m, 'uyari')),
    [],
  );
  const oneriBaglan = useCallback((ad: string) => yay('wsp-baglan', { sekmeId, ad }), [sekmeId]);
  // A statement to open goes to the main window, which holds the worksheets.
  const sqlAc = useCallback((sql: string, sqlBaslik: string, b: string | null) => yay('wsp-sql-ac', { sql, baslik: sqlBaslik, baglanti: b }), []);
  const imlecBildir = useCallback((s: number, k: number) => imlecAyarla([s, k]), []);

  const kimlik = baglanti ? kimlikler[baglanti] : undefined;
  const durumMetni = kimlik?.kul && kimlik?.db ? `${kimlik.kul}@${kimlik.db}` : (baglanti ?? cevir('wsp.baglanti-yok'));
  return (
    <div className="ana-uygulama ayrik-pencere" data-ayrik={etiket}>
      <ProdSerit baglanti={baglanti} tanimlar={durum.tanimlar} commit={() => aktifWorksheet()?.commit()} rollback={() => aktifWorksheet()?.rollback()} />
      <header className="ust-cubuk">
        <span className="uygulama-adi" data-eylem="wsp-baslik">
          {baslik}
          {kirli ? ' ●' : ''}
        </span>
        <span className="esnek" />
        <button type="button" className="dugme kucuk" data-eylem="wsp-geri-al" title={cevir('wsp.geri-al-ipucu')} onClick={geriDon}>
          {cevir('wsp.geri-al')}
        </button>
      </header>
      <main className="ana-gorunum">
        <Worksheet
          no={istek.wsId}
          baslik={baslik}
          tema={koyu ? 'koyu' : 'acik'}
          baglantilar={durum}
          Editor={EditorYeri}
          icerik={istek.icerik}
          ilkBaglanti={istek.baglanti}
          ilkOneri={istek.oneri}
          ilkYol={istek.yol}
          ilkKirli={istek.kirli}
          onIcerik={icerik}
          onKirli={kirliBildir}
          onBaslik={baslikBildir}
          onBaglanti={baglantiBildir}
          onKosuyor={kosuyorBildir}
          onOneriBaglan={oneriBaglan}
          onImlec={imlecBildir}
          islemYokla
          ayrik
          onKaynakAc={(owner, tip, ad, satir, b) => yay('wsp-yigin-ac', { owner, ad, satir, tip, baglanti: b })}
          onTestBlogu={testBlogu}
          onSqlAc={sqlAc}
          onTanimGit={(i, b) => yay('wsp-tanim-git', { kelime: i.kelime, onceki: i.onceki, baglanti: b })}
        />
        {altPanel && <AltPanel gorunur ayrik goster={() => altPanelAyarla(true)} />}
      </main>
      <footer className="durum-cubugu">
        <span data-eylem="wsp-kimlik">{durumMetni}</span>
        <span className="esnek" />
        <span>{cevir('wsp.imlec', imlec[0], imlec[1])}</span>
      </footer>
      <OnayDiyalogu />
    </div>
  );
}
