// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { OzetSekmesi } from './OzetSekmesi';

declare global {
  // eslint-disable-next-line no-var
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}

let kok: Root;
let kap: HTMLDivElement;

beforeEach(() => {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  kap = document.createElement('div');
  document.body.appendChild(kap);
  kok = createRoot(kap);
});

afterEach(() => {
  act(() => kok.unmount());
  kap.remove();
});

const SAKIN = { OTURUM: '41', AKTIF: '3', BLOKLU: '0', INVALID: '7', BOZUK_JOB: '0', EN_DOLU_TS: '84.9' };

/** The counters whose cards are drawn as an alarm, in card order. */
function alarmlar(sayaclar: Record<string, string>): string[] {
  act(() => kok.render(<OzetSekmesi veri={{ sayaclar: [sayaclar], bekleyenler: [] }} hata={false} />));
  const kartlar = [...kap.querySelectorAll<HTMLElement>('.dba-sayaclar .dba-kart')];
  expect(kartlar.map((k) => k.dataset.sayac)).toEqual(['OTURUM', 'AKTIF', 'BLOKLU', 'INVALID', 'BOZUK_JOB', 'EN_DOLU_TS']);
  return kartlar.filter((k) => k.classList.contains('kritik')).map((k) => k.dataset.sayac ?? '');
}

describe('overview counter cards', () => {
  it.each<[string, Record<string, string>, string[]]>([
    ['all below their thresholds, many sessions and invalid objects', SAKIN, []],
    ['one blocked session', { ...SAKIN, BLOKLU: '1' }, ['BLOKLU']],
    ['a broken job', { ...SAKIN, BOZUK_JOB: '2' }, ['BOZUK_JOB']],
    ['the fullest tablespace at 85', { ...SAKIN, EN_DOLU_TS: '85' }, ['EN_DOLU_TS']],
    ['all three past', { ...SAKIN, BLOKLU: '4', BOZUK_JOB: '1', EN_DOLU_TS: '99.5' }, ['BLOKLU', 'BOZUK_JOB', 'EN_DOLU_TS']],
    ['missing values count as 0', { OTURUM: '1' }, []],
  ])('%s', (_ad, sayaclar, beklenen) => expect(alarmlar(sayaclar)).toEqual(beklenen));

  it('marks no group as a whole', () => {
    alarmlar({ ...SAKIN, BLOKLU: '1' });
    expect(kap.querySelector('.dba-sayaclar')?.classList.contains('kritik')).toBe(false);
  });
});
