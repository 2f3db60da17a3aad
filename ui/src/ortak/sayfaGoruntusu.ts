// The page drawn into a PNG by the page itself: the picture of an error report when the back end
// cannot take one of the window.
import { ekranGoruntusu } from '../api/komutlar';

export interface SayfaGoruntusuAyarlari {
  genislik: number;
  yukseklik: number;
  pikselOrani: number;
  yaziTipiGom: boolean;
  onbellekAtla: boolean;
  arkaPlan: string;
}

/** The page body as a "data:image/png;base64," URL. The drawing library is loaded on first use. */
export async function sayfaGoruntusuAl(a: SayfaGoruntusuAyarlari): Promise<string> {
  const { toPng } = await import('html-to-image');
  return toPng(document.body, {
    width: a.genislik,
    height: a.yukseklik,
    pixelRatio: a.pikselOrani,
    skipFonts: !a.yaziTipiGom,
    cacheBust: a.onbellekAtla,
    backgroundColor: a.arkaPlan,
  });
}

export const PNG_ONEKI = 'data:image/png;base64,';
/** The longest the page's own drawing may take before the report goes without a picture. */
export const YEDEK_GORUNTU_MS = 10_000;

export interface GoruntuOrtami {
  pencereGoruntusu(): Promise<string>;
  sayfaGoruntusu(): Promise<string>;
  zamanlayici(ms: number, fn: () => void): () => void;
}

const gercekOrtam: GoruntuOrtami = {
  pencereGoruntusu: () => ekranGoruntusu(),
  sayfaGoruntusu: () =>
    sayfaGoruntusuAl({
      genislik: window.innerWidth,
      yukseklik: window.innerHeight,
      pikselOrani: 1,
      yaziTipiGom: false,
      onbellekAtla: false,
      arkaPlan: getComputedStyle(document.body).backgroundColor,
    }),
  zamanlayici: (ms, fn) => {
    const t = setTimeout(fn, ms);
    return () => clearTimeout(t);
  },
};

/**
 * The picture of this window for a report: the back end's, else the page's own drawing, which
 * gets 10 s; null when neither gives one.
 */
export async function raporGoruntusuAl(ortam: GoruntuOrtami = gercekOrtam): Promise<string | null> {
  try {
    return PNG_ONEKI + (await ortam.pencereGoruntusu());
  } catch {
    // the page draws itself below
  }
  let birak = () => {};
  try {
    const sure = new Promise<null>((coz) => (birak = ortam.zamanlayici(YEDEK_GORUNTU_MS, () => coz(null))));
    return await Promise.race([ortam.sayfaGoruntusu(), sure]);
  } catch {
    console.warn('[hata-bildir] ekran goruntusu alinamadi');
    return null;
  } finally {
    birak();
  }
}
