// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { kopruAyarla } from '../cerceve/kopru';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import { ayarlariGuncelle } from '../ayarlar/depo';
import { raporGoruntusuAl, YEDEK_GORUNTU_MS, type GoruntuOrtami } from '../ortak/sayfaGoruntusu';
import { pencereEtiketiAyarla } from '../ortak/pencereEtiketi';
import { boyutMetni, ekAdi, ekEtiketi, ilkBaslik, mesajSatirlari, onizlemeMetni, raporHataMetni, secilenler, toplaGirdisiKur, toplamBoyut, worksheetGirdileri } from './model';

beforeEach(() => ayarlariGuncelle({ dil: 'en' }));

describe('the first title', () => {
  it.each([
    ['the first non-blank line, trimmed', '\n   \n  ORA-00942: table or view does not exist  \nsecond', 'ORA-00942: table or view does not exist'],
    ['cut to 160 characters', 'x'.repeat(500), 'x'.repeat(160)],
    ['by characters, not halves of one', '😀'.repeat(170), '😀'.repeat(160)],
    ['none for a blank context', ' \n\t', ''],
    ['none without a context', null, ''],
  ])('%s', (_ad, baglam, beklenen) => expect(ilkBaslik(baglam)).toBe(beklenen));
});

describe('sizes, labels and the preview', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1048575, '1024.0 KB'],
    [1048576, '1.0 MB'],
    [10 * 1048576 + 1, '10.0 MB'],
  ])('%i bytes show as %s', (n, metin) => expect(boyutMetni(n)).toBe(metin));

  it('labels a part by its kind, a worksheet by "ws", an unknown one by its file name', () => {
    expect(ekEtiketi({ kimlik: 'ws-12', ad: 'worksheetler/12-a.sql' })).toBe('Worksheet SQL');
    expect(ekEtiketi({ kimlik: 'sidecar-log', ad: 'loglar/sidecar.log' })).toBe('Driver (sidecar) log');
    expect(ekEtiketi({ kimlik: 'baska', ad: 'baska.txt' })).toBe('baska.txt');
    ayarlariGuncelle({ dil: 'tr' });
    expect(ekEtiketi({ kimlik: 'ekran', ad: 'ekran.png' })).toBe('Ekran görüntüsü');
  });

  it.each([
    ['a worksheet: its file, made from its title', { kimlik: 'ws-3', ad: 'worksheetler/03-Sorgu_1.sql' }, '03-Sorgu_1.sql'],
    ['the error context: a fixed entry, named by its label only', { kimlik: 'baglam', ad: 'hata-baglami.txt' }, ''],
    ['the messages', { kimlik: 'mesajlar', ad: 'mesajlar.txt' }, ''],
    ['a log', { kimlik: 'olcum-log', ad: 'loglar/olcum.log' }, ''],
    ['the screenshot', { kimlik: 'ekran', ad: 'ekran.png' }, ''],
  ])('shows beside the label %s', (_ad, parca, beklenen) => expect(ekAdi(parca)).toBe(beklenen));

  it('previews the first 200,000 characters of a longer text and says so', () => {
    expect(onizlemeMetni('a'.repeat(250_000))).toEqual({ metin: 'a'.repeat(200_000), kesildi: true });
    expect(onizlemeMetni('a'.repeat(200_000))).toEqual({ metin: 'a'.repeat(200_000), kesildi: false });
  });

  it('counts only the ticked parts, in their order', () => {
    const p = [
      { kimlik: 'a', ad: 'a', tur: 'metin', icerik: '', boyut: 10 },
      { kimlik: 'b', ad: 'b', tur: 'metin', icerik: '', boyut: 5 * 1048576 },
      { kimlik: 'c', ad: 'c', tur: 'png', icerik: '', boyut: 5 * 1048576 + 1 },
    ];
    expect(secilenler(p, new Set(['a'])).map((x) => x.kimlik)).toEqual(['b', 'c']);
    expect(toplamBoyut(secilenler(p, new Set(['a'])))).toBe(10_485_761);
    expect(secilenler(p, new Set(['a', 'b', 'c']))).toEqual([]);
  });
});

describe('error texts', () => {
  it.each([
    ['a report key', 'hatarapor.hata.ek-bozuk', 'An attachment is corrupt.'],
    ['its reason after U+001F', 'Error: hatarapor.hata.reddedildi\u001fquota exceeded', 'The server rejected the report (quota exceeded).'],
    ['a key without its argument', 'hatarapor.hata.reddedildi', 'The server rejected the report ().'],
    ['any other text as it came', new Error('Permission denied (os error 13)'), 'Permission denied (os error 13)'],
    ['a separator in another text kept', 'zip\u001fx', 'zip\u001fx'],
  ])('%s', (_ad, hata, beklenen) => expect(raporHataMetni(hata)).toBe(beklenen));
});

describe('the collection input', () => {
  const sekmeler = JSON.stringify([
    { tur: 'worksheet', baslik: 'Sorgu', icerik: 'select 1 from dual', baglanti: 'HR' },
    { baslik: 'Eski kayıt', icerik: 'select 2 from dual' },
    { tur: 'worksheet', baslik: 'Boş', icerik: '  \n ' },
    { tur: 'kaynak', baslik: 'PKG', icerik: 'create package' },
    { tur: 'worksheet', icerik: 'select 3 from dual', baglanti: 5 },
    null,
  ]);

  it('takes the non-blank worksheets of the kept tab list, with their defaults', () => {
    expect(worksheetGirdileri(sekmeler)).toEqual([
      { baslik: 'Sorgu', icerik: 'select 1 from dual', baglanti: 'HR' },
      { baslik: 'Eski kayıt', icerik: 'select 2 from dual', baglanti: null },
      { baslik: 'Worksheet', icerik: 'select 3 from dual', baglanti: null },
    ]);
    for (const bozuk of [null, '', '{"a":1}', '[', '"x"']) expect(worksheetGirdileri(bozuk)).toEqual([]);
  });

  it('writes repeated messages with their count and keeps the last 50 script errors', () => {
    expect(mesajSatirlari([{ metin: 'a', adet: 1 }, { metin: 'b', adet: 3 }])).toEqual(['a', 'b (×3)']);
    const hatalar = Array.from({ length: 60 }, (_, i) => `error: ${i}`);
    const g = toplaGirdisiKur(
      {
        worksheetJson: sekmeler,
        mesajlar: [{ metin: 'ORA-00942', adet: 2 }],
        tanimlar: [{ ad: 'HR' }, { ad: 'PROD', kullanici: 'app' } as { ad: string }],
        aktif: 'PROD',
        jsHatalari: hatalar,
        konum: '/index.html?pencere=main',
        genislik: 1280,
        yukseklik: 800,
        uygulamaAcik: true,
      },
      { baglam: 'ORA-00942', ekran: 'data:image/png;base64,AAAA' },
    );
    expect(g.worksheetler).toHaveLength(3);
    expect(g.mesajlar).toEqual(['ORA-00942 (×2)']);
    expect(g.baglanti).toEqual({ ad: 'PROD', kullanici: 'app' });
    expect(g.js_hatalari).toEqual(hatalar.slice(10));
    expect([g.baglam, g.ekran]).toEqual(['ORA-00942', 'data:image/png;base64,AAAA']);
    expect(g.arayuz).toEqual({ aktif_baglanti: 'PROD', baglanti_sayisi: 2, konum: '/index.html?pencere=main', ekran_boyutu: '1280x800', uygulama_acik: true });
    const bos = toplaGirdisiKur({ worksheetJson: null, mesajlar: [], tanimlar: [{ ad: 'HR' }], aktif: 'YOK', jsHatalari: [], konum: '/', genislik: 1, yukseklik: 1, uygulamaAcik: false }, { baglam: null, ekran: null });
    expect(bos.baglanti).toBeNull();
  });
});

describe('the picture of the window', () => {
  const ortam = (o: Partial<GoruntuOrtami>): GoruntuOrtami & { zamanlayicilar: (() => void)[] } => {
    const zamanlayicilar: (() => void)[] = [];
    return {
      pencereGoruntusu: () => Promise.reject(new Error('zaman-asimi')),
      sayfaGoruntusu: () => Promise.resolve('data:image/png;base64,SAYFA'),
      zamanlayici: (ms, fn) => {
        expect(ms).toBe(YEDEK_GORUNTU_MS);
        zamanlayicilar.push(fn);
        return () => undefined;
      },
      zamanlayicilar,
      ...o,
    };
  };

  it("is the back end's when it gives one, else the page's own drawing", async () => {
    expect(await raporGoruntusuAl(ortam({ pencereGoruntusu: () => Promise.resolve('PENCERE') }))).toBe('data:image/png;base64,PENCERE');
    expect(await raporGoruntusuAl(ortam({}))).toBe('data:image/png;base64,SAYFA');
  });

  it('goes without one when the drawing fails or the timer comes first', async () => {
    const uyari = console.warn;
    const uyarilar: unknown[][] = [];
    console.warn = (...a: unknown[]) => void uyarilar.push(a);
    try {
      expect(await raporGoruntusuAl(ortam({ sayfaGoruntusu: () => Promise.reject(new Error('canvas')) }))).toBeNull();
      expect(uyarilar).toEqual([['[hata-bildir] ekran goruntusu alinamadi']]);
    } finally {
      console.warn = uyari;
    }
    const o = ortam({ sayfaGoruntusu: () => new Promise<string>(() => undefined) });
    const sonuc = raporGoruntusuAl(o);
    await bekleyenleriIlerlet();
    o.zamanlayicilar.forEach((f) => f());
    expect(await sonuc).toBeNull();
  });
});

describe('opening a report', () => {
  let kopru: SahteKopru;
  beforeEach(async () => {
    await import('../cerceve/cekirdek');
    kopru = sahteKopruOlustur('main');
    kopruAyarla(kopru);
    pencereEtiketiAyarla('main');
  });
  afterEach(() => pencereEtiketiAyarla('main'));

  it('opens one report for a second press while the first is opening', async () => {
    const { hataBildirAc } = await import('../ortak/hataBildir');
    const acilan: unknown[] = [];
    const dinle = (e: Event) => acilan.push((e as CustomEvent).detail);
    window.addEventListener('hata-bildir-ac', dinle);
    const ilk = hataBildirAc('ORA-00942');
    const ikinci = hataBildirAc('ORA-00942');
    await bekleyenleriIlerlet();
    expect(kopru.komutlar.filter((k) => k.komut === 'ekran_goruntusu')).toHaveLength(1);
    kopru.basarili(kopru.noBul('ekran_goruntusu'), 'iVBORw0K');
    await Promise.all([ilk, ikinci]);
    await bekleyenleriIlerlet();
    // Once the first has opened, a new press opens again.
    const ucuncu = hataBildirAc(null);
    await bekleyenleriIlerlet();
    kopru.basarili(kopru.noBul('ekran_goruntusu'), 'AAAA');
    await ucuncu;
    window.removeEventListener('hata-bildir-ac', dinle);
    expect(acilan).toEqual([
      { baglam: 'ORA-00942', ekran: 'data:image/png;base64,iVBORw0K' },
      { baglam: null, ekran: 'data:image/png;base64,AAAA' },
    ]);
  });
});
