import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

type Komutlar = typeof import('./komutlar');

let kopru: SahteKopru;
let api: Komutlar;
let aktif: typeof import('./aktif');

const gonderilen = () => kopru.komutlar.map((c) => [c.komut, c.arguman]);
const tazeleNolari = () => kopru.komutlar.filter((c) => c.komut === 'indeks_obje_tazele').map((c) => c.no);

beforeEach(async () => {
  vi.resetModules();
  kopru = sahteKopruOlustur();
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  aktif = await import('./aktif');
  api = await import('./komutlar');
});

describe('ddlCalistir', () => {
  it('answers with the message while the refreshes of the touched objects are still running, one after the other', async () => {
    aktif.aktifKullaniciAyarla('scott');
    const sonuc = api.ddlCalistir('PROD', 'RENAME a TO "b"');
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual([['ddl_calistir', { baglanti: 'PROD', sql: 'RENAME a TO "b"' }]]);
    kopru.basarili(kopru.noBul('ddl_calistir'), 'RENAME A TO executed (3 ms)');
    await expect(sonuc).resolves.toBe('RENAME A TO executed (3 ms)');

    await bekleyenleriIlerlet();
    // The second refresh waits for the first; a failing one does not stop it.
    expect(gonderilen().slice(1)).toEqual([['indeks_obje_tazele', { baglanti: 'PROD', owner: 'SCOTT', ad: 'A' }]]);
    kopru.basarisiz(tazeleNolari()[0], 'ORA-03113: end-of-file on communication channel');
    await bekleyenleriIlerlet();
    expect(gonderilen().slice(2)).toEqual([['indeks_obje_tazele', { baglanti: 'PROD', owner: 'SCOTT', ad: 'b' }]]);
    kopru.basarili(tazeleNolari()[1], 1);
    await bekleyenleriIlerlet();
    expect(kopru.komutlar).toHaveLength(3);
  });

  it('refreshes nothing when the statement failed, and passes its error on', async () => {
    aktif.aktifKullaniciAyarla('HR');
    const sonuc = api.ddlCalistir('PROD', 'DROP TABLE t');
    await bekleyenleriIlerlet();
    kopru.basarisiz(kopru.noBul('ddl_calistir'), 'ORA-00942: table or view does not exist');
    await expect(sonuc).rejects.toBe('ORA-00942: table or view does not exist');
    await bekleyenleriIlerlet();
    expect(kopru.komutlar.map((c) => c.komut)).toEqual(['ddl_calistir']);
  });

  it.each<[string, string | null, { owner: string; ad: string }[]]>([
    ['CREATE PUBLIC SYNONYM s1 FOR app.t', 'hr', [{ owner: 'PUBLIC', ad: 'S1' }]],
    ['create or replace package body app.pkg_x is begin null; end;', 'hr', [{ owner: 'APP', ad: 'PKG_X' }]],
    // No session user known: an unqualified name has no owner and is not refreshed.
    ['ALTER TABLE t ADD (c NUMBER)', null, []],
    ['GRANT SELECT ON hr.t TO u', 'hr', []],
  ])('%j as %j refreshes %j', async (sql, kullanici, hedefler) => {
    aktif.aktifKullaniciAyarla(kullanici);
    const sonuc = api.ddlCalistir('DEV', sql);
    await bekleyenleriIlerlet();
    kopru.basarili(kopru.noBul('ddl_calistir'), 'ok');
    await sonuc;
    await bekleyenleriIlerlet();
    for (const no of tazeleNolari()) {
      kopru.basarili(no, 1);
      await bekleyenleriIlerlet();
    }
    expect(gonderilen().slice(1)).toEqual(hedefler.map((h) => ['indeks_obje_tazele', { baglanti: 'DEV', ...h }]));
  });
});

describe('the checked-call wrappers', () => {
  it('send their arguments as the rows name them, a directory with a null owner', async () => {
    void api.dbaEylem('PROD', "BEGIN DBMS_MVIEW.REFRESH('HR.MV'); END;");
    void api.nesneVarMi('PROD', null, 'VERI', 'DIRECTORY');
    await bekleyenleriIlerlet();
    expect(gonderilen()).toEqual([
      ['dba_eylem', { baglanti: 'PROD', sql: "BEGIN DBMS_MVIEW.REFRESH('HR.MV'); END;" }],
      ['nesne_var_mi', { baglanti: 'PROD', owner: null, ad: 'VERI', tip: 'DIRECTORY' }],
    ]);
  });
});
