// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { AgacGeriCagrilari } from '../agac/AgacGorunumu';
import { listeOku, SON_ANAHTARI } from '../agac/listeler';
import type { Sekme } from '../sekmeler/model';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import { tanimAgacCagrilari } from './agacEylemleri';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let acilan: Sekme[];
let mesajlar: string[];
let icteki: string[];
let cb: AgacGeriCagrilari;

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  localStorage.clear();
  acilan = [];
  mesajlar = [];
  icteki = [];
  cb = tanimAgacCagrilari(
    { acici: { gorunumAc: (s) => void acilan.push(s) }, baglanti: () => ({ ad: 'DEV', prodMu: false }), mesaj: (m) => void mesajlar.push(m) },
    { onObjeAc: (owner, tip, ad) => void icteki.push(`${owner}.${tip}.${ad}`) },
  );
});
afterEach(async () => {
  // a dialog still open is closed by Escape, as a user would
  act(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
  await act(() => bekleyenleriIlerlet());
  document.body.innerHTML = '';
});

const bul = (s: string) => document.querySelector<HTMLElement>(s);
const cagrilar = (k: string) => kopru.komutlar.filter((c) => c.komut === k);
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}

describe("the tree's table items", () => {
  it('a table opens its description tab (on the section asked for) and goes into Recent; other types pass on', () => {
    cb.onObjeAc?.('HR', 'TABLE', 'EMPLOYEES', 'bagimliliklar');
    cb.onObjeAc?.('HR', 'VIEW', 'EMP_DETAILS_VIEW');
    expect(acilan).toEqual([
      expect.objectContaining({ id: 'd-HR.EMPLOYEES', baslik: 'EMPLOYEES (describe)', tur: 'describe', describe: { owner: 'HR', ad: 'EMPLOYEES', sekme: 'bagimliliklar', n: 0 } }),
    ]);
    expect(icteki).toEqual(['HR.VIEW.EMP_DETAILS_VIEW']);
    expect(listeOku(SON_ANAHTARI)).toEqual([{ owner: 'HR', tip: 'TABLE', ad: 'EMPLOYEES' }]);
  });

  it.each<[string, (c: AgacGeriCagrilari) => void, string, string]>([
    ['truncate', (c) => c.onTabloTruncate?.('HR', 'JOB_HISTORY'), 'TRUNCATE TABLE "HR"."JOB_HISTORY"', 'ddl_calistir'],
    ['drop', (c) => c.onTabloSil?.('HR', 'JOB_HISTORY'), 'DROP TABLE "HR"."JOB_HISTORY"', 'ddl_calistir'],
    ['refresh', (c) => c.onMviewRefresh?.('HR', 'EMP_MV'), "BEGIN DBMS_MVIEW.REFRESH('HR.EMP_MV'); END;", 'dba_eylem'],
    ['sequence drop', (c) => c.onSequenceSil?.('HR', 'EMPLOYEES_SEQ'), 'DROP SEQUENCE "HR"."EMPLOYEES_SEQ"', 'ddl_calistir'],
  ])('%s shows its statement, runs it only when confirmed and reports the result', async (_ad, tetikle, ifade, kanal) => {
    act(() => tetikle(cb));
    expect(bul('.sema-ifade')?.textContent).toBe(ifade);
    expect(kopru.komutlar.filter((c) => c.komut === 'ddl_calistir' || c.komut === 'dba_eylem')).toEqual([]);
    act(() => bul('.sema-calistir')!.click());
    await sonunda(() => cagrilar(kanal).length === 1);
    expect(cagrilar(kanal)[0].arguman).toEqual({ baglanti: 'DEV', sql: ifade });
    act(() => kopru.basarili(cagrilar(kanal)[0].no, 'done'));
    await sonunda(() => bul('.sema-ifade') === null);
    expect(mesajlar).toEqual(['done']);
    expect(acilan).toEqual([]);
  });

  it('a rename runs with the normalised new name and then opens the renamed table', async () => {
    act(() => cb.onTabloRename?.('HR', 'JOB_HISTORY'));
    const girdi = bul('.calistir-girdi input') as HTMLInputElement;
    const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      ayarla.call(girdi, 'job hist');
      girdi.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(bul('.sema-ifade')?.textContent).toBe('ALTER TABLE "HR"."JOB_HISTORY" RENAME TO "JOB_HIST"');
    act(() => bul('.sema-calistir')!.click());
    await sonunda(() => cagrilar('ddl_calistir').length === 1);
    act(() => kopru.basarili(cagrilar('ddl_calistir')[0].no, 'Table altered'));
    await sonunda(() => acilan.length === 1);
    expect(acilan[0]).toMatchObject({ id: 'd-HR.JOB_HIST', describe: { owner: 'HR', ad: 'JOB_HIST' } });
  });
});
