// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import type { SahteKopru } from '../test/sahteKopru';
import { katalogKoprusu, type FiksturSecenekleri } from '../test/katalogFiksturu';
import { tanimHedefi } from './tanimGit';

let kopru: SahteKopru;

async function hazirla(secenek: FiksturSecenekleri = {}) {
  vi.resetModules();
  kopru = await katalogKoprusu(secenek);
    const kaynak = await import('../kaynak');
  // The actions hand the block to the window or a message to the user; collected here.
  const sonuc = () => {
    let r: { tur: 'blok'; metin: string; baslik: string } | { tur: 'mesaj'; metin: string } | undefined;
    return { ac: (baslik: string, metin: string) => void (r = { tur: 'blok', metin, baslik }), mesaj: (metin: string) => void (r = { tur: 'mesaj', metin }), al: () => r };
  };
  const test = {
    worksheetTestBlogu: async (kelime: string, onek: string, baglanti: string | null) => {
      const t = sonuc();
      await kaynak.worksheetTestBlogu(baglanti, kelime, onek, t.ac, t.mesaj);
      return t.al();
    },
    agacTestBlogu: async (baglanti: string | null, owner: string, tip: string, ad: string) => {
      const t = sonuc();
      await kaynak.agacTestBlogu(baglanti, owner, tip, ad, t.ac, t.mesaj);
      return t.al()!;
    },
  };
  return { tanim: await import('./tanimGit'), test };
}

const sorulan = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut).map((k) => k.arguman);

describe('tanimHedefi', () => {
  const metin = 'SELECT e.salary FROM hr.employees e;\nSELECT x FROM dual';
  it.each([
    ['an alias as qualifier becomes its table with its owner', 7, 'salary', 'e', { kelime: 'EMPLOYEES', onceki: 'HR' }],
    ['the alias itself', 34, 'e', null, { kelime: 'EMPLOYEES', onceki: 'HR' }],
    ['a table name stays as it is', 24, 'employees', 'hr', { kelime: 'employees', onceki: 'hr' }],
    ['outside the statement of the alias nothing is resolved', 44, 'e', null, { kelime: 'e', onceki: null }],
  ])('%s', (_, konum, kelime, onceki, beklenen) => {
    expect(tanimHedefi(metin, konum, kelime, onceki)).toEqual(beklenen);
  });
});

describe('tanimAc', () => {
  it.each<[string, string, string | null, FiksturSecenekleri, unknown[], string | undefined]>([
    ['a lower-case name finds the object stored in upper case', 'employees', null, {}, [['HR', 'TABLE', 'EMPLOYEES']], undefined],
    ['a qualifier that owns the name', 'employees', 'hr', {}, [['HR', 'TABLE', 'EMPLOYEES']], undefined],
    ['a member of a package opens the body at the member', 'proc', 'pkg', {}, [['HR', 'PACKAGE BODY', 'PKG', 'PROC']], undefined],
    ['nothing found, with a qualifier', 'x', 'yok', {}, [], 'Definition not found: yok.x'],
    ['nothing found', 'yok', null, {}, [], 'Definition not found: yok'],
    ['a failing lookup reads as nothing found', 'employees', null, { basarisiz: { tanim_bul: 'indeks yok' } }, [], 'Definition not found: employees'],
  ])('%s', async (_, kelime, onceki, secenek, acilan, mesaj) => {
    const { tanim } = await hazirla(secenek);
    const acilanlar: unknown[] = [];
    const sonuc = await tanim.tanimAc('DEV', { kelime, onceki }, (...a) => void acilanlar.push(a.filter((x) => x !== undefined)));
    expect(acilanlar).toEqual(acilan);
    expect(sonuc).toBe(mesaj);
    for (const a of sorulan('tanim_bul')) expect((a as { kelime: string }).kelime).toBe((a as { kelime: string }).kelime.toUpperCase());
  });
});

describe('test blocks', () => {
  it('builds the block of a package member from the prefix, reading the package spec', async () => {
    const { test } = await hazirla();
    const r = await test.worksheetTestBlogu('proc', '"hr".pkg.', 'DEV');
    expect(sorulan('tanim_bul')).toEqual([{ baglanti: 'DEV', kelime: 'PKG' }]);
    expect(sorulan('kaynak_getir')).toEqual([{ baglanti: 'DEV', owner: 'HR', tip: 'PACKAGE', obje: 'PKG' }]);
    expect(r?.tur).toBe('blok');
    expect(r?.tur === 'blok' && r.baslik).toBe('test · proc');
    expect(r?.tur === 'blok' && r.metin.split('\n').slice(0, 2)).toEqual(['-- HR.PKG.proc test block — run with F8; :bind values are prompted', 'DECLARE']);
  });

  it('builds the block of a stand-alone function under its owner', async () => {
    const { test } = await hazirla();
    const r = await test.worksheetTestBlogu('hesapla', '', 'DEV');
    expect(sorulan('kaynak_getir')).toEqual([{ baglanti: 'DEV', owner: 'HR', tip: 'FUNCTION', obje: 'HESAPLA' }]);
    expect(r?.tur === 'blok' && r.metin).toContain('   sonuc_ := HR.hesapla(\n      a => :a,');
  });

  it.each<[string, string, string, string | null, FiksturSecenekleri, string | undefined]>([
    ['an empty word does nothing', '', '', 'DEV', {}, undefined],
    ['no connection', 'proc', 'pkg.', null, {}, 'Select a connection first'],
    ['no such unit', 'yok', '', 'DEV', {}, "No signature found for 'yok' — try the ▶ button in the ☰ Contents panel"],
    ['a table is no unit', 'employees', '', 'DEV', {}, "No signature found for 'employees' — try the ▶ button in the ☰ Contents panel"],
    ['a member the spec does not declare', 'nope', 'pkg.', 'DEV', {}, "No signature found for 'nope' — try the ▶ button in the ☰ Contents panel"],
    ['a failing command shows its text', 'proc', 'pkg.', 'DEV', { basarisiz: { kaynak_getir: 'ORA-04043: object PKG does not exist' } }, 'ORA-04043: object PKG does not exist'],
  ])('%s', async (_, kelime, onek, baglanti, secenek, mesaj) => {
    const { test } = await hazirla(secenek);
    const r = await test.worksheetTestBlogu(kelime, onek, baglanti);
    const metin = r === undefined ? undefined : r.tur === 'mesaj' ? r.metin : 'blok';
    // A command's failure shows as its display text, which starts with the error itself.
    if (mesaj?.startsWith('ORA-')) expect(metin?.startsWith(mesaj)).toBe(true);
    else expect(metin).toBe(mesaj);
  });

  it('builds the tree’s block from the object’s own source', async () => {
    const { test } = await hazirla();
    const r = await test.agacTestBlogu('DEV', 'HR', 'FUNCTION', 'HESAPLA');
    expect(sorulan('kaynak_getir')).toEqual([{ baglanti: 'DEV', owner: 'HR', tip: 'FUNCTION', obje: 'HESAPLA' }]);
    expect(r.tur === 'blok' && [r.baslik, r.metin.split('\n')[0]]).toEqual(['test · HESAPLA', '-- HR.hesapla test block — run with F8; :bind values are prompted']);
    const yok = await test.agacTestBlogu('DEV', 'HR', 'PROCEDURE', 'YOK');
    expect(yok).toEqual({ tur: 'mesaj', metin: "No signature found for 'YOK' — try the ▶ button in the ☰ Contents panel" });
  });
});
