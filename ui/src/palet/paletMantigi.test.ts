import { describe, expect, it } from 'vitest';
import type { PaletSonucu } from '../api/komutlar';
import { kaynakTipi } from './paletMantigi';

const obje = (owner: string, tip: string, ad: string): PaletSonucu => ({ id: 1, owner, tip, ad, durum: 'VALID', skor: 0 });
const yerel = (ad: string) => ({ owner: 'HR', ad, parca: '…«maas»…' });

describe('the object a source hit opens', () => {
  it.each([
    ['a stand-alone procedure', yerel('P_IKI'), [obje('HR', 'PROCEDURE', 'P_IKI')], 'PROCEDURE'],
    ['a stand-alone function', yerel('F_VERGI'), [obje('HR', 'FUNCTION', 'F_VERGI')], 'FUNCTION'],
    ['a trigger', yerel('TRG_EMP'), [obje('HR', 'TRIGGER', 'TRG_EMP')], 'TRIGGER'],
    ['a package with its body: the body', yerel('PKG'), [obje('HR', 'PACKAGE', 'PKG'), obje('HR', 'PACKAGE BODY', 'PKG')], 'PACKAGE BODY'],
    ['a package without a body: the specification', yerel('PKG'), [obje('HR', 'PACKAGE', 'PKG')], 'PACKAGE'],
    ['a type with its body: the body', yerel('T_ADRES'), [obje('HR', 'TYPE', 'T_ADRES'), obje('HR', 'TYPE BODY', 'T_ADRES')], 'TYPE BODY'],
    ['the same name of another owner does not count', yerel('P_IKI'), [obje('SCOTT', 'PACKAGE BODY', 'P_IKI'), obje('HR', 'PROCEDURE', 'P_IKI')], 'PROCEDURE'],
    ['a name the catalogue lists no more: the package body', yerel('YOK'), [obje('HR', 'PROCEDURE', 'YOKSA')], 'PACKAGE BODY'],
    ['a database hit of a procedure the catalogue does not hold', { owner: 'HR', ad: 'P_YENI', parca: 'PROCEDURE · 3: x := 1;' }, [], 'PROCEDURE'],
    ['a database hit in a package specification: the body', { owner: 'HR', ad: 'P_YENI', parca: 'PACKAGE · 5: c_5 CONSTANT NUMBER := 5;' }, [], 'PACKAGE BODY'],
    ['a database hit in a package body', { owner: 'HR', ad: 'P_YENI', parca: 'PACKAGE BODY · 9: NULL;' }, null, 'PACKAGE BODY'],
    ['a failed look-up of a local hit: the package body', yerel('P_IKI'), null, 'PACKAGE BODY'],
  ] as const)('%s', (_ad, isabet, objeler, beklenen) => {
    expect(kaynakTipi(isabet, objeler)).toBe(beklenen);
  });
});
