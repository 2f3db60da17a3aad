// Speed of the splitter and the formatter on worksheet-sized scripts. Run by hand:
//   cd ui && npx vitest bench --run src/editor/editor.bench.ts
// Besides vitest's table, the medians of the split pair are printed side by side.
import { afterAll, bench, describe } from 'vitest';
import { bolmeOnbelleginiBosalt, ifadeleriBol, tamBol } from './ifadeBolucu';
import { sqlBicimlendir } from './bicimlendirici';
import { rastgeleBetik, tohumluRastgele } from './betikUretici';

function betikUret(tohum: number, boy: number): string {
  const r = tohumluRastgele(tohum);
  let metin = '';
  while (metin.length < boy) metin += rastgeleBetik(r, 50, { crlf: false, acikBlok: false }) + '\n';
  return metin;
}

const BUYUK = betikUret(1, 300_000);
const BICIMLIK = betikUret(2, 200_000);

// A run of texts, each one character off the one before it, in the middle third of the script:
// what the worksheet hands the splitter while someone types.
const r = tohumluRastgele(3);
const DUZENLEMELER: string[] = [BUYUK];
for (let i = 1; i < 64; i++) {
  const onceki = DUZENLEMELER[i - 1];
  const konum = Math.floor(onceki.length / 3 + r() * (onceki.length / 3));
  const metin = onceki.slice(0, konum) + 'x' + onceki.slice(konum);
  metin.charCodeAt(konum); // flatten now, not inside the timing
  DUZENLEMELER.push(metin);
}
let siradaki = 0;

function medyanMs(is: () => void, kez: number): number {
  const sureler: number[] = [];
  for (let i = 0; i < kez; i++) {
    const bas = performance.now();
    is();
    sureler.push(performance.now() - bas);
  }
  sureler.sort((a, b) => a - b);
  return sureler[Math.floor(kez / 2)];
}

describe(`split of ${BUYUK.length} characters, ${tamBol(BUYUK).liste.length} statements`, () => {
  bench('full split', () => {
    tamBol(BUYUK);
  });
  bench('one-character edit through the cache', () => {
    siradaki = (siradaki + 1) % DUZENLEMELER.length;
    ifadeleriBol(DUZENLEMELER[siradaki]);
  });
});

describe(`format of ${BICIMLIK.length} characters`, () => {
  bench('sqlBicimlendir', () => {
    sqlBicimlendir(BICIMLIK);
  }, { iterations: 10 });
});

afterAll(() => {
  const tam = medyanMs(() => tamBol(BUYUK), 50);
  bolmeOnbelleginiBosalt();
  ifadeleriBol(DUZENLEMELER[0]);
  let k = 0;
  const artimli = medyanMs(() => {
    k = (k + 1) % DUZENLEMELER.length;
    ifadeleriBol(DUZENLEMELER[k]);
  }, 500);
  console.log(`median full split ${tam.toFixed(3)} ms · median one-character re-split ${artimli.toFixed(3)} ms`);
});
