import { describe, expect, it } from 'vitest';
import { grantHazir, grantKomutu, type GrantFormu, type Yetki } from './grantKomutu';

const form = (x: Partial<GrantFormu>): GrantFormu => ({ owner: 'HR', tablo: 'EMPLOYEES', grantee: 'SCOTT', yetkiler: new Set<Yetki>(['SELECT']), wgo: false, ...x });

describe('GRANT ON a table', () => {
  it.each<[string, Partial<GrantFormu>, string]>([
    ['SELECT', {}, 'GRANT SELECT ON "HR"."EMPLOYEES"\n   TO "SCOTT"'],
    ['DELETE and UPDATE ticked: UPDATE first', { yetkiler: new Set<Yetki>(['DELETE', 'UPDATE']) }, 'GRANT UPDATE, DELETE ON "HR"."EMPLOYEES"\n   TO "SCOTT"'],
    ['all four with grant option', { yetkiler: new Set<Yetki>(['DELETE', 'INSERT', 'SELECT', 'UPDATE']), wgo: true },
      'GRANT SELECT, INSERT, UPDATE, DELETE ON "HR"."EMPLOYEES"\n   TO "SCOTT" WITH GRANT OPTION'],
    ['the preview while the grantee is blank', { grantee: ' ' }, 'GRANT SELECT ON "HR"."EMPLOYEES"\n   TO …'],
  ])('%s', (_ad, x, beklenen) => {
    expect(grantKomutu(form(x))).toBe(beklenen);
  });

  it.each<[string, Partial<GrantFormu>, boolean]>([
    ['grantee and a privilege', {}, true],
    ['no privilege', { yetkiler: new Set<Yetki>() }, false],
    ['no grantee', { grantee: '' }, false],
  ])('runnable: %s', (_ad, x, beklenen) => {
    expect(grantHazir(form(x))).toBe(beklenen);
  });
});
