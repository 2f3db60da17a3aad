import { describe, expect, it, vi } from 'vitest';
import type { WsSonucu } from '../api/komutlar';
import { pencereHazirlayicisi, type DiyalogAcici } from './hazirlayici';
import { BIRAKMA_ESIGI, kosuIfadeleri, WorksheetKosucu, type IslemCevabi, type KosuOrtami, type SonucGirdisi, type WsBilgisi } from './kosucu';

interface Cagri {
  sql: string;
  degiskenler: Record<string, unknown>;
  onayli: boolean;
}

/** A back end answering by statement text; `islem` is what the transaction check answers. */
function kur({
  cevap = () => ({ kolonlar: [], etkilenen: null }),
  islem = () => ({ islemli: [], kopuk: [] }),
  bilgi = {},
  acici = {},
  otomatikCommit = false,
  commit = () => Promise.resolve(null),
}: {
  cevap?: (sql: string) => WsSonucu | Promise<WsSonucu>;
  islem?: () => IslemCevabi | null | Promise<IslemCevabi | null>;
  bilgi?: Partial<WsBilgisi>;
  acici?: Partial<DiyalogAcici>;
  otomatikCommit?: boolean;
  commit?: () => Promise<unknown>;
} = {}) {
  const cagrilar: Cagri[] = [];
  const mesajlar: [string, string | undefined][] = [];
  const cikti: string[] = [];
  const devam = vi.fn((): Promise<{ satirlar?: Record<string, unknown>[]; bitti?: boolean }> => Promise.resolve({ satirlar: [], bitti: true }));
  const iptal = vi.fn(() => Promise.resolve(null));
  const ortam: KosuOrtami = {
    calistir: async (_b, _n, sql, degiskenler, onayli) => {
      cagrilar.push({ sql, degiskenler, onayli });
      return cevap(sql);
    },
    devam,
    iptal,
    commit: vi.fn(commit),
    rollback: vi.fn(() => Promise.resolve(null)),
    islemDurumu: async () => islem(),
    indeksTazele: vi.fn(() => Promise.resolve(1)),
    sonAcilanEkle: vi.fn(),
    mesaj: (m, s) => void mesajlar.push([m, s]),
    cikti: (s) => void cikti.push(...s),
    olcum: vi.fn(),
    otomatikCommit: () => otomatikCommit,
    hataMetni: (e) => (typeof e === 'string' ? e : String(e)),
    simdi: () => 0,
    aralik: () => () => undefined,
    bellekBirak: vi.fn(),
  };
  const hazirlayici = pencereHazirlayicisi({
    degiskenler: () => Promise.resolve({ degerler: {}, tipler: {} }),
    tehlike: () => Promise.resolve(true),
    ...acici,
  });
  const b: WsBilgisi = { no: 1, baslik: 'Worksheet 1', baglanti: 'HR', prod: false, varsayilanOwner: 'HR', oneri: null, ...bilgi };
  const k = new WorksheetKosucu(ortam, hazirlayici, () => b);
  return { k, cagrilar, mesajlar, cikti, ortam, devam, iptal };
}

const editor = (metin: string, imlec = metin.length, secim: { bas: number; son: number } | null = null) => ({ metin, imlec, secim });
const hataMi = (e: unknown) => Promise.reject(e);

describe('which statements a run takes', () => {
  const metin = 'select 1 from dual;\n\nselect 2 from dual;\nselect 3 from dual;';
  it.each([
    ['F9 on the blank line after a statement runs that statement', editor(metin, 20), 'statement', ['select 1 from dual']],
    ['F9 inside the second statement', editor(metin, 25), 'statement', ['select 2 from dual']],
    ['F5 runs all', editor(metin, 0), 'script', ['select 1 from dual', 'select 2 from dual', 'select 3 from dual']],
    ['F9 with a selection of three statements runs all three', editor(metin, 0, { bas: 0, son: metin.length }), 'statement', ['select 1 from dual', 'select 2 from dual', 'select 3 from dual']],
    ['an empty text gives nothing', editor('  \n'), 'script', []],
  ] as const)('%s', (_ad, e, mod, beklenen) => {
    expect(kosuIfadeleri(e, mod).map((i) => i.sql)).toEqual(beklenen);
  });

  it('statements of a selection keep their offsets in the whole text', () => {
    expect(kosuIfadeleri(editor(metin, 0, { bas: 21, son: metin.length }), 'statement').map((i) => [i.bas, metin.slice(i.bas, i.bas + 8)])).toEqual([
      [21, 'select 2'],
      [41, 'select 3'],
    ]);
  });
});

describe('a script run', () => {
  it('goes on after a failure: three tabs, the middle one an error marked at its line and column', async () => {
    const t = kur({ cevap: (sql) => (sql.includes('nowhere') ? hataMi('ORA-00942: table or view does not exist\u001f14') : { kolonlar: ['X'], satirlar: [{ X: 1 }], sonucVarMi: true }) });
    const metin = 'select 1 x from dual;\nselect *\n  from nowhere;\nselect 3 x from dual;';
    await t.k.kos('script', editor(metin));
    const { sonuclar, isaretler } = t.k.durum;
    expect(sonuclar.map((s) => [s.tur, s.etiket])).toEqual([
      ['basari', '1 · select 1 x from dual'],
      ['hata', '2 · select * from nowhere'],
      ['basari', '3 · select 3 x from dual'],
    ]);
    expect(isaretler).toEqual([{ satir: 3, kolon: 6, mesaj: 'ORA-00942: table or view does not exist' }]);
    expect(t.k.durum.kosuyor).toBe(false);
  });

  it('refuses a second run while one is in progress and changes nothing', async () => {
    let bitir: (s: WsSonucu) => void = () => undefined;
    const t = kur({ cevap: () => new Promise((c) => (bitir = c)) });
    const ilk = t.k.kos('statement', editor('select 1 from dual'));
    await vi.waitFor(() => expect(t.cagrilar).toHaveLength(1));
    await t.k.kos('statement', editor('select 2 from dual'));
    expect(t.mesajlar.at(-1)?.[0]).toBe('Worksheet 1 is still running — stop it (Esc) or wait for it to finish');
    expect(t.cagrilar).toHaveLength(1);
    bitir({ kolonlar: [] });
    await ilk;
  });

  it('cancel stops before the next statement; the statement in flight ends with the database error', async () => {
    let reddet: (e: unknown) => void = () => undefined;
    const t = kur({ cevap: (sql) => (sql.startsWith('begin') ? new Promise((_c, r) => (reddet = r)) : { kolonlar: [] }) });
    const kosu = t.k.kos('script', editor('begin dbms_session.sleep(30); end;\n/\nselect 2 from dual;'));
    await vi.waitFor(() => expect(t.cagrilar).toHaveLength(1));
    await t.k.iptal();
    await t.k.iptal();
    expect([t.iptal.mock.calls.length, t.k.durum.iptalEdiliyor]).toEqual([1, true]);
    reddet('ORA-01013: user requested cancel of current operation');
    await kosu;
    expect(t.cagrilar.map((c) => c.sql)).toEqual(['begin dbms_session.sleep(30); end;']);
    expect(t.k.durum.sonuclar.map((s) => s.tur)).toEqual(['hata']);
  });

  it('an error text ending in the message marker is a result tab and a message', async () => {
    const t = kur({ cevap: () => hataMi('Error: The connection dropped and was re-established.\u001fMESAJ') });
    await t.k.kos('statement', editor('update t set a = 1 where id = 2'));
    expect(t.k.durum.sonuclar.map((s) => s.tur)).toEqual(['hata']);
    expect(t.mesajlar).toContainEqual(['The connection dropped and was re-established.', 'hata']);
  });

  it('without a connection shows the no-connection tab naming the suggestion', async () => {
    const t = kur({ bilgi: { baglanti: null, oneri: 'HR' } });
    await t.k.kos('script', editor('select 1 from dual'));
    expect(t.k.durum.sonuclar).toEqual([{ tur: 'baglantisiz', etiket: '⚠ no connection', hata: 'Not connected — connect HR to run the script.' }]);
    expect(t.cagrilar).toEqual([]);
  });
});

describe('variables and confirmation', () => {
  it('asks the variables first and confirms the substituted text: a value that makes a DROP is seen', async () => {
    const gorulen: string[][] = [];
    const t = kur({
      acici: {
        degiskenler: () => Promise.resolve({ degerler: { '&ne': 'drop table emp', ':id': '7' }, tipler: { ':id': 'sayi' } }),
        tehlike: (ogeler) => {
          gorulen.push(ogeler.map((o) => o.sql));
          return Promise.resolve(true);
        },
      },
    });
    await t.k.kos('script', editor('&ne;\nselect * from emp where id = :id;'));
    expect(gorulen).toEqual([['drop table emp']]);
    expect(t.cagrilar).toEqual([
      { sql: 'drop table emp', degiskenler: {}, onayli: true },
      { sql: 'select * from emp where id = :id', degiskenler: { id: { deger: '7', tip: 'sayi' } }, onayli: true },
    ]);
  });

  it.each([
    ['cancelling the variables dialog', { degiskenler: () => Promise.resolve(null) }, 'delete from t where a = :a'],
    ['cancelling the confirmation', { tehlike: () => Promise.resolve(false) }, 'delete from t'],
  ])('%s sends nothing', async (_ad, acici, sql) => {
    const t = kur({ acici });
    await t.k.kos('statement', editor(sql));
    expect([t.cagrilar, t.k.durum.sonuclar]).toEqual([[], []]);
  });

  it('a statement nothing dangerous is in goes without a question, unconfirmed', async () => {
    const tehlike = vi.fn(() => Promise.resolve(true));
    const t = kur({ acici: { tehlike } });
    await t.k.kos('statement', editor('insert into t values (1)'));
    expect([tehlike.mock.calls.length, t.cagrilar[0].onayli]).toEqual([0, false]);
  });

  it('on a production connection an INSERT asks', async () => {
    const tehlike = vi.fn(() => Promise.resolve(true));
    const t = kur({ acici: { tehlike }, bilgi: { prod: true } });
    await t.k.kos('statement', editor('insert into t values (1)'));
    expect([tehlike.mock.calls.length, t.cagrilar[0].onayli]).toEqual([1, true]);
  });
});

describe('local commands and output', () => {
  it('PROMPT writes a line; SET SERVEROUTPUT OFF hides DBMS_OUTPUT until ON', async () => {
    const t = kur({ cevap: () => ({ kolonlar: [], cikti: ['from db'] }) });
    await t.k.kos('script', editor('prompt Start;\nexec dbms_output.put_line(1);\nset serveroutput off\nexec dbms_output.put_line(2);\nset serveroutput on\nexec null;'));
    // A SQL*Plus line command ends with its line: the ";" is part of the prompt's text.
    expect(t.cikti).toEqual(['Start;', 'from db', 'from db']);
    expect(t.cagrilar.map((c) => c.sql)).toEqual(['BEGIN\n  dbms_output.put_line(1);\nEND;', 'BEGIN\n  dbms_output.put_line(2);\nEND;', 'BEGIN\n  null;\nEND;']);
  });
});

describe('the transaction', () => {
  const dml = (sql: string): WsSonucu => ({ kolonlar: [], etkilenen: /^insert/i.test(sql) ? 3 : /^update/i.test(sql) ? 2 : null });
  const acik: IslemCevabi = { islemli: ['HR::ws1'], kopuk: [] };

  it('insert 3 then update 2 leaves 5 rows waiting; commit clears it', async () => {
    const t = kur({ cevap: dml, islem: () => acik });
    await t.k.kos('script', editor('insert into t select 1 from dual;\nupdate t set a = 1 where b = 2;'));
    expect([t.k.durum.islemAcik, t.k.durum.bekleyenSatir]).toEqual([true, 5]);
    await t.k.commit();
    expect([t.k.durum.islemAcik, t.k.durum.bekleyenSatir, t.mesajlar.at(-1)]).toEqual([false, 0, ['Worksheet 1: COMMIT', 'bilgi']]);
  });

  it.each([
    ['a late or failed check keeps the flag as it was', null, true],
    ['a check that lists the session keeps it open', acik, true],
    ['a check naming only worksheet 12 does not count for worksheet 1', { islemli: ['HR::ws12'], kopuk: [] }, false],
  ])('%s', async (_ad, cevap, beklenen) => {
    const t = kur({ cevap: dml, islem: () => cevap });
    await t.k.kos('statement', editor('insert into t select 1 from dual'));
    expect(t.k.durum.islemAcik).toBe(beklenen);
  });

  it('a SELECT … FOR UPDATE opens the transaction although it changes nothing', async () => {
    const t = kur({ cevap: () => ({ kolonlar: ['A'], satirlar: [] }), islem: () => null });
    await t.k.kos('statement', editor('select * from t for update'));
    expect([t.k.durum.islemAcik, t.k.durum.bekleyenSatir]).toEqual([true, 0]);
  });

  it('with auto-commit a DML run ends committed, with the message', async () => {
    const t = kur({ cevap: dml, islem: () => acik, otomatikCommit: true });
    await t.k.kos('statement', editor('insert into t select 1 from dual'));
    expect([t.k.durum.islemAcik, t.mesajlar.at(-1)]).toEqual([false, ['Worksheet 1: auto-commit (Settings › Behaviour)', 'bilgi']]);
  });

  it('a session found lost after a run with a transaction is the lost-session notice, its DML marked rolled back', async () => {
    let cevap: IslemCevabi = acik;
    const t = kur({ cevap: dml, islem: () => cevap });
    await t.k.kos('statement', editor('insert into t select 1 from dual'));
    cevap = { islemli: [], kopuk: ['HR::ws1'] };
    await t.k.kos('statement', editor('select 1 from dual'));
    expect(t.k.durum.kopmaBildirimi).toMatch(/^The session was lost/);
    expect(t.k.durum.islemAcik).toBe(false);
  });

  it('a reconnect while a transaction was open is a lost session: notice and rolled-back marks', async () => {
    const t = kur({
      cevap: (sql) => (sql.startsWith('insert') ? dml(sql) : { kolonlar: ['X'], satirlar: [], yenidenBaglandi: true, eskiSid: '42' }),
      islem: () => null,
    });
    await t.k.kos('statement', editor('insert into t select 1 from dual'));
    expect(t.k.durum.islemAcik).toBe(true);
    await t.k.kos('script', editor('insert into t select 1 from dual;\nselect 1 x from dual;'));
    const [ins] = t.k.durum.sonuclar;
    expect(ins.tur === 'basari' && ins.geriAlindi).toBe(true);
    expect(t.k.durum.kopmaBildirimi).toContain('the open transaction was lost');
    expect(t.k.durum.kopmaBildirimi).toContain('SID 42');
  });

  it('a lost-connection text while a transaction is open is the lost-session notice', async () => {
    const t = kur({
      cevap: (sql) => (sql.startsWith('update') ? hataMi('The connection dropped and was re-established.\u001fMESAJ') : dml(sql)),
      islem: () => null,
    });
    await t.k.kos('statement', editor('insert into t select 1 from dual'));
    await t.k.kos('statement', editor('update t set a = 1 where id = 1'));
    expect([t.k.durum.kopmaBildirimi, t.k.durum.islemAcik]).toEqual(['The connection dropped and was re-established.', false]);
  });

  it.each([
    ['a lost session on commit is the lost-session notice', 'The session was lost\u001fKOPMA', null, true],
    ['another commit failure becomes the toolbar error and re-reads the flag', 'ORA-02091: transaction rolled back', 'Commit failed: ORA-02091: transaction rolled back', false],
  ])('%s', async (_ad, hata, islemHatasi, kopma) => {
    const t = kur({ cevap: dml, islem: () => ({ islemli: [], kopuk: [] }), commit: () => Promise.reject(hata) });
    t.k.depo.ayarla({ ...t.k.durum, islemAcik: true, bekleyenSatir: 3 });
    await t.k.commit();
    expect([t.k.durum.islemHatasi, t.k.durum.kopmaBildirimi !== null, t.k.durum.islemAcik]).toEqual([islemHatasi, kopma, false]);
  });
});

type Sayfa = { satirlar: Record<string, unknown>[]; bitti: boolean };

/** Page fetches the test answers one by one; `satirSayisi` is what the grid held at each ask. */
function sayfaKuyrugu(t: ReturnType<typeof kur>) {
  const bekleyen: { coz: (s: Sayfa) => void; reddet: (e: unknown) => void }[] = [];
  const satirSayisi: number[] = [];
  t.devam.mockImplementation(() => {
    const s = t.k.durum.sonuclar[0];
    satirSayisi.push(s?.tur === 'basari' ? s.satirlar.length : -1);
    return new Promise<Sayfa>((coz, reddet) => void bekleyen.push({ coz, reddet }));
  });
  return {
    satirSayisi,
    coz: (i: number, ...n: number[]) => bekleyen[i].coz({ satirlar: n.map((N) => ({ N })), bitti: false }),
    son: (i: number, ...n: number[]) => bekleyen[i].coz({ satirlar: n.map((N) => ({ N })), bitti: true }),
    reddet: (i: number, e: unknown) => bekleyen[i].reddet(e),
  };
}

const ilkSayfa = () => ({ kolonlar: ['N'], satirlar: [{ N: 1 }], bitti: false, sonucVarMi: true });
const satirlari = (t: ReturnType<typeof kur>) => {
  const s = t.k.durum.sonuclar[0];
  return s?.tur === 'basari' ? { n: s.satirlar.map((r) => r.N), bitti: s.bitti } : null;
};
const bekle = () => new Promise<void>((c) => setTimeout(c, 0));

describe('fetching more rows', () => {
  it('reads one page ahead: the next page is asked for before the current one is shown, never two at once, none after the last', async () => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    await t.k.kos('statement', editor('select n from t'));
    // the second page is on its way before the user scrolls
    expect(t.devam.mock.calls).toEqual([['HR', 1, 500]]);
    q.coz(0, 2, 3);
    await t.k.dahaGetir(0);
    expect([satirlari(t), t.devam.mock.calls.length]).toEqual([{ n: [1, 2, 3], bitti: false }, 2]);
    // asking again while the third page is on its way sends nothing more
    const getir = t.k.dahaGetir(0);
    void t.k.dahaGetir(0);
    q.son(1, 4);
    await getir;
    await bekle();
    // each ask went out before the page in front of it reached the grid: the first before the
    // run's own rows (-1: no result yet), the second while the grid held only those
    expect([satirlari(t), t.devam.mock.calls.length, q.satirSayisi]).toEqual([{ n: [1, 2, 3, 4], bitti: true }, 2, [-1, 1]]);
  });

  // A page is appended to the rows already loaded without copying them (a copy per page made a
  // million-row fetch quadratic), but never into a list someone else holds: the reply's own, or
  // the one the grid's edits watch by identity.
  it('appends pages to one list of its own, leaving the reply and edit mode lists as they were', async () => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    await t.k.kos('statement', editor('select n from t'));
    const girdi = () => t.k.durum.sonuclar[0] as Extract<SonucGirdisi, { tur: 'basari' }>;
    const yanit = girdi().satirlar;
    q.coz(0, 2, 3);
    await t.k.dahaGetir(0);
    const ilkListe = girdi().satirlar;
    expect([yanit.map((r) => r.N), girdi().sonuc.satirlar?.map((r) => r.N), ilkListe === yanit]).toEqual([[1], [1], false]);
    q.coz(1, 4);
    await t.k.dahaGetir(0);
    expect([girdi().satirlar === ilkListe, girdi().satirlar.map((r) => r.N)]).toEqual([true, [1, 2, 3, 4]]);
    // the grid's edits put their own list in place: a page goes onto a new list each time
    const duzenlenen = [...girdi().satirlar, { N: null }];
    t.k.duzenlemeAyarla(0, duzenlenen, true);
    q.coz(2, 5);
    await t.k.dahaGetir(0);
    const sonra = girdi().satirlar;
    expect([sonra === duzenlenen, duzenlenen.length, sonra.map((r) => r.N)]).toEqual([false, 5, [1, 2, 3, 4, null, 5]]);
    q.son(3, 6);
    await t.k.dahaGetir(0);
    expect([girdi().satirlar === sonra, sonra.length, satirlari(t)]).toEqual([false, 6, { n: [1, 2, 3, 4, null, 5, 6], bitti: true }]);
  });

  it('asks for the memory back when results of many rows are let go, not while their pages come in', async () => {
    const satirlar = (n: number) => Array.from({ length: n }, (_, i) => ({ N: i }));
    const t = kur({
      cevap: (sql) => {
        // the first a page short of the mark, the second at it
        const n = sql.endsWith('buyuk') ? BIRAKMA_ESIGI - 1 : sql.endsWith('tam') ? BIRAKMA_ESIGI : 1;
        return { kolonlar: ['N'], satirlar: satirlar(n), bitti: !sql.endsWith('buyuk'), sonucVarMi: true };
      },
    });
    const q = sayfaKuyrugu(t);
    const birak = t.ortam.bellekBirak as ReturnType<typeof vi.fn>;
    await t.k.kos('statement', editor('select n from buyuk'));
    q.son(0, 1);
    await t.k.dahaGetir(0);
    const ilk = [satirlari(t)?.n.length, birak.mock.calls.length];
    // replaced by a run
    await t.k.kos('statement', editor('select n from kucuk'));
    const sonra = birak.mock.calls.length;
    t.k.sekmeKapat(0);
    const kucukKapandi = birak.mock.calls.length;
    await t.k.kos('statement', editor('select n from tam'));
    t.k.sekmeKapat(0);
    expect([ilk, sonra, kucukKapandi, birak.mock.calls.length]).toEqual([[BIRAKMA_ESIGI, 0], 1, 1, 2]);
  });

  // A view may hold a result's list a while after the result is gone (the framework keeps the
  // state before its last render): the rows go with the result all the same, but only from a
  // list of the worksheet's own, and never from one a remaining result still shows.
  it('empties the row list of a result let go, by a run or its tab closed, and only its own', async () => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    const girdi = (i: number) => t.k.durum.sonuclar[i] as Extract<SonucGirdisi, { tur: 'basari' }>;
    await t.k.kos('statement', editor('select n from t'));
    const yanit = girdi(0).satirlar;
    q.coz(0, 2, 3);
    await t.k.dahaGetir(0);
    q.son(1, 4);
    await t.k.dahaGetir(0);
    const kendi = girdi(0).satirlar;
    expect(kendi.length).toBe(4);
    // replaced by a run: its own list is emptied, the reply's own list left whole
    await t.k.kos('statement', editor('select n from u'));
    expect([kendi.length, yanit.length]).toEqual([0, 1]);
    // a tab closed; and one whose rows came only with the reply keeps them
    const ikinci = girdi(0).satirlar;
    t.k.sekmeKapat(0);
    expect([ikinci.length, t.k.durum.sonuclar.length]).toEqual([1, 0]);
  });

  it('a script reads ahead only for its last statement, whose cursor stays open', async () => {
    const t = kur({ cevap: (sql) => (sql.startsWith('insert') ? { kolonlar: [], etkilenen: 1 } : ilkSayfa()) });
    sayfaKuyrugu(t);
    await t.k.kos('script', editor('select a from t;\nselect b from t;\ninsert into t values (1);'));
    expect(t.devam).not.toHaveBeenCalled();
    await t.k.kos('script', editor('select a from t;\nselect b from t;'));
    expect(t.devam).toHaveBeenCalledTimes(1);
  });

  it('a new run waits until the read-ahead has left the session, and drops its rows', async () => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    await t.k.kos('statement', editor('select n from t'));
    const kosu = t.k.kos('statement', editor('select n from u'));
    await bekle();
    // the new statement would close the cursor the page in flight reads from
    expect(t.cagrilar.map((c) => c.sql)).toEqual(['select n from t']);
    q.coz(0, 99);
    await kosu;
    expect([t.cagrilar.map((c) => c.sql), satirlari(t), t.devam.mock.calls.length]).toEqual([['select n from t', 'select n from u'], { n: [1], bitti: false }, 2]);
  });

  it('rows that arrive after a new run began are dropped', async () => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    await t.k.kos('statement', editor('select n from t'));
    const getir = t.k.dahaGetir(0);
    const kosu = t.k.kos('statement', editor('select n from t'));
    q.son(0, 99);
    await Promise.all([getir, kosu]);
    expect(satirlari(t)).toEqual({ n: [1], bitti: false });
  });

  it.each([
    ['a cancel', (t: ReturnType<typeof kur>) => void t.k.iptal()],
    ['closing the result tab', (t: ReturnType<typeof kur>) => t.k.sekmeKapat(0)],
  ])('after %s the page read ahead is not shown', async (_ad, birak) => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    await t.k.kos('statement', editor('select n from t'));
    // a second result in front keeps index 0 pointing at a live result after the tab closes
    const girdi = t.k.durum.sonuclar[0];
    birak(t);
    if (t.k.durum.sonuclar.length === 0) t.k.depo.ayarla({ ...t.k.durum, sonuclar: [girdi] });
    q.coz(0, 99);
    await bekle();
    const getir = t.k.dahaGetir(0);
    await bekle();
    expect(t.devam).toHaveBeenCalledTimes(2);
    q.son(1, 2);
    await getir;
    expect(satirlari(t)).toEqual({ n: [1, 2], bitti: true });
  });

  it('a failed read-ahead is reported when its page is needed, and the next ask fetches again', async () => {
    const t = kur({ cevap: ilkSayfa });
    const q = sayfaKuyrugu(t);
    await t.k.kos('statement', editor('select n from t'));
    q.reddet(0, 'ORA-03113: end-of-file on communication channel');
    await bekle();
    expect(t.mesajlar.filter(([, s]) => s === 'hata')).toEqual([]);
    await t.k.dahaGetir(0);
    expect([t.mesajlar.at(-1), satirlari(t)]).toEqual([['ORA-03113: end-of-file on communication channel', 'hata'], { n: [1], bitti: false }]);
    const getir = t.k.dahaGetir(0);
    await bekle();
    q.son(1, 2);
    await getir;
    expect([t.devam.mock.calls.length, satirlari(t)]).toEqual([2, { n: [1, 2], bitti: true }]);
  });
});

describe('which result may fetch more rows after a script', () => {
  /** Each query answers one row named after its table and says more follow; `hata` fails. */
  const cevap = (sql: string): WsSonucu => {
    if (sql.startsWith('hata')) throw 'ORA-00900: invalid SQL statement';
    const tablo = /from (\w+)/.exec(sql)?.[1] ?? '?';
    return { kolonlar: ['N'], satirlar: [{ N: `${tablo}1` }], bitti: false, sonucVarMi: true };
  };
  const sayfa = (n: string) => Promise.resolve({ satirlar: [{ N: n }], bitti: false });
  const basarilar = (t: ReturnType<typeof kur>) => t.k.durum.sonuclar.filter((s) => s.tur === 'basari');
  const satirlar = (t: ReturnType<typeof kur>) => basarilar(t).map((s) => s.satirlar.map((r) => r.N));

  it.each([
    ['two queries: only the last holds its cursor', 'select n from a;\nselect n from b;', [false, true]],
    ['a failed statement after a query closed its cursor all the same', 'select n from a;\nhata;', [false]],
    ['a statement the worksheet handles itself leaves the cursor open', 'select n from a;\nprompt done', [true]],
  ])('%s', async (_ad, metin, acik) => {
    const t = kur({ cevap });
    // the session answers pages from the cursor it has open: the last query sent
    t.devam.mockImplementation(() => sayfa(`${t.cagrilar.filter((c) => c.sql.startsWith('select')).at(-1)?.sql.slice(-1)}2`));
    await t.k.kos('script', editor(metin));
    expect(basarilar(t).map((g) => t.k.dahaGetirilebilir(g))).toEqual(acik);
    const onceki = t.devam.mock.calls.length;
    await t.k.dahaGetir(t.k.durum.sonuclar.findIndex((s) => s.tur === 'basari'));
    // the first result shows no rows but its own; with its cursor open it takes the page read
    // ahead and asks for the next, with the cursor gone it asks the session nothing
    expect([satirlar(t)[0], t.devam.mock.calls.length - onceki]).toEqual(acik[0] ? [['a1', 'a2'], 1] : [['a1'], 0]);
  });

  it("scrolling an earlier result neither fetches nor drops the last result's page read ahead", async () => {
    const t = kur({ cevap });
    const q = sayfaKuyrugu(t);
    await t.k.kos('script', editor('select n from a;\nselect n from b;'));
    expect(t.devam).toHaveBeenCalledTimes(1);
    await t.k.dahaGetir(0);
    expect([t.devam.mock.calls.length, satirlar(t)]).toEqual([1, [['a1'], ['b1']]]);
    q.coz(0, 2);
    await t.k.dahaGetir(1);
    expect(satirlar(t)).toEqual([['a1'], ['b1', 2]]);
  });

  it.each([
    ['a grid edit statement', (t: ReturnType<typeof kur>) => t.k.duzenlemeIfadesi('update a set n = 1')],
    ['a schema switch of the toolbar', (t: ReturnType<typeof kur>) => t.k.oturumaIfadeGidecek()],
  ])('%s in the session closes the cursor of the shown result', async (_ad, gonder) => {
    const t = kur({ cevap: (sql) => (sql.startsWith('update') ? { kolonlar: [], etkilenen: 1 } : cevap(sql)) });
    t.devam.mockImplementation(() => sayfa('a2'));
    await t.k.kos('statement', editor('select n from a'));
    const girdi = t.k.durum.sonuclar[0];
    await gonder(t);
    const sorulan = t.devam.mock.calls.length;
    await t.k.dahaGetir(0);
    expect([t.k.dahaGetirilebilir(girdi), t.devam.mock.calls.length]).toEqual([false, sorulan]);
  });
});

describe('result tabs', () => {
  it.each([
    ['closing the selected tab selects the one before it', 2, 2, 1, ['a', 'b', 'd']],
    ['closing a tab before the selected one keeps the selection on the same tab', 2, 0, 1, ['b', 'c', 'd']],
    ['closing the first tab while it is selected selects the new first', 0, 0, 0, ['b', 'c', 'd']],
    ['closing a tab after the selected one keeps the selection', 1, 3, 1, ['a', 'b', 'c']],
  ])('%s', (_ad, secili, kapat, yeniSecili, kalan) => {
    const t = kur();
    t.k.depo.ayarla({ ...t.k.durum, secili, sonuclar: ['a', 'b', 'c', 'd'].map((etiket) => ({ tur: 'plan' as const, etiket, plan: '', bas: 0, son: 0 })) });
    t.k.sekmeKapat(kapat);
    expect([t.k.durum.secili, t.k.durum.sonuclar.map((s) => s.etiket)]).toEqual([yeniSecili, kalan]);
  });

  // Each step: 'plan' explains the statement given, 'run' runs a statement; the last explain is 'select 2'.
  it.each([
    ['a second explain refreshes the plan tab in place', ['plan', 'plan'], ['plan'], 0, 1],
    ['an explain after a run refreshes the plan tab and selects it', ['plan', 'run', 'plan'], ['plan', 'basari'], 0, 1],
    ['the first explain adds the tab after the results', ['run', 'plan'], ['basari', 'plan'], 1, 0],
  ])('%s', async (_ad, adimlar, turler, secili, yenileme) => {
    const t = kur({ bilgi: {} });
    let n = 0;
    for (const adim of adimlar) {
      if (adim === 'run') await t.k.kos('statement', editor('select 1 from dual'));
      else t.k.planGoster(editor(`select ${++n} from dual`));
    }
    expect(t.k.durum.sonuclar.map((s) => s.tur)).toEqual(turler);
    const plan = t.k.durum.sonuclar[secili];
    expect([t.k.durum.secili, plan.tur === 'plan' && plan.plan, plan.tur === 'plan' && (plan.yenileme ?? 0)]).toEqual([secili, `select ${n} from dual`, yenileme]);
  });

  it('explaining the same statement again still renews the tab, so its plan is fetched again', () => {
    const t = kur({ bilgi: {} });
    t.k.planGoster(editor('select 1 from dual'));
    const ilk = t.k.durum.sonuclar[0];
    t.k.planGoster(editor('select 1 from dual'));
    expect(t.k.durum.sonuclar).toHaveLength(1);
    expect(t.k.durum.sonuclar[0]).not.toEqual(ilk);
  });

  it('a run keeps the plan tabs and replaces the rest', async () => {
    const t = kur({ bilgi: {} });
    t.k.planGoster(editor('select 1 from dual'));
    await t.k.kos('statement', editor('select 1 from dual'));
    await t.k.kos('statement', editor('select 1 from dual'));
    expect(t.k.durum.sonuclar.map((s) => s.tur)).toEqual(['plan', 'basari']);
  });
});
