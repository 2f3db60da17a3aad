// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { AGIRLIKLAR_ANAHTARI, BOYLAR_ANAHTARI, boyutlariOku, boyutlariYaz, SIRA_ANAHTARI, siraOku } from './kutuDuzeni';
import { ayiriciSurukle, EN_AZ_ICERIK, kutuTasi, siraliKutular, yerlesim, type KutuBoyutlari, type YerlesimKutusu } from './yerlesim';

const SINIRSIZ = Number.MAX_SAFE_INTEGER;
const BOS: KutuBoyutlari = { boylar: {}, agirliklar: {} };

/** Boxes from a short form: id → natural content height, or null when folded. */
function kutular(k: Record<string, number | null>): YerlesimKutusu[] {
  return Object.entries(k).map(([id, d]) => ({ id, acik: d !== null, dogal: d ?? 0 }));
}

// 600 px of room for contents: a box sized by its content takes at most 210 of it.
interface PaylasimDurumu {
  ne: string;
  k: Record<string, number | null>;
  b: KutuBoyutlari;
  alan: number;
  beklenen: Record<string, number>;
}

describe('sharing the panel height', () => {
  it.each<PaylasimDurumu>([
    {
      ne: 'by default the tree box takes what the list boxes leave; a folded box has no content',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40, worksheets: null },
      b: BOS,
      alan: 600,
      beklenen: { baglantilar: 460, son: 100, favori: 40, worksheets: 0 },
    },
    {
      ne: 'a long Recent list stops at its part of the panel, the tree keeps the rest',
      k: { baglantilar: SINIRSIZ, son: 10 * 22 + 30, favori: null, isler: null },
      b: BOS,
      alan: 600,
      beklenen: { baglantilar: 390, son: 210, favori: 0, isler: 0 },
    },
    {
      ne: 'every other box folded: the tree has the whole room',
      k: { baglantilar: SINIRSIZ, son: null, favori: null, worksheets: null, yerimleri: null, isler: null },
      b: BOS,
      alan: 600,
      beklenen: { baglantilar: 600, son: 0, favori: 0, worksheets: 0, yerimleri: 0, isler: 0 },
    },
    {
      ne: 'the tree box folded: the last open box takes the rest',
      k: { baglantilar: null, son: 100, favori: 40 },
      b: BOS,
      alan: 600,
      beklenen: { baglantilar: 0, son: 100, favori: 500 },
    },
    {
      ne: 'a dragged height holds over the content height',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40 },
      b: { boylar: { son: 150 }, agirliklar: {} },
      alan: 600,
      beklenen: { baglantilar: 410, son: 150, favori: 40 },
    },
    {
      ne: 'boxes with weights share what the others leave in proportion',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40 },
      b: { boylar: {}, agirliklar: { baglantilar: 3, son: 1 } },
      alan: 600,
      beklenen: { baglantilar: 420, son: 140, favori: 40 },
    },
    {
      ne: 'the tree box without a weight shares as much as the heaviest other box',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40 },
      b: { boylar: {}, agirliklar: { son: 2, favori: 1 } },
      alan: 600,
      beklenen: { baglantilar: 240, son: 240, favori: 120 },
    },
    {
      ne: 'a folded weighted box gives its share to the other open ones',
      k: { baglantilar: SINIRSIZ, son: null, favori: 40 },
      b: { boylar: {}, agirliklar: { baglantilar: 1, son: 1 } },
      alan: 600,
      beklenen: { baglantilar: 560, son: 0, favori: 40 },
    },
    {
      ne: 'too little room: fixed boxes give way so the tree keeps its least',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40 },
      b: { boylar: { son: 200 }, agirliklar: {} },
      alan: 150,
      beklenen: { baglantilar: EN_AZ_ICERIK, son: 62, favori: 40 },
    },
    {
      ne: 'far too little room: every box at its least, the panel scrolls',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40 },
      b: { boylar: { son: 100 }, agirliklar: {} },
      alan: 50,
      beklenen: { baglantilar: EN_AZ_ICERIK, son: EN_AZ_ICERIK, favori: 40 },
    },
    {
      ne: 'stored values that are not positive numbers count as none',
      k: { baglantilar: SINIRSIZ, son: 100, favori: 40 },
      b: { boylar: { son: -5 }, agirliklar: { favori: Number.NaN, son: 0 } },
      alan: 600,
      beklenen: { baglantilar: 460, son: 100, favori: 40 },
    },
  ])('$ne', ({ k, b, alan, beklenen }) => {
    expect(yerlesim(kutular(k), alan, b)).toEqual(beklenen);
  });

  it('fills the room exactly whatever the weights, when the boxes fit', () => {
    for (const [w1, w2, w3] of [[1, 1, 1], [1, 2, 3], [0.3, 0.3, 0.4], [7, 1, 5]]) {
      const h = yerlesim(kutular({ baglantilar: SINIRSIZ, son: 80, favori: 80 }), 601, { boylar: {}, agirliklar: { baglantilar: w1, son: w2, favori: w3 } });
      expect(h.baglantilar + h.son + h.favori).toBe(601);
    }
  });
});

describe('dragging a divider', () => {
  const k = kutular({ baglantilar: SINIRSIZ, son: 100, favori: 100 });
  const surukle = (b: KutuBoyutlari, ust: string, alt: string, fark: number) => {
    const once = yerlesim(k, 600, b);
    const sonra = ayiriciSurukle(k, once, b, ust, alt, fark);
    return { b: sonra, h: yerlesim(k, 600, sonra) };
  };

  it.each<{ ne: string; b: KutuBoyutlari; ust: string; alt: string; fark: number; beklenen: Record<string, number> }>([
    { ne: 'tree against a box at its content height: that box joins the sharing', b: BOS, ust: 'baglantilar', alt: 'son', fark: -100, beklenen: { baglantilar: 300, son: 200, favori: 100 } },
    { ne: 'downwards, the box below shrinks', b: BOS, ust: 'baglantilar', alt: 'son', fark: 30, beklenen: { baglantilar: 430, son: 70, favori: 100 } },
    { ne: 'two boxes at their own heights keep their new heights', b: BOS, ust: 'son', alt: 'favori', fark: 30, beklenen: { baglantilar: 400, son: 130, favori: 70 } },
    { ne: 'two sharing boxes trade weight', b: { boylar: {}, agirliklar: { baglantilar: 1, son: 1 } }, ust: 'baglantilar', alt: 'son', fark: 70, beklenen: { baglantilar: 320, son: 180, favori: 100 } },
    { ne: 'no box goes below its least', b: BOS, ust: 'baglantilar', alt: 'son', fark: 1000, beklenen: { baglantilar: 600 - 100 - EN_AZ_ICERIK, son: EN_AZ_ICERIK, favori: 100 } },
    { ne: 'upwards no further than the least of the box above', b: BOS, ust: 'son', alt: 'favori', fark: -1000, beklenen: { baglantilar: 400, son: EN_AZ_ICERIK, favori: 200 - EN_AZ_ICERIK } },
  ])('$ne', ({ b, ust, alt, fark, beklenen }) => {
    expect(surukle(b, ust, alt, fark).h).toEqual(beklenen);
  });

  it('a box squeezed below its least is not pushed back against the drag', () => {
    const kk = kutular({ baglantilar: SINIRSIZ, son: 100, favori: 30 });
    const b = ayiriciSurukle(kk, yerlesim(kk, 600, BOS), BOS, 'son', 'favori', 20);
    expect(b).toBe(BOS);
  });

  it('the weights it leaves survive a restart through storage, and a larger window grows the sharing boxes alike', () => {
    const { b, h } = surukle(BOS, 'baglantilar', 'son', -100);
    boyutlariYaz(b);
    const okunan = boyutlariOku();
    expect(yerlesim(k, 600, okunan)).toEqual(h);
    const buyuk = yerlesim(k, 1100, okunan);
    expect(buyuk.favori).toBe(100);
    expect(buyuk.baglantilar / buyuk.son).toBeCloseTo(300 / 200, 1);
  });
});

describe('the order of the boxes', () => {
  const HEPSI = ['baglantilar', 'son', 'favori', 'worksheets', 'yerimleri', 'isler'];
  it.each([
    { ne: 'nothing stored: the default order', sira: null, beklenen: HEPSI },
    { ne: 'stored ids first, unknown and repeated ones dropped, missing ones after in their order', sira: ['isler', 'son', 'eski-kutu', 'son'], beklenen: ['isler', 'son', 'baglantilar', 'favori', 'worksheets', 'yerimleri'] },
  ])('$ne', ({ sira, beklenen }) => {
    expect(siraliKutular(sira, HEPSI)).toEqual(beklenen);
  });

  it.each([
    { ne: 'up', id: 'b', yon: -1 as const, beklenen: ['b', 'a', 'c'] },
    { ne: 'down', id: 'b', yon: 1 as const, beklenen: ['a', 'c', 'b'] },
    { ne: 'the first box up stays', id: 'a', yon: -1 as const, beklenen: ['a', 'b', 'c'] },
    { ne: 'the last box down stays', id: 'c', yon: 1 as const, beklenen: ['a', 'b', 'c'] },
    { ne: 'a box not shown', id: 'x', yon: 1 as const, beklenen: ['a', 'b', 'c'] },
  ])('moving $ne', ({ id, yon, beklenen }) => {
    expect(kutuTasi(['a', 'b', 'c'], id, yon)).toEqual(beklenen);
  });
});

describe('stored layout', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    { ne: 'unreadable text', sira: '[bozuk', boylar: '{', agirliklar: 'x', beklenen: { sira: null, b: BOS } },
    { ne: 'wrong shapes', sira: '{"a":1}', boylar: '[1,2]', agirliklar: '"metin"', beklenen: { sira: null, b: BOS } },
    {
      ne: 'entries of the wrong kind left out',
      sira: '["son", 3, "isler"]',
      boylar: '{"son": 120, "favori": "90", "isler": -4}',
      agirliklar: '{"baglantilar": 0.6, "son": null}',
      beklenen: { sira: ['son', 'isler'], b: { boylar: { son: 120 }, agirliklar: { baglantilar: 0.6 } } },
    },
  ])('$ne', ({ sira, boylar, agirliklar, beklenen }) => {
    localStorage.setItem(SIRA_ANAHTARI, sira);
    localStorage.setItem(BOYLAR_ANAHTARI, boylar);
    localStorage.setItem(AGIRLIKLAR_ANAHTARI, agirliklar);
    expect({ sira: siraOku(), b: boyutlariOku() }).toEqual(beklenen);
  });
});
