// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bekleyenleriIlerlet, sahteKopruOlustur, type SahteKopru } from '../test/sahteKopru';
import type { DegiskenCevabi } from './hazirlik';
import type { OnayOgesi } from './siniflandirma';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;
let kopru: SahteKopru;

beforeEach(async () => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.clear();
  kopru = sahteKopruOlustur('main');
  (await import('../cerceve/kopru')).kopruAyarla(kopru);
  // the command layer loads its invoke on first use: loaded here, the first command leaves at once
  await import('../cerceve/cekirdek');
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
  vi.useRealTimers();
});

const bul = <T extends Element = HTMLElement>(secici: string) => document.querySelector<T & HTMLElement>(secici)!;
const hepsi = (secici: string) => [...document.querySelectorAll<HTMLElement>(secici)];

function yaz(alan: HTMLInputElement, deger: string) {
  const ayarla = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    ayarla.call(alan, deger);
    alan.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function tus(hedef: Element, key: string) {
  act(() => {
    hedef.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  });
}

const tikla = (e: Element) => act(() => (e as HTMLElement).click());

/** Lets queued work run until `kosul` holds; the first dynamic import of a module takes a few turns. */
async function sonunda(kosul: () => boolean) {
  for (let i = 0; i < 50 && !kosul(); i++) await act(() => bekleyenleriIlerlet());
  expect(kosul()).toBe(true);
}

describe('BindPenceresi', () => {
  async function ac(adlar: string[]) {
    const { BindPenceresi } = await import('./DegiskenlerDiyalogu');
    const cevaplar: (DegiskenCevabi | null)[] = [];
    act(() => kok.render(<BindPenceresi adlar={adlar} sonuc={(c) => cevaplar.push(c)} />));
    return cevaplar;
  }
  const alanlar = () => hepsi('.degisken-degeri') as HTMLInputElement[];

  it('shows one row per name in order, types only for binds, the first field focused', async () => {
    await ac([':a', ':b', '&s']);
    expect(hepsi('.degisken-adi').map((e) => e.textContent)).toEqual([':a', ':b', '&s']);
    expect(hepsi('.degisken-satiri').map((s) => s.querySelector('select') !== null)).toEqual([true, true, false]);
    expect(document.activeElement).toBe(alanlar()[0]);
    expect(bul('.diyalog-baslik h2').textContent).toBe('Bind variables');
  });

  it('confirms with Enter in any field, with every value and the bind types, and remembers them', async () => {
    const cevaplar = await ac([':a', ':n', '&s']);
    yaz(alanlar()[0], 'x');
    yaz(alanlar()[1], '42');
    act(() => {
      const tip = hepsi('.degisken-tipi')[1] as HTMLSelectElement;
      tip.value = 'sayi';
      tip.dispatchEvent(new Event('change', { bubbles: true }));
    });
    tus(alanlar()[2], 'Enter');
    expect(cevaplar).toEqual([{ degerler: { ':a': 'x', ':n': '42', '&s': '' }, tipler: { ':a': 'metin', ':n': 'sayi' } }]);
    expect(JSON.parse(localStorage.getItem('bind-gecmisi')!)).toEqual({ ':a': 'x', ':n': '42', '&s': '' });
    expect(JSON.parse(localStorage.getItem('bind-tipleri')!)).toEqual({ ':a': 'metin', ':n': 'sayi' });
  });

  it.each([
    ['Escape', () => tus(document.activeElement!, 'Escape')],
    ['the Cancel button', () => tikla(bul('[data-eylem="vazgec"]'))],
    ['a click beside the dialog', () => act(() => void bul('.modal-perde').dispatchEvent(new MouseEvent('mousedown', { bubbles: true })))],
  ])('%s cancels and remembers nothing', async (_, eylem) => {
    const cevaplar = await ac([':a']);
    yaz(alanlar()[0], 'typed');
    eylem();
    expect(cevaplar).toEqual([null]);
    expect(localStorage.getItem('bind-gecmisi')).toBeNull();
  });

  it('pre-fills from the memory, offers recent values and marks the one in the field', async () => {
    localStorage.setItem('bind-gecmisi', JSON.stringify({ ':a': 'b1' }));
    localStorage.setItem('bind-son-degerler', JSON.stringify({ ':a': ['b1', 'b2'] }));
    const cevaplar = await ac([':a']);
    expect(alanlar()[0].value).toBe('b1');
    const dugmeler = () => hepsi('.son-deger');
    expect(dugmeler().map((d) => [d.textContent, d.classList.contains('secili')])).toEqual([
      ['b1', true],
      ['b2', false],
    ]);
    tikla(dugmeler()[1]);
    expect(alanlar()[0].value).toBe('b2');
    expect(dugmeler().map((d) => d.classList.contains('secili'))).toEqual([false, true]);
    tikla(bul('[data-eylem="calistir"]'));
    expect(cevaplar[0]?.degerler).toEqual({ ':a': 'b2' });
    expect(JSON.parse(localStorage.getItem('bind-son-degerler')!)).toEqual({ ':a': ['b2', 'b1'] });
  });

  it('disables the field of a cursor bind, shows its hint and offers no recent values', async () => {
    localStorage.setItem('bind-tipleri', JSON.stringify({ ':rc': 'cursor' }));
    localStorage.setItem('bind-son-degerler', JSON.stringify({ ':rc': ['old'] }));
    await ac([':rc', ':b']);
    const alan = alanlar()[0];
    expect(alan.disabled).toBe(true);
    expect(alan.placeholder).toBe('OUT — comes to the result grid');
    expect(hepsi('.son-deger')).toEqual([]);
    // The disabled field cannot hold the focus: its type selector does.
    expect(document.activeElement).toBe(hepsi('.degisken-tipi')[0]);
  });

  it('answers once even when confirmed twice', async () => {
    const cevaplar = await ac(['&s']);
    tikla(bul('[data-eylem="calistir"]'));
    tikla(bul('[data-eylem="calistir"]'));
    expect(cevaplar).toHaveLength(1);
  });
});

describe('TehlikeOnayi', () => {
  const oge = (sira: number, sql: string, sinif: OnayOgesi['sinif'], kip: OnayOgesi['kip']): OnayOgesi => ({ sira, sql, sinif, kip });

  async function ac(ogeler: OnayOgesi[], ifadeSayisi: number, uretim: boolean) {
    const { TehlikeOnayi } = await import('./TehlikeOnayi');
    const cevaplar: boolean[] = [];
    act(() => kok.render(<TehlikeOnayi ogeler={ogeler} ifadeSayisi={ifadeSayisi} uretim={uretim} baglanti="PROD1" sonuc={(c) => cevaplar.push(c)} />));
    await act(() => bekleyenleriIlerlet());
    return cevaplar;
  }
  const calistir = () => bul<HTMLButtonElement>('[data-eylem="calistir"]');

  it('lists a script item with its place, class and text; Cancel has the focus', async () => {
    const cevaplar = await ac([oge(4, 'truncate table t', 'ddl-yikici', 'yikici')], 5, false);
    expect(bul('.diyalog-baslik h2').textContent).toBe('Confirm dangerous statement');
    expect(bul('.tehlike-ozet').textContent).toBe('The script has 5 statements; 1 need confirmation. Nothing runs until you confirm.');
    expect(bul('.tehlike-basligi').textContent).toBe('Statement 4 · drops/empties an object');
    expect(bul('.tehlike-sql').textContent).toBe('truncate table t;');
    expect(bul('.tehlike-uyari')).not.toBeNull();
    expect(calistir().className).toContain('tehlikeli');
    expect(document.activeElement).toBe(bul('[data-eylem="vazgec"]'));
    expect(kopru.komutlar).toEqual([]);
    tikla(calistir());
    expect(cevaplar).toEqual([true]);
  });

  it.each([
    ['Escape', () => tus(document.activeElement!, 'Escape')],
    ['Cancel', () => tikla(bul('[data-eylem="vazgec"]'))],
    ['a click beside the dialog', () => act(() => void bul('.modal-perde').dispatchEvent(new MouseEvent('mousedown', { bubbles: true })))],
  ])('%s cancels', async (_, eylem) => {
    const cevaplar = await ac([oge(1, 'delete from t', 'dml-wheresiz', 'yikici')], 1, false);
    eylem();
    expect(cevaplar).toEqual([false]);
  });

  it('on production: the data-change title, estimates for DML only', async () => {
    await ac([oge(1, 'insert into t values (1)', 'dml', 'tek'), oge(2, 'create or replace view v as select 1 x from dual', 'ddl-degistir', 'tek')], 2, true);
    expect(bul('.diyalog-baslik h2').textContent).toBe('Confirm change on PRODUCTION');
    expect(bul('.tehlike-uyari')).toBeNull();
    expect(bul('.tehlike-kabul')).toBeNull();
    expect(calistir().disabled).toBe(false);
    await sonunda(() => kopru.komutlar.length > 0);
    expect(kopru.komutlar.map((k) => [k.komut, k.arguman])).toEqual([['plan_al', { baglanti: 'PROD1', sql: 'insert into t values (1)' }]]);
    act(() => kopru.basarili(kopru.noBul('plan_al'), [{ ID: 0, CARDINALITY: 1234 }, { ID: 1, CARDINALITY: 5 }]));
    await act(() => bekleyenleriIlerlet());
    expect(hepsi('.tehlike-basligi').map((e) => e.textContent)).toEqual([
      'Statement 1 · changes data · ≈ 1234 rows (optimizer estimate)',
      'Statement 2 · replaces existing code',
    ]);
  });

  it.each([
    ['a failed plan', (no: number) => kopru.basarisiz(no, 'ORA-00942')],
    ['a plan without CARDINALITY', (no: number) => kopru.basarili(no, [{ ID: 0 }])],
    ['an empty plan', (no: number) => kopru.basarili(no, [])],
  ])('shows "?" for %s', async (_, yanit) => {
    await ac([oge(1, 'delete from t', 'dml-wheresiz', 'yikici')], 1, true);
    act(() => yanit(kopru.noBul('plan_al')));
    await act(() => bekleyenleriIlerlet());
    expect(bul('.tehlike-tahmin').textContent).toBe(' · ≈ ? rows (optimizer estimate)');
  });

  it('asks for no estimate off production', async () => {
    await ac([oge(1, 'delete from t', 'dml-wheresiz', 'yikici')], 1, false);
    expect(kopru.komutlar).toEqual([]);
  });

  it('on production a destructive item needs the acknowledgement before Run', async () => {
    const cevaplar = await ac([oge(1, 'drop table t', 'ddl-yikici', 'yikici')], 1, true);
    expect(calistir().disabled).toBe(true);
    tikla(calistir());
    expect(cevaplar).toEqual([]);
    tikla(bul('.tehlike-kabul input'));
    expect(calistir().disabled).toBe(false);
    tikla(calistir());
    expect(cevaplar).toEqual([true]);
  });
});

describe('GecmisPenceresi', () => {
  const kayit = (id: number, sql: string, durum = 'basarili', hata: string | null = null, sure = 12.4) => ({
    id,
    sql_metin: sql,
    sure_ms: sure,
    zaman: '2026-01-02 10:00:00',
    durum,
    hata,
  });

  async function ac() {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { GecmisPenceresi } = await import('./GecmisPenceresi');
    const secilen: string[] = [];
    let kapandi = 0;
    act(() => kok.render(<GecmisPenceresi baglanti="DEV1" sec={(s) => secilen.push(s)} kapat={() => kapandi++} />));
    return { secilen, kapandi: () => kapandi };
  }
  const listeIstekleri = () => kopru.komutlar.filter((k) => k.komut === 'gecmis_listesi').map((k) => k.arguman);
  async function ilerlet(ms: number) {
    act(() => vi.advanceTimersByTime(ms));
    await act(() => bekleyenleriIlerlet());
  }
  async function yanitla(govde: unknown) {
    act(() => kopru.basarili(kopru.noBul('gecmis_listesi'), govde));
    await act(() => bekleyenleriIlerlet());
  }

  it('asks 150 ms after opening, shows the rows and focuses the search box', async () => {
    await ac();
    expect(document.activeElement).toBe(bul('.gecmis-ara'));
    expect(bul('.diyalog-baslik h2').textContent).toBe('Query history — DEV1');
    await ilerlet(149);
    expect(listeIstekleri()).toEqual([]);
    await ilerlet(1);
    await sonunda(() => listeIstekleri().length > 0);
    expect(listeIstekleri()).toEqual([{ baglanti: 'DEV1', aranan: null }]);
    await yanitla([
      kayit(3, 'select   *\n from   emp'),
      kayit(2, 'delete from x', 'hata', 'ORA-00942: table or view does not exist'),
      kayit(1, 'select slow', 'iptal', 'ORA-01013: user requested cancel'),
    ]);
    const satirlar = hepsi('.gecmis-satiri');
    expect(satirlar.map((s) => s.querySelector('.gecmis-sql')!.textContent)).toEqual(['select * from emp', 'delete from x', 'select slow']);
    expect(satirlar.map((s) => s.querySelector('.gecmis-ayrinti')!.textContent)).toEqual([
      '2026-01-02 10:00:00 · 12 ms',
      'error2026-01-02 10:00:00 · ORA-00942: table or view does not exist',
      'cancelled2026-01-02 10:00:00 · ORA-01013: user requested cancel',
    ]);
    expect(satirlar.map((s) => s.title)).toEqual([
      'Double-click to add it to the worksheet',
      'ORA-00942: table or view does not exist\n\nDouble-click to add it to the worksheet',
      'ORA-01013: user requested cancel\n\nDouble-click to add it to the worksheet',
    ]);
  });

  it('cuts a long statement to 120 characters', async () => {
    await ac();
    await ilerlet(150);
    await yanitla([kayit(1, `select ${'x'.repeat(300)}`)]);
    expect(bul('.gecmis-sql').textContent).toHaveLength(120);
  });

  it('sends one search 150 ms after the last keystroke of quick typing', async () => {
    await ac();
    await ilerlet(150);
    await yanitla([]);
    const ara = bul<HTMLInputElement>('.gecmis-ara');
    for (const metin of ['e', 'em', 'emp']) {
      yaz(ara, metin);
      await ilerlet(100);
    }
    expect(listeIstekleri()).toHaveLength(1);
    await ilerlet(50);
    expect(listeIstekleri()).toEqual([
      { baglanti: 'DEV1', aranan: null },
      { baglanti: 'DEV1', aranan: 'emp' },
    ]);
  });

  it('ignores an older answer that arrives after a newer request', async () => {
    await ac();
    await ilerlet(150);
    const ilkNo = kopru.noBul('gecmis_listesi');
    yaz(bul<HTMLInputElement>('.gecmis-ara'), 'x');
    await ilerlet(150);
    await yanitla([kayit(9, 'select new')]);
    act(() => kopru.basarili(ilkNo, [kayit(1, 'select old')]));
    await act(() => bekleyenleriIlerlet());
    expect(hepsi('.gecmis-sql').map((e) => e.textContent)).toEqual(['select new']);
  });

  it('shows the empty text after an empty answer and after a failed one', async () => {
    await ac();
    expect(bul('.gecmis-bos')).toBeNull();
    await ilerlet(150);
    act(() => kopru.basarisiz(kopru.noBul('gecmis_listesi'), 'disk I/O error'));
    await act(() => bekleyenleriIlerlet());
    expect(bul('.gecmis-bos').textContent).toBe('History is empty — executed queries pile up here');
  });

  it('clears the connection history and empties the list, also when clearing fails', async () => {
    await ac();
    await ilerlet(150);
    await yanitla([kayit(1, 'select 1 from dual')]);
    tikla(bul('[data-eylem="temizle"]'));
    await sonunda(() => kopru.komutlar.some((k) => k.komut === 'gecmis_temizle'));
    expect(kopru.komutlar.at(-1)).toMatchObject({ komut: 'gecmis_temizle', arguman: { baglanti: 'DEV1' } });
    act(() => kopru.basarisiz(kopru.noBul('gecmis_temizle'), 'locked'));
    await act(() => bekleyenleriIlerlet());
    expect(hepsi('.gecmis-satiri')).toEqual([]);
    expect(bul('.gecmis-bos')).not.toBeNull();
  });

  it.each([
    ['a double click', (e: HTMLElement) => act(() => void e.dispatchEvent(new MouseEvent('dblclick', { bubbles: true })))],
    ['Enter on the row', (e: HTMLElement) => tus(e, 'Enter')],
  ])('%s hands the full statement back and closes', async (_, eylem) => {
    const w = await ac();
    await ilerlet(150);
    await yanitla([kayit(1, 'select *\n  from emp')]);
    eylem(bul('.gecmis-satiri'));
    expect(w.secilen).toEqual(['select *\n  from emp']);
    expect(w.kapandi()).toBe(1);
  });

  it('closes on Escape without handing anything back', async () => {
    const w = await ac();
    tus(bul('.gecmis-ara'), 'Escape');
    expect(w.kapandi()).toBe(1);
    expect(w.secilen).toEqual([]);
  });
});

describe('gecmistenEkle', () => {
  it.each<[string, string, string, string]>([
    ['', 'select 1 from dual', 'select 1 from dual', 'select 1 from dual'],
    ['  \n ', 'select 1', 'select 1', 'select 1'],
    ['select a from t', 'select 2', 'select a from t;\n\nselect 2', 'select 2'],
    ['select a from t;  \n\n', 'select 2', 'select a from t;\n\nselect 2', 'select 2'],
    ['begin\r\n  null;\r\nend;', 'select\n1', 'begin\r\n  null;\r\nend;\r\n\r\nselect\r\n1', 'select\r\n1'],
    ['x', 'a\r\nb', 'x;\n\na\nb', 'a\nb'],
  ])('%j + %j → %j', async (metin, secilen, sonuc, seciliParca) => {
    const { gecmistenEkle } = await import('./GecmisPenceresi');
    const e = gecmistenEkle(metin, secilen);
    expect(e.metin).toBe(sonuc);
    expect(e.metin.slice(e.secimBas, e.secimSon)).toBe(seciliParca);
    expect(e.secimSon).toBe(e.metin.length);
  });
});
