// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BOS_CALISMA, etkiSeviyesi, gecmisEkle, gecmisOku, gosterilenBulgular, mmss, olaylariIsle, olayIsle, type Calisma } from './tuning';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

describe('olayIsle', () => {
  const calisan: Calisma = { ...BOS_CALISMA, calisiyor: true, istekId: 5 };
  it.each([
    ['a step of this request', { ev: 'step', id: 5, text: 'a' }, { adimlar: ['a'] }],
    ['a step of an earlier request', { ev: 'step', id: 4, text: 'a' }, {}],
    ['a step without id', { ev: 'step', text: 'b' }, { adimlar: ['b'] }],
    ['a step without text', { ev: 'step', id: 5 }, { adimlar: [''] }],
    ['a result of another kind', { ev: 'result', id: 5, kind: 'pool', sonuc: { karar: { guven: 'kesin' } } }, {}],
    ['an error', { ev: 'error', id: 5, error: 'x' }, { hata: 'x' }],
    ['an error without text', { ev: 'error', id: 5 }, { hata: '' }],
    ['done', { ev: 'done', id: 5 }, { calisiyor: false }],
    ['done of an earlier request', { ev: 'done', id: 1 }, {}],
    ['a download event', { ev: 'indirme-ilerleme', alinan: 1 }, {}],
    ['the end of the plug-in', { ev: 'surec-bitti' }, { calisiyor: false, bitti: true }],
    ['not an object', [1, 2], {}],
  ])('%s', (_ad, olay, degisen) => {
    expect(olayIsle(calisan, olay).durum).toEqual({ ...calisan, ...degisen });
  });
  it('an analysis result sets the verdict and findings and asks for a history entry', () => {
    const karar = { guven: 'kesin' };
    const r = olayIsle(calisan, { ev: 'result', id: 5, kind: 'analysis', sonuc: { karar, kural_bulgulari: [{ aile: 'a' }] } });
    expect(r.durum.karar).toEqual(karar);
    expect(r.durum.bulgular).toEqual([{ aile: 'a' }]);
    expect(r.sonuc).toEqual({ karar, bulgular: [{ aile: 'a' }] });
    expect(olayIsle(calisan, { ev: 'result', id: 5, kind: 'analysis', sonuc: {} }).durum.bulgular).toEqual([]);
  });
  it('the end of a plug-in that is not running changes nothing', () => {
    expect(olayIsle(BOS_CALISMA, { ev: 'surec-bitti' }).durum).toBe(BOS_CALISMA);
  });
  it('a run of events gives what they give one by one, in order, with every finished analysis', () => {
    const sonuc = (n: number) => ({ ev: 'result', id: 5, kind: 'analysis', sonuc: { karar: { not: String(n) }, kural_bulgulari: [] } });
    const olaylar = [
      { ev: 'step', id: 5, text: 'a' },
      { ev: 'step', id: 4, text: 'eski' },
      { ev: 'step', text: 'b' },
      sonuc(1),
      { ev: 'step', id: 5, text: 'c' },
      { ev: 'error', id: 5, error: 'x' },
      sonuc(2),
      { ev: 'step', id: 5 },
      { ev: 'done', id: 5 },
      { ev: 'step', id: 5, text: 'sonra' },
    ];
    const tek = olaylar.reduce((d, o) => olayIsle(d, o).durum, calisan);
    const r = olaylariIsle(calisan, olaylar);
    expect(r.durum).toEqual(tek);
    expect(r.durum.adimlar).toEqual(['a', 'b', 'c', '', 'sonra']);
    expect(r.sonuclar.map((s) => s.karar?.not)).toEqual(['1', '2']);
    expect(olaylariIsle(calisan, [{ ev: 'step', id: 4 }, { ev: 'indirme-tamam' }]).durum).toBe(calisan);
  });
});

describe('levels, findings, time', () => {
  it.each([
    ['kesin', 'yuksek'],
    ['guclu', 'orta'],
    ['orta', 'orta'],
    ['zayif', 'dusuk'],
    [undefined, 'dusuk'],
    ['KESIN', 'dusuk'],
  ])('%s → %s', (k, e) => expect(etkiSeviyesi(k)).toBe(e));
  it('the verdict’s own finding stands in for an empty list', () => {
    const bulgu = { aile: 'x' };
    expect(gosterilenBulgular({ bulgu }, [])).toEqual([bulgu]);
    expect(gosterilenBulgular({ bulgu }, [{ aile: 'y' }])).toEqual([{ aile: 'y' }]);
    expect(gosterilenBulgular(null, [])).toEqual([]);
  });
  it.each([
    [0, '00:00'],
    [59.9, '00:59'],
    [61, '01:01'],
    [3600, '60:00'],
  ])('mmss(%d)', (s, m) => expect(mmss(s)).toBe(m));
});

describe('history', () => {
  beforeEach(() => localStorage.clear());
  it('keeps 20, newest first', () => {
    for (let i = 1; i <= 21; i++) gecmisEkle(localStorage, 'p', 'HR', { ts: String(i), sqlId: null, sqlOnizleme: '', karar: null, bulguSayisi: 0 });
    const l = gecmisOku(localStorage, 'p', 'HR');
    expect(l.length).toBe(20);
    expect(l[0].ts).toBe('21');
    expect(l.at(-1)!.ts).toBe('2');
    expect(gecmisOku(localStorage, 'p', 'SCOTT')).toEqual([]);
  });
  it.each(['{bozuk', '{"a":1}', 'null'])('unreadable %s is empty', (icerik) => {
    localStorage.setItem('eklenti-gecmis::p::HR', icerik);
    expect(gecmisOku(localStorage, 'p', 'HR')).toEqual([]);
  });
});

// ---- the view

const api = vi.hoisted(() => ({
  dinleyici: null as ((yuk: unknown) => void) | null,
  cagrilar: [] as unknown[][],
  izinli: true,
  sysdba: false,
  havuz: [] as unknown[],
  havuzBekle: null as Promise<void> | null,
  detay: null as Record<string, unknown> | null,
  gbHatasi: false,
  sonrakiId: 1,
}));
vi.mock('../api', () => ({
  HAVUZ_SAYFA_BOYUTU: 200,
  eklentiOlayDinle: (_id: string, f: (yuk: unknown) => void) => {
    api.dinleyici = f;
    return Object.assign(() => (api.dinleyici = null), { hazir: Promise.resolve(true) });
  },
  eklentiCagri: (...a: unknown[]) => (api.cagrilar.push(['cagri', ...a]), Promise.resolve(api.sonrakiId++)),
  eklentiIzinOku: () => Promise.resolve({ izinli: api.izinli, sysdba: api.sysdba, kullanici: 'HR' }),
  eklentiIzinKaydet: (...a: unknown[]) => (api.cagrilar.push(['izin', ...a]), (api.izinli = true), Promise.resolve(null)),
  eklentiGeribildirimGonder: (...a: unknown[]) => (api.cagrilar.push(['gb', ...a]), api.gbHatasi ? Promise.reject('x') : Promise.resolve(null)),
  sqlDetay: (...a: unknown[]) => (api.cagrilar.push(['detay', ...a]), Promise.resolve(api.detay)),
  sqlHavuzdaAra: async (...a: unknown[]) => {
    api.cagrilar.push(['havuz', ...a]);
    if (api.havuzBekle) await api.havuzBekle;
    return api.havuz;
  },
  planAl: () => Promise.resolve([]),
  gercekPlan: () => Promise.resolve([]),
  wsCalismaPlani: () => Promise.resolve(''),
}));

describe('TuningGorunumu', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  let mesajlar: string[];
  const bekle = () =>
    act(async () => {
      for (let i = 0; i < 8; i++) await Promise.resolve();
    });
  const bul = (s: string) => kap.querySelector<HTMLElement>(s) ?? document.querySelector<HTMLElement>(s);
  const metin = (s: string) => bul(s)?.textContent ?? null;
  async function tikla(s: string) {
    const e = bul(s);
    expect(e, s).not.toBeNull();
    act(() => e!.click());
    await bekle();
  }
  async function yaz(s: string, deger: string) {
    const e = bul(s) as HTMLInputElement | HTMLTextAreaElement;
    const ayarlayici = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(e), 'value')!.set!;
    act(() => {
      ayarlayici.call(e, deger);
      e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await bekle();
  }
  // events are applied on the next frame
  const kare = async () => {
    if (vi.isFakeTimers()) act(() => void vi.advanceTimersToNextFrame());
    else await act(() => new Promise<void>((r) => requestAnimationFrame(() => r())));
  };
  const olay = async (...yukler: unknown[]) => {
    act(() => {
      for (const y of yukler) api.dinleyici?.(y);
    });
    await kare();
    await bekle();
  };
  async function ac(ozellik: { baglanti?: string | null; formAlanlari?: string[] } = {}) {
    const { TuningGorunumu } = await import('./TuningGorunumu');
    act(() =>
      kok.render(
        <TuningGorunumu
          eklentiId="p"
          eklentiAd="Tuner"
          baglanti={ozellik.baglanti === undefined ? 'HR' : ozellik.baglanti}
          formAlanlari={ozellik.formAlanlari ?? ['sql', 'sqlid']}
          onMesaj={(m) => mesajlar.push(m)}
        />,
      ),
    );
    await bekle();
  }

  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    localStorage.clear();
    Object.assign(api, { dinleyici: null, cagrilar: [], izinli: true, sysdba: false, havuz: [], havuzBekle: null, detay: null, gbHatasi: false, sonrakiId: 1 });
    mesajlar = [];
    kap = document.createElement('div');
    document.body.appendChild(kap);
    kok = createRoot(kap);
  });
  afterEach(() => {
    act(() => kok.unmount());
    kap.remove();
    vi.useRealTimers();
  });

  it('without a connection says so and nothing else', async () => {
    await ac({ baglanti: null });
    expect(kap.textContent).toBe('Connect to a database first to run this plugin.');
  });

  it('analyzes typed SQL: steps, the verdict cards, recommendations with their count, history', async () => {
    await ac();
    expect((bul('[data-eylem="tuning-analiz"]') as HTMLButtonElement).disabled).toBe(true);
    await yaz('[data-alan="tuning-sql"]', 'select *\n  from employees');
    await tikla('[data-eylem="tuning-analiz"]');
    expect(api.cagrilar).toEqual([['cagri', 'p', 'analyze', { baglanti: 'HR', sql: 'select *\n  from employees' }]]);
    expect(metin('[data-alan="tuning-calisiyor"]')).toBe('Working… · 00:00');
    await olay({ ev: 'step', id: 1, text: 'Plan okunuyor' });
    await olay({ ev: 'step', id: 0, text: 'eski' });
    const karar = { guven: 'guclu', kaynak: 'kural', not: 'n', bulgu: { aile: 'tek' } };
    await olay({ ev: 'result', id: 1, kind: 'analysis', sonuc: { karar, kural_bulgulari: [{ kesinlik: 'kesin', aile: 'eksik_dizin', nerede: 'EMP', neden: 'full', eylem: 'CREATE INDEX i' }, { kesinlik: 'x' }] } });
    await olay({ ev: 'done', id: 1 });
    expect(bul('[data-alan="tuning-calisiyor"]')).toBeNull();
    expect([...kap.querySelectorAll('[data-alan="tuning-adimlar"] li')].map((l) => l.textContent)).toEqual(['Plan okunuyor']);
    expect(bul('[data-kart="etki"] [data-etki]')?.dataset.etki).toBe('orta');
    expect(metin('[data-kart="bulgu"] b')).toBe('2');
    expect(metin('[data-kart="kaynak"] b')).toBe('rule engine');
    expect(metin('[data-alan="tuning-oneri-sayisi"]')).toBe('2');
    await tikla('[data-tuning-sekme="oneriler"]');
    const kartlar = [...kap.querySelectorAll<HTMLElement>('.tuning-oneri')];
    expect(kartlar.map((k) => k.dataset.etki)).toEqual(['yuksek', 'dusuk']);
    expect(kartlar[0].textContent).toContain('eksik dizin');
    expect(kartlar[1].textContent).toContain('Verdict');
    await tikla('[data-tuning-sekme="gecmis"]');
    expect(kap.querySelectorAll('[data-alan="tuning-gecmis"] tbody tr').length).toBe(1);
    expect(gecmisOku(localStorage, 'p', 'HR')[0]).toMatchObject({ sqlId: null, sqlOnizleme: 'select * from employees', bulguSayisi: 2, karar });
  });

  it('a burst of a thousand steps in one task is shown whole on the next frame, with the events after it', async () => {
    await ac();
    await yaz('[data-alan="tuning-sql"]', 'select 1 from dual');
    await tikla('[data-eylem="tuning-analiz"]');
    const adimlar = Array.from({ length: 1000 }, (_, i) => ({ ev: 'step', id: 1, text: `s${i}` }));
    act(() => {
      for (const y of adimlar) api.dinleyici?.(y);
    });
    expect(bul('[data-alan="tuning-adimlar"]')).toBeNull();
    await olay({ ev: 'step', id: 1, text: 'son' }, { ev: 'done', id: 1 });
    const liste = bul('[data-alan="tuning-adimlar"]')!;
    expect(liste.dataset.adet).toBe('1001');
    // only a slice is drawn; its items are numbered by their place in the whole list
    const li = [...liste.querySelectorAll('li')];
    expect(li.length).toBeLessThan(200);
    expect(li[0].textContent).toBe(`s${Number(liste.getAttribute('start')) - 1}`);
    expect(bul('[data-alan="tuning-calisiyor"]')).toBeNull();
  });

  it('500 findings: the badge counts them all, the tab draws the slice in view', async () => {
    await ac();
    await yaz('[data-alan="tuning-sql"]', 'select 1 from dual');
    await tikla('[data-eylem="tuning-analiz"]');
    const kural_bulgulari = Array.from({ length: 500 }, (_, i) => ({ kesinlik: 'kesin', aile: `a${i}`, eylem: `e${i}` }));
    await olay({ ev: 'result', id: 1, kind: 'analysis', sonuc: { karar: { guven: 'kesin' }, kural_bulgulari } });
    expect(metin('[data-alan="tuning-oneri-sayisi"]')).toBe('500');
    await tikla('[data-tuning-sekme="oneriler"]');
    expect(bul('.tuning-oneriler')?.dataset.adet).toBe('500');
    const kartlar = [...kap.querySelectorAll('.tuning-oneri')];
    expect(kartlar.length).toBeGreaterThan(0);
    expect(kartlar.length).toBeLessThan(100);
    expect(kartlar[0].textContent).toContain('a0');
  });

  it('an empty list with a verdict finding gives one recommendation and the badge 1', async () => {
    await ac();
    await yaz('[data-alan="tuning-sql"]', 'select 1 from dual');
    await tikla('[data-eylem="tuning-analiz"]');
    await olay({ ev: 'result', id: 1, kind: 'analysis', sonuc: { karar: { guven: 'kesin', bulgu: { aile: 'a_b' } }, kural_bulgulari: [] } });
    expect(metin('[data-alan="tuning-oneri-sayisi"]')).toBe('1');
  });

  it('form_alanlari ["sqlid"]: opens in SQL ID mode, no SQL button, a pool row fills the SQL ID and loads its details', async () => {
    api.havuz = [{ SQL_ID: 'abc123', PARSING_SCHEMA_NAME: 'HR', EXECUTIONS: 1234, SQL_TEXT: 'select 1' }];
    api.detay = { SQL_ID: 'abc123', EXECUTIONS: 1234, ELAPSED_MS: 5, PLAN_HASH_VALUE: 99, SQL_FULLTEXT: 'select 1 from dual' };
    await ac({ formAlanlari: ['sqlid'] });
    expect(kap.querySelector('.tuning')?.getAttribute('data-mod')).toBe('sqlid');
    expect(bul('[data-tuning-mod="sql"]')).toBeNull();
    await tikla('[data-tuning-mod="havuz"]');
    await yaz('[data-alan="tuning-havuz-ara"]', 'select');
    await tikla('[data-eylem="tuning-havuz-ara"]');
    expect(api.cagrilar.at(-1)).toEqual(['havuz', 'HR', 'select', 0]);
    expect(metin('[data-alan="tuning-havuz-tamam"]')).toBe('All results loaded · 1');
    await tikla('.tuning-havuz-tablo tbody tr');
    expect((bul('[data-alan="tuning-sqlid"]') as HTMLInputElement).value).toBe('abc123');
    expect(api.cagrilar.at(-1)).toEqual(['detay', 'HR', 'abc123']);
    expect(metin('[data-detay="calistirma"]')).toBe('1,234');
    expect(metin('[data-detay="sure"]')).toBe('5 ms');
    expect(metin('[data-detay="schema"]')).toBe('—');
    await tikla('[data-eylem="tuning-analiz"]');
    expect(api.cagrilar.find((c) => c[0] === 'cagri')).toEqual(['cagri', 'p', 'analyze', { baglanti: 'HR', sqlid: 'abc123' }]);
  });

  it('a full page offers Load more; a pool answer after a connection change is dropped', async () => {
    api.havuz = Array.from({ length: 200 }, (_, i) => ({ SQL_ID: `s${i}` }));
    await ac();
    await tikla('[data-tuning-mod="havuz"]');
    await yaz('[data-alan="tuning-havuz-ara"]', 'x');
    await tikla('[data-eylem="tuning-havuz-ara"]');
    expect(bul('[data-eylem="tuning-havuz-daha"]')).not.toBeNull();
    api.havuz = [{ SQL_ID: 'son' }];
    await tikla('[data-eylem="tuning-havuz-daha"]');
    expect(api.cagrilar.at(-1)).toEqual(['havuz', 'HR', 'x', 200]);
    expect(metin('[data-alan="tuning-havuz-tamam"]')).toBe('All results loaded · 201');

    let birak = () => {};
    api.havuzBekle = new Promise<void>((r) => (birak = r));
    await tikla('[data-eylem="tuning-havuz-ara"]');
    await ac({ baglanti: 'SCOTT' });
    birak();
    await bekle();
    await tikla('[data-tuning-mod="havuz"]');
    expect(kap.querySelectorAll('.tuning-havuz-tablo tbody tr').length).toBe(0);
  });

  // The pool's page in its box: 22 px rows under a 24 px header, fourteen rows in view, so the
  // box is 332 px; the drawn rows and the spacers around them always make up the whole page.
  describe('the pool page is drawn only where its box shows it', () => {
    const SATIR = 22;
    const kutu = () => bul('.tuning-havuz-kutusu')!;
    const cizilen = () => [...kap.querySelectorAll<HTMLTableRowElement>('.tuning-havuz-tablo tbody tr[data-sql-id]')];
    const bosluk = () => [...kap.querySelectorAll<HTMLElement>('.tuning-havuz-bosluk')].reduce((t, e) => t + parseFloat(e.style.height), 0);
    const kaydir = async (y: number) => {
      act(() => {
        kutu().scrollTop = y;
        kutu().dispatchEvent(new Event('scroll'));
      });
      await bekle();
    };
    async function sayfaAc(adet: number, formAlanlari?: string[]) {
      api.havuz = Array.from({ length: adet }, (_, i) => ({ SQL_ID: `s${i}`, SQL_TEXT: `select ${i} from dual` }));
      await ac({ formAlanlari });
      await tikla('[data-tuning-mod="havuz"]');
      await yaz('[data-alan="tuning-havuz-ara"]', 'x');
      await tikla('[data-eylem="tuning-havuz-ara"]');
    }
    /** The rows drawn: consecutive, each numbered by its place in the page, with the spacers filling the rest. */
    function dilimDogrula(adet: number) {
      const r = cizilen();
      const ilk = Number(r[0].getAttribute('aria-rowindex')) - 2;
      expect(r.map((t) => t.dataset.sqlId)).toEqual(r.map((_, i) => `s${ilk + i}`));
      expect(r.map((t) => Number(t.getAttribute('aria-rowindex')))).toEqual(r.map((_, i) => ilk + i + 2));
      expect(bosluk() + r.length * SATIR).toBe(adet * SATIR);
      return { ilk, son: ilk + r.length };
    }

    it.each<[string, number, number, number]>([
      // [where, scrollTop, the first row in view, the last row in view]
      ['at the top', 0, 0, 13],
      ['in the middle', 150 * SATIR, 150, 163],
      ['at the end', 200 * SATIR + 24 - 332, 186, 199],
    ])('a page of 200 %s: the rows in view and a margin, the total in aria-rowcount', async (_ad, y, gorunenIlk, gorunenSon) => {
      await sayfaAc(200);
      expect(kutu().style.height).toBe('332px');
      expect(bul('.tuning-havuz-tablo')?.getAttribute('aria-rowcount')).toBe('201');
      // the frame that shows the page draws only the rows the box shows; the margin follows
      expect(dilimDogrula(200)).toEqual({ ilk: 0, son: 14 });
      await kare();
      if (y > 0) await kaydir(y);
      const { ilk, son } = dilimDogrula(200);
      expect(ilk).toBeLessThanOrEqual(gorunenIlk);
      expect(son).toBeGreaterThan(gorunenSon);
      // every row in view and a margin of five at most on each side, nowhere near the page
      expect(son - ilk).toBeGreaterThan(14);
      expect(son - ilk).toBeLessThanOrEqual(14 + 2 * 5 + 1);
    });

    it('a short page shrinks the box to its rows and draws them all', async () => {
      await sayfaAc(3);
      expect(kutu().style.height).toBe(`${24 + 3 * SATIR}px`);
      expect(dilimDogrula(3)).toEqual({ ilk: 0, son: 3 });
      expect(bul('.tuning-havuz-tablo')?.getAttribute('aria-rowcount')).toBe('4');
    });

    it('the pick of a row far down loads that row; Load more keeps the box where it was; a new search starts at the top', async () => {
      api.detay = { SQL_ID: 's180' };
      await sayfaAc(200, ['sqlid']);
      await kare();
      expect(kap.querySelector('tr[data-sql-id="s180"]')).toBeNull();
      await kaydir(175 * SATIR);
      await tikla('tr[data-sql-id="s180"] [data-eylem="tuning-havuz-sec"]');
      expect((bul('[data-alan="tuning-sqlid"]') as HTMLInputElement).value).toBe('s180');
      expect(api.cagrilar.at(-1)).toEqual(['detay', 'HR', 's180']);

      await tikla('[data-tuning-mod="havuz"]');
      await kare();
      const sonda = 200 * SATIR + 24 - 332;
      await kaydir(sonda);
      const once = cizilen().map((t) => t.dataset.sqlId);
      api.havuz = [{ SQL_ID: 's200' }];
      await tikla('[data-eylem="tuning-havuz-daha"]');
      expect(bul('.tuning-havuz-tablo')?.getAttribute('aria-rowcount')).toBe('202');
      expect(kutu().scrollTop).toBe(sonda);
      // at the page's end the slice reaches it, so the row brought joins it
      expect(once.at(-1)).toBe('s199');
      expect(cizilen().map((t) => t.dataset.sqlId)).toEqual([...once, 's200']);
      dilimDogrula(201);

      api.havuz = Array.from({ length: 200 }, (_, i) => ({ SQL_ID: `s${i}` }));
      await tikla('[data-eylem="tuning-havuz-ara"]');
      expect(kutu().scrollTop).toBe(0);
      expect(dilimDogrula(200).ilk).toBe(0);
    });
  });

  it('a vote while the post fails is stored and says saved locally; a comment goes too', async () => {
    api.gbHatasi = true;
    await ac();
    await yaz('[data-alan="tuning-sql"]', 'select 1 from dual');
    await tikla('[data-eylem="tuning-analiz"]');
    await olay({ ev: 'result', id: 1, kind: 'analysis', sonuc: { karar: { guven: 'kesin' } } });
    await tikla('[data-eylem="tuning-oy-olumlu"]');
    expect(JSON.parse(localStorage.getItem('eklenti-geribildirim::p::1')!)).toMatchObject({ yon: 'olumlu', karar: { guven: 'kesin' } });
    expect(api.cagrilar.at(-1)).toMatchObject(['gb', 'p', { type: 'feedback', eklenti_id: 'p', data: { analysis_id: 1, vote: 'up', karar: { guven: 'kesin' } } }]);
    expect(mesajlar).toEqual(['Thanks — saved locally.']);
    expect((bul('[data-eylem="tuning-yorum-gonder"]') as HTMLButtonElement).disabled).toBe(true);
    api.gbHatasi = false;
    await yaz('[data-alan="tuning-yorum"]', 'iyi');
    await tikla('[data-eylem="tuning-yorum-gonder"]');
    expect(api.cagrilar.at(-1)).toMatchObject(['gb', 'p', { type: 'feedback_comment', data: { comment: 'iyi', vote: 'up' } }]);
    expect(JSON.parse(localStorage.getItem('eklenti-geribildirim::p::1::yorum')!)).toMatchObject({ yorum: 'iyi' });
    expect(mesajlar.at(-1)).toBe('Comment sent — thanks.');
    expect(metin('[data-alan="tuning-geribildirim-bitti"]')).toBe('Thanks — saved locally.');
  });

  it('the timer ticks while running; the plug-in ending mid-run clears it', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    await ac();
    await yaz('[data-alan="tuning-sql"]', 'select 1 from dual');
    await tikla('[data-eylem="tuning-analiz"]');
    act(() => vi.advanceTimersByTime(65_250));
    expect(metin('[data-alan="tuning-calisiyor"]')).toBe('Working… · 01:05');
    await olay({ ev: 'surec-bitti' });
    expect(bul('[data-alan="tuning-calisiyor"]')).toBeNull();
    expect(metin('[data-alan="tuning-surec-bitti"]')).toBe('The plugin stopped.');
    expect(mesajlar).toEqual(['The plugin stopped.']);
    expect((bul('[data-eylem="tuning-analiz"]') as HTMLButtonElement).disabled).toBe(false);
  });

  it('asks before the first request on a connection; Deny sends nothing, Allow records and sends', async () => {
    api.izinli = false;
    api.sysdba = true;
    await ac();
    await yaz('[data-alan="tuning-sql"]', 'select 1 from dual');
    await tikla('[data-eylem="tuning-analiz"]');
    expect(metin('[data-alan="tuning-izin-metni"]')).toBe(
      'The plugin "Tuner" asks to use the connection "HR" (user HR). It will receive the password and connect to the database by itself.',
    );
    expect(bul('[data-alan="tuning-izin-sysdba"]')).not.toBeNull();
    await tikla('[data-eylem="tuning-izin-reddet"]');
    expect(api.cagrilar).toEqual([]);
    expect(mesajlar).toEqual(['Nothing was sent: "Tuner" may not use "HR".']);
    expect(bul('.tuning-izin')).toBeNull();
    await tikla('[data-eylem="tuning-analiz"]');
    await tikla('[data-eylem="tuning-izin-ver"]');
    expect(api.cagrilar).toEqual([['izin', 'p', 'HR'], ['cagri', 'p', 'analyze', { baglanti: 'HR', sql: 'select 1 from dual' }]]);
    await olay({ ev: 'done', id: 1 });
    await tikla('[data-eylem="tuning-analiz"]');
    expect(api.cagrilar.filter((c) => c[0] === 'izin').length).toBe(1);
    expect(bul('.tuning-izin')).toBeNull();
  });
});
