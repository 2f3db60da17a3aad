// Shared steps of the runner's fixture files. Each records when it starts and ends in the events
// file of the runner's test (KOSUCU_DIZIN), so the test sees which files ran side by side.
import { test } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';

const dizin = process.env.KOSUCU_DIZIN;
const olay = (ne) => fs.appendFileSync(path.join(dizin, 'olaylar'), `${ne}\n`);

export function dosyaTesti(ad, govde) {
  test(ad, { timeout: 20000 }, async (t) => {
    olay(`basla ${ad}`);
    try {
      await govde({ dizin, sinyal: t.signal });
    } finally {
      olay(`bit ${ad}`);
    }
  });
}

// Arrives, then waits for the other file to arrive too: it passes only when both run at once.
export function bulus(ben, oteki) {
  dosyaTesti(ben, async ({ sinyal }) => {
    fs.writeFileSync(path.join(dizin, `${ben}.geldi`), '');
    const hedef = path.join(dizin, `${oteki}.geldi`);
    // Given up when the test's time is over (the other file never came), so the file ends.
    await new Promise((coz, red) => {
      const izci = fs.watch(dizin, { signal: sinyal }, () => {
        if (fs.existsSync(hedef)) {
          izci.close();
          coz();
        }
      });
      izci.on('error', red);
      sinyal.addEventListener('abort', () => red(new Error(`${oteki} never ran beside ${ben}`)));
      if (fs.existsSync(hedef)) {
        izci.close();
        coz();
      }
    });
    // Lines printed while the other file prints too: the runner keeps each file's together.
    for (let i = 1; i <= 5; i++) {
      console.log(`satir-${ben}-${i}`);
      await new Promise((r) => setImmediate(r));
    }
  });
}
