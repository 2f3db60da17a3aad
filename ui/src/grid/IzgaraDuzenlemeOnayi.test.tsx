// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

let kap: HTMLDivElement;
let kok: Root;

beforeEach(() => {
  vi.resetModules();
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  localStorage.setItem('ayarlar', JSON.stringify({ dil: 'en' }));
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});
afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const dugme = (e: string) => document.querySelector<HTMLButtonElement>(`[data-eylem="${e}"]`)!;

async function ciz(o: { ifadeler: string[]; uretim: boolean; calistir: (i: string) => Promise<unknown> }) {
  const { IzgaraDuzenlemeOnayi } = await import('./IzgaraDuzenlemeOnayi');
  const bitti = vi.fn();
  const kapat = vi.fn();
  act(() => kok.render(<IzgaraDuzenlemeOnayi baglanti="HR" {...o} bitti={bitti} kapat={kapat} />));
  return { bitti, kapat };
}

describe('edit confirmation', () => {
  it('holds the run on production until the tick, then runs every statement in order', async () => {
    const giden: string[] = [];
    const { bitti } = await ciz({ ifadeler: ['UPDATE t SET\n    "A" = NULL\nWHERE ROWID = \'R1\'', "DELETE FROM t\nWHERE ROWID = 'R2'"], uretim: true, calistir: async (i) => giden.push(i) });
    expect(document.querySelector('.guncelleme-onay h2')!.textContent).toBe('Apply changes — HR');
    expect(document.querySelector('[data-alan="guncelle-ifadeler"]')!.textContent).toBe("UPDATE t SET\n    \"A\" = NULL\nWHERE ROWID = 'R1';\n\nDELETE FROM t\nWHERE ROWID = 'R2';");
    expect(document.querySelector('.guncelleme-onay p')!.textContent).toContain('An emptied cell is written as NULL.');
    expect(dugme('guncelle-calistir').disabled).toBe(true);
    act(() => document.querySelector<HTMLInputElement>('[data-alan="guncelle-uretim"]')!.click());
    expect(dugme('guncelle-calistir').disabled).toBe(false);
    await act(async () => dugme('guncelle-calistir').click());
    expect(giden).toHaveLength(2);
    expect(bitti).toHaveBeenCalledTimes(1);
  });

  it('stops at a failing statement, shows it, and runs only the rest on the next try', async () => {
    const giden: string[] = [];
    let bozuk = true;
    const { bitti, kapat } = await ciz({
      ifadeler: ['DELETE FROM t\nWHERE ROWID = \'1\'', 'DELETE FROM t\nWHERE ROWID = \'2\'', 'DELETE FROM t\nWHERE ROWID = \'3\''],
      uretim: false,
      calistir: async (i) => {
        if (i.includes("'2'") && bozuk) throw 'ORA-02292: integrity constraint violated';
        giden.push(i);
      },
    });
    expect(document.querySelector('.guncelleme-onay p')!.textContent).not.toContain('NULL');
    await act(async () => dugme('guncelle-calistir').click());
    expect(document.querySelector('[data-alan="guncelle-hata"]')!.textContent).toContain('ORA-02292');
    expect(giden).toHaveLength(1);
    expect(bitti).not.toHaveBeenCalled();
    bozuk = false;
    await act(async () => dugme('guncelle-calistir').click());
    expect(giden.map((i) => i.slice(-3))).toEqual(["'1'", "'2'", "'3'"]);
    expect(bitti).toHaveBeenCalledTimes(1);
    expect(kapat).not.toHaveBeenCalled();
  });

  it('cannot be closed while running', async () => {
    let bitir: () => void = () => undefined;
    const { kapat } = await ciz({ ifadeler: ["DELETE FROM t\nWHERE ROWID = '1'"], uretim: false, calistir: () => new Promise<void>((c) => (bitir = c)) });
    await act(async () => dugme('guncelle-calistir').click());
    expect(dugme('guncelle-calistir').textContent).toBe('Running…');
    expect(dugme('guncelle-vazgec').disabled).toBe(true);
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(kapat).not.toHaveBeenCalled();
    await act(async () => bitir());
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(kapat).toHaveBeenCalledTimes(1);
  });
});
