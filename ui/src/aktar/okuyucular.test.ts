import { describe, expect, it } from 'vitest';
import { ayiracBul, csvOku } from './csvOku';
import { tarihBicimiMi, xlsxOku } from './xlsxOku';
import { sayfaXml, zipOlustur, type ZipParcasi } from '../test/zipOlustur';

describe('ayiracBul', () => {
  it.each([
    ['two ";" on every line, no "," on the first', 'a;b;c\n1;2,5;3\n4;5;6', ';'],
    ['a single column', 'ad\nali\nveli', ','],
    ['";" even at 2 against "," at least 5 (5 beats 4)', 'a;b;c,d,e,f,g,h,i\n1,2,3,4,5\n1,2,3,4,5,6', ','],
    ['tab separated', 'a\tb\n1\t2', '\t'],
    ['delimiters inside quotes do not count', '"a;b";"c;d"\n1;2', ';'],
    ['blank lines among the first ten are dropped', 'a;b\n\n1;2\r\n\r\n3;4', ';'],
    ['a tie keeps the earlier candidate', 'a;b,c\n1;2,3', ';'],
  ])('%s', (_, metin, beklenen) => {
    expect(ayiracBul(metin)).toBe(beklenen);
  });
});

describe('csvOku', () => {
  it.each<[string, string, string[][]]>([
    ['a quoted field with the delimiter, a line break and a doubled quote', 'a;b\n"x;y\nz ""q""";2', [['a', 'b'], ['x;y\nz "q"', '2']]],
    ['a byte-order mark and a final line break', '\uFEFFad,yas\r\nali,3\r\n', [['ad', 'yas'], ['ali', '3']]],
    ['an empty line in the middle is one empty cell; trailing empty rows go', 'a,b\n\n1,2\n,\n\n', [['a', 'b'], [''], ['1', '2']]],
    ['a quote after text is kept as text', 'ab"c,d\n', [['ab"c', 'd']]],
    ['white space before an opening quote stays in the value', '  "x,y",z', [['  x,y', 'z']]],
    ['CR alone ends a row', 'a,b\r1,2', [['a', 'b'], ['1', '2']]],
    ['a trailing delimiter gives an empty last cell', 'a,b,\n1,2,3', [['a', 'b', ''], ['1', '2', '3']]],
    ['an empty text gives no rows', '', []],
  ])('%s', (_, metin, beklenen) => {
    expect(csvOku(metin)).toEqual(beklenen);
  });
});

const IC_TURLER =
  '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"></Types>';

function kitap(sayfaHedefi: string, stil?: string, ortak?: string): ZipParcasi[] {
  const p: ZipParcasi[] = [
    { ad: '[Content_Types].xml', metin: IC_TURLER },
    {
      ad: 'xl/workbook.xml',
      metin:
        '<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Veri" sheetId="1" r:id="rId3"/><sheet name="Diger" sheetId="2" r:id="rId1"/></sheets></workbook>',
    },
    {
      ad: 'xl/_rels/workbook.xml.rels',
      metin: `<Relationships><Relationship Id="rId1" Type="t" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="t" Target="${sayfaHedefi}"/></Relationships>`,
    },
    { ad: 'xl/worksheets/sheet1.xml', metin: sayfaXml(['<c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c>']) },
  ];
  if (stil) p.push({ ad: 'xl/styles.xml', metin: stil });
  if (ortak) p.push({ ad: 'xl/sharedStrings.xml', metin: ortak });
  return p;
}

const STILLER =
  '<styleSheet><numFmts count="2"><numFmt numFmtId="164" formatCode="dd\\.mm\\.yyyy"/><numFmt numFmtId="165" formatCode="#,##0.00&quot;d&quot;"/></numFmts>' +
  '<cellXfs count="4"><xf numFmtId="0" fontId="0"/><xf numFmtId="164" fontId="0" applyNumberFormat="1"/><xf numFmtId="165"/><xf numFmtId="14"></xf></cellXfs></styleSheet>';
const ORTAK =
  '<sst count="3"><si><t>Ankara</t></si><si><r><rPr><b/></rPr><t>İz</t></r><r><t xml:space="preserve">mir &amp; co</t></r></si><si><t/></si></sst>';

describe('xlsxOku', () => {
  it.each([['stored', 0], ['deflated', 8]])('reads a %s workbook through its relationships, styles and shared strings', async (_, yontem) => {
    const parcalar = kitap(
      '/xl/worksheets/veri.xml',
      STILLER,
      ORTAK,
    ).map((p) => ({ ...p, yontem }));
    parcalar.push({
      ad: 'xl/worksheets/veri.xml',
      yontem,
      metin: sayfaXml([
        '<c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c>',
        '<c r="A2" s="1"><v>45000</v></c><c r="B2" s="3"><v>45000.5</v></c><c r="C2" s="2"><v>45000</v></c><c r="D2"><v>12.5</v></c>',
        '<c r="B3" t="b"><v>1</v></c><c t="b"><v>0</v></c><c t="str"><v>a&lt;b&#x41;&#66;&amp;lt;</v></c><c r="F3" t="inlineStr"><is><t>x</t><t>y</t></is></c>',
        '<c r="A4" t="s"><v>2</v></c><c r="B4" s="1"/>',
      ]),
    });
    expect(await xlsxOku(await zipOlustur(parcalar))).toEqual([
      ['Ankara', '', 'İzmir & co'],
      ['2023-03-15 00:00:00', '2023-03-15 12:00:00', '45000', '12.5'],
      ['', '1', '0', 'a<bAB&lt;', '', 'xy'],
      ['', ''],
    ]);
  });

  it('falls back to sheet1.xml when the related sheet is missing, and fails when that is missing too', async () => {
    expect(await xlsxOku(await zipOlustur(kitap('worksheets/yok.xml')))).toEqual([['wrong sheet']]);
    const sayfasiz = kitap('worksheets/yok.xml').filter((p) => !p.ad.includes('sheet1'));
    await expect(xlsxOku(await zipOlustur(sayfasiz))).rejects.toThrow('xlsx: worksheet not found');
  });

  it('tells apart date and number formats', () => {
    expect(
      ['dd.mm.yyyy', 'hh:mm', '[$-41F]d mmmm yyyy', '0.00', '#,##0', '[Red]0', '&quot;day &quot;0', '&quot;dmy&quot;', 'General'].map(tarihBicimiMi),
    ).toEqual([true, true, true, false, false, false, false, false, false]);
  });

  async function bozuk(degistir: (b: Uint8Array, v: DataView) => Uint8Array | void): Promise<Uint8Array> {
    const b = await zipOlustur([{ ad: 'xl/worksheets/sheet1.xml', metin: sayfaXml(['<c><v>1</v></c>']), yontem: 8 }]);
    return degistir(b, new DataView(b.buffer)) ?? b;
  }
  // Offsets of the one-entry archive: the local header at 0, the directory record after the
  // data, the end record in the last 22 bytes.
  const merkez = (b: Uint8Array) => new DataView(b.buffer).getUint32(b.length - 6, true);

  it.each<[string, (b: Uint8Array, v: DataView) => Uint8Array | void, string | RegExp]>([
    ['a truncated file', (b) => b.subarray(0, b.length - 30), 'zip: end of central directory not found'],
    ['not a ZIP at all', () => new TextEncoder().encode('ad;soyad\nali;veli\n'), 'zip: end of central directory not found'],
    ['a directory offset past the end', (b, v) => void v.setUint32(b.length - 6, b.length + 100, true), 'zip: bad central directory record'],
    ['a directory name longer than the file', (b, v) => void v.setUint16(merkez(b) + 28, 60000, true), 'zip: bad central directory record'],
    ['a local header offset past the end', (b, v) => void v.setUint32(merkez(b) + 42, 0x7fffffff, true), 'zip: bad local header'],
    ['a compressed size past the end', (b, v) => void v.setUint32(merkez(b) + 20, 0x7fffffff, true), 'zip: bad local header'],
    ['method 9', (b, v) => void v.setUint16(merkez(b) + 10, 9, true), 'zip: unsupported compression method (9)'],
    ['corrupt deflated data', (b) => void b.fill(0xff, 40, 60), /./],
  ])('%s fails', async (_, degistir, hata) => {
    await expect(xlsxOku(await bozuk(degistir))).rejects.toThrow(hata);
  });

  it('stops inflating an entry that grows past its stated size', async () => {
    // Large enough that the decompressor hands out data before it reaches the size check of
    // its own trailer: the reader must stop at the stated 1000 bytes, not at the end.
    const satirlar = Array.from({ length: 20000 }, (_, i) => `<c r="A${i + 1}"><v>${i}</v></c>`);
    const b = await zipOlustur([{ ad: 'xl/worksheets/sheet1.xml', metin: sayfaXml(satirlar), yontem: 8 }]);
    new DataView(b.buffer).setUint32(merkez(b) + 24, 1000, true);
    await expect(xlsxOku(b)).rejects.toThrow('zip: entry larger than its stated size');
  });
});
