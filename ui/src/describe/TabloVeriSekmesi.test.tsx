// @vitest-environment jsdom
// The data tab inside the real description view, with the real grid and a fake bridge: what it
// sends to the view's session and what the user sees after each answer.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { TabloTanimi } from '../api/komutlar';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { TanimSekmesi } from './tanimMantigi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;
let mesajlar: string[];

// The view with the grid and the dialogs is a large module graph: loaded once here, so that no
// test's time goes into compiling it.
beforeAll(async () => {
  await import('./TabloTanimGorunumu');
}, 60000);

beforeEach(async () => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  mesajlar = [];
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const bul = (s: string) => kap.querySelector<HTMLElement>(s) ?? document.querySelector<HTMLElement>(s);
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}
const cagrilar = (k: string) => kopru.komutlar.filter((c) => c.komut === k);
const son = (k: string) => cagrilar(k).at(-1)!;
async function yanitla(k: string, govde: unknown, n = Math.max(1, cagrilar(k).length)) {
  await sonunda(() => cagrilar(k).length >= n);
  act(() => kopru.basarili(cagrilar(k)[n - 1].no, govde));
  await act(() => bekleyenleriIlerlet());
}
async function reddet(k: string, hata: string, n = Math.max(1, cagrilar(k).length)) {
  await sonunda(() => cagrilar(k).length >= n);
  act(() => kopru.basarisiz(cagrilar(k)[n - 1].no, hata));
  await act(() => bekleyenleriIlerlet());
}
const tikla = (s: string) => act(() => bul(s)!.click());
const fare = (el: Element, tur: string, o: MouseEventInit = {}) => act(() => void el.dispatchEvent(new MouseEvent(tur, { bubbles: true, button: 0, buttons: 1, ...o })));

const TANIM: TabloTanimi = {
  kolonlar: [
    { COLUMN_NAME: 'EMPLOYEE_ID', DATA_TYPE: 'NUMBER', DATA_PRECISION: 6, DATA_SCALE: 0, NULLABLE: 'N' },
    { COLUMN_NAME: 'EMAIL', DATA_TYPE: 'VARCHAR2', CHAR_LENGTH: 25, CHAR_USED: 'B', NULLABLE: 'N' },
  ],
  kisitlar: [],
  indeksler: [],
  triggerlar: [],
  grantlar: [{ GRANTEE: 'SCOTT', YETKILER: 'SELECT' }],
  istatistik: null,
  segment: null,
  partitionOzet: null,
  partitionlar: [],
};

const SORGU = 'SELECT * FROM "HR"."EMPLOYEES"';
const KILITLI = 'SELECT ROWID AS "TSVDL$ROWID", "EMPLOYEES".* FROM "HR"."EMPLOYEES" FOR UPDATE';
const R = 'TSVDL$ROWID';
const duz = (n: number, bitti = true) => ({
  kolonlar: ['EMPLOYEE_ID', 'EMAIL'],
  tipler: ['NUMBER', 'VARCHAR2'],
  satirlar: Array.from({ length: n }, (_, i) => ({ EMPLOYEE_ID: 100 + i, EMAIL: `E${i}` })),
  bitti,
});
const kilitli = (n: number) => ({
  kolonlar: [R, 'EMPLOYEE_ID', 'EMAIL'],
  tipler: ['ROWID', 'NUMBER', 'VARCHAR2'],
  satirlar: Array.from({ length: n }, (_, i) => ({ [R]: `AAA${i}`, EMPLOYEE_ID: 100 + i, EMAIL: `E${i}` })),
  bitti: true,
});

interface Acilis {
  sekme?: TanimSekmesi;
  baglanti?: string;
  prodMu?: boolean;
}
async function ciz({ sekme, baglanti = 'DEV', prodMu = false }: Acilis = {}) {
  const { TabloTanimGorunumu } = await import('./TabloTanimGorunumu');
  act(() =>
    kok.render(
      <TabloTanimGorunumu
        owner="HR"
        ad="EMPLOYEES"
        aktifBaglanti={baglanti}
        prodMu={prodMu}
        sekme={sekme}
        veriWsId={7}
        onMesaj={(m) => mesajlar.push(m)}
        onObjeAc={() => undefined}
      />,
    ),
  );
}
/** Opened on the data tab with its rows read plainly (or locked). */
async function veriyleAc(o: Acilis = {}, ilk = duz(2)) {
  await ciz({ ...o, sekme: 'veri' });
  await yanitla('describe_getir', TANIM);
  await yanitla('ws_calistir', ilk);
}
async function kilidiAc(n = 2) {
  tikla('[data-eylem="kilit-ac"]');
  await sonunda(() => son('ws_calistir').arguman !== null && (son('ws_calistir').arguman as { sql: string }).sql === KILITLI);
  await yanitla('ws_calistir', kilitli(n));
}
const hucre = (s: number, k: number) => kap.querySelector<HTMLElement>(`[role="gridcell"][data-satir="${s}"][data-kolon="${k}"]`)!;
const gorunenSatirlar = () => kap.querySelectorAll('.desc-veri [role="row"][aria-rowindex]:not(.izgara-baslik)').length;
const rozet = () => bul('[data-sekme="veri"] .rozet')?.textContent ?? null;
function hucreyiDegistir(s: number, k: number, metin: string) {
  fare(hucre(s, k), 'dblclick');
  const e = kap.querySelector<HTMLInputElement>('[data-alan="hucre-editoru"]')!;
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(e, metin);
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  act(() => void e.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
}
const onaydakiIfadeler = () => bul('[data-alan="guncelle-ifadeler"]')?.textContent ?? null;

describe('data tab: reading the rows', () => {
  it('opened on the tab, reads the table in the view’s session at once, and 500 more rows near the end', async () => {
    await ciz({ sekme: 'veri' });
    await sonunda(() => cagrilar('ws_calistir').length === 1);
    expect(son('ws_calistir').arguman).toMatchObject({ baglanti: 'DEV', ws: 7, sql: SORGU, degiskenler: {}, onayli: false });
    await yanitla('describe_getir', TANIM);
    expect([...kap.querySelectorAll<HTMLElement>('[role="tab"]')].map((t) => t.dataset.sekme).slice(0, 3)).toEqual(['kolonlar', 'veri', 'anahtarlar']);
    expect(bul('[data-alan="veri-sorgu"]')?.textContent).toBe(SORGU);
    expect(bul('.desc-veri')?.textContent).toContain('Loading data…');
    await yanitla('ws_calistir', duz(30, false));
    expect(rozet()).toBe('30');
    await sonunda(() => cagrilar('ws_devam').length === 1);
    expect(son('ws_devam').arguman).toEqual({ baglanti: 'DEV', ws: 7, adet: 500 });
    await yanitla('ws_devam', { satirlar: [{ EMPLOYEE_ID: 999, EMAIL: 'LAST' }], bitti: true });
    expect(rozet()).toBe('31');
    expect(cagrilar('ws_devam')).toHaveLength(1);
  });

  it('opened on another tab, reads the rows only when the tab is first selected', async () => {
    await ciz();
    await yanitla('describe_getir', TANIM);
    expect(cagrilar('ws_calistir')).toHaveLength(0);
    expect(rozet()).toBeNull();
    tikla('[data-sekme="veri"]');
    await yanitla('ws_calistir', duz(3));
    expect(gorunenSatirlar()).toBe(3);
    tikla('[data-sekme="kolonlar"]');
    tikla('[data-sekme="veri"]');
    expect(cagrilar('ws_calistir')).toHaveLength(1);
    expect(rozet()).toBe('3');
    tikla('[data-eylem="veri-yenile"]');
    await yanitla('ws_calistir', duz(1), 2);
    expect(son('ws_calistir').arguman).toMatchObject({ sql: SORGU });
    expect(rozet()).toBe('1');
  });

  it('a failed read shows the error in the tab; a failed fetch of more rows stops asking', async () => {
    await ciz({ sekme: 'veri' });
    await yanitla('describe_getir', TANIM);
    await reddet('ws_calistir', 'ORA-00942: table or view does not exist');
    expect(bul('.desc-veri [role="alert"]')?.textContent).toContain('Could not load the data: ORA-00942');

    tikla('[data-eylem="veri-yenile"]');
    await yanitla('ws_calistir', duz(30, false), 2);
    await reddet('ws_devam', 'ORA-01002: fetch out of sequence');
    expect(mesajlar.at(-1)).toContain('Could not load the data: ORA-01002');
    await act(() => bekleyenleriIlerlet());
    expect(cagrilar('ws_devam')).toHaveLength(1);
    expect(rozet()).toBe('30');
  });

  it('after a completed action of the view the rows are read again, once they had been read', async () => {
    await veriyleAc();
    tikla('[data-sekme="grantlar"]');
    act(() => bul('.desc-tablo tbody .dugme')!.click());
    tikla('.sema-calistir');
    await yanitla('ddl_calistir', 'Revoke succeeded');
    await sonunda(() => cagrilar('ws_calistir').length === 2);
    expect(son('ws_calistir').arguman).toMatchObject({ ws: 7, sql: SORGU });
  });
});

// A page goes onto the rows already read: a copy of every row for each 500-row page made reading
// a large table quadratic. Never into a list someone else holds, though: the reply's own, or the
// one the grid's edits watch by identity in edit mode.
describe('data tab: pages of rows', () => {
  it('appends pages to one list of its own, leaving the reply and edit mode lists as they were', async () => {
    const { useTabloVerisi } = await import('./TabloVeriSekmesi');
    let veri: ReturnType<typeof useTabloVerisi> | null = null;
    function Kanca() {
      veri = useTabloVerisi({ baglanti: 'DEV', wsId: 7, owner: 'HR', ad: 'EMPLOYEES', etkin: true, eylemSayaci: 0, onMesaj: () => undefined });
      return null;
    }
    act(() => kok.render(<Kanca />));
    const v = () => veri!;
    const satirlar = () => v().hal.sonuc!.satirlar;
    const sayfa = async (n: number, ...ids: number[]) => {
      const bekleyen = v().dahaGetir();
      await yanitla('ws_devam', { satirlar: ids.map((i) => ({ EMPLOYEE_ID: i, EMAIL: `E${i}` })), bitti: false }, n);
      await act(() => bekleyen);
    };
    const ilk = duz(2, false);
    await yanitla('ws_calistir', ilk);
    const yanit = satirlar();
    await sayfa(1, 102, 103);
    const kendi = satirlar();
    await sayfa(2, 104);
    expect([kendi === yanit, satirlar() === kendi, yanit.length, ilk.satirlar.length, satirlar().map((r) => r.EMPLOYEE_ID)]).toEqual([false, true, 2, 2, [100, 101, 102, 103, 104]]);

    // unlocked, the grid's edits watch the list: each page gives a new one
    const kilitAc = v().kilitAc();
    await yanitla('ws_calistir', { ...kilitli(2), bitti: false }, 2);
    await act(() => kilitAc);
    const kilitliListe = satirlar();
    await sayfa(3, 102);
    const sonra = satirlar();
    await sayfa(4, 103);
    expect([sonra === kilitliListe, satirlar() === sonra, kilitliListe.length, sonra.length, satirlar().length]).toEqual([false, false, 2, 3, 4]);
  });
});

describe('data tab: editing in the view’s transaction', () => {
  it('unlocks FOR UPDATE, writes a changed cell and a deleted row by ROWID, and commits', async () => {
    await veriyleAc({ prodMu: true });
    expect(bul('.desc-islem-acik')).toBeNull();
    await kilidiAc(3);
    expect(son('ws_calistir').arguman).toMatchObject({ ws: 7, onayli: false });
    expect(bul('.desc-islem-acik')?.textContent).toContain('not committed yet');

    hucreyiDegistir(1, 1, "O'Neil");
    tikla('[data-eylem="duzenleme-uygula"]');
    expect(onaydakiIfadeler()).toBe(`UPDATE "HR"."EMPLOYEES" SET\n    "EMAIL" = 'O''Neil'\nWHERE ROWID = 'AAA1';`);
    // A production connection: nothing runs before the acceptance box is ticked.
    expect((bul('[data-eylem="guncelle-calistir"]') as HTMLButtonElement).disabled).toBe(true);
    tikla('[data-alan="guncelle-uretim"]');
    tikla('[data-eylem="guncelle-calistir"]');
    await sonunda(() => cagrilar('ws_calistir').length === 3);
    expect(son('ws_calistir').arguman).toMatchObject({ ws: 7, onayli: true, sql: `UPDATE "HR"."EMPLOYEES" SET\n    "EMAIL" = 'O''Neil'\nWHERE ROWID = 'AAA1'` });
    await yanitla('ws_calistir', { etkilenen: 1 }, 3);
    expect(onaydakiIfadeler()).toBeNull();
    expect(hucre(1, 1).textContent).toBe("O'Neil");
    expect(bul('[data-eylem="duzenleme-uygula"]')).toBeNull();

    fare(hucre(0, 0), 'contextmenu');
    act(() => [...kap.querySelectorAll<HTMLButtonElement>('.izgara-menu button')].find((b) => b.textContent === 'Delete rows (1)')!.click());
    expect(onaydakiIfadeler()).toBe(`DELETE FROM "HR"."EMPLOYEES"\nWHERE ROWID = 'AAA0';`);
    tikla('[data-alan="guncelle-uretim"]');
    tikla('[data-eylem="guncelle-calistir"]');
    await yanitla('ws_calistir', { etkilenen: 1 }, 4);
    expect(mesajlar.at(-1)).toBe('1 row deleted (not committed yet)');
    expect(rozet()).toBe('2');

    tikla('[data-eylem="veri-commit"]');
    await yanitla('ws_commit', null);
    expect(son('ws_commit').arguman).toEqual({ baglanti: 'DEV', ws: 7 });
    expect(mesajlar.at(-1)).toBe('HR.EMPLOYEES: COMMIT');
    expect(bul('.desc-islem-acik')).toBeNull();
    await sonunda(() => cagrilar('ws_calistir').length === 5);
    expect(son('ws_calistir').arguman).toMatchObject({ sql: SORGU });
    await yanitla('ws_calistir', duz(2), 5);
    expect(bul('[data-eylem="kilit-ac"]')).not.toBeNull();
  });

  it('a failing second statement leaves the first applied: applying again runs only the rest', async () => {
    await veriyleAc();
    await kilidiAc(2);
    hucreyiDegistir(0, 1, 'A');
    hucreyiDegistir(1, 1, 'B');
    tikla('[data-eylem="duzenleme-uygula"]');
    tikla('[data-eylem="guncelle-calistir"]');
    await yanitla('ws_calistir', { etkilenen: 1 }, 3);
    await reddet('ws_calistir', 'ORA-12899: value too large for column', 4);
    expect(bul('[data-alan="guncelle-hata"]')?.textContent).toContain('ORA-12899');
    tikla('[data-eylem="guncelle-vazgec"]');
    expect(bul('[data-eylem="duzenleme-uygula"]')?.textContent).toBe('Apply (1)');
    tikla('[data-eylem="duzenleme-uygula"]');
    expect(onaydakiIfadeler()).toBe(`UPDATE "HR"."EMPLOYEES" SET\n    "EMAIL" = 'B'\nWHERE ROWID = 'AAA1';`);
  });

  it.each([
    ['COMMIT', 'ws_commit', 'Commit failed: ORA-02091'],
    ['ROLLBACK', 'ws_rollback', 'Rollback failed: ORA-02091'],
  ])('a failed %s keeps the transaction strip and says why', async (tur, komut, beklenen) => {
    await veriyleAc();
    await kilidiAc();
    tikla(`[data-eylem="veri-${tur.toLowerCase()}"]`);
    await reddet(komut, 'ORA-02091: transaction rolled back');
    expect(mesajlar.at(-1)).toContain(beklenen);
    expect(bul('.desc-islem-acik')).not.toBeNull();
    expect(cagrilar('ws_calistir')).toHaveLength(2);
  });

  it('a rollback drops the pending edits and reads the rows again', async () => {
    await veriyleAc();
    await kilidiAc();
    hucreyiDegistir(0, 1, 'X');
    tikla('[data-eylem="veri-rollback"]');
    await yanitla('ws_rollback', null);
    expect(mesajlar.at(-1)).toBe('HR.EMPLOYEES: ROLLBACK');
    await yanitla('ws_calistir', duz(2), 3);
    expect(son('ws_calistir').arguman).toMatchObject({ sql: SORGU });
    expect(bul('[data-eylem="duzenleme-uygula"]')).toBeNull();
    expect(hucre(0, 1).textContent).toBe('E0');
  });

  it('a lock that cannot be taken leaves the rows read-only', async () => {
    await veriyleAc();
    tikla('[data-eylem="kilit-ac"]');
    await reddet('ws_calistir', 'ORA-00054: resource busy and acquire with NOWAIT specified', 2);
    expect(mesajlar.at(-1)).toContain('Could not enter edit mode: ORA-00054');
    expect(bul('[data-eylem="kilit-ac"]')).not.toBeNull();
    expect(bul('.desc-islem-acik')).toBeNull();
    expect(gorunenSatirlar()).toBe(2);
  });

  it('the import button opens the import dialog for this table', async () => {
    await veriyleAc();
    tikla('[data-eylem="veri-aktar"]');
    await sonunda(() => cagrilar('describe_getir').length === 2);
    expect(son('describe_getir').arguman).toEqual({ baglanti: 'DEV', owner: 'HR', ad: 'EMPLOYEES' });
    expect(document.querySelector('[role="dialog"]')?.textContent).toContain('Import data into HR.EMPLOYEES');
  });
});

describe('data tab: the session’s life', () => {
  it('closing the view closes the session it opened', async () => {
    await veriyleAc();
    act(() => kok.unmount());
    await sonunda(() => cagrilar('ws_kapat').length === 1);
    expect(son('ws_kapat').arguman).toEqual({ baglanti: 'DEV', ws: 7 });
    kok = createRoot(kap);
  });

  it('a view whose rows were never read opens and closes no session', async () => {
    await ciz();
    await yanitla('describe_getir', TANIM);
    act(() => kok.unmount());
    await act(() => bekleyenleriIlerlet());
    expect(cagrilar('ws_kapat')).toHaveLength(0);
    kok = createRoot(kap);
  });

  it('a change of connection closes the old session, clears the grid and reads on the new one', async () => {
    await veriyleAc();
    await kilidiAc();
    await ciz({ sekme: 'veri', baglanti: 'TEST' });
    await sonunda(() => cagrilar('ws_kapat').length === 1);
    expect(son('ws_kapat').arguman).toEqual({ baglanti: 'DEV', ws: 7 });
    await yanitla('describe_getir', TANIM, 2);
    expect(gorunenSatirlar()).toBe(0);
    expect(bul('.desc-islem-acik')).toBeNull();
    await sonunda(() => cagrilar('ws_calistir').length === 3);
    expect(son('ws_calistir').arguman).toMatchObject({ baglanti: 'TEST', ws: 7, sql: SORGU });
  });
});
