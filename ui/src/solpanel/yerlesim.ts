// How the left panel's boxes share its height. A folded box is its header only. An open box
// either shares what is left by its weight, or stands at its own height: the height the user
// dragged it to, else its content's, up to a part of the panel. Without any weight the
// connection box (and with it folded, the last open box) takes what is left, so the object
// tree always has the room the other boxes do not need.

/** A box as the layout sees it: whether it is open and how tall its content would be. */
export interface YerlesimKutusu {
  id: string;
  acik: boolean;
  /** The content's own height in pixels, header left out. */
  dogal: number;
}

/** What the user's drags left: fixed heights and weights, by box id. */
export interface KutuBoyutlari {
  boylar: Readonly<Record<string, number>>;
  agirliklar: Readonly<Record<string, number>>;
}

/** A box's content is never dragged or squeezed below this (two rows and a little). */
export const EN_AZ_ICERIK = 48;
/** A box sized by its content takes at most this part of the room for contents. */
export const DOGAL_TAVAN_ORANI = 0.35;
/** The box that takes what is left while no box has a weight. */
export const ANA_KUTU = 'baglantilar';

const gecerli = (n: unknown): n is number => typeof n === 'number' && Number.isFinite(n) && n > 0;

/**
 * The open boxes that share what is left, with their weights: those with a stored weight, and
 * the connection box, which never stands at a content height of its own: without a weight it
 * shares as much as the largest other; with no box sharing, the last open box takes the rest.
 */
export function esnekKutular(kutular: readonly YerlesimKutusu[], b: KutuBoyutlari): Map<string, number> {
  const acik = kutular.filter((k) => k.acik);
  const esnek = new Map<string, number>();
  for (const k of acik) {
    const w = b.agirliklar[k.id];
    if (gecerli(w)) esnek.set(k.id, w);
  }
  const ana = acik.find((k) => k.id === ANA_KUTU);
  if (ana && !esnek.has(ana.id) && !gecerli(b.boylar[ana.id])) esnek.set(ana.id, esnek.size > 0 ? Math.max(...esnek.values()) : 1);
  if (esnek.size === 0 && acik.length > 0) esnek.set(acik[acik.length - 1].id, 1);
  return esnek;
}

/**
 * The content height of every box (0 for a folded one) within `alan` pixels for contents
 * (the panel's height less the headers and dividers). The heights add up to `alan` whenever
 * the boxes fit in it at their least; beyond that the panel scrolls.
 */
export function yerlesim(kutular: readonly YerlesimKutusu[], alan: number, b: KutuBoyutlari): Record<string, number> {
  const sonuc: Record<string, number> = {};
  const esnek = esnekKutular(kutular, b);
  const tavan = Math.max(EN_AZ_ICERIK, Math.floor(Math.max(0, alan) * DOGAL_TAVAN_ORANI));
  const sabit: string[] = [];
  for (const k of kutular) {
    if (!k.acik) sonuc[k.id] = 0;
    else if (!esnek.has(k.id)) {
      const boy = b.boylar[k.id];
      sonuc[k.id] = gecerli(boy) ? Math.round(boy) : Math.min(Math.max(0, Math.ceil(k.dogal)), tavan);
      sabit.push(k.id);
    }
  }
  const esnekIdler = kutular.filter((k) => esnek.has(k.id)).map((k) => k.id);
  const gereken = esnekIdler.length * EN_AZ_ICERIK;
  let sabitToplam = sabit.reduce((t, id) => t + sonuc[id], 0);
  // Too little room: the boxes at their own heights give way, each down to the least a box
  // keeps (or its own height when that is less), in proportion to what each can give.
  if (sabitToplam + gereken > alan) {
    const verebilir = sabit.map((id) => Math.max(0, sonuc[id] - Math.min(EN_AZ_ICERIK, sonuc[id])));
    const toplamVerebilir = verebilir.reduce((t, v) => t + v, 0);
    const fazla = Math.min(toplamVerebilir, sabitToplam + gereken - alan);
    if (toplamVerebilir > 0) {
      let kalanFazla = fazla;
      sabit.forEach((id, i) => {
        const pay = i === sabit.length - 1 ? kalanFazla : Math.min(kalanFazla, Math.round((fazla * verebilir[i]) / toplamVerebilir));
        sonuc[id] -= pay;
        kalanFazla -= pay;
      });
    }
    sabitToplam = sabit.reduce((t, id) => t + sonuc[id], 0);
  }
  const kalan = Math.max(gereken, Math.floor(alan) - sabitToplam);
  const toplamAgirlik = esnekIdler.reduce((t, id) => t + (esnek.get(id) ?? 0), 0);
  let dagitilan = 0;
  esnekIdler.forEach((id, i) => {
    if (i === esnekIdler.length - 1) {
      sonuc[id] = Math.max(EN_AZ_ICERIK, kalan - dagitilan);
      return;
    }
    const pay = Math.max(EN_AZ_ICERIK, Math.floor((kalan * (esnek.get(id) ?? 0)) / toplamAgirlik));
    sonuc[id] = pay;
    dagitilan += pay;
  });
  return sonuc;
}

/**
 * What a drag of the divider between the open boxes `ust` and `alt` (the one right below it)
 * leaves, given the heights the boxes have now: the boundary moves by `fark` pixels (down when
 * positive), each of the two keeping at least the least a box keeps. Two boxes that share
 * by weight trade weight; a box at its own height dragged against a sharing one joins the
 * sharing at the weight its new height is worth; two boxes at their own heights keep them.
 */
export function ayiriciSurukle(
  kutular: readonly YerlesimKutusu[],
  yukseklikler: Readonly<Record<string, number>>,
  b: KutuBoyutlari,
  ust: string,
  alt: string,
  fark: number,
): KutuBoyutlari {
  const hu = yukseklikler[ust] ?? 0;
  const ha = yukseklikler[alt] ?? 0;
  if (!Number.isFinite(fark)) return b;
  // The boundary goes only the way it is dragged, and no further than the least either keeps
  // (a box already squeezed below it is not pushed back the other way).
  const d = Math.round(fark > 0 ? Math.min(fark, Math.max(0, ha - EN_AZ_ICERIK)) : Math.max(fark, Math.min(0, EN_AZ_ICERIK - hu)));
  if (d === 0) return b;
  const yu = hu + d;
  const ya = ha - d;
  const esnek = esnekKutular(kutular, b);
  const boylar = { ...b.boylar };
  const agirliklar = { ...b.agirliklar };
  const eu = esnek.get(ust);
  const ea = esnek.get(alt);
  if (eu !== undefined && ea !== undefined) {
    const s = eu + ea;
    agirliklar[ust] = (s * yu) / (yu + ya);
    agirliklar[alt] = s - agirliklar[ust];
  } else if (eu !== undefined || ea !== undefined) {
    // The weight of one pixel among the sharing boxes, from what they hold now.
    let w = 0;
    let px = 0;
    for (const [id, agirlik] of esnek) {
      w += agirlik;
      px += yukseklikler[id] ?? 0;
      agirliklar[id] = agirlik;
    }
    const birim = px > 0 ? w / px : 1 / EN_AZ_ICERIK;
    agirliklar[ust] = yu * birim;
    agirliklar[alt] = ya * birim;
    delete boylar[eu === undefined ? ust : alt];
  } else {
    boylar[ust] = yu;
    boylar[alt] = ya;
  }
  return { boylar, agirliklar };
}

/** The shown boxes in `sira`'s order; ids it lacks follow in the default order, unknown ids go. */
export function siraliKutular(sira: readonly string[] | null, kutular: readonly string[]): string[] {
  const bilinen = (sira ?? []).filter((id, i, l) => kutular.includes(id) && l.indexOf(id) === i);
  return [...bilinen, ...kutular.filter((id) => !bilinen.includes(id))];
}

/** The order with `id` moved one place up (-1) or down (+1) among the shown boxes. */
export function kutuTasi(sira: readonly string[], id: string, yon: -1 | 1): string[] {
  const i = sira.indexOf(id);
  const j = i + yon;
  if (i < 0 || j < 0 || j >= sira.length) return [...sira];
  const yeni = [...sira];
  [yeni[i], yeni[j]] = [yeni[j], yeni[i]];
  return yeni;
}
