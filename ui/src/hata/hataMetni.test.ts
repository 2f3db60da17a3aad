import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { depoOlustur } from '../test/depoSahte';

type Modul = typeof import('./hataMetni');
let m: Modul;
let metin: (anahtar: string) => string;

beforeEach(async () => {
  vi.resetModules();
  vi.stubGlobal('localStorage', depoOlustur({ ayarlar: JSON.stringify({ dil: 'en' }) }));
  m = await import('./hataMetni');
  const { cevir } = await import('../dil/cevir');
  metin = (anahtar) => cevir(anahtar);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('hataMetni', () => {
  it('adds the plain-language meaning of an Oracle code, once', () => {
    const sonuc = m.hataMetni('Error: ORA-00942: table or view does not exist');
    expect(sonuc).toBe(`ORA-00942: table or view does not exist — ${metin('ora.ORA-00942')}`);
    expect(m.hataMetni(sonuc)).toBe(sonuc);
  });

  it('adds both meaning and advice to a driver code', () => {
    expect(m.hataMetni('NJS-098: 2 positional bind values are required')).toBe(
      `NJS-098: 2 positional bind values are required — ${metin('ora.NJS-098')} ${metin('ora-ne.NJS-098')}`,
    );
  });

  it.each([
    ['the marker after U+001F', 'bad value\u001f17', 'bad value'],
    ['a KOPMA marker', 'session lost\u001fKOPMA', 'session lost'],
    ['help addresses in any case', 'failed. Help: https://docs.example/x  HELP:http://a.b/c', 'failed.'],
    ['nothing', null, ''],
    ['an error object', new TypeError('x is undefined'), 'TypeError: x is undefined'],
    ['an object with a message', { message: 'timeout' }, 'timeout'],
  ])('drops %s', (_ad, deger, beklenen) => {
    expect(m.hataMetni(deger)).toBe(beklenen);
  });

  it.each(['indeks-yok', 'indeks yok', 'Error: indeks yok'])('says what a missing metadata index means (%s)', (ham) => {
    expect(m.hataMetni(ham)).toBe(metin('hata.indeks-yok'));
  });

  it('explains a code it has no text for by its family', () => {
    expect(m.hataMetni('ORA-12345: strange')).toBe(`ORA-12345: strange — ${metin('hata.aile-baglanti')}`);
    expect(m.hataMetni('XORA-00942 is not a code')).toBe('XORA-00942 is not a code');
  });
});

describe('families', () => {
  it.each([
    ['NJS-500', 'baglanti'],
    ['NJS-599', 'baglanti'],
    ['NJS-600', 'surucu'],
    ['DPI-1080', 'baglanti'],
    ['DPI-1010', 'surucu'],
    ['ORA-00028', 'baglanti'],
    ['ORA-03135', 'baglanti'],
    ['ORA-12541', 'baglanti'],
    ['ORA-12899', 'oracle'],
    ['PLS-00103', 'plsql'],
    ['ORA-00001', 'oracle'],
  ])('%s is %s', (kod, aile) => {
    expect(m.hataAilesi(kod)).toBe(aile);
  });

  it.each([
    ['ORA-12541: TNS:no listener', 'hata.ne-baglanti'],
    ['ORA-12899: value too large for column', 'hata.ne-oracle'],
    ['ORA-00942: table or view does not exist', 'ora-ne.ORA-00942'],
  ])('advice for %s', (girdi, anahtar) => {
    expect(m.hataAcikla(girdi).neYapmali).toBe(metin(anahtar));
  });
});

describe('hataAcikla', () => {
  it('extends ORA-06550 with the PLS code of a later line and takes that code\'s advice', () => {
    const girdi = 'ORA-06550: line 1, column 7:\nPLS-00306: wrong number\nPLS-00201: identifier \'X\' must be declared';
    const a = m.hataAcikla(m.hataMetni(girdi));
    expect(a).toEqual({
      kod: 'ORA-06550',
      ilkSatir: 'ORA-06550: line 1, column 7:',
      aciklama: `${metin('ora.ORA-06550')} PLS-00306: ${metin('ora.PLS-00306')}`,
      neYapmali: metin('hata.ne-plsql'),
      teknik: "PLS-00306: wrong number\nPLS-00201: identifier 'X' must be declared",
      yardimUrl: 'https://docs.oracle.com/error-help/db/ora-06550/',
    });
  });

  it('takes a help line as the address and leaves it out of the lines', () => {
    const a = m.hataAcikla('Error:  ORA-01017: invalid username/password\r\n\r\nHelp: https://docs.oracle.com/x\n  more  ');
    expect(a).toMatchObject({ kod: 'ORA-01017', ilkSatir: 'ORA-01017: invalid username/password', teknik: 'more', yardimUrl: 'https://docs.oracle.com/x' });
  });

  it('only splits lines when there is no code', () => {
    expect(m.hataAcikla('first\nsecond')).toEqual({ kod: null, ilkSatir: 'first', aciklama: null, neYapmali: null, teknik: 'second', yardimUrl: null });
  });
});

describe('markers', () => {
  it.each([
    ['ORA-03113\u001fKOPMA', true],
    ['KOPMA', false],
    [null, false],
    [new Error('x\u001fKOPMA'), true],
  ])('kopmaHatasiMi(%j)', (deger, beklenen) => {
    expect(m.kopmaHatasiMi(deger)).toBe(beklenen);
  });

  it('reads the compile result and the compiled list, and treats bad JSON as absent', () => {
    expect(m.debugDerlemeGerekli('x\u001fDERLEME{"hatalar":[1]}')).toEqual({ hatalar: [1] });
    expect(m.debugDerlemeGerekli('x\u001fDERLEME{bozuk')).toBeNull();
    expect(m.debugDerlemeGerekli('x')).toBeNull();
    expect(m.debugDerlenenAyir('fail\u001fDERLENEN["A.B"]')).toEqual({ hata: 'fail', derlenen: ['A.B'] });
    expect(m.debugDerlenenAyir('fail\u001fDERLENEN{"a":1}')).toEqual({ hata: 'fail', derlenen: [] });
    expect(m.debugDerlenenAyir('fail')).toEqual({ hata: 'fail', derlenen: [] });
  });
});
