// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { cevir } from '../dil/cevir';
import { arkaPlanaUygunDegil } from '../worksheet/siniflandirma';
import { arkaPlanaDevret, type DevirOrtami } from './devir';

function ortam(baslat: DevirOrtami['baslat'] = async () => 7) {
  const mesajlar: [string, string][] = [];
  const o: DevirOrtami = { baslat: vi.fn(baslat), mesaj: (m, s) => mesajlar.push([m, s]), hataMetni: (e) => String((e as Error).message) };
  return { o, mesajlar };
}

describe('background hand-over', () => {
  it.each([
    ['two statements', ['select 1 from dual', 'select 2 from dual'], false, 'tek', 'ws.arka-plan-tek'],
    ['no statement', [], false, 'yok', 'ws.statement-yok'],
    ['DROP TABLE', ['drop table hr.t purge'], false, 'tehlikeli', 'ws.arka-plan-tehlikeli'],
    ['TRUNCATE TABLE', ['TRUNCATE TABLE t'], false, 'tehlikeli', 'ws.arka-plan-tehlikeli'],
    ['a DELETE without WHERE, which a run confirms', ['delete from hr.employees'], false, 'tehlikeli', 'ws.arka-plan-tehlikeli'],
    ['a production connection', ['select 1 from dual'], true, 'prod', 'ws.arka-plan-prod'],
  ])('refuses %s', async (_ad, ifadeler, prod, sonuc, anahtar) => {
    const { o, mesajlar } = ortam();
    expect(await arkaPlanaDevret(o, 'DEV', ifadeler, prod, arkaPlanaUygunDegil)).toBe(sonuc);
    expect(o.baslat).not.toHaveBeenCalled();
    expect(mesajlar).toEqual([[cevir(anahtar), 'uyari']]);
  });

  it('starts one job with the statement, opens the box and says so', async () => {
    const { o, mesajlar } = ortam();
    const acilan: string[] = [];
    const dinle = (e: Event) => acilan.push((e as CustomEvent<string>).detail);
    window.addEventListener('tsvdl-solpanel-kutu-ac', dinle);
    expect(await arkaPlanaDevret(o, 'DEV', ['CREATE INDEX ix ON t (a)'], false, arkaPlanaUygunDegil)).toBe('basladi');
    window.removeEventListener('tsvdl-solpanel-kutu-ac', dinle);
    expect(o.baslat).toHaveBeenCalledWith('DEV', 'CREATE INDEX ix ON t (a)');
    expect(acilan).toEqual(['isler']);
    expect(mesajlar).toEqual([[cevir('kestirim.arka-plana-alindi'), 'bilgi']]);
  });

  it('posts the display text of a refused start', async () => {
    const { o, mesajlar } = ortam(async () => {
      throw new Error('ORA-01017: invalid username/password');
    });
    expect(await arkaPlanaDevret(o, 'DEV', ['select 1 from dual'], false, arkaPlanaUygunDegil)).toBe('hata');
    expect(mesajlar).toEqual([['ORA-01017: invalid username/password', 'hata']]);
  });
});
