import { describe, expect, it, vi } from 'vitest';
import type { KaynakSonucu, TanimAdayi } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { agacTestBlogu, kaynakSekmesiAc, tanimaGit, worksheetTestBlogu, type GorunumAcici } from '.';

const SPEC = 'PACKAGE pkg_calisan AS\n  PROCEDURE maas_artir(p_id IN NUMBER);\nEND;';
const PROC = 'CREATE OR REPLACE PROCEDURE p_iki(p OUT NUMBER) IS\nBEGIN p := 1; END;\n';

function komutlar(adaylar: TanimAdayi[], icerik: string | Error) {
  return {
    tanimBul: vi.fn(() => Promise.resolve(adaylar)),
    kaynakGetir: vi.fn((): Promise<KaynakSonucu> => (icerik instanceof Error ? Promise.reject(icerik) : Promise.resolve({ icerik, nereden: 'db', sure_ms: 1 }))),
  };
}

describe('the worksheet test block', () => {
  it('with a prefix takes the package and calls the member through it', async () => {
    const k = komutlar([{ owner: 'HR', tip: 'PACKAGE BODY', ad: 'PKG_CALISAN' }, { owner: 'HR', tip: 'PACKAGE', ad: 'PKG_CALISAN' }], SPEC);
    const ac = vi.fn();
    await worksheetTestBlogu('DEV', 'maas_artir', 'hr."pkg_calisan".', ac, vi.fn(), k);
    expect(k.tanimBul).toHaveBeenCalledWith('DEV', 'PKG_CALISAN');
    expect(k.kaynakGetir).toHaveBeenCalledWith('DEV', 'HR', 'PACKAGE', 'PKG_CALISAN');
    expect(ac).toHaveBeenCalledWith(cevir('kaynak.test-baslik', 'maas_artir'), expect.stringContaining('HR.PKG_CALISAN.maas_artir('));
  });

  it('without a prefix takes the first procedure or function, skipping other kinds', async () => {
    const k = komutlar([{ owner: 'HR', tip: 'TABLE', ad: 'P_IKI' }, { owner: 'HR', tip: 'PROCEDURE', ad: 'P_IKI' }], PROC);
    const ac = vi.fn();
    await worksheetTestBlogu('DEV', 'p_iki', '', ac, vi.fn(), k);
    expect(k.kaynakGetir).toHaveBeenCalledWith('DEV', 'HR', 'PROCEDURE', 'P_IKI');
    expect(ac).toHaveBeenCalledWith(cevir('kaynak.test-baslik', 'p_iki'), expect.stringContaining('HR.p_iki('));
  });

  it.each([
    ['no connection', null, [], PROC, cevir('ws.arka-plan-baglanti')],
    ['no candidate of the right kind', 'DEV', [{ owner: 'HR', tip: 'TABLE', ad: 'X' }], PROC, cevir('kaynak.imza-yok', 'x')],
    ['a source without that subprogram', 'DEV', [{ owner: 'HR', tip: 'FUNCTION', ad: 'X' }], PROC, cevir('kaynak.imza-yok', 'x')],
    ['a failing fetch', 'DEV', [{ owner: 'HR', tip: 'FUNCTION', ad: 'X' }], new Error('ORA-00942: table or view does not exist'), hataMetni(new Error('ORA-00942: table or view does not exist'))],
  ])('%s gives a message and opens nothing', async (_ad, baglanti, adaylar, icerik, mesaj) => {
    const ac = vi.fn();
    const m = vi.fn();
    await worksheetTestBlogu(baglanti, 'x', '', ac, m, komutlar(adaylar, icerik));
    expect(ac).not.toHaveBeenCalled();
    expect(m).toHaveBeenCalledWith(mesaj);
  });

  it('does nothing for an empty word', async () => {
    const m = vi.fn();
    await worksheetTestBlogu('DEV', '', '', vi.fn(), m, komutlar([], PROC));
    expect(m).not.toHaveBeenCalled();
  });
});

describe('the tree test block', () => {
  it('builds the block from the object source with the owner as prefix, or says there is no signature', async () => {
    const ac = vi.fn();
    const m = vi.fn();
    await agacTestBlogu('DEV', 'HR', 'PROCEDURE', 'P_IKI', ac, m, komutlar([], PROC));
    expect(ac).toHaveBeenCalledWith(cevir('kaynak.test-baslik', 'P_IKI'), expect.stringContaining('HR.p_iki('));
    await agacTestBlogu('DEV', 'HR', 'VIEW', 'V', ac, m, komutlar([], 'CREATE OR REPLACE VIEW HR.V AS\nSELECT 1 FROM dual'));
    expect(m).toHaveBeenCalledWith(cevir('kaynak.imza-yok', 'V'));
    expect(ac).toHaveBeenCalledTimes(1);
  });
});

describe('go to definition and opening tabs', () => {
  it('a qualified name that is a package opens its body at the member; a plain one its object', async () => {
    const ac = vi.fn();
    await tanimaGit('DEV', 'maas_getir', 'hr.pkg_calisan', ac, vi.fn(), komutlar([{ owner: 'HR', tip: 'PACKAGE', ad: 'PKG_CALISAN' }], ''));
    expect(ac).toHaveBeenLastCalledWith({ owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG_CALISAN', hedef: 'maas_getir' });
    await tanimaGit('DEV', 'v_bolum', undefined, ac, vi.fn(), komutlar([{ owner: 'HR', tip: 'VIEW', ad: 'V_BOLUM' }], ''));
    expect(ac).toHaveBeenLastCalledWith({ owner: 'HR', tip: 'VIEW', obje: 'V_BOLUM' });
    const m = vi.fn();
    await tanimaGit('DEV', 'yok', undefined, ac, m, komutlar([], ''));
    expect(m).toHaveBeenCalledWith(cevir('kaynak.tanim-yok', 'yok'));
  });

  it('opens by identity, leaves a table to its description and refuses types without a view', () => {
    const acici = { gorunumAc: vi.fn() } satisfies GorunumAcici;
    const m = vi.fn();
    expect(kaynakSekmesiAc(acici, { owner: 'HR', tip: 'TABLE', obje: 'T' }, 'DEV', m)).toBe(false);
    expect(kaynakSekmesiAc(acici, { owner: 'HR', tip: 'JOB', obje: 'J' }, 'DEV', m)).toBe(false);
    expect(m).toHaveBeenCalledWith(cevir('kaynak.tip-desteklenmiyor', 'HR', 'J', cevir('obje-tip.JOB')));
    expect(kaynakSekmesiAc(acici, { owner: 'HR', tip: 'TABLE', obje: 'T', ddl: true }, 'DEV', m)).toBe(true);
    const [kayit, ayni] = acici.gorunumAc.mock.calls[0];
    expect(kayit).toMatchObject({ id: 'k-ddl-HR.TABLE.T', baslik: 'T (DDL)', tur: 'kaynak', baglanti: 'DEV' });
    // a tab restored after a restart is recognised by its record
    expect(ayni({ id: 'kaynak-geri-0', tur: 'kaynak', baglanti: 'DEV', kaynak: { owner: 'HR', tip: 'TABLE', obje: 'T', ddl: true } })).toBe(true);
    expect(ayni({ id: 'kaynak-geri-1', tur: 'kaynak', kaynak: { owner: 'HR', tip: 'TABLE', obje: 'T' } })).toBe(false);
    expect(ayni({ id: 'k-ddl-HR.TABLE.T', tur: 'worksheet' })).toBe(false);
    // the same object's tab on another connection is not this one: it keeps its connection
    expect(ayni({ id: 'k-ddl-HR.TABLE.T', tur: 'kaynak', baglanti: 'DEV' })).toBe(true);
    expect(ayni({ id: 'k-ddl-HR.TABLE.T', tur: 'kaynak', baglanti: 'PROD' })).toBe(false);
    expect(ayni({ id: 'kaynak-geri-0', tur: 'kaynak', baglanti: null, kaynak: { owner: 'HR', tip: 'TABLE', obje: 'T', ddl: true } })).toBe(false);
  });
});
