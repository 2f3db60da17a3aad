import { describe, expect, it, vi } from 'vitest';
import type { Sekme } from '../sekmeler/model';
import { yerImiKaynaginiAc, type KaynakOrtami } from './kaynakSekmeleri';

const PKG = { owner: 'HR', tip: 'PACKAGE BODY', obje: 'PKG' };
const sekme = (kaynak: object, baglanti: string | null, id = 'kaynak-geri-0') => ({ id, tur: 'kaynak', baslik: 'x', kaynak, baglanti }) as Sekme;

describe("opening a source's bookmark", () => {
  it.each([
    ['its own connection, whatever is open or active', 'TEST', [sekme(PKG, 'PROD')], 'TEST'],
    ['kept without one: the connection of an open tab of the object', undefined, [sekme({ ...PKG, obje: 'DIGER' }, 'QA', 'a'), sekme(PKG, 'PROD', 'b')], 'PROD'],
    ['kept without one, no tab of the object open: the active connection', undefined, [sekme({ ...PKG, obje: 'DIGER' }, 'QA')], 'DEV'],
  ] as const)('opens on %s', (_ad, baglanti, acik, beklenen) => {
    const gorunumAc = vi.fn();
    const o = { acici: { gorunumAc, worksheetAc: vi.fn(), guncelle: vi.fn() }, aktifBaglanti: () => 'DEV' } satisfies KaynakOrtami;
    expect(yerImiKaynaginiAc(o, PKG, baglanti, acik)).toBe(true);
    expect(gorunumAc.mock.calls[0][0]).toMatchObject({ tur: 'kaynak', kaynak: PKG, baglanti: beklenen });
  });
});
