// The window's back-and-forward history: the places the user landed on, oldest first, and the
// one the user stands on. A place is a tab, or a line of a tab's editor. The rules are pure, so
// that the tab manager only says when the user landed somewhere and when tabs closed.

export interface Konum {
  sekme: string;
  /** The editor line of the place; none when only the tab counts. */
  satir?: number;
}

export interface Gezinti {
  girdiler: readonly Konum[];
  /** Index of the place the user stands on; -1 while the history is empty. */
  imlec: number;
}

/** Older places beyond this many are forgotten. */
export const GEZINTI_SINIRI = 100;

export const BOS_GEZINTI: Gezinti = { girdiler: [], imlec: -1 };

const ayni = (a: Konum, b: Konum) => a.sekme === b.sekme && a.satir === b.satir;

/**
 * Lands on a place. The same tab without a line, or with the line the place already has, is the
 * place the user stands on (a line given for a place that had none is taken into it); anything
 * else is a new place after the current one, and the places ahead of the current one are gone.
 */
export function konumaIn(g: Gezinti, k: Konum): Gezinti {
  const simdiki = g.girdiler[g.imlec];
  if (simdiki && simdiki.sekme === k.sekme && (k.satir === undefined || simdiki.satir === undefined || simdiki.satir === k.satir)) {
    if (k.satir === undefined || simdiki.satir === k.satir) return g;
    const girdiler = [...g.girdiler];
    girdiler[g.imlec] = { sekme: k.sekme, satir: k.satir };
    return { girdiler, imlec: g.imlec };
  }
  const girdiler = [...g.girdiler.slice(0, g.imlec + 1), k.satir === undefined ? { sekme: k.sekme } : { sekme: k.sekme, satir: k.satir }];
  const fazla = Math.max(0, girdiler.length - GEZINTI_SINIRI);
  return { girdiler: girdiler.slice(fazla), imlec: girdiler.length - 1 - fazla };
}

/** Where the user stands now in tab `sekme`: the current place takes that line when it is that tab's. */
export function satiriAnimsa(g: Gezinti, sekme: string, satir: number | null): Gezinti {
  const simdiki = g.girdiler[g.imlec];
  if (!simdiki || simdiki.sekme !== sekme || satir === null || simdiki.satir === satir) return g;
  const girdiler = [...g.girdiler];
  girdiler[g.imlec] = { sekme, satir };
  return { girdiler, imlec: g.imlec };
}

/**
 * One step back (-1) or forward (1): the nearest place in that direction whose tab is open and
 * which is not where the user stands; null when there is none (nothing moves).
 */
export function gez(g: Gezinti, yon: -1 | 1, acikMi: (sekme: string) => boolean): { gezinti: Gezinti; konum: Konum } | null {
  const simdiki = g.girdiler[g.imlec];
  for (let i = g.imlec + yon; i >= 0 && i < g.girdiler.length; i += yon) {
    const k = g.girdiler[i];
    if (!acikMi(k.sekme) || (simdiki && ayni(k, simdiki))) continue;
    return { gezinti: { girdiler: g.girdiler, imlec: i }, konum: k };
  }
  return null;
}

/**
 * Closed tabs leave the history: their places go, and two places that then stand side by side
 * and are the same become one. The user stands on the nearest place left at or before the one
 * he stood on.
 */
export function sekmelerKapandi(g: Gezinti, kapanan: ReadonlySet<string>): Gezinti {
  const girdiler: Konum[] = [];
  let imlec = -1;
  g.girdiler.forEach((k, i) => {
    if (!kapanan.has(k.sekme)) {
      const onceki = girdiler[girdiler.length - 1];
      if (!onceki || !ayni(onceki, k)) girdiler.push(k);
    }
    if (i === g.imlec) imlec = girdiler.length - 1;
  });
  if (girdiler.length === 0) return BOS_GEZINTI;
  return { girdiler, imlec: Math.max(0, imlec) };
}
