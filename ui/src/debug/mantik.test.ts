import { describe, expect, it } from 'vitest';
import type { DerlemeBirimi } from '../api/komutlar';
import {
  anonimMi,
  baskaBaglantidakiler,
  baslatmaHatasiAyir,
  birimAnahtari,
  blokAdlari,
  debugEngeli,
  durakTipi,
  gonderilecekBlok,
  programAyir,
  worksheetSatiri,
  zamanAsimiOku,
} from './mantik';

const GOVDE: DerlemeBirimi = { owner: 'HR', ad: 'PKG_DONGU', tip: 'PACKAGE BODY', plsqlDebug: false, opt: 2, baskaSema: false };
const SCOTT: DerlemeBirimi = { owner: 'SCOTT', ad: 'F_VERGI', tip: 'FUNCTION', plsqlDebug: true, opt: 2, baskaSema: true };
const US = '\u001f';

describe('the markers of a failed start', () => {
  it.each([
    ['a question alone', `${US}DERLEME${JSON.stringify([GOVDE])}`, { metin: '', derleme: [GOVDE], derlenen: [] }],
    ['the compiled list alone', `ORA-20001: patladi${US}DERLENEN${JSON.stringify([GOVDE])}`, { metin: 'ORA-20001: patladi', derleme: null, derlenen: [GOVDE] }],
    // the question's JSON would run on into the list if it were read first
    ['both, the question first', `hedef blok bitti${US}DERLEME${JSON.stringify([SCOTT])}${US}DERLENEN${JSON.stringify([GOVDE])}`, { metin: 'hedef blok bitti', derleme: [SCOTT], derlenen: [GOVDE] }],
    ['an unreadable question', `${US}DERLEME[{"owner":`, { metin: '', derleme: [], derlenen: [] }],
    ['an unreadable list', `x${US}DERLENEN{oops`, { metin: 'x', derleme: null, derlenen: [] }],
    ['entries that are not units', `${US}DERLEME[1,{"owner":"HR"},${JSON.stringify(GOVDE)}]`, { metin: '', derleme: [GOVDE], derlenen: [] }],
    ['no marker', 'ORA-01031: insufficient privileges', { metin: 'ORA-01031: insufficient privileges', derleme: null, derlenen: [] }],
  ])('%s', (_ad, metin, beklenen) => {
    expect(baslatmaHatasiAyir(metin)).toEqual(beklenen);
  });
});

describe('unit keys', () => {
  it.each([
    [GOVDE, 'HR.PKG_DONGU.PACKAGE BODY'],
    [SCOTT, 'SCOTT.F_VERGI.FUNCTION'],
    [{ owner: 'hr', ad: 'x', tip: 'PROCEDURE' }, 'hr.x.PROCEDURE'],
  ])('%o → %s', (b, a) => expect(birimAnahtari(b)).toBe(a));
});

describe('the block sent and its worksheet line', () => {
  const METIN = 'select 1 from dual;\n\n\n  BEGIN\n    pkg_dongu.yaz(2);\n  END;\n\n';
  it.each([
    ['the whole text, with a first statement', METIN, null, 'select 1 from dual;\n\n\n  BEGIN\n    pkg_dongu.yaz(2);\n  END;', 1],
    ['the whole text after blank lines', '\n\n  \nBEGIN\n  NULL;\nEND;\n', null, 'BEGIN\n  NULL;\nEND;', 4],
    // a selection from the end of the first line takes the block's first line, not the selection's
    ['a selection in mid-text, starting on blank lines', METIN, { bas: METIN.indexOf('\n'), son: METIN.length }, 'BEGIN\n    pkg_dongu.yaz(2);\n  END;', 4],
    ['an empty selection means the whole text', 'BEGIN NULL; END;', { bas: 3, son: 3 }, 'BEGIN NULL; END;', 1],
    ['only blanks', '  \n\t\n', null, '', 3],
  ])('%s', (_ad, metin, secim, blok, satir) => {
    expect(gonderilecekBlok(metin, secim)).toEqual({ blok, satir });
  });

  it.each([
    [4, 1, 4],
    [4, 3, 6],
    [1, 1, 1],
  ])('block starting on line %i: its line %i is worksheet line %i', (bas, n, ws) => expect(worksheetSatiri(bas, n)).toBe(ws));
});

describe('where a stop is', () => {
  it.each([
    [{ owner: '', ad: '' }, true],
    [{ owner: '', ad: '.__anonymous_block' }, true],
    [{ owner: 'HR', ad: 'PKG_DONGU' }, false],
  ])('%o anonymous: %s', (k, a) => expect(anonimMi(k)).toBe(a));

  const ADAYLAR = [
    { owner: 'HR', tip: 'PACKAGE', ad: 'PKG' },
    { owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG' },
  ];
  it.each([
    ['a body namespace', 2, 'HR', ADAYLAR, 'PACKAGE BODY'],
    ['the declaration namespace of a package', 1, 'HR', ADAYLAR, 'PACKAGE'],
    ['the declaration namespace of a procedure', 1, 'HR', [{ owner: 'HR', tip: 'PROCEDURE', ad: 'P_SELAM' }], 'PROCEDURE'],
    ['another owner’s function only', 1, 'SCOTT', [{ owner: 'HR', tip: 'PACKAGE', ad: 'X' }, { owner: 'SCOTT', tip: 'FUNCTION', ad: 'X' }], 'FUNCTION'],
    ['a trigger', 3, 'HR', [], 'TRIGGER'],
    ['a type body', 2, 'HR', [{ owner: 'HR', tip: 'TYPE BODY', ad: 'T' }], 'TYPE BODY'],
    ['a stack frame prefers the body', null, 'HR', ADAYLAR, 'PACKAGE BODY'],
    ['nothing known', 1, 'HR', [], 'PROCEDURE'],
  ])('%s', (_ad, ns, owner, adaylar, tip) => expect(durakTipi(ns, owner, adaylar)).toBe(tip));

  it.each([
    ['HR.PKG_DONGU', { owner: 'HR', ad: 'PKG_DONGU' }],
    ['.__anonymous_block', { owner: '', ad: '__anonymous_block' }],
    ['P', { owner: '', ad: 'P' }],
  ])('frame %s', (p, b) => expect(programAyir(p)).toEqual(b));
});

describe('capability and the time-out field', () => {
  const TAM = { dbmsDebug: true, dbmsHprof: true, debugConnectSession: true, debugAnyProcedure: true, hprofTablolari: true, surum: '19', eksikler: [] };
  it.each([
    ['every right', TAM, null],
    // the profiler's package is missing too, but it does not keep anyone from debugging
    ['no DEBUG CONNECT SESSION', { ...TAM, debugConnectSession: false, dbmsHprof: false, eksikler: ['DEBUG CONNECT SESSION', 'EXECUTE ON SYS.DBMS_HPROF'] }, 'DEBUG CONNECT SESSION'],
    ['only the profiler missing', { ...TAM, dbmsHprof: false, eksikler: ['EXECUTE ON SYS.DBMS_HPROF'] }, null],
    ['no DBMS_DEBUG', { ...TAM, dbmsDebug: false, eksikler: ['EXECUTE ON SYS.DBMS_DEBUG'] }, 'EXECUTE ON SYS.DBMS_DEBUG'],
  ])('%s', (_ad, y, engel) => expect(debugEngeli(y)).toBe(engel));

  it.each([
    ['', null, true],
    [' 5 ', 5, true],
    ['60', 60, true],
    ['4', null, false],
    ['61', null, false],
    ['1.5', null, false],
    ['abc', null, false],
  ])('%j', (metin, deger, gecerli) => expect(zamanAsimiOku(metin)).toEqual({ deger, gecerli }));
});

describe('breakpoints of the run\'s units set under another connection', () => {
  it.each([
    ['names and qualified names, upper case', 'BEGIN hr.pkg_dongu.calistir(1); END;', ['BEGIN', 'HR', 'PKG_DONGU', 'CALISTIR', 'END']],
    ['a quoted name as written', 'BEGIN "Kucuk".x; END;', ['BEGIN', 'Kucuk', 'X', 'END']],
    ['not in comments', "BEGIN -- pkg_a\n/* pkg_b */ NULL; END;", ['BEGIN', 'NULL', 'END']],
    ['not in literals, with doubled quotes', "BEGIN p('pkg_a''s pkg_b'); END;", ['BEGIN', 'P', 'END']],
    ['not in q-quoted literals', "BEGIN p(q'[pkg_a ' pkg_b]'); p(q'!x!'); END;", ['BEGIN', 'P', 'END']],
    ['names with $ and # and digits', 'BEGIN a$b#1; END;', ['BEGIN', 'A$B#1', 'END']],
  ])('the names of a block: %s', (_ad, blok, adlar) => expect([...blokAdlari(blok)]).toEqual(adlar));

  const bp = (baglanti: string, ad: string, etkin = true, owner = 'HR') => ({ baglanti, owner, ad, etkin });
  it.each([
    ['one on the unit the block runs, under SYSTEM', [bp('SYS', 'PKG_DONGU')], 'BEGIN pkg_dongu.calistir; END;', [{ baglanti: 'SYS', owner: 'HR', ad: 'PKG_DONGU', sayi: 1 }]],
    [
      'several, specification and body together, per connection',
      [bp('SYS', 'PKG_DONGU'), bp('SYS', 'pkg_dongu'), bp('DBA2', 'PKG_DONGU'), bp('SYS', 'PKG_DONGU', false)],
      'BEGIN hr.pkg_dongu.calistir; END;',
      [
        { baglanti: 'SYS', owner: 'HR', ad: 'PKG_DONGU', sayi: 2 },
        { baglanti: 'DBA2', owner: 'HR', ad: 'PKG_DONGU', sayi: 1 },
      ],
    ],
    ['the run\'s own connection\'s are sent, not named', [bp('HR-DEV', 'PKG_DONGU')], 'BEGIN pkg_dongu.calistir; END;', []],
    ['a unit the block does not name', [bp('SYS', 'PKG_BASKA')], 'BEGIN pkg_dongu.calistir; END;', []],
    ['a unit named only in a comment', [bp('SYS', 'PKG_BASKA')], 'BEGIN -- pkg_baska\n pkg_dongu.calistir; END;', []],
  ])('%s', (_ad, hepsi, blok, beklenen) => expect(baskaBaglantidakiler(hepsi, 'HR-DEV', blok)).toEqual(beklenen));
});
