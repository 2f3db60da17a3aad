import { describe, expect, it, vi } from 'vitest';
import { cikisAkisi, cikisSorusu, kosanIsler, type CikisDurumu, type CikisOrtami } from './cikis';

const HIC: CikisDurumu = { kosan: 0, islemli: 0, dosyalar: [], debug: null, isler: 0 };

describe('the quit question', () => {
  it('asks nothing when nothing would be lost', () => {
    expect(cikisSorusu(HIC)).toBeNull();
  });

  it.each([
    [
      'an unsaved file and an open transaction: the transaction title, the file line first, both buttons',
      { ...HIC, islemli: 1, dosyalar: ['a.sql'] },
      'Uncommitted transaction',
      ['Unsaved files: a.sql', '1 sessions hold uncommitted changes; quitting rolls them back.'],
      ['Save and quit', 'Quit and roll back'],
    ],
    [
      'a transaction state that could not be checked counts as open',
      { ...HIC, islemli: null },
      'Uncommitted transaction',
      ['Whether sessions hold uncommitted changes could not be checked; quitting rolls back any that do.'],
      ['Quit and roll back'],
    ],
    [
      'a running worksheet and a background job',
      { ...HIC, kosan: 1, isler: 2 },
      'Statements are running',
      ['1 worksheets are still running statements.', '2 background jobs are running; quitting ends them.'],
      ['Quit anyway'],
    ],
    [
      'unsaved files only',
      { ...HIC, dosyalar: ['a.sql', 'b.sql'] },
      'Unsaved files',
      ['Unsaved files: a.sql, b.sql'],
      ['Save and quit', 'Quit without saving'],
    ],
    [
      'a background job only',
      { ...HIC, isler: 1 },
      'Statements are running',
      ['1 background jobs are running; quitting ends them.'],
      ['Quit and end the jobs'],
    ],
    [
      'a debug session only',
      { ...HIC, debug: 'HR' },
      'Debug session running',
      ['A debug session on HR has not ended.'],
      ['Quit and end debugging'],
    ],
  ])('%s', (_ad, durum, baslik, satirlar, dugmeler) => {
    const soru = cikisSorusu(durum)!;
    expect([soru.baslik, soru.mesaj.split('\n'), soru.dugmeler.map((d) => d.etiket)]).toEqual([baslik, satirlar, dugmeler]);
    expect(soru.dugmeler.at(-1)?.tehlikeli).toBe(true);
  });
});

function ortam(o: Partial<CikisOrtami> = {}) {
  const cik = vi.fn<() => void>();
  const isiBitir = vi.fn<(id: number) => Promise<unknown>>(() => Promise.resolve(null));
  const sonuc: CikisOrtami = {
    kosan: () => 0,
    islemli: () => Promise.resolve(0),
    dosyalar: () => [],
    hepsiniKaydet: () => Promise.resolve(true),
    isler: () => Promise.resolve([]),
    sor: () => Promise.resolve(null),
    ...o,
    cik,
    isiBitir,
  };
  return Object.assign(sonuc, { cik, isiBitir });
}

describe('the quit flow', () => {
  it('quits without a question when nothing would be lost', async () => {
    const sor = vi.fn();
    const o = ortam({ sor });
    expect(await cikisAkisi(o)).toBe('cikildi');
    expect([sor.mock.calls.length, o.cik.mock.calls.length]).toEqual([0, 1]);
  });

  it.each([
    ['cancel stays', null, true, 'kalindi', 0, []],
    ['quit ends the running jobs first', 'cik', true, 'cikildi', 1, [7]],
    ['save and quit quits once everything is saved', 'kaydet', true, 'cikildi', 1, [7]],
    ['save and quit stays when a file is not saved', 'kaydet', false, 'kalindi', 0, []],
  ] as const)('%s', async (_ad, yanit, kaydedildi, sonuc, cikis, bitenler) => {
    const o = ortam({
      dosyalar: () => ['a.sql'],
      isler: () => Promise.resolve([7]),
      sor: () => Promise.resolve(yanit),
      hepsiniKaydet: () => Promise.resolve(kaydedildi),
    });
    expect(await cikisAkisi(o)).toBe(sonuc);
    expect([o.cik.mock.calls.length, o.isiBitir.mock.calls.map((c) => c[0])]).toEqual([cikis, bitenler]);
  });

  it('a job that cannot be ended does not keep the program open', async () => {
    const o = ortam({ isler: () => Promise.resolve([1]), sor: () => Promise.resolve('cik') });
    o.isiBitir.mockImplementation(() => Promise.reject(new Error('gone')));
    expect(await cikisAkisi(o)).toBe('cikildi');
  });

  it('reads the running jobs from the job list', () => {
    expect(kosanIsler([{ id: 1, durum: 'kosuyor' }, { id: 2, durum: 'bitti' }, { id: 'x', durum: 'kosuyor' }, null])).toEqual([1]);
    expect(kosanIsler({ not: 'a list' })).toEqual([]);
  });
});
