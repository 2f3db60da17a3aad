// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { BaglantiTanim } from '../baglanti/tanim';
import { bicimTani, disaAktarimMetni, dosyaCozumle, iceAktarimiUygula, kayittanTanim, sifreAnahtari, sifreCoz, sifrele, veritabaniCoz } from './dosya';

const kisa = (c: ReturnType<typeof dosyaCozumle>) => ({
  atlanan: c.atlanan,
  kayitlar: c.kayitlar.map(({ sifreli, ...k }) => ({ ...k, ...(sifreli ? { sifreli: true } : {}) })),
});

describe('file format', () => {
  it.each<[string, string, ReturnType<typeof bicimTani>]>([
    ['an object', '  {"connections":[]}', 'json'],
    ['an array', '\n[]', 'json'],
    ['key-value after a byte-order mark and blank lines', '\uFEFF\n\n  DisplayName = a\nDatabase=x', 'anahtar-deger'],
    ['key-value in any case', 'displayname= a', 'anahtar-deger'],
    ['XML', '<?xml version="1.0"?><References/>', 'xml'],
    ['a DisplayName that is not a key', 'DisplayNames=1', 'xml'],
  ])('%s', (_ad, metin, bicim) => {
    expect(bicimTani(metin)).toBe(bicim);
  });
});

describe('JSON files', () => {
  it('reads the outside layout by member names in any case, numbers as text', () => {
    const metin = JSON.stringify({
      connections: [
        { name: ' HR ', type: 'jdbc', info: { HostName: 'db1', PORT: 1530, serviceName: 'ORCL', user: ' hr ' } },
        { name: 'Eski', info: { host: 'db2', sid: 'XE', Username: 'scott' } },
        { name: 'Eksik', info: { host: 'db3', user: 'x' } },
        { info: { host: 'db4', service: 's', user: 'y' } },
      ],
    });
    expect(kisa(dosyaCozumle(metin))).toEqual({
      atlanan: 2,
      kayitlar: [
        { ad: 'HR', host: 'db1', port: 1530, servis: 'ORCL', kullanici: 'hr', baglanti_turu: 'servis' },
        { ad: 'Eski', host: 'db2', port: 1521, servis: 'XE', kullanici: 'scott', baglanti_turu: 'sid' },
      ],
    });
  });

  it('takes a bare array of flat objects', () => {
    const c = dosyaCozumle(JSON.stringify([{ name: 'A', host: 'h', service_name: 's', schema: 'u' }]));
    expect(c.kayitlar.map((k) => [k.ad, k.servis, k.kullanici])).toEqual([['A', 's', 'u']]);
  });

  it('counts unreadable JSON as one skipped record', () => {
    expect(dosyaCozumle('{"connections": [')).toEqual({ kayitlar: [], atlanan: 1 });
  });

  it('reads its own export back to the same definitions', () => {
    const tanimlar: BaglantiTanim[] = [
      { ad: 'P1', host: 'h1', port: 1521, servis: 'S1', kullanici: 'u1', tip: 'prod', rol: 'sysdba', baglanti_turu: 'servis', grup: 'Ekip / A' },
      { ad: 'T1', host: '', port: 1521, servis: 'ALIAS', kullanici: 'u2', tip: 'test', rol: 'normal', baglanti_turu: 'tnsnames', tns_yol: '/etc/tns' },
      { ad: 'O1', host: '', port: 1521, servis: '(DESCRIPTION=(ADDRESS=(HOST=x)))', kullanici: 'u3', tip: 'dev', rol: 'sysoper', baglanti_turu: 'ozel' },
    ];
    const geri = dosyaCozumle(disaAktarimMetni(tanimlar)).kayitlar.map((k) => kayittanTanim(k, 'dev'));
    expect(geri).toEqual(tanimlar);
  });
});

describe('export', () => {
  it('writes the layout byte for byte, without a password', () => {
    const metin = disaAktarimMetni([
      { ad: 'A', host: 'h', port: 1522, servis: 'XE', kullanici: 'u', tip: 'dev', rol: 'normal', baglanti_turu: 'sid' },
      { ad: 'B', host: '', port: 1521, servis: 'AL', kullanici: 'v', tip: 'prod', rol: 'sysdba', baglanti_turu: 'tnsnames', grup: 'G' },
    ]);
    expect(metin).toBe(`{
  "connections": [
    {
      "name": "A",
      "type": "jdbc",
      "info": {
        "role": "",
        "SavePassword": "false",
        "OracleConnectionType": "BASIC",
        "RaptorConnectionType": "Oracle",
        "subtype": "oraJDBC",
        "driver": "oracle.jdbc.OracleDriver",
        "user": "u",
        "customUrl": "jdbc:oracle:thin:@h:1522:XE",
        "hostname": "h",
        "port": "1522",
        "sid": "XE",
        "tessaravondel": {
          "surum": 1,
          "host": "h",
          "port": 1522,
          "servis": "XE",
          "kullanici": "u",
          "tip": "dev",
          "rol": "normal",
          "baglanti_turu": "sid",
          "tns_yol": "",
          "grup": ""
        }
      }
    },
    {
      "name": "B",
      "type": "jdbc",
      "info": {
        "role": "SYSDBA",
        "SavePassword": "false",
        "OracleConnectionType": "TNS",
        "RaptorConnectionType": "Oracle",
        "subtype": "oraJDBC",
        "driver": "oracle.jdbc.OracleDriver",
        "user": "v",
        "customUrl": "jdbc:oracle:thin:@AL",
        "TnsAlias": "AL",
        "tessaravondel": {
          "surum": 1,
          "host": "",
          "port": 1521,
          "servis": "AL",
          "kullanici": "v",
          "tip": "prod",
          "rol": "sysdba",
          "baglanti_turu": "tnsnames",
          "tns_yol": "",
          "grup": "G"
        }
      }
    }
  ]
}
`);
  });

  it('writes the service form of the URL', () => {
    const metin = disaAktarimMetni([{ ad: 'S', host: 'h', port: 1521, servis: 'ORCL', kullanici: 'u', tip: 'dev' }]);
    expect(JSON.parse(metin).connections[0].info).toMatchObject({ customUrl: 'jdbc:oracle:thin:@//h:1521/ORCL', serviceName: 'ORCL', OracleConnectionType: 'BASIC' });
  });
});

describe('key-value files', () => {
  it('builds groups from folders, names twins " (2)", and needs a database', () => {
    const metin = [
      'DisplayName=Ekip',
      'IsFolder=1',
      'Number=1',
      'DisplayName=Alt',
      'IsFolder=1',
      'Number=2',
      'Parent=1',
      'DisplayName=Satış',
      'Database=db1:1522/SATIS',
      'Username=app',
      'Parent=2',
      'ConnectAs=SYSDBA',
      'DisplayName=Satış',
      'Database=(DESCRIPTION=(ADDRESS=(HOST=h)))',
      '=ignored',
      'no equals sign',
      'DisplayName=Boş',
      'Username=x',
    ].join('\r\n');
    expect(kisa(dosyaCozumle(metin))).toEqual({
      atlanan: 1,
      kayitlar: [
        { ad: 'Satış', host: 'db1', port: 1522, servis: 'SATIS', kullanici: 'app', baglanti_turu: 'servis', rol: 'sysdba', grup: 'Ekip / Alt' },
        { ad: 'Satış (2)', host: '', port: 1521, servis: '(DESCRIPTION=(ADDRESS=(HOST=h)))', kullanici: '', baglanti_turu: 'ozel', rol: 'normal' },
      ],
    });
  });

  it('names a record without a display name by its user and database', () => {
    // A first line must name a display name for the format to be recognised.
    const c = dosyaCozumle('DisplayName=\nDatabase=TNSALIAS');
    expect(c.kayitlar.map((k) => [k.ad, k.baglanti_turu])).toEqual([['TSVAPP@TNSALIAS', 'tnsnames']]);
  });

  it.each<[string, ReturnType<typeof veritabaniCoz>]>([
    ['h:1521:XE', { host: 'h', port: 1521, servis: 'XE', baglanti_turu: 'sid' }],
    ['//h/S', { host: 'h', port: 1521, servis: 'S', baglanti_turu: 'servis' }],
    ['h:1600/S:dedicated/inst', { host: 'h', port: 1600, servis: 'S', baglanti_turu: 'servis' }],
    ['(DESCRIPTION=x)', { host: '', port: 1521, servis: '(DESCRIPTION=x)', baglanti_turu: 'ozel' }],
    ['PRODDB', { host: '', port: 1521, servis: 'PRODDB', baglanti_turu: 'tnsnames' }],
  ])('database %j', (db, beklenen) => {
    expect(veritabaniCoz(db)).toEqual(beklenen);
  });
});

describe('XML files', () => {
  it('finds connections anywhere, names from attributes or children', () => {
    const metin = `<?xml version="1.0"?>
<References>
  <Reference name="X1"><host>h1</host><port>1530</port><serviceName>S1</serviceName><user>u1</user></Reference>
  <group><connection><caption>X2</caption><hostname>h2</hostname><sid>XE</sid><username>u2</username></connection></group>
  <Connection Name="Eksik"><host>h3</host></Connection>
</References>`;
    expect(kisa(dosyaCozumle(metin))).toEqual({
      atlanan: 1,
      kayitlar: [
        { ad: 'X1', host: 'h1', port: 1530, servis: 'S1', kullanici: 'u1', baglanti_turu: 'servis' },
        { ad: 'X2', host: 'h2', port: 1521, servis: 'XE', kullanici: 'u2', baglanti_turu: 'sid' },
      ],
    });
  });

  it('counts a parse error as one skipped record', () => {
    expect(dosyaCozumle('<References><Reference>')).toEqual({ kayitlar: [], atlanan: 1 });
  });
});

describe('encrypted passwords', () => {
  async function sifreliDosya(parola: string, sifre: string) {
    const anahtar = await sifreAnahtari(parola);
    const password = await sifrele(anahtar, sifre, new Uint8Array(12).fill(7));
    return JSON.stringify({
      connections: [
        { name: 'E', info: { hostname: 'h', serviceName: 's', user: 'u', SavePassword: 'TRUE', ExportPasswordMode: 'Key', password } },
        { name: 'Y', info: { hostname: 'h', serviceName: 's', user: 'u', SavePassword: 'true', ExportPasswordMode: 'none', password } },
      ],
    });
  }

  it('marks only the connections saved with a passphrase', async () => {
    const c = dosyaCozumle(await sifreliDosya('gizli', 'tiger'));
    expect(c.kayitlar.map((k) => [k.ad, !!k.sifreli])).toEqual([
      ['E', true],
      ['Y', false],
    ]);
  });

  it.each<[string, string, string | null]>([
    ['the right passphrase', 'gizli', 'tiger'],
    ['a wrong passphrase', 'yanlis', null],
  ])('decrypts with %s', async (_ad, parola, beklenen) => {
    const [kayit] = dosyaCozumle(await sifreliDosya('gizli', 'tiger')).kayitlar;
    expect(await sifreCoz(await sifreAnahtari(parola), kayit.sifreli!)).toBe(beklenen);
  });

  it.each([['not base64 at all!'], [btoa('123456789012')], ['']])('refuses %j', async (metin) => {
    expect(await sifreCoz(await sifreAnahtari('p'), metin)).toBeNull();
  });
});

describe('saved definition of an imported record', () => {
  it.each<[string, { tip?: string; rol?: string; kullanici: string }, string, string, string]>([
    ['takes the default environment', { kullanici: 'u' }, 'test', 'test', 'normal'],
    ['keeps the file environment', { kullanici: 'u', tip: 'prod' }, 'dev', 'prod', 'normal'],
    ['sys becomes SYSDBA', { kullanici: ' SYS ' }, 'dev', 'dev', 'sysdba'],
    ['a role from the file wins', { kullanici: 'sys', rol: 'sysoper' }, 'dev', 'dev', 'sysoper'],
  ])('%s', (_ad, k, varsayilan, tip, rol) => {
    const t = kayittanTanim({ ad: 'a', host: 'h', port: 1521, servis: 's', baglanti_turu: 'servis', ...k }, varsayilan);
    expect([t.tip, t.rol]).toEqual([tip, rol]);
  });
});

describe('adding the connections of a file', () => {
  const kayit = (ad: string, sifreli?: string) => ({ ad, host: 'h', port: 1521, servis: 's', kullanici: 'u', baglanti_turu: 'servis', ...(sifreli ? { sifreli } : {}) });

  async function uygula(kayitlar: ReturnType<typeof kayit>[], parola: string | null, kayitli: string[], basarisiz: string[] = [], atlanan = 0) {
    const kaydedilen: [string, string | null][] = [];
    const sonuc = await iceAktarimiUygula({ kayitlar, atlanan }, parola, kayitli, 'dev', async (t, sifre) => {
      if (basarisiz.includes(t.ad)) throw new Error('refused');
      kaydedilen.push([t.ad, sifre]);
      return [t];
    });
    return { ...sonuc, kaydedilen };
  }

  it('reports 0 imported and all skipped when every name is stored', async () => {
    const s = await uygula([kayit('A'), kayit('B')], null, ['A', 'B'], [], 1);
    expect([s.ozet, s.kaydedilen, s.liste]).toEqual([['by.ice-aktar-ozet', 0, 3], [], null]);
  });

  it.each<[string, string, string[], [string, string | null][]]>([
    ['the right passphrase', 'gizli', ['by.ice-aktar-ozet-sifreli', 2, 1, 1].map(String), [['A', 'tiger'], ['B', null]]],
    ['a wrong passphrase', 'yanlis', ['by.ice-aktar-parola-yanlis'], [['A', null], ['B', null]]],
  ])('with %s', async (_ad, parola, ozet, kaydedilen) => {
    const sifreli = await sifrele(await sifreAnahtari('gizli'), 'tiger', new Uint8Array(12).fill(3));
    const s = await uygula([kayit('A', sifreli), kayit('B'), kayit('C')], parola, ['C']);
    expect(s.ozet.map(String)).toEqual(ozet);
    expect(s.kaydedilen).toEqual(kaydedilen);
  });

  it('skips a connection whose save fails, without stopping', async () => {
    const s = await uygula([kayit('A'), kayit('B'), kayit('C')], null, [], ['B']);
    expect(s.kaydedilen.map(([a]) => a)).toEqual(['A', 'C']);
    expect(s.ozet).toEqual(['by.ice-aktar-ozet', 2, 1]);
  });

  it('skipping passwords imports every connection without one', async () => {
    const sifreli = await sifrele(await sifreAnahtari('gizli'), 'tiger', new Uint8Array(12).fill(3));
    const s = await uygula([kayit('A', sifreli)], null, []);
    expect([s.ozet, s.kaydedilen]).toEqual([['by.ice-aktar-ozet', 1, 0], [['A', null]]]);
  });
});
