// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';
import { katalogKoprusu, type FiksturSecenekleri } from '../test/katalogFiksturu';
import type { Konum, ServisModeli, Kelime } from './katalogSaglayicilari';

let kopru: SahteKopru;

async function hazirla(secenek: FiksturSecenekleri = {}) {
  vi.resetModules();
  kopru = await katalogKoprusu(secenek);
  return {
    s: await import('./katalogSaglayicilari'),
    servis: await import('./katalogServisleri'),
  };
}

const AD = /[A-Za-z0-9_$#]/;

/** A model of the text, the cursor where "|" stands; connection DEV. */
function model(metinIsaretli: string): { m: ServisModeli; k: Konum } {
  const imlec = metinIsaretli.indexOf('|');
  const metin = metinIsaretli.slice(0, imlec) + metinIsaretli.slice(imlec + 1);
  const satirlar = metin.split('\n');
  const oncesi = metin.slice(0, imlec).split('\n');
  const k = { lineNumber: oncesi.length, column: oncesi[oncesi.length - 1].length + 1 };
  const kelime = (p: Konum, tam: boolean): Kelime | null => {
    const satir = satirlar[p.lineNumber - 1];
    let b = p.column - 1;
    while (b > 0 && AD.test(satir[b - 1])) b--;
    let s = p.column - 1;
    if (tam) while (s < satir.length && AD.test(satir[s])) s++;
    return { word: satir.slice(b, s), startColumn: b + 1, endColumn: s + 1 };
  };
  const m = {
    __baglanti: 'DEV',
    getValue: () => metin,
    getOffsetAt: (p: Konum) => satirlar.slice(0, p.lineNumber - 1).reduce((t, x) => t + x.length + 1, 0) + p.column - 1,
    getLineContent: (n: number) => satirlar[n - 1],
    getWordUntilPosition: (p: Konum) => kelime(p, false)!,
    getWordAtPosition: (p: Konum) => {
      const w = kelime(p, true)!;
      return w.word === '' ? null : w;
    },
  };
  return { m, k };
}

const etiket = (o: { label: string | { label: string } }) => (typeof o.label === 'string' ? o.label : o.label.label);
const komutSayisi = (ad: string) => kopru.komutlar.filter((c) => c.komut === ad).length;

describe('catalogue completion', () => {
  let s: Awaited<ReturnType<typeof hazirla>>['s'];
  beforeEach(async () => {
    ({ s } = await hazirla());
  });

  it('lists the columns of an alias in column order, with their types', async () => {
    const { m, k } = model('SELECT e.| FROM employees e WHERE 1 = 1');
    const r = await s.katalogTamamla(m, k);
    expect(r.ogeler.map((o) => [etiket(o), o.detail, o.sortText, o.tur])).toEqual([
      ['EMPLOYEE_ID', 'NUMBER(6) · NOT NULL · EMPLOYEES', '0000', 'Field'],
      ['FIRST_NAME', 'VARCHAR2(20) · EMPLOYEES', '0001', 'Field'],
      ['LAST_NAME', 'VARCHAR2(25 CHAR) · NOT NULL · EMPLOYEES', '0002', 'Field'],
      ['SALARY', 'NUMBER(8,2) · EMPLOYEES', '0003', 'Field'],
      ['HIRE_DATE', 'DATE · EMPLOYEES', '0004', 'Field'],
    ]);
    expect(r.eksik).toBe(true);
    expect(kopru.komutlar.find((c) => c.komut === 'kolonlar_getir')?.arguman).toEqual({ baglanti: 'DEV', owner: null, tablo: 'EMPLOYEES' });
  });

  it('gives a cursor-loop record its fields, then the star table columns not yet listed', async () => {
    const { m, k } = model('BEGIN\n  FOR r IN (SELECT id, name n, t.* FROM tab t) LOOP\n    x := r.|\n  END LOOP;\nEND;');
    const r = await s.katalogTamamla(m, k);
    expect(r.ogeler.map((o) => [etiket(o), o.detail])).toEqual([
      ['ID', 'Record field · r'],
      ['N', 'Record field · r'],
      ['NAME', 'Record field · r'],
      ['EXTRA', 'Record field · r'],
    ]);
  });

  it('offers the members of a name that is neither alias nor table, a snippet for those with parameters', async () => {
    const { m, k } = model('BEGIN\n  pkg.|\nEND;');
    const r = await s.katalogTamamla(m, k);
    expect(
      r.ogeler.map((o) => [typeof o.label === 'string' ? o.label : [o.label.label, o.label.detail, o.label.description], o.tur, o.insertText]),
    ).toEqual([
      [['proc', ' (p_id, p_ad)', undefined], 'Method', `proc(p_id => ${'${1}'},\n${' '.repeat(11)}p_ad => ${'${2}'})`],
      [['proc', ' (p_x)', undefined], 'Method', 'proc(p_x => ${1})'],
      [['f', ' (a, b_uzun)', 'DATE'], 'Function', `f(a      => ${'${1}'},\n${' '.repeat(8)}b_uzun => ${'${2}'})`],
      [['bos', ' no parameters', undefined], 'Method', 'bos'],
    ]);
    expect(r.ogeler.every((o) => o.detail === 'member of pkg')).toBe(true);
  });

  it('inserts only the name when a "(" already follows', async () => {
    const { m, k } = model('BEGIN pkg.pr|(1); END;');
    const r = await s.katalogTamamla(m, k);
    expect(r.ogeler.filter((o) => o.tur !== 'Struct').map((o) => o.insertText)).toEqual(['proc', 'proc', 'f', 'bos']);
  });

  it.each([
    ['a one-letter word gets nothing', 'SELECT * FROM E|', []],
    ['two letters get objects by prefix, no commands asked for one', 'SELECT * FROM EM|', ['EMPLOYEES', 'EMP_HIST']],
  ])('%s', async (_, metin, beklenen) => {
    const { m, k } = model(metin);
    expect((await s.katalogTamamla(m, k)).ogeler.map(etiket)).toEqual(beklenen);
    if (beklenen.length === 0) expect(kopru.komutlar).toEqual([]);
  });

  it('takes the word being typed for no table: after FROM only the palette is asked', async () => {
    const { m, k } = model('SELECT * FROM EMP|');
    expect((await s.katalogTamamla(m, k)).ogeler.map(etiket)).toEqual(['EMPLOYEES', 'EMP_HIST']);
    expect(kopru.komutlar.map((c) => c.komut)).toEqual(['palet_ara']);
    // a table written elsewhere in the statement still gives its columns
    const once = model('SELECT LAST| FROM employees');
    expect((await s.katalogTamamla(once.m, once.k)).ogeler.map(etiket)).toEqual(['LAST_NAME']);
  });

  it('puts matching columns of the statement’s tables before objects', async () => {
    const { m, k } = model('SELECT FI| FROM employees');
    const r = await s.katalogTamamla(m, k);
    expect(r.ogeler.map((o) => [etiket(o), o.sortText])).toEqual([['FIRST_NAME', '00001']]);
  });
});

describe('parameter completion and signature help', () => {
  let s: Awaited<ReturnType<typeof hazirla>>['s'];
  beforeEach(async () => {
    ({ s } = await hazirla());
  });

  it.each([
    ['nothing follows: the list is closed', '  pkg.proc(|', `p_id => ${'${1}'},\n${' '.repeat(11)}p_ad => ${'${2}'})`, 'p_x => ${1})'],
    ['a ")" follows: none is added', '  pkg.proc(|)', `p_id => ${'${1}'},\n${' '.repeat(11)}p_ad => ${'${2}'}`, 'p_x => ${1}'],
  ])('pkg.proc( when %s', async (_, satir, ilk, ikinci) => {
    const { m, k } = model(`BEGIN\n${satir}\nEND;`);
    const r = await s.parametreTamamla(m, k);
    expect(r.map((o) => [etiket(o), o.insertText, o.detail, o.sortText, o.preselect])).toEqual([
      ['p_id, p_ad', ilk, 'proc(p_id IN NUMBER, p_ad OUT VARCHAR2)', '000', true],
      ['p_x', ikinci, 'proc(p_x IN NUMBER)', '001', false],
    ]);
  });

  it('offers nothing after a keyword or with text after the cursor', async () => {
    for (const metin of ['SELECT COUNT(|', 'x := pkg.proc(|1']) {
      const { m, k } = model(metin);
      expect(await s.parametreTamamla(m, k)).toEqual([]);
    }
  });

  it.each([
    ['by position, past a comma inside a literal', "x := hesapla(a, 'x,y', b => 1, |", 0, 3],
    ['by name', 'x := hesapla(a, b =>|', 0, 1],
    ['the overload that has the named parameter', 'pkg.proc(p_x => |', 1, 0],
    ['the first overload long enough for the position', 'pkg.proc(1, |', 0, 1],
  ])('marks the argument %s', async (_, metin, imza, parametre) => {
    const { m, k } = model(metin);
    const y = await s.imzaYardimi(m, k);
    expect([y?.etkinImza, y?.etkinParametre]).toEqual([imza, parametre]);
  });

  it('labels each signature with parameter ranges, and stops at a ";"', async () => {
    const { m, k } = model('x := pkg.f(|');
    const y = await s.imzaYardimi(m, k);
    expect(y?.imzalar).toEqual([
      { label: 'f(a IN NUMBER, b_uzun IN VARCHAR2) RETURN DATE', parameters: [{ label: [2, 13] }, { label: [15, 33] }] },
    ]);
    const ayrik = model('x := hesapla(1; y := |');
    expect(await s.imzaYardimi(ayrik.m, ayrik.k)).toBeUndefined();
  });
});

describe('hover', () => {
  let s: Awaited<ReturnType<typeof hazirla>>['s'];
  beforeEach(async () => {
    ({ s } = await hazirla({
      tanimlar: { EVIL: [{ owner: 'HR', tip: 'TABLE', ad: 'EVIL](command:rm)<img src=x>' }] },
    }));
  });

  it('lists 12 of an alias’s 15 columns and says how many more', async () => {
    const { m, k } = model('SELECT g|x.k1 FROM genis gx');
    const h = await s.hoverBul(m, k);
    const satirlar = h!.parcalar[1].split('\n');
    expect(h!.parcalar[0]).toBe('**HR\\.GENIS** · alias “gx”');
    expect(satirlar[0]).toBe('Columns (15):');
    expect(satirlar.slice(1, 13)).toEqual(Array.from({ length: 12 }, (_, i) => `- \`K${i + 1}\` — NUMBER`));
    expect(satirlar.slice(13)).toEqual(['… 3 more columns']);
  });

  it('shows a qualified column with its type, and a catalogue object with its column count', async () => {
    const kolon = model('SELECT e.last_na|me FROM employees e');
    expect((await s.hoverBul(kolon.m, kolon.k))?.parcalar).toEqual(['**HR\\.EMPLOYEES\\.LAST\\_NAME**', 'VARCHAR2\\(25 CHAR\\) · NOT NULL']);
    const obje = model('-- see employ|ees');
    expect((await s.hoverBul(obje.m, obje.k))?.parcalar).toEqual(['**HR\\.EMPLOYEES** — TABLE', 'Columns: 5']);
  });

  it('escapes catalogue names: no link, command or HTML survives', async () => {
    const { m, k } = model('x ev|il');
    const h = await s.hoverBul(m, k);
    expect(h?.parcalar[0]).toBe('**HR\\.EVIL\\]\\(command\\:rm\\)\\<img src=x\\>** — TABLE');
  });

  it('gives nothing for keywords and short words', async () => {
    for (const metin of ['SEL|ECT 1 FROM dual', 'x a|b']) {
      const { m, k } = model(metin);
      expect(await s.hoverBul(m, k)).toBeUndefined();
    }
  });
});

describe('lookups and their caches', () => {
  it('shares one command among concurrent identical lookups', async () => {
    const { servis } = await hazirla();
    const [a, b] = await Promise.all([servis.onbellekliKolonlar(null, 'EMPLOYEES', 'DEV'), servis.onbellekliKolonlar(null, 'EMPLOYEES', 'DEV')]);
    expect(a).toBe(b);
    await Promise.all([servis.paketUyeleri('pkg', 'DEV'), servis.paketUyeleri('PKG', 'DEV')]);
    await Promise.all([servis.altProgramImzalari('pkg', 'proc', 'DEV'), servis.altProgramImzalari('PKG', 'f', 'DEV')]);
    expect([komutSayisi('kolonlar_getir'), komutSayisi('tanim_bul'), komutSayisi('kaynak_getir')]).toEqual([1, 2, 2]);
  });

  it('remembers a failed column lookup as empty for 30 s, then asks again', async () => {
    const { servis } = await hazirla({ basarisiz: { kolonlar_getir: 'ORA-03113: end-of-file on communication channel' } });
    let simdi = 1_000_000;
    servis.servisSaatiAyarla(() => simdi);
    expect((await servis.onbellekliKolonlar('HR', 'EMPLOYEES', 'DEV')).kolonlar).toEqual([]);
    simdi += 29_999;
    await servis.onbellekliKolonlar('HR', 'EMPLOYEES', 'DEV');
    expect(komutSayisi('kolonlar_getir')).toBe(1);
    simdi += 1;
    await servis.onbellekliKolonlar('HR', 'EMPLOYEES', 'DEV');
    expect(komutSayisi('kolonlar_getir')).toBe(2);
  });

  it('does not keep a package it could not find, so the next request asks again', async () => {
    const { servis } = await hazirla();
    expect(await servis.paketUyeleri('YOK', 'DEV')).toEqual([]);
    expect(await servis.altProgramImzalari(null, 'YOK', 'DEV')).toEqual([]);
    await bekleyenleriIlerlet();
    await servis.paketUyeleri('YOK', 'DEV');
    await servis.altProgramImzalari(null, 'YOK', 'DEV');
    expect(komutSayisi('tanim_bul')).toBe(4);
  });

  it('swallows failures of every lookup in completion', async () => {
    const { s } = await hazirla({ basarisiz: { tanim_bul: 'indeks yok', palet_ara: 'indeks yok', kolonlar_getir: 'x', kaynak_getir: 'y' } });
    const { m, k } = model('SELECT q.ab| FROM dual');
    expect((await s.katalogTamamla(m, k)).ogeler).toEqual([]);
    const h = model('x employ|ees');
    expect(await s.hoverBul(h.m, h.k)).toBeUndefined();
  });

  it.each([
    [{ DATA_TYPE: 'VARCHAR2', CHAR_LENGTH: 30, CHAR_USED: 'C', NULLABLE: 'N' }, 'VARCHAR2(30 CHAR) · NOT NULL'],
    [{ DATA_TYPE: 'NUMBER', DATA_PRECISION: 10, DATA_SCALE: 2 }, 'NUMBER(10,2)'],
    [{ DATA_TYPE: 'NUMBER', DATA_PRECISION: 10, DATA_SCALE: 0 }, 'NUMBER(10)'],
    [{ DATA_TYPE: 'NUMBER', DATA_PRECISION: null }, 'NUMBER'],
    [{ DATA_TYPE: 'CHAR', CHAR_LENGTH: '' }, 'CHAR'],
    [{ DATA_TYPE: 'DATE', NULLABLE: 'Y' }, 'DATE'],
  ])('column type text of %j', async (kolon, beklenen) => {
    const { servis } = await hazirla();
    expect(servis.kolonTipMetni(kolon)).toBe(beklenen);
  });
});

describe('the palette answers kept for completion', () => {
  type Satir = { id: number; owner: string; tip: string; ad: string; durum: string; skor: number };
  const satir = (ad: string, i = 0): Satir => ({ id: i + 1, owner: 'HR', tip: 'TABLE', ad, durum: 'VALID', skor: 0 });
  // a full answer (50 rows) whose names all begin with BATCH, and one of them BATCH_X…
  const dolu = (ad: (i: number) => string) => Array.from({ length: 50 }, (_, i) => satir(ad(i), i));

  /** The bridge answers palet_ara with the rows given, or fails with the text given. */
  async function kur(cevap: (aranan: string) => Satir[] | string) {
    const { servis } = await hazirla();
    const asil = kopru.invoke.bind(kopru);
    kopru.invoke = (no, komut, arg) => {
      if (komut !== 'palet_ara') return asil(no, komut, arg);
      kopru.komutlar.push({ no, komut, arguman: JSON.parse(arg) });
      const aranan = String((JSON.parse(arg) as { aranan: string }).aranan).toUpperCase();
      queueMicrotask(() => {
        const c = cevap(aranan);
        if (typeof c === 'string') kopru.basarisiz(no, c);
        else kopru.basarili(no, c);
      });
    };
    let simdi = 1_000_000;
    servis.servisSaatiAyarla(() => simdi);
    return { servis, ilerlet: (ms: number) => (simdi += ms) };
  }
  const sorulan = () => kopru.komutlar.filter((c) => c.komut === 'palet_ara').map((c) => (c.arguman as { aranan: string }).aranan);

  it.each([
    ['an answer that was not full holds every match', [satir('BATCH'), satir('BATTERY'), satir('XBAT')], 'bat', ['BATCH', 'BATTERY'], ['BA']],
    ['a full answer whose rows all begin with the longer word', dolu((i) => `BATCH_${String(i).padStart(2, '0')}`), 'BATCH', 50, ['BA']],
    ['a full answer with rows of other words asks again', dolu((i) => (i === 49 ? 'BAZ' : `BAT_${i}`)), 'BAT', 50, ['BA', 'BAT']],
  ])('%s', async (_, ilkCevap, uzun, beklenen, komutlar) => {
    const { servis } = await kur((a) => (a === 'BA' ? ilkCevap : dolu((i) => `${a}_${i}`)));
    await servis.onbellekliPalet('DEV', 'BA');
    const r = await servis.onbellekliPalet('DEV', uzun);
    if (typeof beklenen === 'number') expect(r).toHaveLength(beklenen);
    else expect(r.map((x) => x.ad)).toEqual(beklenen);
    expect(r.every((x) => x.ad.startsWith(uzun.toUpperCase()))).toBe(true);
    expect(sorulan()).toEqual(komutlar);
  });

  it('asks again after 30 s, after a catalogue change, for another connection and after a failure', async () => {
    let bozuk = true;
    const { servis, ilerlet } = await kur(() => (bozuk ? 'indeks yok' : [satir('BATCH')]));
    await expect(servis.onbellekliPalet('DEV', 'BA')).rejects.toBeDefined();
    bozuk = false;
    await servis.onbellekliPalet('DEV', 'BA');
    await servis.onbellekliPalet('DEV', 'ba');
    expect(sorulan()).toHaveLength(2);
    await servis.onbellekliPalet('TEST', 'BA');
    expect(sorulan()).toHaveLength(3);
    ilerlet(30_000);
    await servis.onbellekliPalet('DEV', 'BAT');
    expect(sorulan()).toEqual(['BA', 'BA', 'BA', 'BAT']);
    const { sayfaOlayiYay } = await import('../cerceve/sayfaOlayi');
    sayfaOlayiYay('tsvdl-indeks-degisti', { baglanti: 'DEV', owner: 'HR' });
    await servis.onbellekliPalet('DEV', 'BAT');
    expect(sorulan()).toHaveLength(5);
  });
});
