// @vitest-environment jsdom
import { act, Component, useState, type ComponentType, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { sonradan, sonradanDiyalog } from './sonradan';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

interface Ozellik {
  ad: string;
  kapat?: () => void;
}

/** A view with state of its own: a counter the test raises, and the name it was given. */
function Sayac({ ad }: Ozellik) {
  const [n, ayarla] = useState(0);
  return (
    <button type="button" className="sayac" onClick={() => ayarla(n + 1)}>
      {ad}:{n}
    </button>
  );
}

/** A load the test resolves or fails when it wants, counting how often it was asked for. */
function elleYukleme() {
  let coz: (b: ComponentType<Ozellik>) => void = () => undefined;
  let reddet: (e: unknown) => void = () => undefined;
  const y = {
    cagri: 0,
    yukle: () => {
      y.cagri++;
      return new Promise<ComponentType<Ozellik>>((c, r) => {
        coz = c;
        reddet = r;
      });
    },
    coz: (b: ComponentType<Ozellik>) => act(async () => coz(b)),
    reddet: (e: unknown) => act(async () => reddet(e)),
  };
  return y;
}

let kok: Root;
let kap: HTMLDivElement;
beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kap = document.body.appendChild(document.createElement('div'));
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  document.body.innerHTML = '';
});

const metin = () => kap.textContent;

describe('a view loaded on demand', () => {
  it('shows its stand-in, then the view with its props, and keeps the view state across renders', async () => {
    const y = elleYukleme();
    const Gorunum = sonradan<Ozellik>(y.yukle, { bekleme: <i>wait</i> });
    act(() => kok.render(<Gorunum ad="a" />));
    expect(metin()).toBe('wait');
    await y.coz(Sayac);
    expect(metin()).toBe('a:0');
    act(() => kap.querySelector<HTMLButtonElement>('.sayac')!.click());
    act(() => kok.render(<Gorunum ad="b" />));
    expect(metin()).toBe('b:1');
  });

  it('loads its chunk once for every instance, and renders at once when mounted after the load', async () => {
    const y = elleYukleme();
    const Gorunum = sonradan<Ozellik>(y.yukle);
    act(() =>
      kok.render(
        <>
          <Gorunum ad="x" />
          <Gorunum ad="y" />
        </>,
      ),
    );
    await y.coz(Sayac);
    expect(metin()).toBe('x:0y:0');
    act(() =>
      kok.render(
        <>
          <Gorunum ad="x" />
          <Gorunum ad="y" />
          <Gorunum ad="z" />
        </>,
      ),
    );
    // mounted after the load: in the same render, with no stand-in and no second load
    expect(metin()).toBe('x:0y:0z:0');
    expect(y.cagri).toBe(1);
  });

  it('is ready ahead of time after its load is asked for, and that load is the one it uses', async () => {
    const y = elleYukleme();
    const Gorunum = sonradan<Ozellik>(y.yukle);
    const erken = Gorunum.yukle();
    await y.coz(Sayac);
    await erken;
    act(() => kok.render(<Gorunum ad="p" />));
    expect([metin(), y.cagri]).toEqual(['p:0', 1]);
  });

  it('shows why in its place when the chunk cannot be loaded, the page around it intact', async () => {
    const y = elleYukleme();
    const Gorunum = sonradan<Ozellik>(y.yukle);
    act(() =>
      kok.render(
        <>
          <span>before</span>
          <Gorunum ad="a" />
        </>,
      ),
    );
    await y.reddet(new Error('Failed to fetch dynamically imported module'));
    const uyari = kap.querySelector('[role="alert"]');
    expect(uyari?.textContent).toBe('This view could not be loaded: Failed to fetch dynamically imported module');
    expect(kap.querySelector('span')?.textContent).toBe('before');
  });

  it("leaves an error of the loaded view itself to the boundary above, not calling it a failed load", async () => {
    const y = elleYukleme();
    const Gorunum = sonradan<Ozellik>(y.yukle);
    class Ust extends Component<{ children: ReactNode }, { metin: string | null }> {
      state = { metin: null as string | null };
      static getDerivedStateFromError(e: unknown) {
        return { metin: `above: ${e instanceof Error ? e.message : String(e)}` };
      }
      render() {
        return this.state.metin ?? this.props.children;
      }
    }
    act(() =>
      kok.render(
        <Ust>
          <Gorunum ad="a" />
        </Ust>,
      ),
    );
    const Bozuk = (): ReactNode => {
      throw new Error('render failed');
    };
    await y.coz(Bozuk);
    expect(metin()).toBe('above: render failed');
    expect(kap.querySelector('[role="alert"]')).toBeNull();
  });

  it('as a dialog, shows the failure in a dialog that closes as the dialog would', async () => {
    const y = elleYukleme();
    const kapananlar: string[] = [];
    const Gorunum = sonradanDiyalog<Ozellik>(y.yukle, (o) => o.kapat!);
    act(() => kok.render(<Gorunum ad="a" kapat={() => kapananlar.push('a')} />));
    await y.reddet('no chunk');
    expect(kap.querySelector('[role="alertdialog"] [role="alert"]')?.textContent).toBe('This view could not be loaded: no chunk');
    act(() => kap.querySelector<HTMLButtonElement>('[role="alertdialog"] header button')!.click());
    expect(kapananlar).toEqual(['a']);
  });
});
