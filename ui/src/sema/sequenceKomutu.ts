// CREATE and ALTER SEQUENCE from the sequence form, and the form filled from the dictionary.
import { nitelikliAd } from './adlandirma';
import { bos } from './eksik';

export interface SequenceFormu {
  owner: string;
  ad: string;
  baslangic: string;
  artis: string;
  cache: string;
  min: string;
  max: string;
  cycle: boolean;
  order: boolean;
  /** Change mode only. */
  yenidenBaslat: boolean;
}

export const YENI_SEQUENCE: Omit<SequenceFormu, 'owner' | 'ad'> = {
  baslangic: '1',
  artis: '1',
  cache: '20',
  min: '1',
  max: '',
  cycle: false,
  order: false,
  yenidenBaslat: false,
};

/** The database's own maximum of an ascending sequence: 28 nines. */
export const VARSAYILAN_MAX = '9'.repeat(28);

/**
 * A numeric field takes the new text only when it is an optional minus and digits; a letter or
 * a blank typed anywhere leaves the field as it was.
 */
export function sayiGirdisi(metin: string, onceki: string): string {
  return /^-?\d*$/.test(metin) ? metin : onceki;
}

const metin = (v: unknown): string => (v === null || v === undefined ? '' : String(v));

/**
 * The form of change mode from the sequence's row. Only the database's default maximum is
 * left out (and so written as NOMAXVALUE): a maximum the user chose stays, however long.
 */
export function satirdanForm(satir: Record<string, unknown>, onceki: SequenceFormu): SequenceFormu {
  const max = metin(satir.MAX_VALUE);
  return {
    ...onceki,
    artis: metin(satir.INCREMENT_BY) || '1',
    min: metin(satir.MIN_VALUE),
    max: max === VARSAYILAN_MAX ? '' : max,
    cache: metin(satir.CACHE_SIZE) || '0',
    cycle: metin(satir.CYCLE_FLAG) === 'Y',
    order: metin(satir.ORDER_FLAG) === 'Y',
    baslangic: metin(satir.LAST_NUMBER) || '1',
  };
}

function ortakSatirlar(f: SequenceFormu): string[] {
  const s: string[] = [];
  if (!bos(f.artis)) s.push(`INCREMENT BY ${f.artis.trim()}`);
  s.push(bos(f.min) ? 'NOMINVALUE' : `MINVALUE ${f.min.trim()}`);
  s.push(bos(f.max) ? 'NOMAXVALUE' : `MAXVALUE ${f.max.trim()}`);
  s.push(Number(f.cache.trim()) > 0 ? `CACHE ${f.cache.trim()}` : 'NOCACHE');
  s.push(f.cycle ? 'CYCLE' : 'NOCYCLE');
  s.push(f.order ? 'ORDER' : 'NOORDER');
  return s.map((x) => `    ${x}`);
}

export function sequenceKomutu(f: SequenceFormu, degistir: boolean): string {
  const ad = nitelikliAd(f.owner, f.ad);
  if (!degistir) {
    const bas = bos(f.baslangic) ? [] : [`    START WITH ${f.baslangic.trim()}`];
    return [`CREATE SEQUENCE ${ad}`, ...bas, ...ortakSatirlar(f)].join('\n');
  }
  // a change moves the sequence only when asked to restart it
  const yeniden = f.yenidenBaslat && !bos(f.baslangic) ? [`    RESTART START WITH ${f.baslangic.trim()}`] : [];
  return [`ALTER SEQUENCE ${ad}`, ...ortakSatirlar(f), ...yeniden].join('\n');
}
