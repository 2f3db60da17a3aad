import { describe, expect, it } from 'vitest';
import { isciGuncel, listeyiAyristir } from './betikOnbellegi';

describe("the build's script list", () => {
  const iyi = { surum: '20bdd34ee0bd94ac', betikler: ['/assets/index-D48gwfMc.js', '/assets/editor.worker-BTloj6Xa.js'] };
  it.each([
    ["the build's own list", JSON.stringify(iyi), iyi],
    ['not JSON', '<html>', null],
    ['no list', JSON.stringify({ surum: iyi.surum }), null],
    ['an empty list', JSON.stringify({ surum: iyi.surum, betikler: [] }), null],
    ['a version that is not a hash', JSON.stringify({ ...iyi, surum: '../x' }), null],
    ['a script outside the assets', JSON.stringify({ ...iyi, betikler: ['/index.html'] }), null],
    ['a path that climbs out', JSON.stringify({ ...iyi, betikler: ['/assets/../sw.js'] }), null],
    ['another origin', JSON.stringify({ ...iyi, betikler: ['https://x.example/assets/a.js'] }), null],
    ['a value that is not a text', JSON.stringify({ ...iyi, betikler: [7] }), null],
  ])('%s', (_ad, metin, beklenen) => {
    expect(listeyiAyristir(metin)).toEqual(beklenen);
  });
});

describe("whether the worker serving the page is this build's", () => {
  it.each([
    ['tsvdl://app/sw.js?surum=20bdd34ee0bd94ac', true],
    ['tsvdl://app/sw.js?surum=0123456789abcdef', false],
    ['tsvdl://app/sw.js', false],
    ['tsvdl://app/baska.js?surum=20bdd34ee0bd94ac', false],
    [undefined, false],
  ])('%s', (adres, beklenen) => {
    expect(isciGuncel(adres, '20bdd34ee0bd94ac')).toBe(beklenen);
  });
});
