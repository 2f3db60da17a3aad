import { describe, expect, it } from 'vitest';
import { eskiDegerMetni, KALICI_SINIR, kaliciDepoOlustur, type KaliciAd, type KaliciOrtami } from './kaliciDepo';

/** Lets the promise callbacks queued so far run. */
const akit = () => new Promise<void>((coz) => setTimeout(coz, 0));

/**
 * A back end whose files live in a map and whose writes wait until the test answers them, and a
 * web view storage as a map.
 */
function sahne(dosyalar: Partial<Record<KaliciAd, string>> = {}, yerel: Record<string, string> = {}) {
  const s = {
    dosyalar: new Map(Object.entries(dosyalar)) as Map<KaliciAd, string>,
    yerel: new Map(Object.entries(yerel)),
    okumaHatasi: new Set<KaliciAd>(),
    /** Writes handed over and not yet answered. */
    yazimlar: [] as { ad: KaliciAd; json: string; tamam: () => void; hata: (e: unknown) => void }[],
    ortam: null as unknown as KaliciOrtami,
    /** Answers the oldest write: it reaches the "disk", or fails. */
    async yanitla(basarili = true) {
      const y = s.yazimlar.shift()!;
      if (basarili) {
        s.dosyalar.set(y.ad, y.json);
        y.tamam();
      } else y.hata('disk full');
      await akit();
    },
  };
  s.ortam = {
    oku: async (ad) => {
      if (s.okumaHatasi.has(ad)) throw new Error('could not read');
      return s.dosyalar.get(ad) ?? null;
    },
    yaz: (ad, json) => new Promise((tamam, hata) => s.yazimlar.push({ ad, json, tamam: () => tamam(null), hata })),
    yerel: {
      getItem: (k) => s.yerel.get(k) ?? null,
      removeItem: (k) => void s.yerel.delete(k),
    },
  };
  return s;
}

const LISTE = JSON.stringify([{ tur: 'worksheet', baslik: 'eski', icerik: 'select 1 from dual', wsId: 1 }]);
const TASLAKLAR = JSON.stringify({ '::HR.PACKAGE.P': { metin: 'x', zaman: 5 } });

describe('reading the kept values and moving those of an earlier version', () => {
  it.each([
    ['the file wins over an old value, which stays untouched', { 'acik-worksheetler': '[{"baslik":"dosya"}]' }, { 'acik-worksheetler': LISTE }, '[{"baslik":"dosya"}]', [], { 'acik-worksheetler': LISTE }],
    ['an old value without a file is read, written to its file and then dropped', {}, { 'acik-worksheetler': LISTE }, LISTE, [['acik-worksheetler', LISTE]], {}],
    ['neither: nothing is read and nothing written', {}, {}, null, [], {}],
    ['an old value that is cut short is not moved, and stays where it was', {}, { 'acik-worksheetler': LISTE.slice(0, 30) }, null, [], { 'acik-worksheetler': LISTE.slice(0, 30) }],
    ['an old value of the other kind is not moved', {}, { 'acik-worksheetler': TASLAKLAR, 'kaynak-taslaklar': LISTE }, null, [], { 'acik-worksheetler': TASLAKLAR, 'kaynak-taslaklar': LISTE }],
    ['an old value that is JSON of no list (a number, null, a text) is not moved', {}, { 'acik-worksheetler': '"[]"' }, null, [], { 'acik-worksheetler': '"[]"' }],
  ])('%s', async (_ad, dosyalar, yerel, beklenen, yazilacak, kalanYerel) => {
    const s = sahne(dosyalar as Partial<Record<KaliciAd, string>>, yerel);
    const depo = kaliciDepoOlustur(s.ortam);
    await depo.yukle();
    expect(depo.hazir()).toBe(true);
    expect(depo.getItem('acik-worksheetler')).toBe(beklenen);
    expect(s.yazimlar.map((y) => [y.ad, y.json])).toEqual(yazilacak);
    // the old value goes only once its file holds it
    if (yazilacak.length > 0) expect(s.yerel.has('acik-worksheetler')).toBe(true);
    while (s.yazimlar.length > 0) await s.yanitla();
    expect(Object.fromEntries(s.yerel)).toEqual(kalanYerel);
  });

  it('moves both values once: the next page reads the files and writes nothing', async () => {
    const s = sahne({}, { 'acik-worksheetler': LISTE, 'kaynak-taslaklar': TASLAKLAR, zoom: '110' });
    await kaliciDepoOlustur(s.ortam).yukle();
    expect(s.yazimlar.map((y) => y.ad).sort()).toEqual(['acik-worksheetler', 'kaynak-taslaklar']);
    await s.yanitla();
    await s.yanitla();
    expect([...s.yerel.keys()]).toEqual(['zoom']);
    expect(JSON.parse(s.dosyalar.get('acik-worksheetler')!)).toEqual(JSON.parse(LISTE));
    expect(JSON.parse(s.dosyalar.get('kaynak-taslaklar')!)).toEqual(JSON.parse(TASLAKLAR));
    // an old copy put back by an older version running meanwhile is not read again
    s.yerel.set('acik-worksheetler', '[{"baslik":"daha eski"}]');
    const sonraki = kaliciDepoOlustur(s.ortam);
    await sonraki.yukle();
    expect(sonraki.getItem('acik-worksheetler')).toBe(s.dosyalar.get('acik-worksheetler'));
    expect(s.yazimlar).toEqual([]);
  });

  it('keeps the old value when writing it to its file fails, and moves it at the next start', async () => {
    const s = sahne({}, { 'acik-worksheetler': LISTE });
    await kaliciDepoOlustur(s.ortam).yukle();
    await s.yanitla(false);
    expect(s.yerel.get('acik-worksheetler')).toBe(LISTE);
    expect(s.dosyalar.has('acik-worksheetler')).toBe(false);
    await kaliciDepoOlustur(s.ortam).yukle();
    await s.yanitla();
    expect(s.yerel.has('acik-worksheetler')).toBe(false);
  });

  it('neither reads nor replaces an old value while a file is there that cannot be read', async () => {
    const s = sahne({ 'acik-worksheetler': '[]' }, { 'acik-worksheetler': LISTE });
    s.okumaHatasi.add('acik-worksheetler');
    const depo = kaliciDepoOlustur(s.ortam);
    await depo.yukle();
    expect([depo.getItem('acik-worksheetler'), s.yazimlar.length, s.yerel.get('acik-worksheetler')]).toEqual([null, 0, LISTE]);
    // the page still starts, and a later write reaches the back end
    void depo.setItem('acik-worksheetler', '[]');
    expect(s.yazimlar).toHaveLength(1);
  });

  it('reads once however often it is asked to', async () => {
    const s = sahne({ 'acik-worksheetler': '[]' });
    let okuma = 0;
    const oku = s.ortam.oku;
    s.ortam.oku = (ad) => {
      okuma++;
      return oku(ad);
    };
    const depo = kaliciDepoOlustur(s.ortam);
    await Promise.all([depo.yukle(), depo.yukle()]);
    await depo.yukle();
    expect(okuma).toBe(2);
  });
});

describe('the old value as it is moved', () => {
  it.each([
    ['a list', 'acik-worksheetler', '[ {"a" : 1} ]', '[{"a":1}]'],
    ['drafts', 'kaynak-taslaklar', '{"k":{"metin":"x"}}', '{"k":{"metin":"x"}}'],
    ['nothing stored', 'acik-worksheetler', null, null],
    ['cut short', 'acik-worksheetler', '[{"a":', null],
    ['an object for the list', 'acik-worksheetler', '{}', null],
    ['a list for the drafts', 'kaynak-taslaklar', '[]', null],
    ['null for the drafts', 'kaynak-taslaklar', 'null', null],
    ['longer than the bound', 'acik-worksheetler', `["${'a'.repeat(KALICI_SINIR)}"]`, null],
    // a value with more text after it would otherwise carry other arguments of the call along
    ['text after the value', 'acik-worksheetler', '[],"ad":"kaynak-taslaklar"', null],
  ])('%s', (_ad, ad, ham, beklenen) => {
    expect(eskiDegerMetni(ad as KaliciAd, ham)).toBe(beklenen);
  });

  it('a list nested deeper than the engine writes out again is not moved, and nothing throws', () => {
    const derin = '['.repeat(200000) + ']'.repeat(200000);
    expect(eskiDegerMetni('acik-worksheetler', derin)).toBeNull();
  });
});

describe('writing', () => {
  it('sends one write at a time and only the newest of those that waited; each settles once the disk has it or a newer value', async () => {
    const s = sahne();
    const depo = kaliciDepoOlustur(s.ortam);
    await depo.yukle();
    const bitenler: string[] = [];
    const yaz = (json: string) => depo.setItem('acik-worksheetler', json).then(() => void bitenler.push(json));
    void yaz('[1]');
    void yaz('[2]');
    void yaz('[3]');
    // served from memory at once
    expect(depo.getItem('acik-worksheetler')).toBe('[3]');
    expect(s.yazimlar.map((y) => y.json)).toEqual(['[1]']);
    let bosaldi = false;
    void depo.bosalt().then(() => void (bosaldi = true));
    await s.yanitla();
    expect(bitenler).toEqual(['[1]']);
    expect(s.yazimlar.map((y) => y.json)).toEqual(['[3]']);
    expect(bosaldi).toBe(false);
    await s.yanitla();
    expect(bitenler).toEqual(['[1]', '[2]', '[3]']);
    expect(s.dosyalar.get('acik-worksheetler')).toBe('[3]');
    expect(bosaldi).toBe(true);
    // the names are independent: a draft does not wait for the tab list
    void yaz('[4]');
    void depo.setItem('kaynak-taslaklar', '{}');
    expect(s.yazimlar.map((y) => y.ad)).toEqual(['acik-worksheetler', 'kaynak-taslaklar']);
  });

  it('rejects the writes a failed one stood for; the next value is sent all the same', async () => {
    const s = sahne();
    const depo = kaliciDepoOlustur(s.ortam);
    await depo.yukle();
    const sonuclar: string[] = [];
    const yaz = (json: string) =>
      depo.setItem('acik-worksheetler', json).then(
        () => void sonuclar.push(`${json} ok`),
        (e: unknown) => void sonuclar.push(`${json} ${String(e)}`),
      );
    void yaz('[1]');
    void yaz('[2]');
    await s.yanitla(false);
    await s.yanitla(false);
    void yaz('[3]');
    await s.yanitla();
    expect(sonuclar).toEqual(['[1] disk full', '[2] disk full', '[3] ok']);
    await expect(depo.bosalt()).resolves.toBeUndefined();
  });

  it('refuses a write before the values are read, and a name it does not keep', async () => {
    const s = sahne({ 'acik-worksheetler': LISTE });
    const depo = kaliciDepoOlustur(s.ortam);
    expect(() => depo.setItem('acik-worksheetler', '[]')).toThrow();
    await depo.yukle();
    expect(() => depo.setItem('ayarlar', '{}')).toThrow();
    expect(depo.getItem('ayarlar')).toBeNull();
    expect(s.yazimlar).toEqual([]);
    expect(depo.getItem('acik-worksheetler')).toBe(LISTE);
  });
});
