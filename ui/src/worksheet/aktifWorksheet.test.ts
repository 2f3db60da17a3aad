import { describe, expect, it } from 'vitest';
import { aktifWorksheet, aktifWorksheetYayinla, degisenMaddeler, menuDurumlari, MENU_MADDELERI, type AktifWorksheet, type MenuMaddesi } from './aktifWorksheet';

const etkinler = (d: Record<MenuMaddesi, boolean>) => MENU_MADDELERI.filter((m) => d[m]);
const DUZENLEYICI = ['bul', 'degistir', 'bicimlendir', 'satira-git', 'yer-imi', 'yer-imi-sonraki', 'yer-imi-onceki', 'editor-buyut'];

describe('menu items from the active worksheet', () => {
  it.each([
    ['no worksheet, no connection', null, false, []],
    ['no worksheet, a connection', null, true, ['baglanti-kapat', 'dba']],
    ['an idle worksheet without a connection', { kosuyor: false, islemAcik: false, sonucVar: false }, false, DUZENLEYICI],
    [
      'an idle worksheet with a connection',
      { kosuyor: false, islemAcik: false, sonucVar: false },
      true,
      ['calistir-statement', 'calistir-script', 'plan', 'debug', 'baglanti-kapat', 'dba', 'gecmis', ...DUZENLEYICI],
    ],
    [
      'running with an open transaction and a result',
      { kosuyor: true, islemAcik: true, sonucVar: true },
      true,
      ['iptal', 'commit', 'rollback', 'baglanti-kapat', 'dba', 'gecmis', ...DUZENLEYICI],
    ],
    [
      'a result and an open transaction, idle',
      { kosuyor: false, islemAcik: true, sonucVar: true },
      true,
      [
        'calistir-statement',
        'calistir-script',
        'plan',
        'debug',
        'commit',
        'rollback',
        'aktar-csv',
        'aktar-xlsx',
        'aktar-json',
        'aktar-insert',
        'aktar-tumu',
        'baglanti-kapat',
        'dba',
        'gecmis',
        ...DUZENLEYICI,
      ],
    ],
    [
      'a result without a connection: export, but not export-all; no commit without a connection',
      { kosuyor: false, islemAcik: true, sonucVar: true },
      false,
      ['aktar-csv', 'aktar-xlsx', 'aktar-json', 'aktar-insert', ...DUZENLEYICI],
    ],
  ])('%s', (_ad, baglam, baglanti, beklenen) => {
    expect(etkinler(menuDurumlari(baglam, baglanti))).toEqual(beklenen);
  });

  it('sends every item the first time and only the changed ones after', () => {
    const ilk = menuDurumlari(null, false);
    expect(degisenMaddeler({}, ilk)).toHaveLength(MENU_MADDELERI.length);
    const sonra = menuDurumlari({ kosuyor: false, islemAcik: false, sonucVar: false }, false);
    expect(degisenMaddeler(ilk, sonra)).toEqual(DUZENLEYICI.map((m) => [m, true]));
    expect(degisenMaddeler(sonra, sonra)).toEqual([]);
  });
});

describe('the active-worksheet handle', () => {
  it('is withdrawn only by the worksheet that published it', () => {
    const a = { statementKos: () => undefined } as unknown as AktifWorksheet;
    const b = { statementKos: () => undefined } as unknown as AktifWorksheet;
    const birakA = aktifWorksheetYayinla(a);
    const birakB = aktifWorksheetYayinla(b);
    birakA();
    expect(aktifWorksheet()).toBe(b);
    birakB();
    expect(aktifWorksheet()).toBeNull();
  });
});
