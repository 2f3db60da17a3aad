import { describe, expect, it } from 'vitest';
import { kisayolHaritasi } from './kisayollar';

describe('kisayolHaritasi', () => {
  it.each([
    ['standart', { statement: 'f8', script: 'shift+f8', plan: 'shift+f10' }],
    ['tessaravondel', { statement: 'f9', script: 'f5', plan: 'f10' }],
  ])('the %s profile sets the run keys', (profil, beklenen) => {
    expect(kisayolHaritasi(profil, {}, false)).toMatchObject({ ...beklenen, yeniWorksheet: 'cmd+t', hataBildir: '' });
  });

  it('lays non-empty overrides of known actions over the profile, lower-cased', () => {
    const harita = kisayolHaritasi('standart', { statement: 'Cmd+Enter', script: '', bilinmeyen: 'f1', palet: 'CMD+K' }, false);
    expect(harita).toMatchObject({ statement: 'cmd+enter', script: 'shift+f8', palet: 'cmd+k' });
    expect(harita).not.toHaveProperty('bilinmeyen');
  });

  it.each([
    [false, { debugDevam: 'f8', debugAtla: 'f10', debugGir: 'f11', debugCik: 'shift+f11' }],
    [true, { debugDevam: 'f9', debugAtla: 'f8', debugGir: 'f7', debugCik: 'shift+f8' }],
  ])('step keys on a Mac: %s', (mac, beklenen) => {
    expect(kisayolHaritasi('standart', {}, mac)).toMatchObject({ ...beklenen, debugDurdur: 'shift+f5' });
  });
});
