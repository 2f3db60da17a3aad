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
import { mesajEkle } from '../durum/mesajlar';
import { EditorYeri } from '../editor/EditorYeri';
import { useIkincilIstek } from '../ortak/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { aktifWorksheet, type AktarmaTuru, type AktifWorksheet } from '../worksheet/aktifWorksheet';
import { AltPanel } from '../worksheet/AltPanel';
import { Worksheet } from '../worksheet/Worksheet';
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
  ...Object.fromEntries((['csv', 'xlsx', 'json', 'insert', 'tumu'] as AktarmaTuru[]).map((t) => [`aktar-${t}`, (ws: AktifWorksheet) => ws.aktar(t)])),
};

const yay = (ad: string, yuk: unknown) => void cekirdekAl().then((c) => c.emit(ad, yuk)).catch(() => undefined);

/** The request of a window opened without one: a worksheet numbered by the label. */
function varsayilanIstek(etiket: string): AyrikIstek {
  const no = Number(etiket.slice(3));
  return { sekmeId: '', wsId: no, baslik: cevir('ws.baslik', no), icerik: 'SELECT * FROM dual;', baglanti: null, oneri: null, yol: null, kirli: false, acikBaglantilar: [], kimlikler: {} };
}

export function AyrikPencere({ etiket, tema }: { etiket: string; tema: { koyu: boolean } }) {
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
  const [tanimlar, tanimlarAyarla] = useState<readonly BaglantiTanim[]>([]);
  const [imlec, imlecAyarla] = useState<[number, number]>([1, 1]);
  const [altPanel, altPanelAyarla] = useState(false);
  const kosuyorRef = useRef(false);
  const metinRef = useRef(istek.icerik);
  const senkron = useRef<ReturnType<typeof setTimeout> | null>(null);
  const gitti = useRef(false);
  const sekmeId = istek.sekmeId;

  useEffect(() => {
    const geri = boyamadanSonra(() => void pencereyiAc(`Tessaravondel — ${istek.baslik}`));
    baglantiListesi().then(tanimlarAyarla, () => undefined);
    yay('wsp-durum-iste', null);
    return geri;
  }, [istek.baslik]);

  useEffect(() => {
    void gecerliPencere().baslikAyarla(`Tessaravondel — ${baslik}`).catch(() => undefined);
  }, [baslik]);

  const durum: BaglantiDurumu = useMemo(
    () => ({ ...BOS_DURUM, tanimlar, yuklendi: true, acik, aktif: baglanti, kimlikler }),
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
  useOlay<{ etiket?: unknown; id?: unknown }>('ws-menu-secim', (y) => {
    if (y?.etiket !== etiket || typeof y.id !== 'string') return;
    const kimlik = y.id;
    if (kimlik === 'sekme-kapat' || kimlik === 'ws-ayir') return geriDon();
    if (kimlik === 'alt-panel') return altPanelAyarla((g) => !g);
    const ws = aktifWorksheet();
    const kendi = KENDI_EYLEMLERI[kimlik];
    if (kendi && ws) return kendi(ws);
    yay('wsp-menu', kimlik);
    void anaPencereyiOneGetir().catch(() => undefined);
  });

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
  const oneriBaglan = useCallback((ad: string) => yay('wsp-baglan', { sekmeId, ad }), [sekmeId]);
  const imlecBildir = useCallback((s: number, k: number) => imlecAyarla([s, k]), []);

  const kimlik = baglanti ? kimlikler[baglanti] : undefined;
  const durumMetni = kimlik?.kul && kimlik?.db ? `${kimlik.kul}@${kimlik.db}` : (baglanti ?? cevir('wsp.baglanti-yok'));
  return (
    <div className="ana-uygulama ayrik-pencere" data-ayrik={etiket}>
      <ProdSerit baglanti={baglanti} tanimlar={tanimlar} commit={() => aktifWorksheet()?.commit()} rollback={() => aktifWorksheet()?.rollback()} />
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
          onTanimGit={(i, b) => yay('wsp-tanim-git', { kelime: i.kelime, onceki: i.onceki, baglanti: b })}
        />
        <AltPanel gorunur={altPanel} goster={() => altPanelAyarla(true)} />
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
