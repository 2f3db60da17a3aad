import { describe, expect, it } from 'vitest';
import { aramaDiziniKur, aramayaUyar, dizindeAra, grupla } from './liste';

const t = (ad: string, grup?: string) => ({ ad, grup: grup ?? null });
const LISTE = [t('b10', 'Ekip'), t('B2', 'Ekip'), t('a', ' Ekip '), t('Çınar', 'Üretim'), t('z'), t('ılık', 'Ekip'), t('x', '  ')];

const goster = (g: { grup: string | null; uyeler: { ad: string }[] }[]) => g.map((x) => [x.grup, x.uyeler.map((u) => u.ad)]);

describe('grouping and search', () => {
  it('groups by the trimmed group, sorts case- and accent-blind with digits by number, ungrouped last', () => {
    expect(goster(grupla(LISTE, 'tr-TR'))).toEqual([
      ['Ekip', ['a', 'B2', 'b10', 'ılık']],
      ['Üretim', ['Çınar']],
      [null, ['x', 'z']],
    ]);
  });

  it.each<[string, string]>([
    ['', 'all'],
    ['EK', 'the group'],
    ['b1', 'a name'],
    ['ÜRET', 'a group in another case'],
    ['q', 'nothing'],
  ])('the index finds %j as the plain search does (%s)', (aranan) => {
    const dizin = aramaDiziniKur(LISTE, 'tr-TR');
    expect(goster(dizindeAra(dizin, aranan))).toEqual(goster(grupla(LISTE.filter((x) => aramayaUyar(x, aranan, 'tr-TR')), 'tr-TR')));
  });

  it.each<[string, { ad: string; grup: string | null }]>([
    ['into an existing group', t('b3', 'Ekip')],
    ['as a new group in order', t('yeni', 'Orta')],
    ['ungrouped', t('m')],
    ['before everything', t('0', 'A')],
  ])('puts an unsaved row %s at its place', (_ad, ek) => {
    const dizin = aramaDiziniKur(LISTE, 'tr-TR');
    expect(goster(dizindeAra(dizin, '', ek))).toEqual(goster(grupla([...LISTE, ek], 'tr-TR')));
  });
});
