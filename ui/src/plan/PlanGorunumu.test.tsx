// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cevir } from '../dil/cevir';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kopru: SahteKopru;
let kok: Root;
let kap: HTMLDivElement;

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

async function goster(ozellik: { baglanti?: string | null; wsNo?: number } = {}) {
  const { PlanGorunumu } = await import('./PlanGorunumu');
  const mesajlar: string[] = [];
  await act(async () => {
    kok.render(<PlanGorunumu sql="select * from t" baglanti={ozellik.baglanti === undefined ? 'DEV' : ozellik.baglanti} wsNo={ozellik.wsNo} mesaj={(m) => mesajlar.push(m)} />);
    await bekleyenleriIlerlet();
  });
  return mesajlar;
}

const yanitla = async (no: number, govde: unknown, basarili = true) =>
  act(async () => {
    if (basarili) kopru.basarili(no, govde);
    else kopru.basarisiz(no, govde);
    await bekleyenleriIlerlet();
  });
const dugme = (metin: string) => [...kap.querySelectorAll('button')].find((b) => b.textContent === metin) ?? null;
const bas = async (metin: string) =>
  act(async () => {
    dugme(metin)!.click();
    await bekleyenleriIlerlet();
  });
const numaralar = (komut: string) => kopru.komutlar.filter((k) => k.komut === komut).map((k) => k.no);

const PLAN = [
  { ID: '0', DEPTH: '0', OPERATION: 'SELECT STATEMENT', COST: '100', CARDINALITY: '50' },
  { ID: '1', DEPTH: '1', OPERATION: ' TABLE ACCESS', OPTIONS: 'FULL', OBJECT_NAME: 'T', COST: '61', CARDINALITY: '50' },
  { ID: '2', DEPTH: '1', OPERATION: ' SORT', OPTIONS: 'AGGREGATE', COST: '0', CARDINALITY: null },
];

describe('the plan view', () => {
  it('fetches the estimate when shown and draws the tree with badges, bars and the total', async () => {
    await goster({ wsNo: 3 });
    expect(kopru.komutlar.map((k) => [k.komut, k.arguman])).toEqual([['plan_al', { baglanti: 'DEV', sql: 'select * from t' }]]);
    await yanitla(numaralar('plan_al')[0], PLAN);
    const satirlar = [...kap.querySelectorAll('[data-plan-id]')];
    expect(satirlar).toHaveLength(3);
    expect(satirlar[1].classList.contains('riskli')).toBe(true);
    expect(satirlar[1].querySelector('.plan-rozet')?.textContent).toBe('FULL SCAN');
    expect(satirlar[1].querySelector('.plan-rozet')?.getAttribute('title')).toBe(cevir('plan.risk-full'));
    expect((satirlar[1].querySelector('.plan-op') as HTMLElement).style.paddingLeft).toBe('22px');
    expect(satirlar[1].querySelector('.plan-op')?.textContent).toBe('└ TABLE ACCESS FULLFULL SCAN');
    const bar = satirlar[1].querySelector('.plan-bar');
    expect([bar?.getAttribute('data-yuzde'), bar?.classList.contains('uyari')]).toEqual(['61', true]);
    expect(satirlar[2].querySelector('.plan-maliyet')?.textContent).toBe('-');
    expect(satirlar[2].querySelector('.plan-sayi')?.textContent).toBe('-');
    expect(kap.querySelector('.plan-toplam')?.textContent).toBe(cevir('plan.maliyet-toplam', '100'));
    expect(kap.querySelector('.plan-baslik')?.textContent).toContain(cevir('plan.satir'));
  });

  it('the newest request wins: the answer to an earlier press is dropped', async () => {
    await goster();
    await yanitla(numaralar('plan_al')[0], PLAN);
    await bas(cevir('plan.gercek'));
    await bas(cevir('plan.gercek'));
    const [ilk, ikinci] = numaralar('gercek_plan');
    await yanitla(ikinci, [{ ID: '0', DEPTH: '0', OPERATION: 'SELECT STATEMENT', CARDINALITY: '100', GERCEK_SATIR: '1001', GERCEK_MS: '7', COST: '3' }]);
    await yanitla(ilk, 'ORA-00942: table or view does not exist', false);
    expect(kap.querySelector('.plan-hata')).toBeNull();
    expect(kap.querySelector('.plan-aliniyor')).toBeNull();
    const gercek = kap.querySelector('.plan-gercek');
    expect([gercek?.textContent, gercek?.classList.contains('uyumsuz')]).toEqual(['1,001', true]);
    expect(kap.querySelector('.plan-ms')?.textContent).toBe(' · 7 ms');
    expect(kap.querySelector('.plan-baslik')?.textContent).toContain(cevir('plan.tahmin-gercek'));
    expect(dugme(cevir('plan.gercek'))?.getAttribute('aria-pressed')).toBe('true');
  });

  it('an actual plan without row statistics shows the hint; one without rows tells the host', async () => {
    const mesajlar = await goster();
    await yanitla(numaralar('plan_al')[0], PLAN);
    await bas(cevir('plan.gercek'));
    await yanitla(numaralar('gercek_plan')[0], [{ ID: '0', DEPTH: '0', OPERATION: 'SELECT STATEMENT', CARDINALITY: '5', GERCEK_SATIR: null, GERCEK_MS: null }]);
    expect(kap.querySelector('.plan-ipucu')?.textContent).toBe(`${cevir('plan.hint-once')}/*+ gather_plan_statistics */${cevir('plan.hint-sonra')}`);
    expect(kap.querySelector('.plan-baslik')?.textContent).toContain(cevir('plan.satir'));
    await bas(cevir('plan.gercek'));
    await yanitla(numaralar('gercek_plan')[1], []);
    expect(mesajlar).toEqual([cevir('plan.gercek-yok')]);
    expect(kap.querySelector('.plan-bos')?.textContent).toBe(cevir('plan.bos'));
  });

  it('the runtime text replaces the list and the total until the estimate is asked again', async () => {
    await goster({ wsNo: 7 });
    await yanitla(numaralar('plan_al')[0], PLAN);
    await bas(cevir('plan.calisma'));
    expect(kopru.komutlar.at(-1)?.arguman).toEqual({ baglanti: 'DEV', ws: 7, sql: 'select * from t' });
    await yanitla(numaralar('ws_calisma_plani')[0], 'SQL_ID  abc, child number 0\n| Id |');
    expect(kap.querySelector('.plan-calisma')?.textContent).toBe('SQL_ID  abc, child number 0\n| Id |');
    expect(kap.querySelector('[data-plan-id]')).toBeNull();
    expect(kap.querySelector('.plan-toplam')).toBeNull();
    await bas(cevir('plan.tahmini'));
    await yanitla(numaralar('plan_al')[1], PLAN);
    expect(kap.querySelector('.plan-calisma')).toBeNull();
    expect(kap.querySelectorAll('[data-plan-id]')).toHaveLength(3);
  });

  it('without a worksheet number there is no runtime button; without a connection no request', async () => {
    await goster();
    expect(dugme(cevir('plan.calisma'))).toBeNull();
    act(() => kok.unmount());
    kok = createRoot(kap);
    kopru.komutlar.length = 0;
    await goster({ baglanti: null, wsNo: 1 });
    expect(kopru.komutlar).toEqual([]);
    expect(kap.querySelector('.plan-hata')?.textContent).toBe(cevir('plan.baglanti'));
  });

  it('a failed estimate shows the error line and clears the rows', async () => {
    await goster();
    await yanitla(numaralar('plan_al')[0], 'ORA-00942: table or view does not exist\u001f14', false);
    expect(kap.querySelector('.plan-hata')?.textContent).toMatch(/^ORA-00942: table or view does not exist/);
    expect(kap.querySelector('[data-plan-id]')).toBeNull();
    expect(kap.querySelector('.plan-bos')).toBeNull();
  });
});

// A plan of 500 lines built whole took far longer than a frame: only the lines in view (and a
// margin) are built, in a list as tall as all of them, and a scroll builds the lines it reaches.
describe('a long plan', () => {
  it('builds only the lines in view, and those a scroll reaches', async () => {
    const { PLAN_SATIR_YUKSEKLIGI } = await import('./PlanGorunumu');
    await goster();
    const uzun = Array.from({ length: 500 }, (_, i) => ({ ID: String(i), DEPTH: i === 0 ? '0' : '1', OPERATION: i === 0 ? 'SELECT STATEMENT' : ' TABLE ACCESS', OPTIONS: 'FULL', COST: String(500 - i) }));
    await yanitla(numaralar('plan_al')[0], uzun);
    const kimlikler = () => [...kap.querySelectorAll<HTMLElement>('[data-plan-id]')].map((e) => Number(e.dataset.planId));
    const govde = kap.querySelector<HTMLElement>('.plan-govde')!;
    expect([govde.style.height, govde.dataset.satirSayisi]).toEqual([`${500 * PLAN_SATIR_YUKSEKLIGI}px`, '500']);
    const ilk = kimlikler();
    expect([ilk[0], ilk.length < 100]).toEqual([0, true]);
    // each line stands where its place in the plan puts it
    expect(kap.querySelector<HTMLElement>('[data-plan-id="7"]')!.style.top).toBe(`${7 * PLAN_SATIR_YUKSEKLIGI}px`);
    const liste = kap.querySelector<HTMLElement>('.plan-liste')!;
    Object.defineProperty(liste, 'scrollTop', { configurable: true, get: () => 300 * PLAN_SATIR_YUKSEKLIGI });
    act(() => void liste.dispatchEvent(new Event('scroll', { bubbles: true })));
    const sonra = kimlikler();
    expect([sonra.includes(300), sonra.includes(0), sonra.length < 100]).toEqual([true, false, true]);
  });
});
