// A small catalogue answered through the fake bridge, for the editor services' tests: tables with
// their columns, a package with overloads, a stand-alone function, and the palette over them.
import { sahteKopruOlustur, type SahteKopru } from './sahteKopru';

type Kolon = Record<string, unknown>;
const kolon = (COLUMN_NAME: string, DATA_TYPE: string, ek: Partial<Kolon> = {}): Kolon => ({
  COLUMN_NAME,
  DATA_TYPE,
  CHAR_LENGTH: null,
  CHAR_USED: null,
  DATA_PRECISION: null,
  DATA_SCALE: null,
  NULLABLE: 'Y',
  ...ek,
});

export interface FiksturObje {
  owner: string;
  tip: string;
  ad: string;
  kolonlar?: Kolon[];
  kaynak?: string;
}

export const FIKSTUR: FiksturObje[] = [
  {
    owner: 'HR',
    tip: 'TABLE',
    ad: 'EMPLOYEES',
    kolonlar: [
      kolon('EMPLOYEE_ID', 'NUMBER', { DATA_PRECISION: 6, DATA_SCALE: 0, NULLABLE: 'N' }),
      kolon('FIRST_NAME', 'VARCHAR2', { CHAR_LENGTH: 20, CHAR_USED: 'B' }),
      kolon('LAST_NAME', 'VARCHAR2', { CHAR_LENGTH: 25, CHAR_USED: 'C', NULLABLE: 'N' }),
      kolon('SALARY', 'NUMBER', { DATA_PRECISION: 8, DATA_SCALE: 2 }),
      kolon('HIRE_DATE', 'DATE'),
    ],
  },
  { owner: 'HR', tip: 'TABLE', ad: 'TAB', kolonlar: [kolon('ID', 'NUMBER'), kolon('NAME', 'VARCHAR2'), kolon('EXTRA', 'DATE')] },
  { owner: 'HR', tip: 'TABLE', ad: 'GENIS', kolonlar: Array.from({ length: 15 }, (_, i) => kolon(`K${i + 1}`, 'NUMBER')) },
  {
    owner: 'HR',
    tip: 'PACKAGE',
    ad: 'PKG',
    kaynak: [
      'CREATE OR REPLACE PACKAGE pkg IS',
      '  PROCEDURE proc(p_id IN NUMBER, p_ad OUT VARCHAR2);',
      '  procedure proc(p_x NUMBER);',
      '  FUNCTION f(a NUMBER, b_uzun VARCHAR2 DEFAULT NULL) RETURN DATE;',
      '  PROCEDURE bos;',
      '  -- PROCEDURE yorumda is only a comment but starts no line',
      'END pkg;',
    ].join('\n'),
  },
  { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG' },
  { owner: 'HR', tip: 'FUNCTION', ad: 'HESAPLA', kaynak: 'FUNCTION hesapla(a NUMBER, b VARCHAR2, c NUMBER, d DATE) RETURN NUMBER IS BEGIN RETURN 1; END;' },
  { owner: 'HR', tip: 'TABLE', ad: 'EVIL', kolonlar: [] },
  { owner: 'SCOTT', tip: 'TABLE', ad: 'EMP_HIST', kolonlar: [kolon('EMPNO', 'NUMBER')] },
];

export interface FiksturSecenekleri {
  /** Commands that fail with this text instead of answering. */
  basarisiz?: Partial<Record<string, string>>;
  /** Overrides of the candidates `tanim_bul` gives for a word. */
  tanimlar?: Record<string, { owner: string; tip: string; ad: string }[]>;
}

/** Answers the catalogue commands of every invoke from the fixture, one microtask later. */
export function katalogYanitla(kopru: SahteKopru, secenek: FiksturSecenekleri = {}): void {
  const asil = kopru.invoke.bind(kopru);
  kopru.invoke = (no, komut, argumanJson) => {
    asil(no, komut, argumanJson);
    const a = JSON.parse(argumanJson) as Record<string, string | null>;
    const hata = secenek.basarisiz?.[komut];
    queueMicrotask(() => {
      if (hata !== undefined) return kopru.basarisiz(no, hata);
      kopru.basarili(no, yanit(komut, a, secenek));
    });
  };
}

function yanit(komut: string, a: Record<string, string | null>, secenek: FiksturSecenekleri): unknown {
  switch (komut) {
    case 'tanim_bul': {
      const kelime = a.kelime ?? '';
      return (secenek.tanimlar?.[kelime] ?? FIKSTUR.filter((o) => o.ad === kelime)).slice(0, 5).map(({ owner, tip, ad }) => ({ owner, tip, ad }));
    }
    case 'palet_ara': {
      const aranan = (a.aranan ?? '').toUpperCase();
      return FIKSTUR.filter((o) => o.ad.includes(aranan)).map((o, i) => ({ id: i + 1, owner: o.owner, tip: o.tip, ad: o.ad, durum: 'VALID', skor: 0 }));
    }
    case 'kolonlar_getir': {
      const o = FIKSTUR.find((x) => x.kolonlar && x.ad === a.tablo && (a.owner === null || a.owner === x.owner));
      return o ? { owner: o.owner, tablo: o.ad, kolonlar: o.kolonlar } : null;
    }
    case 'kaynak_getir': {
      const o = FIKSTUR.find((x) => x.owner === a.owner && x.ad === a.obje && x.tip === a.tip);
      return { icerik: o?.kaynak ?? '' };
    }
    default:
      return null;
  }
}

/**
 * A fresh fake bridge answering from the fixture, installed as the page's bridge. Call it after
 * `vi.resetModules()`, so the command layer loaded afterwards uses it.
 */
export async function katalogKoprusu(secenek: FiksturSecenekleri = {}): Promise<SahteKopru> {
  localStorage.clear();
  const kopru = sahteKopruOlustur('main');
  katalogYanitla(kopru, secenek);
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  return kopru;
}
