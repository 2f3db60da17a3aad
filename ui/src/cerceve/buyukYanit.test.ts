import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sahteKopruOlustur, bekleyenleriIlerlet, type SahteKopru } from '../test/sahteKopru';
import { kopruAl, kopruAyarla, xhrIleOku, YANIT_OKUNAMADI, type KopruSinyali } from './kopru';
import { invoke } from './cekirdek';

// The bridge's large-answer signal, fired by the test as the back end would.
function buyukYanitSinyali() {
  const isleyiciler = new Set<(no: number, basarili: boolean, yol: string) => void>();
  const s: KopruSinyali<[number, boolean, string]> & { yay(no: number, basarili: boolean, yol: string): void } = {
    connect: (f) => void isleyiciler.add(f),
    yay: (no, basarili, yol) => {
      for (const f of [...isleyiciler]) f(no, basarili, yol);
    },
  };
  return s;
}

let kopru: SahteKopru & {
  buyukYanit: ReturnType<typeof buyukYanitSinyali>;
};
// What the program's scheme holds: each body is handed out once.
let tutulan: Map<string, string>;
let okunan: string[];

async function oku(yol: string): Promise<string> {
  okunan.push(yol);
  const govde = tutulan.get(yol);
  tutulan.delete(yol);
  if (govde === undefined) throw new Error(`${yol}: 404`);
  return govde;
}

beforeEach(() => {
  const k = sahteKopruOlustur('main');
  // a call whose answer may come through the scheme is recorded as 'semadan:<command>'
  const invoke = k.invoke.bind(k);
  kopru = Object.assign(k, {
    buyukYanit: buyukYanitSinyali(),
    invoke: (no: number, komut: string, argumanJson: string, semadan?: boolean) =>
      invoke(no, semadan === true ? `semadan:${komut}` : komut, argumanJson),
  });
  tutulan = new Map();
  okunan = [];
  kopruAyarla(kopru, oku);
});

describe('large answers read from the scheme', () => {
  const sayfa = { kolonlar: ['N', 'AD'], satirlar: Array.from({ length: 500 }, (_, i) => ({ N: i, AD: `satır ${i}` })), bitti: false };

  it.each([
    ['a result resolves the call with the parsed body', true, sayfa, 'resolves'],
    ['an error rejects it with the error text', false, 'ORA-01013: user requested cancel of current operation', 'rejects'],
  ] as const)('%s', async (_ad, basarili, govde, sonuc) => {
    const cagri = invoke('ws_devam', { baglanti: 'HR', ws: 1, adet: 500 });
    await bekleyenleriIlerlet();
    tutulan.set('/.yanit/a1', JSON.stringify(govde));
    kopru.buyukYanit.yay(kopru.noBul('semadan:ws_devam'), basarili, '/.yanit/a1');
    if (sonuc === 'resolves') await expect(cagri).resolves.toEqual(govde);
    else await expect(cagri).rejects.toEqual(govde);
    expect(okunan).toEqual(['/.yanit/a1']);
  });

  it('rejects the call when the body cannot be read, and answers it only once', async () => {
    const cagri = invoke('ws_calistir', { sql: 'select 1 from dual' });
    await bekleyenleriIlerlet();
    const no = kopru.noBul('semadan:ws_calistir');
    kopru.buyukYanit.yay(no, true, '/.yanit/gitmis');
    // a later answer under the same number finds nobody waiting
    kopru.basarili(no, 'gec');
    await expect(cagri).rejects.toBe(YANIT_OKUNAMADI);
  });

  it('leaves alone a body nobody here waits for: it may be another caller\'s in the page', async () => {
    await kopruAl();
    tutulan.set('/.yanit/b2', '[1]');
    kopru.buyukYanit.yay(77, true, '/.yanit/b2');
    await bekleyenleriIlerlet();
    expect(okunan).toEqual([]);
    expect(tutulan.get('/.yanit/b2')).toBe('[1]');
  });

  it('settles each call by its own number while a large body is still on its way', async () => {
    let birak!: () => void;
    const yolda = new Promise<void>((coz) => (birak = coz));
    kopruAyarla(kopru, async (yol) => {
      await yolda;
      return oku(yol);
    });
    const buyuk = invoke('ws_devam');
    const kucuk = invoke('db_ping');
    await bekleyenleriIlerlet();
    tutulan.set('/.yanit/c3', '{"bitti":true}');
    kopru.buyukYanit.yay(kopru.noBul('semadan:ws_devam'), true, '/.yanit/c3');
    kopru.basarili(kopru.noBul('semadan:db_ping'), 'pong');
    await expect(kucuk).resolves.toBe('pong');
    birak();
    await expect(buyuk).resolves.toEqual({ bitti: true });
  });
});

describe('the mark on a call', () => {
  // A bridge without the large-answer signal could not deliver such an answer: its calls carry no
  // mark, and the bridge answers them all through the channel.
  it.each([
    ['with the large-answer signal', true, [1, 'ws_devam', '{"adet":5}', true]],
    ['without it', false, [1, 'ws_devam', '{"adet":5}']],
  ] as const)('a bridge %s is called with the arguments it reads', async (_ad, sinyalli, beklenen) => {
    const k = sahteKopruOlustur('main');
    const gelen: unknown[][] = [];
    k.invoke = (...argumanlar: unknown[]) => void gelen.push(argumanlar);
    kopruAyarla(sinyalli ? Object.assign(k, { buyukYanit: buyukYanitSinyali() }) : k, oku);
    void invoke('ws_devam', { adet: 5 });
    await bekleyenleriIlerlet();
    expect(gelen).toEqual([beklenen]);
  });
});

describe('xhrIleOku', () => {
  type Yanit = { status: number; metin?: string } | 'ag-hatasi';
  // A stand-in for the page's XMLHttpRequest: answers each GET from a table of paths.
  class SahteIstek {
    static yanitlar: Map<string, Yanit> = new Map();
    static acilan: { yontem: string; yol: string }[] = [];
    status = 0;
    responseText = '';
    responseType = '';
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    private yol = '';
    open(yontem: string, yol: string) {
      SahteIstek.acilan.push({ yontem, yol });
      this.yol = yol;
    }
    send() {
      const y = SahteIstek.yanitlar.get(this.yol);
      queueMicrotask(() => {
        if (!y || y === 'ag-hatasi') return this.onerror?.();
        this.status = y.status;
        this.responseText = y.metin ?? '';
        this.onload?.();
      });
    }
  }

  beforeEach(() => {
    SahteIstek.yanitlar = new Map<string, Yanit>([
      ['/.yanit/tamam', { status: 200, metin: '{"a":"ç"}' }],
      ['/.yanit/yok', { status: 404 }],
      ['/.yanit/kopuk', 'ag-hatasi'],
    ]);
    SahteIstek.acilan = [];
    vi.stubGlobal('XMLHttpRequest', SahteIstek);
  });
  afterEach(() => vi.unstubAllGlobals());

  it('gives the body of a 200 answer as text, asked for with one GET', async () => {
    await expect(xhrIleOku('/.yanit/tamam')).resolves.toBe('{"a":"ç"}');
    expect(SahteIstek.acilan).toEqual([{ yontem: 'GET', yol: '/.yanit/tamam' }]);
  });

  it.each(['/.yanit/yok', '/.yanit/kopuk'])('rejects for %s', async (yol) => {
    await expect(xhrIleOku(yol)).rejects.toThrow(yol);
  });
});
