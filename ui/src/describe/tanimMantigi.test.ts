import { describe, expect, it } from 'vitest';
import type { TabloTanimi } from '../api/komutlar';
import { anahtarTuru, gorunenSekmeler, istatistikMetni, kontroller, referans, yokMu } from './tanimMantigi';
import { sayiliCevir } from '../dil/cevir';

const bos: TabloTanimi = {
  kolonlar: [], kisitlar: [], indeksler: [], triggerlar: [], grantlar: [],
  istatistik: null, segment: null, partitionOzet: null, partitionlar: [],
};
const kolon = { COLUMN_NAME: 'ID' };

describe('description view rules', () => {
  const tanim: TabloTanimi = {
    ...bos,
    kolonlar: [kolon],
    kisitlar: [
      { CONSTRAINT_NAME: 'T_PK', CONSTRAINT_TYPE: 'P' },
      { CONSTRAINT_NAME: 'SYS_C1', CONSTRAINT_TYPE: 'C', GENERATED: 'GENERATED NAME', KOSUL: '"ID" IS NOT NULL' },
      { CONSTRAINT_NAME: 'SYS_C2', CONSTRAINT_TYPE: 'C', GENERATED: 'GENERATED NAME', KOSUL: '"AD" IS NOT NULL' },
      { CONSTRAINT_NAME: 'T_TUTAR_CHK', CONSTRAINT_TYPE: 'C', GENERATED: 'USER NAME', KOSUL: 'tutar > 0' },
    ],
  };

  it('hides the system NOT NULL checks until asked, and counts them', () => {
    const gizli = kontroller(tanim, false);
    expect(gizli.gosterilen.map((k) => k.CONSTRAINT_NAME)).toEqual(['T_TUTAR_CHK']);
    expect(gizli.gizliSayisi).toBe(2);
    expect(kontroller(tanim, true).gosterilen.map((k) => k.CONSTRAINT_NAME)).toEqual(['SYS_C1', 'SYS_C2', 'T_TUTAR_CHK']);
  });

  it('has a partitions tab only for a partitioned table', () => {
    expect(gorunenSekmeler(tanim)).not.toContain('partitionlar');
    expect(gorunenSekmeler({ ...tanim, partitionlar: [{ PARTITION_NAME: 'P1' }] })).toContain('partitionlar');
  });

  it('has the data tab after the columns, only when the view has a session for it', () => {
    expect(gorunenSekmeler(tanim).slice(0, 3)).toEqual(['kolonlar', 'veri', 'anahtarlar']);
    expect(gorunenSekmeler(tanim, false)).not.toContain('veri');
  });

  it.each([
    ['no columns', bos, null, true],
    ['columns', tanim, null, false],
    ['ORA-00942', null, 'ORA-00942: table or view does not exist', true],
    ['ORA-04043', null, 'ORA-04043: object T does not exist', true],
    ['another error', null, 'ORA-01031: insufficient privileges', false],
    ['a code inside a longer number', null, 'ORA-009421', false],
    ['still loading', null, null, false],
  ])('gone with %s: %s', (_ad, t, hata, beklenen) => {
    expect(yokMu(t, hata)).toBe(beklenen);
  });

  it('writes the key type and a foreign key reference', () => {
    expect(anahtarTuru({ CONSTRAINT_TYPE: 'R' })).toBe('FK');
    expect(referans({ CONSTRAINT_TYPE: 'R', R_OWNER: 'HR', R_TABLO: 'DEPARTMENTS', R_KOLONLAR: 'DEPARTMENT_ID' })).toBe('HR.DEPARTMENTS (DEPARTMENT_ID)');
    expect(referans({ CONSTRAINT_TYPE: 'R', R_OWNER: 'HR', R_TABLO: 'D', R_KOLONLAR: null })).toBe('HR.D');
    expect(referans({ CONSTRAINT_TYPE: 'U' })).toBe('');
  });
});

describe('the header statistics and counted texts', () => {
  it.each([
    ['a table never analysed', '', '', 'Row count unknown (no statistics) · last analyzed —'],
    ['analysed and empty', '0', '2026-01-02', '0 rows · last analyzed 2026-01-02'],
    ['one row', '1', '2026-01-02', '1 row · last analyzed 2026-01-02'],
    ['many rows, grouped', '12345', '2026-01-02', '12,345 rows · last analyzed 2026-01-02'],
    ['a value that is no number', 'abc', '', 'Row count unknown (no statistics) · last analyzed —'],
  ])('%s', (_ad, satir, analiz, beklenen) => {
    expect(istatistikMetni(satir, analiz)).toBe(beklenen);
  });

  it.each([
    ['grid.satir', 1, '1 row'],
    ['grid.satir', 0, '0 rows'],
    ['grid.satir', 2, '2 rows'],
    ['ws.islem-acik-satir', 1, 'Transaction open · 1 row'],
    ['ws.islem-acik-satir', 3, 'Transaction open · 3 rows'],
    // A key without a singular form keeps its one text.
    ['grid.kismi-siralama', 1, 'Sorted over the 1 loaded rows only.'],
  ])('%s with %d', (anahtar, n, beklenen) => {
    expect(sayiliCevir(anahtar, n, String(n))).toBe(beklenen);
  });
});
