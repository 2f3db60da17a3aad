// The collection input from this page's own state: the kept tab list (after every view handed
// over its current text), the message panel, the active connection, the script errors.
import { baglantiYoneticisi } from '../baglanti/anaDurum';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { mesajDeposu } from '../durum/mesajlar';
import { kaliciDepo } from '../ortak/kaliciDepo';
import { toplaGirdisiKur, type ToplaGirdisi } from './model';

export interface HataBildirPencereIstegi {
  olay: { baglam: string | null; ekran: string | null };
  girdi: ToplaGirdisi;
  ePosta: string | null;
}

function konum(): string {
  return `${window.location.pathname}${window.location.search}`;
}

/** In the main window: everything the application view knows. */
export function anaPencereGirdisi(olay: { baglam: string | null; ekran: string | null }): ToplaGirdisi {
  sayfaOlayiYay('tsvdl-kalici-bosalt', null);
  let worksheetJson: string | null = null;
  try {
    const depo = kaliciDepo();
    worksheetJson = depo.hazir() ? depo.getItem('acik-worksheetler') : null;
  } catch {
    worksheetJson = null;
  }
  const b = baglantiYoneticisi().al();
  return toplaGirdisiKur(
    {
      worksheetJson,
      mesajlar: mesajDeposu.al(),
      tanimlar: b.tanimlar,
      aktif: b.aktif,
      jsHatalari: window.__jsHatalari ?? [],
      konum: konum(),
      genislik: window.innerWidth,
      yukseklik: window.innerHeight,
      uygulamaAcik: true,
    },
    olay,
  );
}

/** In the report window itself, opened without a request: no messages, no connection. */
export function bosIstek(): HataBildirPencereIstegi {
  const olay = { baglam: null, ekran: null };
  return {
    olay,
    girdi: toplaGirdisiKur(
      {
        worksheetJson: null,
        mesajlar: [],
        tanimlar: [],
        aktif: null,
        jsHatalari: window.__jsHatalari ?? [],
        konum: konum(),
        genislik: window.innerWidth,
        yukseklik: window.innerHeight,
        uygulamaAcik: false,
      },
      olay,
    ),
    ePosta: null,
  };
}
