// Views the main window's first paint does not show (dialogs, tabs other than the worksheet, the
// result grid, boxes folded at start) come in chunks of their own: the entry chunk is parsed on
// the page's main thread at every start, before anything can be typed. A view made with
// `sonradan` loads its chunk when it is first shown and then renders as the view itself would.
import { Component, lazy, Suspense, useState, type ComponentType, type ReactNode } from 'react';
import { cevir } from '../dil/cevir';
import { Diyalog } from './Diyalog';

export interface SonradanSecenekleri<P> {
  /** Shown while the chunk is on its way (nothing by default: a local chunk comes in a frame or two). */
  bekleme?: ReactNode;
  /** Shown in the view's place when its chunk cannot be loaded; an alert line by default. */
  hata?: (metin: string, ozellikler: P) => ReactNode;
}

/** A view loaded on demand, and the load itself for those that want the chunk ahead of time. */
export type SonradanBilesen<P> = ComponentType<P> & { yukle(): Promise<ComponentType<P>> };

function hataYazisi(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/** A chunk that did not come; any other error of the view is the view's own. */
class ParcaYuklenemedi extends Error {}

/**
 * Shows a failed load in the view's place. An error the loaded view itself throws goes on to
 * the boundaries above, as it would have without the chunk of its own.
 */
class YuklemeSiniri extends Component<{ hata: (metin: string) => ReactNode; children: ReactNode }, { hata: unknown }> {
  state = { hata: null as unknown };

  static getDerivedStateFromError(hata: unknown) {
    return { hata };
  }

  render(): ReactNode {
    const { hata } = this.state;
    if (hata === null) return this.props.children;
    if (hata instanceof ParcaYuklenemedi) return this.props.hata(cevir('ortak.parca-yuklenemedi', hata.message));
    throw hata;
  }
}

const satirHatasi = (metin: string) => (
  <div className="sonradan-hata" role="alert">
    {metin}
  </div>
);

/**
 * The component `yukle` gives, loaded on first use. Once the chunk is in, every instance mounted
 * after it renders at once, without suspending; an instance keeps the way it was made for its
 * lifetime, so nothing it holds is remounted. A failed load is shown in the view's place: the
 * error of a load is the error of every later one (the chunk is not asked for again).
 */
export function sonradan<P extends object>(yukle: () => Promise<ComponentType<P>>, secenek: SonradanSecenekleri<P> = {}): SonradanBilesen<P> {
  let yuklenen: ComponentType<P> | null = null;
  let yukleme: Promise<ComponentType<P>> | null = null;
  const bir = () =>
    (yukleme ??= yukle().then(
      (b) => {
        yuklenen = b;
        return b;
      },
      (e: unknown) => {
        throw new ParcaYuklenemedi(hataYazisi(e));
      },
    ));
  const Tembel = lazy(() => bir().then((b) => ({ default: b })));
  const TembelAny = Tembel as unknown as ComponentType<P>;

  function Sonradan(o: P) {
    const [Hazir] = useState(() => yuklenen);
    const hata = (metin: string) => (secenek.hata ?? satirHatasi)(metin, o);
    return (
      <YuklemeSiniri hata={hata}>
        {Hazir ? (
          <Hazir {...o} />
        ) : (
          <Suspense fallback={secenek.bekleme ?? null}>
            <TembelAny {...o} />
          </Suspense>
        )}
      </YuklemeSiniri>
    );
  }
  return Object.assign(Sonradan, { yukle: bir });
}

/** A dialog loaded on demand: a failed load is a dialog with the error that closes as the dialog would. */
export function sonradanDiyalog<P extends object>(yukle: () => Promise<ComponentType<P>>, kapat: (o: P) => () => void): SonradanBilesen<P> {
  return sonradan(yukle, {
    hata: (metin, o) => (
      <Diyalog baslik={cevir('ortak.parca-yuklenemedi-baslik')} kapat={kapat(o)} rol="alertdialog">
        <p role="alert">{metin}</p>
      </Diyalog>
    ),
  });
}
