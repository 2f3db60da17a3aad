import { describe, expect, it } from 'vitest';
import { etiketSec, gorunumSec } from './gorunum';

describe('view selection', () => {
  it.each([
    ['main', { tur: 'ana' }],
    [null, { tur: 'ana' }],
    ['bilinmeyen', { tur: 'ana' }],
    ['ws-', { tur: 'ana' }],
    ['ws-a', { tur: 'ana' }],
    ['ws-12x', { tur: 'ana' }],
    ['ws-12', { tur: 'ikincil', etiket: 'ws-12' }],
    ['ayarlar', { tur: 'ikincil', etiket: 'ayarlar' }],
    ['baglantilar', { tur: 'ikincil', etiket: 'baglantilar' }],
    ['export', { tur: 'ikincil', etiket: 'export' }],
    ['git-ayarlar', { tur: 'ikincil', etiket: 'git-ayarlar' }],
    ['git-izlenen', { tur: 'ikincil', etiket: 'git-izlenen' }],
    ['hata-bildir', { tur: 'ikincil', etiket: 'hata-bildir' }],
  ])('label %j', (etiket, beklenen) => {
    expect(gorunumSec(etiket)).toEqual(beklenen);
  });

  it.each([
    ['the framework label wins over the query', 'main', '?pencere=ayarlar', 'main'],
    ['the query is read without a framework label', null, '?pencere=ayarlar', 'ayarlar'],
    ['an empty framework label counts as none', '', '?pencere=ws-4', 'ws-4'],
    ['neither gives none', null, '', null],
  ])('%s', (_ad, cerceve, sorgu, beklenen) => {
    expect(etiketSec(cerceve, sorgu)).toBe(beklenen);
  });
});
