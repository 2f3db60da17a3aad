// Opening a table's description as a tab of the main window, by the table's identity.
import type { Sekme } from '../sekmeler/model';
import { SEKME_SIRASI, type TanimSekmesi } from './tanimMantigi';

/** What a describe tab holds: the table, the tab asked for and the request counter. */
export interface TanimGirdisi {
  owner: string;
  ad: string;
  sekme?: TanimSekmesi;
  /** Raised by each request to open the table again, so the view shows the asked tab anew. */
  n: number;
}

/** The part of the tab host that opens views by identity. */
export interface TanimAcici {
  gorunumAc(yeni: Sekme, ayni: (s: Sekme) => boolean, birlestir: (eski: Sekme, yeni: Sekme) => Sekme): void;
}

export const tanimSekmeKimligi = (owner: string, ad: string) => `d-${owner}.${ad}`;

const sekmeMi = (x: unknown): x is TanimSekmesi => typeof x === 'string' && (SEKME_SIRASI as readonly string[]).includes(x);

/** The record of a describe tab (a restored one too), or null when it is none. */
export function tanimGirdisiOku(x: unknown): TanimGirdisi | null {
  if (x === null || typeof x !== 'object') return null;
  const o = x as Record<string, unknown>;
  if (typeof o.owner !== 'string' || typeof o.ad !== 'string' || o.owner === '' || o.ad === '') return null;
  return { owner: o.owner, ad: o.ad, ...(sekmeMi(o.sekme) ? { sekme: o.sekme } : {}), n: typeof o.n === 'number' ? o.n : 0 };
}

/**
 * Opens the description tab of a table, or shows the open one again on the tab asked for (any
 * other name than a tab of the view opens the first tab). The tab keeps its session number.
 */
export function tanimSekmesiAc(acici: TanimAcici, owner: string, ad: string, sekme?: string): void {
  const id = tanimSekmeKimligi(owner, ad);
  const girdi: TanimGirdisi = { owner, ad, ...(sekmeMi(sekme) ? { sekme } : {}), n: 0 };
  acici.gorunumAc(
    { id, baslik: `${ad} (describe)`, tur: 'describe', describe: girdi },
    (s) => {
      if (s.tur !== 'describe') return false;
      if (s.id === id) return true;
      // a tab restored after a restart has an id of its own: its record tells the table
      const g = tanimGirdisiOku(s.describe);
      return g !== null && tanimSekmeKimligi(g.owner, g.ad) === id;
    },
    (eski, yeni) => {
      const onceki = tanimGirdisiOku(eski.describe);
      // without a named tab the open tab stays where the user left it
      if (!girdi.sekme && onceki) return { ...yeni, describe: onceki };
      return { ...yeni, describe: { ...girdi, n: (onceki?.n ?? 0) + 1 } };
    },
  );
}
