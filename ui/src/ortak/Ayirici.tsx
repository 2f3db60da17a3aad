// The bar between two panes. "dikey" stands between panes side by side and is dragged
// sideways; "yatay" lies between panes one above the other. Reversed: the sized pane lies after
// the bar, so moving towards it shrinks it.
import { useRef, type KeyboardEvent, type PointerEvent } from 'react';

export type AyiriciYonu = 'dikey' | 'yatay';

const ADIM = 16;
const BUYUK_ADIM = 64;

/** The size a key gives, before the owner clamps it; null for keys the bar leaves alone. */
export function ayiriciTusuBoyutu(yon: AyiriciYonu, tus: string, shift: boolean, ters: boolean, boyut: number): number | null {
  const adim = shift ? BUYUK_ADIM : ADIM;
  const arti = yon === 'dikey' ? 'ArrowRight' : 'ArrowDown';
  const eksi = yon === 'dikey' ? 'ArrowLeft' : 'ArrowUp';
  if (tus === 'Home') return 0;
  if (tus === 'End') return Number.MAX_SAFE_INTEGER;
  if (tus !== arti && tus !== eksi) return null;
  const isaret = (tus === arti ? 1 : -1) * (ters ? -1 : 1);
  return boyut + isaret * adim;
}

export interface AyiriciOzellikleri {
  yon: AyiriciYonu;
  boyut: number;
  ayarla: (yeni: number) => void;
  ters?: boolean;
  etiket?: string;
}

export function Ayirici({ yon, boyut, ayarla, ters = false, etiket }: AyiriciOzellikleri) {
  const surukleme = useRef<{ konum: number; boyut: number } | null>(null);
  const eksen = (e: PointerEvent) => (yon === 'dikey' ? e.clientX : e.clientY);

  const bas = (e: PointerEvent<HTMLDivElement>) => {
    surukleme.current = { konum: eksen(e), boyut };
    e.currentTarget.setPointerCapture(e.pointerId);
  };
  const hareket = (e: PointerEvent<HTMLDivElement>) => {
    const s = surukleme.current;
    if (!s || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    const fark = eksen(e) - s.konum;
    ayarla(s.boyut + (ters ? -fark : fark));
  };
  const birak = () => {
    surukleme.current = null;
  };
  const tus = (e: KeyboardEvent<HTMLDivElement>) => {
    const yeni = ayiriciTusuBoyutu(yon, e.key, e.shiftKey, ters, boyut);
    if (yeni === null) return;
    e.preventDefault();
    ayarla(yeni);
  };

  return (
    <div
      className={`ayirici ayirici-${yon}`}
      role="separator"
      aria-orientation={yon === 'dikey' ? 'vertical' : 'horizontal'}
      aria-valuenow={Math.round(boyut)}
      aria-label={etiket}
      tabIndex={0}
      onPointerDown={bas}
      onPointerMove={hareket}
      onPointerUp={birak}
      onPointerCancel={birak}
      onKeyDown={tus}
    />
  );
}
