import { describe, expect, it } from 'vitest';
import { tekBaytliMi } from '../test/disAraclar.mjs';
import { GERI_YUKLEME_SINIRI, geriYukle, KAYIT_SINIRI, kayitliListeyiOku, kayitListesi, kayitMetniUretici, latin1Baytlari, tekBaytliJson, yeniNumara, yiginaIt, YIGIN_SINIRI, type KapaliWorksheet, type Sekme } from './model';

const PANELLER = { dba: 'DBA', git: 'Git', eklentiler: 'Plug-ins' };
const ws = (baslik: string, wsId?: number): Pick<Sekme, 'baslik' | 'wsId'> => ({ baslik, wsId });

describe('worksheet numbers', () => {
  it.each([
    ['no tabs', [], 1],
    ['"Worksheet 1" and "Worksheet 3" open', [ws('Worksheet 1', 1), ws('Worksheet 3', 3)], 2],
    ['a title holding a number the tab does not use', [ws('Worksheet 1', 5)], 2],
    ['titles that are not of the exact form do not count', [ws('Worksheet 1 (copy)', 2), ws('worksheet 1'), ws('Worksheet x')], 1],
    ['a trimmed title counts', [ws('  Worksheet 1  ')], 2],
    ['numbers of renamed tabs count', [ws('orders.sql', 1), ws('Worksheet 2', 2)], 3],
  ])('%s', (_ad, sekmeler, beklenen) => {
    expect(yeniNumara(sekmeler)).toBe(beklenen);
  });
});

describe('the closed-worksheet stack', () => {
  const girdi = (i: number): KapaliWorksheet => ({ baslik: `W${i}`, icerik: `select ${i} from dual`, baglanti: null, yol: null });

  it('drops the oldest at the 51st push', () => {
    let yigin: KapaliWorksheet[] = [];
    for (let i = 1; i <= YIGIN_SINIRI + 1; i++) yigin = yiginaIt(yigin, girdi(i)).yigin;
    expect(yigin).toHaveLength(YIGIN_SINIRI);
    expect(yigin[0].baslik).toBe('W2');
    expect(yigin[YIGIN_SINIRI - 1].baslik).toBe('W51');
  });

  it.each([[''], ['   \n\t ']])('does not push a blank text %j', (icerik) => {
    const r = yiginaIt([girdi(1)], { ...girdi(2), icerik });
    expect(r).toEqual({ yigin: [girdi(1)], itildi: false });
  });
});

describe('reading a stored list that may have been made by hand', () => {
  const oku = (ham: string | null, sinir?: number) => kayitliListeyiOku(ham, PANELLER, sinir);
  const derin = (n: number) => '['.repeat(n) + ']'.repeat(n);
  const yukDerin = (n: number) => {
    let x: unknown = 'dip';
    for (let i = 0; i < n; i++) x = { x };
    return x;
  };

  it.each([
    ['cut short inside a worksheet', JSON.stringify([{ tur: 'worksheet', baslik: 'a', icerik: 'select 1' }]).slice(0, 30)],
    ['cut short after the first tab', '[{"tur":"worksheet","baslik":"a"},'],
    ['empty', ''],
    ['a number', '5'],
    ['an object', '{"0":{"tur":"worksheet"}}'],
    ['null', 'null'],
    ['past the bound (not parsed at all)', `[${' '.repeat(KAYIT_SINIRI)}]`],
  ])('gives nothing for a text %s', (_ad, ham) => {
    expect(oku(ham)).toBeNull();
  });

  it('leaves out entries that are no tabs and reads fields of the wrong type as absent', () => {
    const r = oku(
      JSON.stringify([
        5,
        'Worksheet 9',
        null,
        [{ tur: 'worksheet' }],
        { tur: 42, baslik: 7, icerik: { metin: 'x' }, wsId: '3', baglanti: 1, oneri: true, yol: [], sabit: 'yes', kirli: 1 },
        { tur: 'bilinmeyen', baslik: 'x' },
        { tur: 'worksheet', baslik: 'b', wsId: -4 },
        { tur: 'worksheet', baslik: 'c', wsId: 2.5 },
        { tur: 'worksheet', baslik: 'd', wsId: 1e308 },
      ]),
    )!;
    expect(r.sekmeler.map((t) => [t.tur, t.baslik, t.icerik, t.wsId, t.oneri, t.yol, t.sabit, t.kirli])).toEqual([
      ['worksheet', 'Worksheet 1', '', 1, null, null, false, false],
      ['worksheet', 'b', '', 2, null, null, false, false],
      ['worksheet', 'c', '', 3, null, null, false, false],
      ['worksheet', 'd', '', 1e308, null, null, false, false],
    ]);
    expect(r.kapali).toEqual([]);
  });

  it('reads a list nested deep as no tabs, and drops a tab whose payload nests past reason', () => {
    // the engine's parser may refuse so deep a text, or give a list of lists: no tabs either way
    const r = oku(derin(100000));
    expect(r === null || r.sekmeler.length === 0).toBe(true);
    const s = oku(
      JSON.stringify([
        { tur: 'kaynak', baslik: 'derin', kaynak: yukDerin(40), baglanti: null },
        { tur: 'describe', baslik: 'derin', describe: yukDerin(40), wsId: 1 },
        { tur: 'kaynak', baslik: 'HR.P', kaynak: { owner: 'HR', tip: 'PACKAGE', obje: 'P' }, baglanti: 'DEV' },
        { tur: 'worksheet', baslik: 'w', icerik: JSON.stringify(yukDerin(40)) },
      ]),
    )!;
    expect(s.sekmeler.map((t) => [t.tur, t.baslik])).toEqual([
      ['kaynak', 'HR.P'],
      ['worksheet', 'w'],
    ]);
    // what is restored can be written out again whatever it held
    expect(() => JSON.stringify(kayitListesi(s.sekmeler, new Map()))).not.toThrow();
  });

  it('opens at most the bound and keeps the rest as they were, in their order', () => {
    const liste = [
      { tur: 'dba', baslik: 'DBA' },
      ...Array.from({ length: 10000 }, (_, i) => ({ tur: 'worksheet', baslik: i % 2 ? `Worksheet ${i}` : '', icerik: `select ${i} from dual`, ...(i % 3 ? { wsId: (i % 50) + 1 } : {}) })),
      { tur: 'dba', baslik: 'again' },
      { tur: 'git', baslik: 'Git' },
      7,
    ];
    const r = oku(JSON.stringify(liste), GERI_YUKLEME_SINIRI)!;
    expect(r.sekmeler).toHaveLength(GERI_YUKLEME_SINIRI);
    expect(r.sekmeler[0].tur).toBe('dba');
    expect(r.sekmeler.at(-1)!.icerik).toBe(`select ${GERI_YUKLEME_SINIRI - 2} from dual`);
    // the rest: every worksheet after them and the git panel; the second DBA was no tab anyway
    expect(r.kapali).toEqual([...liste.slice(GERI_YUKLEME_SINIRI, 10001), { tur: 'git', baslik: 'Git' }]);
    // the restored ones never share a number, and the numbers stay small
    const nolar = r.sekmeler.filter((t) => t.tur === 'worksheet').map((t) => t.wsId!);
    expect(new Set(nolar).size).toBe(nolar.length);
    expect(Math.max(...nolar)).toBeLessThan(10000 + GERI_YUKLEME_SINIRI);
    // without a bound every tab comes back, numbered the same way for the first ones
    const hepsi = oku(JSON.stringify(liste))!;
    expect(hepsi.sekmeler).toHaveLength(10002);
    expect(hepsi.sekmeler.slice(0, GERI_YUKLEME_SINIRI)).toEqual(r.sekmeler);
  });

  it('writes the tabs left closed after the open ones, as they were read', () => {
    const kapali = [{ tur: 'worksheet', baslik: 'kapalı', icerik: 'select \'ğ\' from dual', wsId: 9, yeniAlan: [1] }, { tur: 'git', baslik: 'Git' }];
    const sekmeler: Sekme[] = [{ id: 'ws-1', tur: 'worksheet', baslik: 'Worksheet 1', wsId: 1, icerik: 'a' }];
    for (const uretici of [kayitMetniUretici(), kayitMetniUretici(null)]) {
      const metin = uretici(sekmeler, new Map(), [], kapali);
      expect(JSON.parse(metin)).toEqual([...kayitListesi(sekmeler, new Map()), ...kapali]);
      // a later edit keeps them; an empty list of them leaves them out
      expect(JSON.parse(uretici(sekmeler, new Map([['ws-1', 'b']]), [], kapali)).slice(1)).toEqual(kapali);
      expect(JSON.parse(uretici(sekmeler, new Map(), [], []))).toHaveLength(1);
    }
  });
});

describe('restoring the saved tabs', () => {
  const yukle = (liste: unknown) => geriYukle(JSON.stringify(liste), PANELLER);

  it.each([
    ['null', null],
    ['not JSON', '{'],
    ['not a list', '{"tur":"worksheet"}'],
  ])('an unreadable list (%s) gives nothing', (_ad, ham) => {
    expect(geriYukle(ham, PANELLER)).toBeNull();
  });

  it('gives two worksheets saved with the same number that number and the next free one', () => {
    const s = yukle([
      { tur: 'worksheet', baslik: 'a.sql', wsId: 4, icerik: 'x' },
      { tur: 'worksheet', baslik: 'b.sql', wsId: 4, icerik: 'y' },
    ])!;
    expect(s.map((t) => t.wsId)).toEqual([4, 1]);
  });

  it('never hands out a number a saved title or number still uses', () => {
    const s = yukle([
      { baslik: 'Worksheet 1', wsId: 2 },
      { baslik: 'Worksheet 2' },
      { baslik: 'c.sql', wsId: 2 },
    ])!;
    // The second has no number; 1 and 2 are taken by the saved data, so it gets 3; the third
    // repeats 2 and gets the next free one.
    expect(s.map((t) => [t.baslik, t.wsId])).toEqual([
      ['Worksheet 1', 2],
      ['Worksheet 2', 3],
      ['c.sql', 4],
    ]);
  });

  it('renames a repeated "Worksheet n" title with a fresh number', () => {
    const s = yukle([
      { baslik: 'Worksheet 1', wsId: 1 },
      { baslik: 'Worksheet 1', wsId: 2 },
    ])!;
    expect(s.map((t) => [t.baslik, t.wsId])).toEqual([
      ['Worksheet 1', 1],
      ['Worksheet 3', 2],
    ]);
  });

  it('makes the saved connection the suggestion and keeps the rest', () => {
    const [a, b] = yukle([
      { tur: 'worksheet', baslik: 'a', wsId: 1, icerik: 'select 1', baglanti: 'DEV', oneri: null, yol: '/t/a.sql', sabit: true, kirli: true },
      { baslik: 'b', wsId: 2, baglanti: null, oneri: 'PROD' },
    ])!;
    expect(a).toMatchObject({ tur: 'worksheet', baglanti: null, oneri: 'DEV', icerik: 'select 1', yol: '/t/a.sql', sabit: true, kirli: true });
    expect(b).toMatchObject({ tur: 'worksheet', baglanti: null, oneri: 'PROD' });
  });

  it('restores each panel once, titled in the current language, and keeps payloads of other tabs', () => {
    const s = yukle([
      { tur: 'git', baslik: 'Git (old)' },
      { tur: 'git', baslik: 'again' },
      { tur: 'dba', baslik: 'x' },
      { tur: 'kaynak', baslik: 'HR.P', kaynak: { owner: 'HR' }, baglanti: 'DEV' },
      { tur: 'describe', baslik: 'HR.T', describe: { ad: 'T' }, wsId: 7 },
    ])!;
    expect(s.map((t) => [t.tur, t.baslik])).toEqual([
      ['git', 'Git'],
      ['dba', 'DBA'],
      ['kaynak', 'HR.P'],
      ['describe', 'HR.T'],
    ]);
    expect(s[2].kaynak).toEqual({ owner: 'HR' });
    expect(s[3]).toMatchObject({ describe: { ad: 'T' }, wsId: 7 });
  });

  it('reads back what it writes, with the latest texts and without the welcome tab', () => {
    const sekmeler: Sekme[] = [
      { id: 'hosgeldin', tur: 'hosgeldin', baslik: 'Welcome' },
      { id: 'ws-1-1', tur: 'worksheet', baslik: 'Worksheet 1', wsId: 1, icerik: 'old', baglanti: 'DEV', sabit: true },
      { id: 'ws-2-2', tur: 'worksheet', baslik: 'q.sql', wsId: 2, icerik: '', yol: '/q.sql', kirli: true },
    ];
    const kayit = kayitListesi(sekmeler, new Map([['ws-1-1', 'new text']]));
    expect(kayit).toHaveLength(2);
    const geri = geriYukle(JSON.stringify(kayit), PANELLER)!;
    expect(geri.map((t) => [t.baslik, t.wsId, t.icerik, t.oneri, t.sabit, t.kirli, t.yol])).toEqual([
      ['Worksheet 1', 1, 'new text', 'DEV', true, false, null],
      ['q.sql', 2, '', null, false, true, '/q.sql'],
    ]);
  });

  it('writes the same text as the whole list made anew, through every kind of change', () => {
    const uret = kayitMetniUretici();
    const ws1: Sekme = { id: 'ws-1-1', tur: 'worksheet', baslik: 'Worksheet 1', wsId: 1, icerik: 'a' };
    const ws2: Sekme = { id: 'ws-2-2', tur: 'worksheet', baslik: 'Worksheet 2', wsId: 2, icerik: 'b "quoted"\n' };
    const kaynak: Sekme = { id: 'k-HR.PACKAGE.P', tur: 'kaynak', baslik: 'HR.P', kaynak: { owner: 'HR' }, baglanti: 'DEV' };
    const hosgeldin: Sekme = { id: 'hosgeldin', tur: 'hosgeldin', baslik: 'Welcome' };
    const metinler = new Map<string, string>();
    const adimlar: [string, () => [Sekme[], Sekme[]]][] = [
      ['start', () => [[hosgeldin, ws1, ws2, kaynak], []]],
      ['a text typed in', () => (metinler.set(ws1.id, 'a typed'), [[hosgeldin, ws1, ws2, kaynak], []])],
      ['the same text again', () => [[hosgeldin, ws1, ws2, kaynak], []]],
      ['a record replaced', () => [[hosgeldin, { ...ws1, baslik: 'renamed', kirli: true }, ws2, kaynak], []]],
      ['reordered', () => [[kaynak, ws2, { ...ws1, baslik: 'renamed', kirli: true }], []]],
      ['moved to a window', () => [[kaynak, ws2], [{ ...ws1, tasindi: false }]]],
      ['a text of the detached one', () => (metinler.set(ws1.id, 'typed there'), [[kaynak, ws2], [{ ...ws1, tasindi: false }]])],
      ['closed', () => [[kaynak], []]],
      ['a closed tab id comes back with a text the cache held', () => [[kaynak, ws2], []]],
      ['nothing left', () => [[hosgeldin], []]],
    ];
    for (const [ad, adim] of adimlar) {
      const [sekmeler, ayrik] = adim();
      expect(uret(sekmeler, metinler, ayrik), ad).toBe(JSON.stringify(kayitListesi(sekmeler, metinler, ayrik)));
    }
  });

  // Texts that JSON and a storage of one-byte strings can get wrong.
  const ZOR = [
    { ne: 'Turkish letters in comments and strings', metin: "-- müşteri ödemeleri\nselect ad, soyad, 'Işık, ğ, Ş, İ' from musteri where id = 1;\n".repeat(20) },
    { ne: 'a long Turkish text, over many stretches of the encoder', metin: "select c, 'müşteri \\ \"adı\": Işık' from t where id = 1; -- ödeme\n".repeat(500) + 'İ' },
    { ne: 'quotes, backslashes and control characters', metin: 'select \'a"b\\c\\\\\' from dual;\t\r\n\u0000\u001f\u007f\u0085' },
    { ne: 'line and paragraph separators', metin: 'select 1\u2028from dual\u2029;' },
    { ne: 'a character beyond the first plane', metin: 'select \'😀 ok\' from dual;'.repeat(10) },
    { ne: 'lone surrogates the editor can hold', metin: 'a\ud800b\udc00c\udbff' },
    { ne: 'Latin-1 letters only', metin: 'select \'café, naïve, Größe\' from dual;' },
    { ne: 'a text mostly in another script', metin: 'Неизвестная таблица сотрудников: 従業員テーブル'.repeat(50) },
  ];

  it.each(ZOR)('restores exactly the text it saved: $ne', ({ metin }) => {
    const ws: Sekme = { id: 'ws-1-1', tur: 'worksheet', baslik: `başlık ${metin.slice(0, 8)}`, wsId: 1, icerik: '' };
    const metinler = new Map([[ws.id, metin]]);
    const kayitli = kayitMetniUretici()([ws], metinler);
    expect(JSON.parse(kayitli)).toEqual(kayitListesi([ws], metinler));
    const geri = geriYukle(kayitli, PANELLER)!;
    expect([geri[0].icerik, geri[0].baslik]).toEqual([metin, ws.baslik]);
  });

  it.each([
    ['Turkish', 0, true],
    ['a long Turkish text', 1, true],
    ['control characters', 2, true],
    ['line separators', 3, true],
    ['a character beyond the first plane', 4, true],
    ['lone surrogates', 5, true],
    ['a text mostly in another script', 7, false],
  ])('keeps the JSON of %s one byte a character where that is cheap in room', (_, i, tekBayt) => {
    const json = JSON.stringify({ icerik: ZOR[i].metin });
    const cevrilmis = tekBaytliJson(json);
    expect(JSON.parse(cevrilmis)).toEqual({ icerik: ZOR[i].metin });
    expect(tekBaytliMi(cevrilmis)).toBe(tekBayt);
    if (tekBayt) expect(cevrilmis.length).toBeLessThanOrEqual(json.length * 1.5);
    else expect(cevrilmis).toBe(json);
  });

  it('writes the whole list one byte a character when every tab fits so, even after an edit took the last such letter out', () => {
    const ws = (i: number): Sekme => ({ id: `ws-${i}`, tur: 'worksheet', baslik: `Worksheet ${i}`, wsId: i, icerik: '' });
    const sekmeler = [ws(1), ws(2)];
    const turkce = ZOR[0].metin;
    // once two-byte, a string stays so when its last letter beyond Latin-1 is cut out
    const kesilmis = `${turkce.slice(0, 10)}select 1 from dual;`.slice(10);
    const uret = kayitMetniUretici();
    const metinler = new Map([['ws-1', turkce], ['ws-2', 'select 1 from dual;']]);
    expect(tekBaytliMi(uret(sekmeler, metinler))).toBe(true);
    metinler.set('ws-2', kesilmis);
    expect(tekBaytliMi(kesilmis)).toBe(false);
    const metin = uret(sekmeler, metinler);
    expect(tekBaytliMi(metin)).toBe(true);
    expect(geriYukle(metin, PANELLER)!.map((t) => t.icerik)).toEqual([turkce, kesilmis]);
  });

  // The stored text as it has always been made: each tab's one-byte JSON, joined.
  const tekTek = (sekmeler: readonly Sekme[], metinler: ReadonlyMap<string, string>, ayrik: readonly Sekme[] = []) =>
    `[${kayitListesi(sekmeler, metinler, ayrik).map((k) => tekBaytliJson(JSON.stringify(k))).join(',')}]`;
  // The page's decoder reads the codes 0x80 to 0x9f as other letters (Node's gives them back).
  const nodeCozucusu = new TextDecoder('latin1');
  const sayfaCozucusu = (b: Uint8Array) => nodeCozucusu.decode(b).replace(/[\u0080-\u009f]/g, '\ufffd');

  it.each([
    ['through the Latin-1 codes of the tabs', sayfaCozucusu],
    ['without a decoder, through the strings', null],
  ] as const)('stores byte for byte what the tabs\' one-byte JSON joined gives, %s', (_, cozucu) => {
    const uret = kayitMetniUretici(cozucu);
    const hosgeldin: Sekme = { id: 'hosgeldin', tur: 'hosgeldin', baslik: 'Welcome' };
    const sekmeler: Sekme[] = [hosgeldin, ...ZOR.map((z, i): Sekme => ({ id: `ws-${i}`, tur: 'worksheet', baslik: `Ş ${i} "${z.ne}"`, wsId: i + 1, icerik: '' }))];
    const metinler = new Map<string, string>();
    const ayrik: Sekme = { id: 'ws-a', tur: 'worksheet', baslik: 'away', wsId: 99, icerik: 'select 1;' };
    const adimlar: [string, () => [Sekme[], Sekme[]]][] = [
      ['no worksheet', () => [[hosgeldin], []]],
      ['every hard text in a tab of its own', () => (ZOR.forEach((z, i) => metinler.set(`ws-${i}`, z.metin)), [sekmeler, []])],
      ['only tabs with Latin-1 codes', () => [sekmeler.filter((_, i) => ![3, 8].includes(i)), []]],
      ['a C1 control typed into one of them', () => (metinler.set('ws-0', `${ZOR[0].metin}\u0085`), [sekmeler.filter((_, i) => ![3, 8].includes(i)), []])],
      ['and taken out again', () => (metinler.set('ws-0', ZOR[0].metin), [sekmeler.filter((_, i) => ![3, 8].includes(i)), []])],
      ['another script typed into one', () => (metinler.set('ws-1', ZOR[7].metin), [sekmeler.filter((_, i) => ![3, 8].includes(i)), []])],
      ['a detached worksheet after them', () => [sekmeler, [ayrik]]],
      ['every tab back to ASCII', () => (sekmeler.forEach((t) => metinler.set(t.id, `select '${t.id}' from dual;`)), [sekmeler, [ayrik]])],
    ];
    for (const [ad, adim] of adimlar) {
      const [liste, uzakta] = adim();
      const metin = uret(liste, metinler, uzakta);
      expect(metin, ad).toBe(tekTek(liste, metinler, uzakta));
      const geri = geriYukle(metin, PANELLER)!;
      expect(geri.map((t) => [t.baslik, t.icerik]), ad).toEqual([...liste, ...uzakta].filter((t) => t.tur === 'worksheet').map((t) => [t.baslik, metinler.get(t.id) ?? t.icerik]));
    }
  });

  it.each(ZOR)('gives the one-byte JSON as Latin-1 codes unless it holds a code the decoder reads otherwise: $ne', ({ metin }) => {
    const json = JSON.stringify({ icerik: metin, baslik: 'ödeme' });
    const tek = tekBaytliJson(json);
    const kodlar = Array.from(tek, (c) => c.charCodeAt(0));
    const baytlar = latin1Baytlari(json);
    if (kodlar.some((c) => c >= 0x100 || (c >= 0x80 && c < 0xa0))) expect(baytlar).toBeNull();
    else {
      expect(Array.from(baytlar!)).toEqual(kodlar);
      expect(sayfaCozucusu(baytlar!)).toBe(tek);
    }
  });

  it('hands over the decoder\'s own string when every tab has Latin-1 codes, and joins strings otherwise', () => {
    const verilen: string[] = [];
    const uret = kayitMetniUretici((b) => {
      const s = sayfaCozucusu(b);
      verilen.push(s);
      return s;
    });
    const ws = (i: number): Sekme => ({ id: `ws-${i}`, tur: 'worksheet', baslik: `Worksheet ${i}`, wsId: i, icerik: '' });
    const sekmeler = [ws(1), ws(2)];
    const metinler = new Map([['ws-1', ZOR[0].metin], ['ws-2', 'select 1 from dual;']]);
    expect(uret(sekmeler, metinler)).toBe(verilen.at(-1));
    metinler.set('ws-2', ZOR[7].metin);
    const karisik = uret(sekmeler, metinler);
    expect(karisik).toBe(tekTek(sekmeler, metinler));
    expect(verilen).not.toContain(karisik);
  });

  it('gives back the very text of the last call when no tab changed', () => {
    const uret = kayitMetniUretici();
    const ws: Sekme = { id: 'ws-1-1', tur: 'worksheet', baslik: 'Worksheet 1', wsId: 1, icerik: 'a' };
    const metinler = new Map([[ws.id, 'select 1']]);
    const ilk = uret([ws], metinler);
    expect(uret([ws], metinler)).toBe(ilk);
    metinler.set(ws.id, 'select 2');
    expect(uret([ws], metinler)).not.toBe(ilk);
  });
});

