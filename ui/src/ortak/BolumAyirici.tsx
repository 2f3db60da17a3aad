// A bar between two stacked sections that share their combined height.
import { useRef, type KeyboardEvent, type PointerEvent } from 'react';

/**
 * The upper and lower heights for a requested upper height, each at least `min`; null when
 * the sections together are too small to move anything.
 */
export function bolumYukseklikleri(istenen: number, toplam: number, min: number): [number, number] | null {
  if (toplam <= 2 * min) return null;
  const ust = Math.min(toplam - min, Math.max(min, istenen));
  return [ust, toplam - ust];
}

export interface BolumAyiriciOzellikleri {
  min: number;
  degisti: (ust: number, alt: number) => void;
  etiket?: string;
}

export function BolumAyirici({ min, degisti, etiket }: BolumAyiriciOzellikleri) {
  const bar = useRef<HTMLDivElement>(null);
  const surukleme = useRef<{ y: number; ust: number } | null>(null);

  const olc = (): [number, number] | null => {
    const b = bar.current;
    const ust = b?.previousElementSibling;
    const alt = b?.nextElementSibling;
    if (!(ust instanceof HTMLElement) || !(alt instanceof HTMLElement)) return null;
    return [ust.getBoundingClientRect().height, alt.getBoundingClientRect().height];
  };
  const iste = (ust: number, toplam: number) => {
    const sonuc = bolumYukseklikleri(ust, toplam, min);
    if (sonuc) degisti(...sonuc);
  };

  const bas = (e: PointerEvent<HTMLDivElement>) => {
    const olcu = olc();
    if (!olcu) return;
    surukleme.current = { y: e.clientY, ust: olcu[0] };
    e.currentTarget.setPointerCapture(e.pointerId);
  };
  const hareket = (e: PointerEvent<HTMLDivElement>) => {
    const s = surukleme.current;
    const olcu = olc();
    if (!s || !olcu || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    iste(s.ust + e.clientY - s.y, olcu[0] + olcu[1]);
  };
  const tus = (e: KeyboardEvent<HTMLDivElement>) => {
    const olcu = olc();
    if (!olcu) return;
    const [ust, alt] = olcu;
    const adim = e.shiftKey ? 64 : 16;
    const istenen =
      e.key === 'ArrowDown' ? ust + adim : e.key === 'ArrowUp' ? ust - adim : e.key === 'Home' ? 0 : e.key === 'End' ? ust + alt : null;
    if (istenen === null) return;
    e.preventDefault();
    iste(istenen, ust + alt);
  };

  return (
    <div
      ref={bar}
      className="ayirici ayirici-yatay bolum-ayirici"
      role="separator"
      aria-orientation="horizontal"
      aria-label={etiket}
      tabIndex={0}
      onPointerDown={bas}
      onPointerMove={hareket}
      onPointerUp={() => (surukleme.current = null)}
      onPointerCancel={() => (surukleme.current = null)}
      onKeyDown={tus}
    />
  );
}
