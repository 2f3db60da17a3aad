import { describe, expect, it } from 'vitest';
import { paletIsiticisiOlustur } from './paletIsitma';

function elle() {
  const cagrilar: string[] = [];
  const bekleyen: Array<{ coz: () => void; reddet: () => void }> = [];
  const ara = (b: string) =>
    new Promise<unknown>((coz, reddet) => {
      cagrilar.push(b);
      bekleyen.push({ coz: () => coz([]), reddet: () => reddet(new Error('ORA-12541')) });
    });
  return { cagrilar, bekleyen, ara };
}

describe('palette warm-up', () => {
  it('builds once while a build runs, once more after it, and per connection', async () => {
    const e = elle();
    const i = paletIsiticisiOlustur(e.ara);
    i.isit('HR');
    i.isit('HR');
    i.isit('HR');
    i.isit('SCOTT');
    expect(e.cagrilar).toEqual(['HR', 'SCOTT']);
    e.bekleyen[0]!.coz();
    await Promise.resolve();
    await Promise.resolve();
    await Promise.resolve();
    // the catalogue changed while HR's copy was being built: that copy may be stale
    expect(e.cagrilar).toEqual(['HR', 'SCOTT', 'HR']);
    e.bekleyen[1]!.coz();
    e.bekleyen[2]!.coz();
    await i.bosta();
    expect(e.cagrilar).toEqual(['HR', 'SCOTT', 'HR']);
  });

  it('a failed build is quiet and does not stop the next one', async () => {
    const e = elle();
    const i = paletIsiticisiOlustur(e.ara);
    i.isit('HR');
    e.bekleyen[0]!.reddet();
    await i.bosta();
    i.isit('HR');
    expect(e.cagrilar).toEqual(['HR', 'HR']);
    e.bekleyen[1]!.coz();
    await i.bosta();
  });
});
