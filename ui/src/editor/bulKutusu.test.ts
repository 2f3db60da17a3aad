// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { bulKutusuSekmeleri } from './bulKutusu';

const kutu = () => {
  const kok = document.createElement('div');
  kok.innerHTML = [
    '<input id="girdi">',
    '<textarea id="alan" tabindex="0"></textarea>',
    '<div id="dugme" role="button" tabindex="2"></div>',
    '<div id="kutucuk" role="checkbox"></div>',
    '<span id="duz"></span>',
    '<div id="zaten" tabindex="-1"></div>',
  ].join('');
  return kok;
};
const sekmeler = (kok: HTMLElement) =>
  Object.fromEntries([...kok.querySelectorAll('[id]')].map((e) => [e.id, e.getAttribute('tabindex')]));

describe('find box tab order', () => {
  it('takes every focusable element out of the tab order while hidden, and gives the old order back', () => {
    const kok = kutu();
    const once = sekmeler(kok);
    bulKutusuSekmeleri(kok, true);
    expect(sekmeler(kok)).toEqual({ girdi: '-1', alan: '-1', dugme: '-1', kutucuk: '-1', duz: null, zaten: '-1' });
    bulKutusuSekmeleri(kok, false);
    expect(sekmeler(kok)).toEqual(once);
    expect(kok.querySelector('[data-tsvdl-tabindex]')).toBeNull();
  });

  it('keeps the first remembered order when it is hidden twice', () => {
    const kok = kutu();
    bulKutusuSekmeleri(kok, true);
    bulKutusuSekmeleri(kok, true);
    bulKutusuSekmeleri(kok, false);
    expect(sekmeler(kok)).toMatchObject({ girdi: null, alan: '0', dugme: '2', kutucuk: null });
  });
});
