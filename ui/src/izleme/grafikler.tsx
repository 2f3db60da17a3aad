// The monitoring charts, drawn by hand in SVG: the stacked area chart with its axes, reference
// line, readout and drag selection; the sparkline; the bar list. They draw what they are given
// and keep only their size, the hovered index and the drag start.
import { memo, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { ondalikIsaretiyle } from '../dil/bicim';
import {
  degerIsaretleri, dogrusal, egriVeAlan, enYakinZaman, goreliZaman, kisaSayi, kivilcimAraligi, sirali, VARSAYILAN_ETIKETLER,
  yigin, yiginYollari, type Seri, type ZamanEtiketleri,
} from './grafik';

/** The container's size, followed by a resize observer; changes below 1 pixel are ignored. */
function useBoyut(ref: RefObject<HTMLElement | null>): { g: number; y: number } {
  const [boyut, boyutAyarla] = useState({ g: 0, y: 0 });
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return undefined;
    const olc = () => {
      const r = el.getBoundingClientRect();
      boyutAyarla((o) => (Math.abs(o.g - r.width) < 1 && Math.abs(o.y - r.height) < 1 ? o : { g: r.width, y: r.height }));
    };
    olc();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const g = new ResizeObserver(olc);
    g.observe(el);
    return () => g.disconnect();
  }, [ref]);
  return boyut;
}

const SOL = 30;
const SAG = 6;
const UST = 6;
const ALT = 16;

/** The hovered point index for a pointer x inside the chart (0 with fewer than two points). */
export function uzerindekiNokta(x: number, genislik: number, s: number): number {
  if (s < 2) return 0;
  const i = Math.round(((x - SOL) / (genislik - SOL - SAG)) * (s - 1));
  return Math.min(s - 1, Math.max(0, i));
}

/** The point indices of the time labels for a width and a point count. */
export function zamanEtiketYerleri(genislik: number, s: number): number[] {
  if (s < 2) return [];
  const l = Math.max(2, Math.min(5, Math.floor((genislik - 36) / 72) + 1));
  const yerler: number[] = [];
  for (let j = 0; j < l; j++) {
    const i = Math.round((j / (l - 1)) * (s - 1));
    if (!yerler.includes(i)) yerler.push(i);
  }
  return yerler;
}

/**
 * A drag over the chart: the press notes the start, each move reports the ordered pair of
 * times, a release at the start index clears. Pure, so that the unit tests drive it directly.
 */
export function surukleIsle(
  olay: 'bas' | 'hareket' | 'birak',
  i: number,
  bas: number | null,
  zaman: readonly number[],
  bildir: (d: [number, number] | null) => void,
): number | null {
  if (olay === 'bas') return i;
  if (bas === null) return null;
  if (olay === 'hareket') {
    bildir(sirali(zaman[bas], zaman[i]));
    return bas;
  }
  if (i === bas) bildir(null);
  return null;
}

export interface AlanGrafigiOzellikleri {
  zaman: readonly number[];
  seriler: readonly Seri[];
  yukseklik?: number;
  maks?: number;
  referans?: { deger: number; etiket?: string };
  secim?: [number, number] | null;
  onSecim?: (d: [number, number] | null) => void;
  ipucu?: (i: number) => string;
  simdi?: number;
  etiketler?: ZamanEtiketleri;
  testid: string;
}

export const AlanGrafigi = memo(function AlanGrafigi(p: AlanGrafigiOzellikleri) {
  const kap = useRef<HTMLDivElement>(null);
  const { g: olculen } = useBoyut(kap);
  const yukseklik = p.yukseklik ?? 180;
  const genislik = Math.max(60, olculen);
  const [uzerinde, uzerindeAyarla] = useState<number | null>(null);
  const surukleBas = useRef<number | null>(null);
  const s = p.zaman.length;
  const etiketler = p.etiketler ?? VARSAYILAN_ETIKETLER;
  const simdi = p.simdi ?? (s ? p.zaman[s - 1] : 0);

  // scales, ticks and paths follow the inputs and the size, not the pointer
  const cizim = useMemo(() => {
    const katlar = yigin(p.seriler, s);
    const toplamlar = Array.from({ length: s }, (_, i) => p.seriler.reduce((t, sr) => t + (sr.degerler[i] ?? 0), 0));
    const m = Math.max(p.maks ?? 0, p.referans?.deger ?? 0, 1, ...toplamlar);
    const { tepe, isaretler } = degerIsaretleri(m);
    const x = dogrusal(0, Math.max(1, s - 1), SOL, genislik - SAG);
    const y = dogrusal(0, tepe, yukseklik - ALT, UST);
    const yollar = yiginYollari(katlar, x, y, s);
    const bantlar = p.seriler.map((sr, k) => ({ sr, ...yollar[k] }));
    return { toplamlar, isaretler, x, y, bantlar };
  }, [p.seriler, p.maks, p.referans?.deger, s, genislik, yukseklik]);

  const { x, y } = cizim;
  const nokta = (e: { clientX: number; currentTarget: Element }) =>
    uzerindekiNokta(e.clientX - e.currentTarget.getBoundingClientRect().left, genislik, s);
  const secimKutusu = (() => {
    if (!p.secim || s < 2) return null;
    const a = x(enYakinZaman(p.zaman, p.secim[0]));
    const b = x(enYakinZaman(p.zaman, p.secim[1]));
    return { x: Math.min(a, b), g: Math.max(2, Math.abs(b - a)) };
  })();
  const okuma = (() => {
    if (uzerinde === null) return null;
    const i = s < 2 ? 0 : uzerinde;
    const metin = p.ipucu ? p.ipucu(i) : `${goreliZaman(simdi - (p.zaman[i] ?? simdi), etiketler)} · ${ondalikIsaretiyle((cizim.toplamlar[i] ?? 0).toFixed(2))}`;
    const lx = x(i);
    const kutuG = Math.min(genislik - 36, metin.length * 6.4 + 12);
    const kutuX = Math.min(lx + 8, genislik - SAG - kutuG);
    return { lx, metin, kutuG, kutuX };
  })();
  // what does not follow the pointer is built once per input, so a move redraws only the readout
  const govde = useMemo(() => {
    const yerler = zamanEtiketYerleri(genislik, s);
    let oncekiEtiket = '';
    return (
      <>
          {cizim.isaretler.map((t) => (
            <g key={t}>
              <line className="grafik-izgara" x1={SOL} x2={genislik - SAG} y1={y(t)} y2={y(t)} />
              <text className="grafik-eksen" x={SOL - 4} y={y(t) + 3} textAnchor="end">
                {ondalikIsaretiyle(kisaSayi(t))}
              </text>
            </g>
          ))}
          {cizim.bantlar.map(({ sr, dolgu, cizgi }) => (
            <g key={sr.ad} data-testid={`${p.testid}-bant-${sr.ad}`}>
              <path d={dolgu} fill={sr.renk} fillOpacity={0.82} stroke="none" />
              <path d={cizgi} fill="none" stroke={sr.renk} strokeWidth={1.2} />
            </g>
          ))}
          {p.referans && (
            <g>
              <line className="grafik-referans" x1={SOL} x2={genislik - SAG} y1={y(p.referans.deger)} y2={y(p.referans.deger)} />
              {p.referans.etiket && (
                <text className="grafik-eksen" x={genislik - SAG} y={y(p.referans.deger) - 3} textAnchor="end">
                  {p.referans.etiket}
                </text>
              )}
            </g>
          )}
          {yerler.map((i, j) => {
            const metin = goreliZaman(simdi - p.zaman[i], etiketler);
            if (metin === oncekiEtiket) return null;
            oncekiEtiket = metin;
            const capa = j === 0 ? 'start' : j === yerler.length - 1 ? 'end' : 'middle';
            return (
              <text key={i} className="grafik-eksen" x={x(i)} y={yukseklik - 3} textAnchor={capa}>
                {metin}
              </text>
            );
          })}
      </>
    );
  }, [cizim, genislik, yukseklik, s, p.referans, p.zaman, p.testid, simdi, etiketler]);

  return (
    <div ref={kap} className="grafik-kap" data-testid={p.testid} style={{ height: yukseklik }}>
      {olculen > 0 && (
        <svg
          className="grafik-svg"
          width={genislik}
          height={yukseklik}
          onMouseMove={(e) => {
            const i = nokta(e);
            uzerindeAyarla(i);
            if (p.onSecim) surukleBas.current = surukleIsle('hareket', i, surukleBas.current, p.zaman, p.onSecim);
          }}
          onMouseLeave={() => uzerindeAyarla(null)}
          onMouseDown={(e) => {
            if (p.onSecim && e.button === 0 && s >= 2) surukleBas.current = surukleIsle('bas', nokta(e), null, p.zaman, p.onSecim);
          }}
          onMouseUp={(e) => {
            if (p.onSecim) surukleBas.current = surukleIsle('birak', nokta(e), surukleBas.current, p.zaman, p.onSecim);
          }}
        >
          {govde}
          {secimKutusu && (
            <rect
              className="grafik-secim"
              data-testid={`${p.testid}-secim`}
              x={secimKutusu.x}
              width={secimKutusu.g}
              y={UST}
              height={yukseklik - ALT - UST}
            />
          )}
          {okuma && (
            <g className="grafik-kesisim" data-testid={`${p.testid}-kesisim`}>
              <line x1={okuma.lx} x2={okuma.lx} y1={UST} y2={yukseklik - ALT} strokeDasharray="3 3" />
              <rect x={okuma.kutuX} y={8} width={okuma.kutuG} height={17} rx={5} />
              <text className="grafik-eksen grafik-kesisim-metin" x={okuma.kutuX + 6} y={20}>
                {okuma.metin}
              </text>
            </g>
          )}
        </svg>
      )}
    </div>
  );
});

export interface KivilcimOzellikleri {
  degerler: readonly number[];
  renk: string;
  yukseklik?: number;
  dolgu?: boolean;
  aralik?: [number, number];
  testid?: string;
}

/** The points of a sparkline in a drawing of the given size. */
export function kivilcimNoktalari(degerler: readonly number[], genislik: number, yukseklik: number, aralik?: [number, number]) {
  const [alt, ust] = kivilcimAraligi(degerler, aralik);
  const x = dogrusal(0, degerler.length - 1, 0, genislik);
  const y = dogrusal(alt, ust, yukseklik - 2, 2);
  return degerler.map((v, i) => ({ x: x(i), y: y(v) }));
}

export const Kivilcim = memo(function Kivilcim(p: KivilcimOzellikleri) {
  const kap = useRef<HTMLDivElement>(null);
  const { g: olculen } = useBoyut(kap);
  const yukseklik = p.yukseklik ?? 46;
  const genislik = Math.max(20, olculen);
  const yollar = useMemo(() => {
    if (p.degerler.length < 2) return null;
    return egriVeAlan(kivilcimNoktalari(p.degerler, genislik, yukseklik, p.aralik), yukseklik);
  }, [p.degerler, genislik, yukseklik, p.aralik]);
  return (
    <div ref={kap} className="grafik-kap" data-testid={p.testid} style={{ height: yukseklik }}>
      {olculen > 0 && yollar && (
        <svg className="grafik-svg" width={genislik} height={yukseklik}>
          {p.dolgu !== false && <path d={yollar.dolgu} fill={p.renk} fillOpacity={0.15} stroke="none" />}
          <path d={yollar.cizgi} fill="none" stroke={p.renk} strokeWidth={1.4} />
        </svg>
      )}
    </div>
  );
});

export interface Cubuk {
  ad: string;
  deger: number;
  renk?: string;
  durum?: 'uyari' | 'kritik' | null;
  ipucu?: string;
}

/** A bar's fill in per cent of the full length, one decimal. */
export const cubukYuzdesi = (deger: number, tam: number) => Math.min(100, (deger / tam) * 100).toFixed(1);

export function CubukListesi(p: { satirlar: readonly Cubuk[]; maks?: number; bicim?: (v: number) => string; testid: string }) {
  const tam = p.maks ?? Math.max(0.0001, ...p.satirlar.map((c) => c.deger));
  const bicim = p.bicim ?? ((v: number) => ondalikIsaretiyle(v.toFixed(2)));
  return (
    <div className="gr-cubuklar" data-testid={p.testid}>
      {p.satirlar.map((c) => (
        <div key={c.ad} className={['gr-cubuk', c.durum ?? ''].filter(Boolean).join(' ')} title={c.ipucu ?? c.ad} data-testid={`${p.testid}-satir`}>
          <span className="gr-cubuk-ad">{c.ad}</span>
          <span className="gr-cubuk-ray">
            <span className="gr-cubuk-dolgu" style={{ width: `${cubukYuzdesi(c.deger, tam)}%`, ...(c.renk ? { background: c.renk } : {}) }} />
          </span>
          <span className="gr-cubuk-deger">{bicim(c.deger)}</span>
        </div>
      ))}
    </div>
  );
}
