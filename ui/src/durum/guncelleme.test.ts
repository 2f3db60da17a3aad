import { describe, expect, it, vi } from 'vitest';
import { guncellemeDenetle, ilerlemeSayaci, surumNotlari, type Guncelleme } from './guncelleme';

const YENI: Guncelleme = { currentVersion: '0.18.8', version: '0.19.0', date: null, body: null };

describe('release notes', () => {
  it('gives paragraphs and one list per run of items', () => {
    expect(surumNotlari('New:\n- faster grid\n  *   fixes\n\nThanks')).toEqual([
      { tur: 'paragraf', metin: 'New:' },
      { tur: 'liste', ogeler: ['faster grid', 'fixes'] },
      { tur: 'paragraf', metin: 'Thanks' },
    ]);
  });

  it.each([
    ['• bullet', [{ tur: 'liste', ogeler: ['bullet'] }]],
    ['-no blank after the dash', [{ tur: 'paragraf', metin: '-no blank after the dash' }]],
    ['- a\nmiddle\n- b', [{ tur: 'liste', ogeler: ['a'] }, { tur: 'paragraf', metin: 'middle' }, { tur: 'liste', ogeler: ['b'] }]],
    ['\r\n  \r\n', []],
  ])('%j', (govde, beklenen) => {
    expect(surumNotlari(govde)).toEqual(beklenen);
  });

  it('has nothing to show without notes', () => {
    expect(surumNotlari(null)).toEqual([]);
  });
});

describe('install progress', () => {
  it('shows 0 while the size is unknown, then 100 when finished', () => {
    const say = ilerlemeSayaci();
    expect([say({ tur: 'basla', toplam: 0 }), say({ tur: 'ilerleme', parca: 5000 }), say({ tur: 'bitti' })]).toEqual([0, 0, 100]);
  });

  it('stays at 99 at full length until the finish event', () => {
    const say = ilerlemeSayaci();
    say({ tur: 'basla', toplam: 1000 });
    expect([say({ tur: 'ilerleme', parca: 254 }), say({ tur: 'ilerleme', parca: 746 }), say({ tur: 'ilerleme', parca: 10 }), say({ tur: 'bitti' })]).toEqual([
      25, 99, 99, 100,
    ]);
  });
});

describe('update check', () => {
  const sonuc = () => ({ guncellemeVar: vi.fn(), guncel: vi.fn(), hata: vi.fn() });

  it.each([
    ['automatic, update found', false, () => Promise.resolve(YENI), { guncellemeVar: 1, guncel: 0, hata: 0 }],
    ['automatic, nothing new', false, () => Promise.resolve(null), { guncellemeVar: 0, guncel: 0, hata: 0 }],
    ['automatic, failed', false, () => Promise.reject(new Error('offline')), { guncellemeVar: 0, guncel: 0, hata: 0 }],
    ['manual, update found', true, () => Promise.resolve(YENI), { guncellemeVar: 1, guncel: 0, hata: 0 }],
    ['manual, nothing new', true, () => Promise.resolve(null), { guncellemeVar: 0, guncel: 1, hata: 0 }],
    ['manual, failed', true, () => Promise.reject('signature mismatch'), { guncellemeVar: 0, guncel: 0, hata: 1 }],
  ])('%s', async (_ad, elle, kontrolEt, beklenen) => {
    const s = sonuc();
    await guncellemeDenetle(kontrolEt, elle, s);
    expect({ guncellemeVar: s.guncellemeVar.mock.calls.length, guncel: s.guncel.mock.calls.length, hata: s.hata.mock.calls.length }).toEqual(beklenen);
  });

  it('hands a failure over as display text', async () => {
    const s = sonuc();
    await guncellemeDenetle(() => Promise.reject(new Error('boom\u001fMESAJ')), true, s);
    expect(s.hata).toHaveBeenCalledWith('boom');
  });
});

describe('install failure text', () => {
  it.each([
    ['a package that does not match', 'the update package does not match its signature', true],
    ['a package signed with another key', 'the update package was signed with another key (key AB, expected CD)', true],
    ['an unsigned package', 'the update package is not signed', true],
    ['a broken public key', 'the update public key is not Base64', true],
    ['a network failure', 'could not reach https://example.invalid/x: timeout', false],
    ['a write failure', 'could not write the package: disk full', false],
  ])('%s', async (_ad, metin, imza) => {
    const { ayarlariGuncelle } = await import('../ayarlar/depo');
    const { kurulumHataMetni } = await import('./guncelleme');
    ayarlariGuncelle({ dil: 'tr' });
    expect(kurulumHataMetni(metin)).toBe(imza ? `Güncelleme doğrulanamadı, hiçbir şey kurulmadı (${metin}).` : metin);
    ayarlariGuncelle({ dil: 'en' });
    expect(kurulumHataMetni(metin)).toBe(imza ? `The update could not be verified, so nothing was installed (${metin}).` : metin);
  });
});
