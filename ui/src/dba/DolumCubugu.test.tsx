// @vitest-environment jsdom
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { ayarlariGuncelle } from '../ayarlar/depo';
import { DolumCubugu } from './DolumCubugu';
import { cpuPayi } from './yonetimMantik';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

afterEach(() => ayarlariGuncelle({ dil: 'en' }));

function cubuk(deger: number): { metin: string; sinif: string } {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  const kap = document.createElement('div');
  const kok = createRoot(kap);
  act(() => kok.render(<DolumCubugu deger={deger} />));
  const yazi = kap.querySelector('.dolum > span:last-child');
  const sonuc = { metin: yazi?.textContent ?? '', sinif: yazi?.className ?? '' };
  act(() => kok.unmount());
  return sonuc;
}

describe('percentages in the DBA views follow the UI language', () => {
  it.each([
    ['en', 79, '79%', 'soluk'],
    ['en', 85, '85%', 'hata-renk'],
    ['en', 84.9, '84.9%', 'soluk'],
    ['tr', 79, '%79', 'soluk'],
    ['tr', 84.9, '%84,9', 'soluk'],
  ] as const)('%s: a tablespace at %s per cent reads "%s", drawn %s', (dil, deger, metin, sinif) => {
    ayarlariGuncelle({ dil });
    expect(cubuk(deger)).toEqual({ metin, sinif });
  });

  it.each([
    ['en', 90, '90%'],
    ['tr', 90, '%90'],
    ['tr', '12.5', '%12,5'],
  ] as const)('%s: a CPU share of %s reads "%s"', (dil, v, metin) => {
    ayarlariGuncelle({ dil });
    expect(cpuPayi({ MGMT_P1: v })).toBe(metin);
  });
});
