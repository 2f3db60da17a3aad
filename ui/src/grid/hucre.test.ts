import { describe, expect, it } from 'vitest';
import {
  boyutMetni,
  gosterimKirp,
  gosterimMetni,
  hexDokumu,
  hucreMetni,
  ikiliOzet,
  mimeKokla,
  sayiDegeri,
  sayiGoster,
  sayisalTipMi,
  tarihGoster,
  type IkiliDeger,
} from './hucre';

const ikili = (o: Partial<IkiliDeger>): IkiliDeger => ({ __ikili: true, hex: '', boyut: 0, kesildi: false, ...o });

describe('number display', () => {
  it.each([
    ['-.5', 'yerel', true, '-0,5'],
    ['-.5', 'yerel', false, '-0.5'],
    ['1e5', 'yerel', true, '1e5'],
    ['1234.5', 'yerel', false, '1234.5'],
    ['1234.5', 'yerel', true, '1234,5'],
    ['1234.5', 'ham', true, '1234.5'],
    [' 42 ', 'yerel', true, '42'],
    ['-7', 'yerel', true, '-7'],
    ['12.', 'yerel', true, '12.'],
    ['-', 'yerel', true, '-'],
    ['1,5', 'yerel', true, '1,5'],
    ['abc', 'yerel', true, 'abc'],
  ] as const)('%j in %s (Turkish %s) shows %j', (metin, bicim, turkce, beklenen) => {
    expect(sayiGoster(metin, bicim, turkce)).toBe(beklenen);
  });

  it.each([
    ['NUMBER', true],
    [' number ', true],
    ['Binary_Double', true],
    ['FLOAT', true],
    ['INTEGER', true],
    ['BINARY_FLOAT', true],
    ['VARCHAR2', false],
    ['NUMBER(10,2)', false],
    [undefined, false],
  ] as const)('type %j is numeric: %s', (tip, beklenen) => {
    expect(sayisalTipMi(tip)).toBe(beklenen);
  });

  it.each([
    [null, null],
    ['', null],
    ['  ', null],
    ['10', 10],
    [' -2.5 ', -2.5],
    ['1e3', 1000],
    ['abc', null],
    [7, 7],
    [Number.NaN, null],
    [ikili({ hex: '00', boyut: 1 }), null],
  ] as const)('raw %j reads as the number %j', (d, beklenen) => {
    expect(sayiDegeri(d)).toBe(beklenen);
  });
});

describe('date display', () => {
  const T = 'YYYY-MM-DD HH24:MI:SS';
  const Z = 'YYYY-MM-DD HH24:MI:SS.FF3';
  it.each([
    ['2024-03-05 13:07:09', 'DATE', 'DD.MM.YYYY', Z, '05.03.2024'],
    ['2024-03-05 13:07:09', 'DATE', 'DD/MON/RR HH12:MI AM', Z, '05/MAR/24 01:07 PM'],
    ['2024-03-05 00:07:09', 'DATE', 'HH12 HH A.M.', Z, '12 12 A.M.'],
    ['2024-12-05 13:07:09', 'date', 'month yyyy', Z, 'DECEMBER 2024'],
    ['2024-03-05 13:07:09', 'DATE', 'DD "of" MON', Z, '05 of MAR'],
    ['2024-03-05 13:07:09', 'DATE', 'DD "of MON', Z, '2024-03-05 13:07:09'],
    ['2024-03-05 13:07:09', 'DATE', 'Q YYYY', Z, '2024-03-05 13:07:09'],
    ['2024-03-05 13:07:09', 'DATE', ' yyyy-mm-dd hh24:mi:ss ', Z, '2024-03-05 13:07:09'],
    ['05.03.2024', 'DATE', 'DD.MM.YYYY', Z, '05.03.2024'],
    ['2024-03-05 13:07:09.5', 'DATE', 'DD.MM.YYYY', Z, '2024-03-05 13:07:09.5'],
    ['2024-03-05 13:07:09.123456', 'TIMESTAMP', T, 'HH24:MI:SS.FF3', '13:07:09.123'],
    ['2024-03-05 13:07:09.1', 'TIMESTAMP(6)', T, 'SS.FF6', '09.100000'],
    ['2024-03-05 13:07:09.123456', 'TIMESTAMP WITH LOCAL TIME ZONE', T, 'DD FF', '05 123456'],
    ['2024-03-05 13:07:09.123', 'TIMESTAMP', T, Z, '2024-03-05 13:07:09.123'],
    ['2024-03-05 13:07:09', 'TIMESTAMP', T, 'DD.MM.YYYY', '2024-03-05 13:07:09'],
    ['2024-03-05 13:07:09.123 +02:00', 'TIMESTAMP WITH TIME ZONE', T, 'DD.MM.YYYY', '2024-03-05 13:07:09.123 +02:00'],
    ['2024-03-05 13:07:09', 'VARCHAR2', 'DD.MM.YYYY', Z, '2024-03-05 13:07:09'],
    ['2024-03-05 13:07:09', undefined, 'DD.MM.YYYY', Z, '2024-03-05 13:07:09'],
  ] as const)('%j of %s with %j / %j shows %j', (metin, tip, tarih, zaman, beklenen) => {
    expect(tarihGoster(metin, tip, tarih, zaman)).toBe(beklenen);
  });
});

describe('binary values', () => {
  it.each([
    ['89504E470D0A1A0A', 'image/png'],
    ['ffd8ffe0', 'image/jpeg'],
    ['474946383761', 'image/gif'],
    ['474946383961', 'image/gif'],
    ['474946383861', null],
    ['424D0000', 'image/bmp'],
    ['524946460000000057454250', 'image/webp'],
    ['5249464600000000574542', null],
    ['524946460000000041564920', null],
    ['00', null],
  ] as const)('leading bytes %s sniff as %j', (hex, beklenen) => {
    expect(mimeKokla(hex)).toBe(beklenen);
  });

  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1024 * 1024 - 1, '1024.0 KB'],
    [1024 * 1024, '1.0 MB'],
    [5 * 1024 * 1024 + 512 * 1024, '5.5 MB'],
  ])('%d bytes is %j', (bayt, beklenen) => {
    expect(boyutMetni(bayt)).toBe(beklenen);
  });

  it.each([
    [ikili({ hex: '89504E47', boyut: 4 }), '4 B · image/png · 89 50 4E 47'],
    [ikili({ hex: '00'.repeat(16), boyut: 16 }), '16 B · ' + Array(16).fill('00').join(' ')],
    [ikili({ hex: 'ab'.repeat(17), boyut: 17 }), '17 B · ' + Array(16).fill('AB').join(' ') + '…'],
    [ikili({ hex: '0102', boyut: 40000, kesildi: true }), '39.1 KB · 01 02…'],
    [ikili({ hex: '61', boyut: 2, metin: '  a \n\t b  ' }), 'a b'],
    [ikili({ hex: '61', boyut: 99999, kesildi: true, metin: 'a  b' }), 'a b…'],
  ])('summary of %j', (d, beklenen) => {
    expect(ikiliOzet(d)).toBe(beklenen);
    expect(hucreMetni(d)).toBe(beklenen);
  });

  it('dumps 16 upper-case byte pairs a line', () => {
    const hex = Array.from({ length: 20 }, (_, i) => i.toString(16).padStart(2, '0')).join('');
    expect(hexDokumu(hex)).toBe('00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n10 11 12 13');
  });
});

describe('cell text and display', () => {
  const ayar = { sayiBicimi: 'yerel', turkce: true, tarihFormati: 'DD.MM.YYYY', zamanDamgasiFormati: 'YYYY-MM-DD HH24:MI:SS.FF3' } as const;
  it.each([
    [null, ''],
    [undefined, ''],
    ['x', 'x'],
    [12.5, '12.5'],
    [true, 'true'],
  ])('cell text of %j is %j', (d, beklenen) => {
    expect(hucreMetni(d)).toBe(beklenen);
  });

  it.each([
    ['a'.repeat(1500), 'a'.repeat(1000) + '…'],
    ['a'.repeat(1000), 'a'.repeat(1000)],
    ['a\r\nb', 'a⏎ b'],
    ['a\nb\nc', 'a⏎ b⏎ c'],
    ['a\rb', 'a\rb'],
  ])('display of %j is cut and marked', (metin, beklenen) => {
    expect(gosterimKirp(metin)).toBe(beklenen);
  });

  it.each([
    ['12.5', 'NUMBER', '12,5'],
    [12.5, 'NUMBER', '12,5'],
    ['12.5', 'VARCHAR2', '12.5'],
    ['2024-03-05 13:07:09', 'DATE', '05.03.2024'],
    ['x\ny', 'CLOB', 'x⏎ y'],
  ])('%j of %s displays as %j', (d, tip, beklenen) => {
    expect(gosterimMetni(d, tip, ayar)).toBe(beklenen);
  });
});
