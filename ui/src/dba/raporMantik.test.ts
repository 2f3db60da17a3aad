// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import type { SozlukSatiri } from '../api/komutlar';
import { ayarlariGuncelle } from '../ayarlar/depo';
import {
  aralikGecerli, awrOrnekleri, awrSuresi, cerceveTiklamasi, csvMetni, disaAktarMetni, gruplar, hazirAdi, iceAktar, kategoriAdi, kolonlar,
  kutuphaneOku, onaysizlar, raporDosyaAdi, raporParcalari, raporEkle, raporOnaylandi, raporPdf, raporSil, raporYap, ornekSatirlari, ornekSecimi, varsayilanCift, yeniId,
  HAZIR_RAPORLAR, RAPOR_ANAHTARI,
} from './raporMantik';

// The test runner's Node, reached without its type definitions (as the stylesheet test does).
const dugum = globalThis as unknown as {
  process: { cwd(): string; getBuiltinModule(ad: 'node:fs'): { readFileSync(yol: string): Uint8Array } };
};

beforeEach(() => {
  localStorage.clear();
  ayarlariGuncelle({ dil: 'en' });
});

const snap = (id: number, bitis: string): SozlukSatiri => ({ SNAP_ID: id, BASLANGIC: '', BITIS: bitis, DAKIKA: '60' });

describe('the AWR pair', () => {
  it('takes the newest snapshot as the end and the one before as the begin, or the only one as both', () => {
    expect(varsayilanCift([snap(148, ''), snap(147, ''), snap(146, '')])).toEqual({ bas: '147', bit: '148' });
    expect(varsayilanCift([snap(7, '')])).toEqual({ bas: '7', bit: '7' });
    expect(varsayilanCift([])).toBeNull();
  });

  it.each([
    ['2026-12-17 03:00', '2026-12-17 05:30', { saat: 2, dakika: 30 }],
    ['2026-12-16 23:50', '2026-12-17 00:10', { saat: 0, dakika: 20 }],
    ['2026-12-17 03:00', '2026-12-17 03:00', null],
    ['2026-12-17 05:00', '2026-12-17 03:00', null],
    ['2026-12-17 3:00', '2026-12-17 05:00', null],
    ['', '2026-12-17 05:00', null],
  ])('the duration from %s to %s', (a, b, beklenen) => {
    expect(awrSuresi(snap(1, a), snap(2, b))).toEqual(beklenen);
  });

  it.each([
    ['7', '12', true],
    ['12', '7', false],
    ['7', '7', false],
    ['', '7', false],
    ['7', '', false],
    ['9', '10', true],
  ])('begin %s and end %s make a valid range: %s', (a, b, beklenen) => {
    expect(aralikGecerli(a, b)).toBe(beklenen);
  });

  it('names the saved file by kind, pair and format', () => {
    expect(raporDosyaAdi('awr', 'html', '7', '12')).toBe('awr_7_12.html');
    expect(raporDosyaAdi('addm', 'metin', '7', '12')).toBe('addm_7_12.txt');
  });

  it('scrolls the frame to an anchor by id, then by name, and lets no other link navigate', () => {
    const belge = document.implementation.createHTMLDocument('r');
    belge.body.innerHTML = '<a id="l1" href="#b%C3%B6l%C3%BCm">x</a><a id="l2" href="#isim">y</a><a id="l3" href="https://x.example/">z</a><h2 id="bölüm">B</h2><a name="isim"></a>';
    const kaydirilan: string[] = [];
    (belge.defaultView?.Element.prototype ?? Element.prototype).scrollIntoView = function (this: Element) {
      kaydirilan.push(this.id || this.getAttribute('name') || '');
    };
    for (const id of ['l1', 'l2', 'l3']) {
      const olay = new MouseEvent('click', { bubbles: true, cancelable: true });
      Object.defineProperty(olay, 'target', { value: belge.getElementById(id) });
      cerceveTiklamasi(belge, olay);
      expect(olay.defaultPrevented).toBe(true);
    }
    expect(kaydirilan).toEqual(['bölüm', 'isim']);
  });
});

describe('the database and instance of a report', () => {
  // rows as the snapshot list reads them: each snapshot id once per instance that took it
  const ornekli = (id: number, dbid: string, inst: string, guncel: 0 | 1): SozlukSatiri => ({
    SNAP_ID: String(id), DBID: dbid, INSTANCE_NUMBER: inst, BASLANGIC: '', BITIS: '', DAKIKA: '60', GUNCEL: String(guncel),
  });
  // a cluster of two instances, with snapshots imported from another database under the same ids
  const kume = [
    ornekli(148, '900100', '1', 0),
    ornekli(148, '1462201177', '2', 0),
    ornekli(148, '1462201177', '1', 1),
    ornekli(147, '900100', '1', 0),
    ornekli(147, '1462201177', '2', 0),
    ornekli(147, '1462201177', '1', 1),
  ];

  it('lists each instance once, the connected one first, the others as the rows name them', () => {
    expect(awrOrnekleri(kume).map((o) => [o.anahtar, o.guncel])).toEqual([
      ['1462201177/1', true],
      ['900100/1', false],
      ['1462201177/2', false],
    ]);
  });

  it('offers the pair among the chosen instance\'s own snapshots', () => {
    expect(ornekSatirlari(kume, '1462201177/2').map((s) => [s.SNAP_ID, s.INSTANCE_NUMBER])).toEqual([
      ['148', '2'],
      ['147', '2'],
    ]);
    expect(varsayilanCift(ornekSatirlari(kume, '900100/1'))).toEqual({ bas: '147', bit: '148' });
  });

  it.each([
    ['the connected instance, found by the back end', { anahtar: '1462201177/1', dbid: '1462201177', instance: '1', guncel: true }, null],
    ['another instance of the cluster', { anahtar: '1462201177/2', dbid: '1462201177', instance: '2', guncel: false }, { dbid: 1462201177, instance: 2 }],
    ['an imported database', { anahtar: '900100/1', dbid: '900100', instance: '1', guncel: false }, { dbid: 900100, instance: 1 }],
    ['rows that name no instance', { anahtar: '/', dbid: '', instance: '', guncel: false }, null],
    ['no instance at all', undefined, null],
  ])('the commands are given %s', (_ad, ornek, beklenen) => {
    expect(ornekSecimi(ornek)).toEqual(beklenen);
  });
});

describe('the pieces a report is written in', () => {
  const parcalar = (metin: string, ilk: number) => {
    const sinirlar = raporParcalari(metin, ilk);
    return sinirlar.map((son, i) => metin.slice(i === 0 ? 0 : sinirlar[i - 1], son));
  };
  it.each([
    ['empty', '', 4, []],
    ['shorter than the first piece', 'abc', 4, ['abc']],
    ['each piece twice the last, the rest in the last', 'abcdefghijklmnopq', 2, ['ab', 'cdef', 'ghijklmn', 'opq']],
    ['a pair at a piece end goes whole into the next', 'a\u{1F600}bcdefgh', 2, ['a', '\u{1F600}bc', 'defgh']],
    ['a first piece of one pair', '\u{1F600}', 1, ['\u{1F600}']],
  ])('%s', (_ad, metin, ilk, beklenen) => {
    const p = parcalar(metin, ilk);
    expect(p).toEqual(beklenen);
    expect(p.join('')).toBe(metin);
  });

  it('a report of 5 MB comes in a handful of pieces, the first small', () => {
    const metin = 'x'.repeat(5 * 1024 * 1024);
    const sinirlar = raporParcalari(metin);
    expect(sinirlar[0]).toBe(64 * 1024);
    expect(sinirlar.at(-1)).toBe(metin.length);
    expect(sinirlar.length).toBeLessThanOrEqual(8);
  });
});

describe('the report library', () => {
  it('makes ids of the time and six random characters, trims the name and category, keeps the SQL', () => {
    let n = 0;
    const sira = [0, 0.99, 0.5, 0.3, 0.1, 0.999];
    expect(yeniId(1700000000123, () => sira[n++])).toBe('1700000000123-0zia3z');
    expect(yeniId(1, Math.random)).toMatch(/^1-[0-9a-z]{6}$/);
    const r = raporYap('  Büyükler ', '   ', ' SELECT 1 FROM dual; ', 1700000000999);
    expect(r).toMatchObject({ ad: 'Büyükler', kategori: 'General', sql: ' SELECT 1 FROM dual; ', eklenme: 1700000000 });
    expect(Object.keys(r)).toEqual(['id', 'ad', 'kategori', 'sql', 'eklenme']);
  });

  it('reads a missing or broken library as empty and writes the whole array on each change', () => {
    expect(kutuphaneOku()).toEqual([]);
    localStorage.setItem(RAPOR_ANAHTARI, '{bozuk');
    expect(kutuphaneOku()).toEqual([]);
    raporEkle(raporYap('A', 'X', 'SELECT 1 FROM dual', 1000));
    raporEkle(raporYap('B', 'X', 'SELECT 2 FROM dual', 2000));
    expect(kutuphaneOku().map((r) => r.ad)).toEqual(['A', 'B']);
    raporSil(kutuphaneOku()[0].id);
    expect(JSON.parse(localStorage.getItem(RAPOR_ANAHTARI)!).map((r: { ad: string }) => r.ad)).toEqual(['B']);
  });

  it('imports new names only, in order, a built-in name allowed, and marks what came in for confirmation', () => {
    raporEkle(raporYap('Var', 'X', 'SELECT 1 FROM dual', 1000));
    const dosya = JSON.stringify({
      raporlar: [
        { ad: 'Yeni', kategori: 'Depo', sql: 'SELECT 2 FROM dual' },
        { ad: 'Yeni', sql: 'SELECT 3 FROM dual' },
        { ad: 'Var', sql: 'SELECT 4 FROM dual' },
        { ad: 'Tablespace usage', sql: 'SELECT 5 FROM dual' },
        { ad: '  ', sql: 'SELECT 6 FROM dual' },
        { ad: 'SqlSiz', sql: '   ' },
        { ad: 7, sql: 'SELECT 7 FROM dual' },
        { ad: 'Kategorisiz', kategori: 3, sql: 'SELECT 8 FROM dual' },
        null,
      ],
    });
    expect(iceAktar(dosya, 5000)).toEqual({ eklenen: 3, atlanan: 6 });
    const k = kutuphaneOku();
    expect(k.map((r) => [r.ad, r.kategori, r.sql])).toEqual([
      ['Var', 'X', 'SELECT 1 FROM dual'],
      ['Yeni', 'Depo', 'SELECT 2 FROM dual'],
      ['Tablespace usage', 'General', 'SELECT 5 FROM dual'],
      ['Kategorisiz', 'General', 'SELECT 8 FROM dual'],
    ]);
    expect([...onaysizlar()]).toEqual(k.slice(1).map((r) => r.id));
    raporOnaylandi(k[1].id);
    expect(onaysizlar().has(k[1].id)).toBe(false);
    expect(onaysizlar().has(k[2].id)).toBe(true);
  });

  it.each([['{not json'], ['{"raporlar": {}}'], ['[]'], ['null'], [null]])('an exchange file %s adds nothing', (metin) => {
    expect(iceAktar(metin, 1)).toEqual({ eklenen: 0, atlanan: 0 });
    expect(kutuphaneOku()).toEqual([]);
  });

  it('exports the saved records as stored, with the kind and version, indented by two blanks', () => {
    const r = raporYap('A', 'X', 'SELECT 1 FROM dual', 1000, () => 0);
    expect(disaAktarMetni([r])).toBe(
      `{\n  "tur": "tessaravondel-dba-raporlari",\n  "surum": 1,\n  "raporlar": [\n    {\n      "id": "1000-000000",\n      "ad": "A",\n      "kategori": "X",\n      "sql": "SELECT 1 FROM dual",\n      "eklenme": 1\n    }\n  ]\n}`,
    );
  });

  it('groups by category in code-unit order, built-in reports before saved ones', () => {
    const kayitli = [raporYap('b', 'Storage', 's', 1), raporYap('a', 'audit', 's', 2), raporYap('c', 'Storage', 's', 3)];
    const g = gruplar(kayitli);
    expect(g.map((x) => x.kategori)).toEqual(['Performance', 'Schema', 'Security', 'Storage', 'audit']);
    const depo = g.find((x) => x.kategori === 'Storage')!;
    expect(depo.hazirlar.map((h) => h.ad)).toEqual(['Tablespace usage', 'Top 20 largest tables']);
    expect(depo.kayitlilar.map((r) => r.ad)).toEqual(['b', 'c']);
    expect(HAZIR_RAPORLAR[3].sql).toBe(
      "SELECT owner, segment_name, ROUND(bytes / 1024 / 1024, 1) size_mb\n  FROM dba_segments\n WHERE segment_type = 'TABLE'\n ORDER BY bytes DESC\n FETCH FIRST 20 ROWS ONLY",
    );
  });

  it('shows built-in names and categories through the table, other texts unchanged', () => {
    ayarlariGuncelle({ dil: 'tr' });
    expect(hazirAdi('Top 20 largest tables')).toBe('En büyük 20 tablo');
    expect(hazirAdi('Benim raporum')).toBe('Benim raporum');
    expect(kategoriAdi('General')).toBe('Genel');
    expect(kategoriAdi('Depo')).toBe('Depo');
  });
});

describe('a result', () => {
  it('takes its columns from the first row as they arrive', () => {
    expect(kolonlar([{ B: 1, A: 2 }, { A: 3, C: 4 }])).toEqual(['B', 'A']);
    expect(kolonlar([])).toEqual([]);
  });

  it('writes CSV with quotes only where a value needs them, empty for missing or null', () => {
    const satirlar: SozlukSatiri[] = [
      { AD: 'a"b,c', N: 1, X: null },
      { AD: 'iki\nsatir', N: '2' },
      { AD: 'düz', N: 0, X: 'x' },
    ];
    expect(csvMetni(satirlar)).toBe('AD,N,X\n"a""b,c",1,\n"iki\nsatir",2,\ndüz,0,x');
    expect(csvMetni([])).toBe('');
  });

  it('writes a PDF of 60 rows on two pages (50 fit on the first), byte for byte the committed one', () => {
    const satirlar: SozlukSatiri[] = Array.from({ length: 60 }, (_, i) => ({ SAHIP: 'HR', TABLO: `TABLO_${i + 1}`, NOT: i === 0 ? 'şişe (ş) \\ ğ' : null }));
    const b = raporPdf('Büyük tablolar', satirlar, '17.12.2026 04:00:00');
    const metin = new TextDecoder('latin1').decode(b);
    expect(metin.match(/\/Type \/Page /g)?.length).toBe(2);
    expect(metin.match(/\(SAHIP\) Tj/g)?.length).toBe(2);
    expect(metin).toContain('(sise \\(s\\) \\\\ g) Tj');
    expect(metin).toContain('(Büyük tablolar) Tj'.replace('ü', '\u00fc'));
    const beklenen = dugum.process.getBuiltinModule('node:fs').readFileSync(`${dugum.process.cwd()}/src/dba/__fikstur__/rapor-60-satir.pdf`);
    expect(b.length).toBe(beklenen.length);
    expect(b.every((x, i) => x === beklenen[i])).toBe(true);
  });

  it('writes the empty-result text as the one row of an empty result', () => {
    const metin = new TextDecoder('latin1').decode(raporPdf('Bos', [], 'x'));
    expect(metin).toContain('(This report returned no rows) Tj');
  });
});
