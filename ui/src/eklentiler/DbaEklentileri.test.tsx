// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EklentiGirdisi } from '../api';
import { formAlanlari, modelUyarisi } from './dbaEklentileri';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

const api = vi.hoisted(() => ({
  liste: [] as unknown[],
  cagrilar: [] as string[][],
  baslatHatasi: null as string | null,
  baslatBekle: null as Promise<void> | null,
}));

const komutlar = vi.hoisted(() => ({
  eklentiListele: () => (api.cagrilar.push(['listele']), Promise.resolve(api.liste)),
  eklentiBaslat: async (id: string) => {
    api.cagrilar.push(['baslat', id]);
    if (api.baslatBekle) await api.baslatBekle;
    if (api.baslatHatasi) throw api.baslatHatasi;
    api.liste = api.liste.map((e) => ((e as EklentiGirdisi).id === id ? { ...(e as EklentiGirdisi), calisiyor: true } : e));
    return null;
  },
  eklentiDurdur: (id: string) => {
    api.cagrilar.push(['durdur', id]);
    api.liste = api.liste.map((e) => ((e as EklentiGirdisi).id === id ? { ...(e as EklentiGirdisi), calisiyor: false } : e));
    return Promise.resolve(null);
  },
  eklentiOlayDinle: () => Object.assign(() => undefined, { hazir: Promise.resolve(true) }),
  HAVUZ_SAYFA_BOYUTU: 200,
  dbaOzet: () => Promise.resolve({}),
  dbaOturumlar: () => Promise.resolve([]),
  dbaKilitler: () => Promise.resolve({ kokler: [], bekleyenler: [] }),
  dbaAlertLog: () => Promise.resolve([]),
  dbaRedoUndoTemp: () => Promise.resolve({}),
  dbaKill: () => Promise.resolve(''),
  dbaOturumDetay: () => Promise.resolve(null),
  dbaLongops: () => Promise.resolve([]),
  oturumSidBul: () => Promise.resolve(null),
}));
vi.mock('../api', () => komutlar);
vi.mock('../api/komutlar', () => komutlar);

function eklenti(id: string, ek: Partial<EklentiGirdisi> = {}): EklentiGirdisi {
  return {
    id,
    ad: `Ad ${id}`,
    surum: '1',
    giris_noktasi: 'p',
    protokol: 'json-lines-v1',
    izinler: [],
    args: [],
    sekme: null,
    llm_sunucu: null,
    geribildirim_url: null,
    geribildirim_basliklar: null,
    calisiyor: false,
    ...ek,
  };
}
const llm = { binary: 's', args: [], port: 1, model_dosyasi: 'm.gguf', model_url: null, model_url_basliklar: null };

describe('modelUyarisi', () => {
  it.each([
    ['no server', {}, null],
    ['model ready', { llm_sunucu: llm, model_hazir: true }, null],
    ['downloading', { llm_sunucu: llm, model_hazir: false, model_indiriliyor: true, model_duraklatilmis: false }, 'eklentiler.model-indiriliyor-dba'],
    ['paused', { llm_sunucu: llm, model_hazir: false, model_indiriliyor: false, model_duraklatilmis: true }, 'eklentiler.model-duraklatildi-dba'],
    ['missing', { llm_sunucu: llm, model_hazir: false, model_indiriliyor: false, model_duraklatilmis: false }, 'eklentiler.model-eksik-dba'],
  ] as const)('%s', (_ad, ek, beklenen) => {
    expect(modelUyarisi(eklenti('a', ek as Partial<EklentiGirdisi>))).toBe(beklenen);
  });
});

describe('formAlanlari', () => {
  it.each([
    [null, ['sql', 'sqlid']],
    [{}, ['sql', 'sqlid']],
    [{ form_alanlari: 'sql' }, ['sql', 'sqlid']],
    [{ form_alanlari: ['sqlid'] }, ['sqlid']],
    [{ form_alanlari: ['havuz', 3, 'sql'] }, ['havuz', 'sql']],
  ])('%j', (sekme, beklenen) => {
    expect(formAlanlari(eklenti('a', { sekme }))).toEqual(beklenen);
  });
});

describe('the DBA panel with plug-ins', () => {
  let kok: Root;
  let kap: HTMLDivElement;
  let mesajlar: string[];
  const bekle = () =>
    act(async () => {
      for (let i = 0; i < 8; i++) await Promise.resolve();
    });
  const bul = (s: string) => kap.querySelector<HTMLElement>(s);
  async function tikla(s: string) {
    const e = bul(s);
    expect(e, s).not.toBeNull();
    act(() => e!.click());
    await bekle();
  }
  async function ac(istek: { sekme: 'ozet' | 'oturumlar'; sayac: number } | null = null) {
    const { DbaPaneli } = await import('../dba/DbaPaneli');
    act(() =>
      kok.render(
        <DbaPaneli
          baglanti="HR"
          prod={false}
          ortam="dev"
          kimlik={null}
          onMesaj={(m) => mesajlar.push(m)}
          onOlcum={() => {}}
          istek={istek}
          gorunur
        />,
      ),
    );
    await bekle();
  }

  beforeEach(() => {
    globalThis.IS_REACT_ACT_ENVIRONMENT = true;
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    api.liste = [];
    api.cagrilar = [];
    api.baslatHatasi = null;
    api.baslatBekle = null;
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

  it('shows no group without plug-ins, and one button per plug-in with the running dot', async () => {
    await ac();
    expect(bul('[data-grup="eklentiler"]')).toBeNull();
    api.liste = [eklenti('a'), eklenti('b', { calisiyor: true })];
    act(() => vi.advanceTimersByTime(4000));
    await bekle();
    expect(bul('[data-grup="eklentiler"] .dba-grup-baslik')?.textContent).toBe('PLUGINS');
    expect(bul('[data-eklenti="a"]')?.title).toBe('Ad a');
    expect(bul('[data-eklenti="a"] .eklenti-calisiyor-nokta')).toBeNull();
    expect(bul('[data-eklenti="b"] .eklenti-calisiyor-nokta')?.title).toBe('Running');
  });

  it.each([
    ['a plain plug-in', {}, null, false],
    ['a missing model', { llm_sunucu: llm, model_hazir: false }, 'Model not downloaded yet. Download it from the Plugins panel (top bar) first.', true],
    ['a paused model', { llm_sunucu: llm, model_hazir: false, model_duraklatilmis: true }, 'Model download is paused. Resume it from the Plugins panel (top bar) before starting.', true],
    ['a downloading model', { llm_sunucu: llm, model_hazir: false, model_indiriliyor: true }, 'Model is downloading — the plugin can be started once it finishes.', true],
    ['a ready model', { llm_sunucu: llm, model_hazir: true }, null, false],
  ])('%s: warning and Start', async (_ad, ek, uyari, kapali) => {
    api.liste = [eklenti('a', ek as Partial<EklentiGirdisi>)];
    await ac();
    await tikla('[data-eklenti="a"]');
    expect(bul('[data-eklenti-alani="a"] b')?.textContent).toBe('Ad a');
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Stopped');
    expect(bul('[data-alan="eklenti-uyari"]')?.textContent ?? null).toBe(uyari);
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(kapali);
    expect(bul('.dba-sekme.secili')?.getAttribute('data-eklenti')).toBe('a');
  });

  it('Start runs the plug-in, is disabled meanwhile, and the list is fetched again; Stop stops it', async () => {
    api.liste = [eklenti('a')];
    await ac();
    await tikla('[data-eklenti="a"]');
    let birak = () => {};
    api.baslatBekle = new Promise<void>((r) => (birak = r));
    await tikla('[data-eylem="eklenti-baslat"]');
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(true);
    const once = api.cagrilar.filter((c) => c[0] === 'listele').length;
    birak();
    await bekle();
    expect(api.cagrilar.filter((c) => c[0] === 'listele').length).toBe(once + 1);
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Running');
    expect(bul('[data-eklenti="a"] .eklenti-calisiyor-nokta')).not.toBeNull();
    expect(bul('.dba-eklenti-gorunum')?.getAttribute('data-form-alanlari')).toBe('sql,sqlid');
    await tikla('[data-eylem="eklenti-durdur"]');
    expect(api.cagrilar.at(-2)).toEqual(['durdur', 'a']);
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Stopped');
  });

  it('Stop gives up a start that waits for its server, and the start it ended is not shown as an error', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm, model_hazir: true })];
    await ac();
    await tikla('[data-eklenti="a"]');
    expect(bul('[data-eylem="eklenti-durdur"]')).toBeNull();
    let birak = () => {};
    api.baslatBekle = new Promise<void>((r) => (birak = r));
    await tikla('[data-eylem="eklenti-baslat"]');
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Starting…');
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(true);
    await tikla('[data-eylem="eklenti-durdur"]');
    expect(api.cagrilar).toContainEqual(['durdur', 'a']);
    api.baslatHatasi = 'The plugin start was stopped.';
    birak();
    await bekle();
    expect(mesajlar).toEqual([]);
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Stopped');
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(false);
  });

  it('another plug-in picked while one starts is its own: Stopped, Start enabled; Stop back on the first hides its end', async () => {
    api.liste = [eklenti('a', { llm_sunucu: llm, model_hazir: true }), eklenti('b')];
    await ac();
    await tikla('[data-eklenti="a"]');
    let birak = () => {};
    api.baslatBekle = new Promise<void>((r) => (birak = r));
    await tikla('[data-eylem="eklenti-baslat"]');
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Starting…');

    await tikla('[data-eklenti="b"]');
    expect(bul('[data-eklenti-alani="b"] [data-alan="eklenti-durum"]')?.textContent).toBe('Stopped');
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(false);
    expect(bul('[data-eylem="eklenti-durdur"]')).toBeNull();

    // Back on the first, the list says it is starting; Stop there gives that start up.
    api.liste = [eklenti('a', { llm_sunucu: llm, model_hazir: true, baslatiliyor: true }), eklenti('b')];
    await tikla('[data-eklenti="a"]');
    act(() => vi.advanceTimersByTime(4000));
    await bekle();
    expect(bul('[data-eklenti-alani="a"] [data-alan="eklenti-durum"]')?.textContent).toBe('Starting…');
    await tikla('[data-eylem="eklenti-durdur"]');
    expect(api.cagrilar).toContainEqual(['durdur', 'a']);
    api.baslatHatasi = 'The plugin was stopped while it was starting: a';
    birak();
    await bekle();
    expect(mesajlar).toEqual([]);
  });

  it('a start begun elsewhere shows Starting… and offers Stop', async () => {
    api.liste = [eklenti('a', { baslatiliyor: true })];
    await ac();
    await tikla('[data-eklenti="a"]');
    expect(bul('[data-alan="eklenti-durum"]')?.textContent).toBe('Starting…');
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(true);
    await tikla('[data-eylem="eklenti-durdur"]');
    expect(api.cagrilar).toContainEqual(['durdur', 'a']);
  });

  it('a failed start is shown and the list is not fetched', async () => {
    api.liste = [eklenti('a')];
    await ac();
    await tikla('[data-eklenti="a"]');
    api.baslatHatasi = 'eklenti başlatılamadı (a): No such file or directory (os error 2)';
    const once = api.cagrilar.length;
    await tikla('[data-eylem="eklenti-baslat"]');
    expect(mesajlar).toEqual([api.baslatHatasi]);
    expect(api.cagrilar.slice(once)).toEqual([['baslat', 'a']]);
    expect((bul('[data-eylem="eklenti-baslat"]') as HTMLButtonElement).disabled).toBe(false);
  });

  it('a DBA view button or a view request clears the selection; a plug-in that goes away shows nothing', async () => {
    api.liste = [eklenti('a')];
    await ac();
    await tikla('[data-eklenti="a"]');
    await tikla('[data-sekme="oturumlar"]');
    expect(bul('[data-eklenti-alani]')).toBeNull();
    expect(bul('.dba-sekme.secili')?.getAttribute('data-sekme')).toBe('oturumlar');
    await tikla('[data-eklenti="a"]');
    expect(bul('[data-eklenti-alani="a"]')).not.toBeNull();
    await ac({ sekme: 'ozet', sayac: 1 });
    expect(bul('[data-eklenti-alani]')).toBeNull();
    expect(bul('.dba-sekme.secili')?.getAttribute('data-sekme')).toBe('ozet');

    await tikla('[data-eklenti="a"]');
    api.liste = [];
    act(() => vi.advanceTimersByTime(4000));
    await bekle();
    expect(bul('[data-eklenti-alani]')?.textContent).toBe('');
  });
});
