// Questions one window asks another over events: the request carries a number
// of its own, and the answer with the same number completes it.
import { cekirdekAl, dinle, type Abonelik } from './olay';

export interface IstekKanaliSecenekleri<Y> {
  istekOlayi: string;
  yanitOlayi: string;
  /** Without it the question waits as long as it takes. */
  sureMs?: number;
  /** The answer taken when none came in time (or the request could not be sent). */
  yedekYanit?: () => Y;
}

export interface IstekKanali<I extends object, Y> {
  sor(istek: I): Promise<Y>;
}

function noOku(yuk: unknown): number | null {
  if (typeof yuk !== 'object' || yuk === null) return null;
  const no = (yuk as { no?: unknown }).no;
  return typeof no === 'number' ? no : null;
}

export function istekKanaliOlustur<I extends object, Y>(secenekler: IstekKanaliSecenekleri<Y>): IstekKanali<I, Y> {
  const { istekOlayi, yanitOlayi, sureMs, yedekYanit } = secenekler;
  const bekleyenler = new Map<number, (yanit: Y) => void>();
  let sonNo = 0;
  let yanitAboneligi: Abonelik | null = null;

  function yanitlariDinle(): Promise<void> {
    // Kept for the page's lifetime: answers may come for any later question.
    yanitAboneligi ??= dinle<Y>(yanitOlayi, (yuk) => {
      const no = noOku(yuk);
      if (no === null) return;
      const tamamla = bekleyenler.get(no);
      if (!tamamla) return; // another window's question, or too late
      bekleyenler.delete(no);
      tamamla(yuk);
    });
    const abonelik = yanitAboneligi;
    return abonelik.hazir.then((tamam) => {
      if (tamam) return;
      if (yanitAboneligi === abonelik) yanitAboneligi = null; // try afresh next time
      throw new Error(`${yanitOlayi}: yanıtlar dinlenemiyor`);
    });
  }

  return {
    sor(istek) {
      const no = ++sonNo;
      return new Promise<Y>((coz, reddet) => {
        let zamanlayici: ReturnType<typeof setTimeout> | undefined;
        bekleyenler.set(no, (yanit) => {
          clearTimeout(zamanlayici);
          coz(yanit);
        });
        // Settles the question without an answer, unless the answer came first.
        const cevapsizBitir = (neden: unknown) => {
          clearTimeout(zamanlayici);
          if (!bekleyenler.delete(no)) return;
          if (yedekYanit) coz(yedekYanit());
          else reddet(neden);
        };
        if (sureMs !== undefined) {
          zamanlayici = setTimeout(() => cevapsizBitir(new Error(`${yanitOlayi}: yanıt gelmedi`)), sureMs);
        }
        // The answer listener must be in place before the question leaves,
        // or a quick answer would pass unheard.
        yanitlariDinle()
          .then(() => cekirdekAl())
          .then((c) => c.emit(istekOlayi, { ...istek, no }))
          .catch(cevapsizBitir);
      });
    },
  };
}

/**
 * The answering side: every request event gets `yanitla`'s answer back under
 * the request's number. A request whose answer fails gets none.
 */
export function istekleriYanitla<I, Y extends object>(
  istekOlayi: string,
  yanitOlayi: string,
  yanitla: (istek: I) => Y | Promise<Y>,
): Abonelik {
  return dinle<I>(istekOlayi, (istek) => {
    const no = noOku(istek);
    if (no === null) return;
    Promise.resolve()
      .then(() => yanitla(istek))
      .then((yanit) => cekirdekAl().then((c) => c.emit(yanitOlayi, { ...yanit, no })))
      .catch(() => undefined);
  });
}

export interface AyDurumu {
  kosan: number;
  debugVar: boolean;
}

const ayDurumKanali = istekKanaliOlustur<object, AyDurumu>({
  istekOlayi: 'ay-durum-sor',
  yanitOlayi: 'ay-durum',
  sureMs: 1500,
  yedekYanit: () => ({ kosan: 0, debugVar: false }),
});

/** The settings window asks the main window what is running there. */
export function ayDurumSor(): Promise<AyDurumu> {
  return ayDurumKanali.sor({});
}

export interface ByBaglanSonucu {
  hata: string;
}

const byBaglanKanali = istekKanaliOlustur<{ ad: string; yeniSifre: string | null }, ByBaglanSonucu>({
  istekOlayi: 'by-baglan',
  yanitOlayi: 'by-baglan-sonuc',
});

/** The connections window asks the main window to connect; waits without limit. */
export function byBaglan(ad: string, yeniSifre: string | null): Promise<ByBaglanSonucu> {
  return byBaglanKanali.sor({ ad, yeniSifre });
}
