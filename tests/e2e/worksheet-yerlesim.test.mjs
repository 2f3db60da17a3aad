// End to end: the worksheet toolbar drops its labels by priority as the window narrows and stays
// on one line; the editor keeps its minimum height, which follows the window's height.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
const CIKTI = process.env.TSVDL_TEST_CIKTI ?? os.tmpdir();

before(async () => {
  const ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db') } });
  await kosullariKabulEt(p.sayfa);
  await p.bekle('araç çubuğu', () => p.sayfa.evaluate(() => !!document.querySelector('.ws-arac-cubugu[data-seviye]')));
});

after(async () => p?.kapat());

/** What the page shows of the toolbar and the editor, once `hazir` holds of it. */
async function durum(genislik, yukseklik, hazir) {
  await p.sayfa.setViewport({ width: genislik, height: yukseklik });
  let son;
  await p.bekle(`${genislik} × ${yukseklik}`, async () => {
    son = await oku();
    return son.genislik === genislik && hazir(son);
  });
  return son;
}

function oku() {
  return p.sayfa.evaluate(() => {
    const cubuk = document.querySelector('.ws-arac-cubugu');
    const ustler = [...cubuk.children].filter((c) => c.offsetParent !== null).map((c) => c.getBoundingClientRect().top);
    return {
      seviye: Number(cubuk.dataset.seviye),
      tekSatir: Math.max(...ustler) - Math.min(...ustler) <= 14,
      etiketler: [...cubuk.querySelectorAll('[data-etiket-onceligi]')].map((d) => ({
        eylem: d.dataset.eylem,
        oncelik: Number(d.dataset.etiketOnceligi),
        gorunur: getComputedStyle(d.querySelector('.etiket')).display !== 'none',
        ad: d.getAttribute('aria-label'),
      })),
      editorEnAz: parseFloat(getComputedStyle(document.querySelector('.ws-editor')).minHeight),
      editorYukseklik: document.querySelector('.ws-editor').getBoundingClientRect().height,
      genislik: window.innerWidth,
    };
  });
}

test('the toolbar keeps fewer labels in a narrower window, on one line, with every button still named', async () => {
  const genis = await durum(1800, 900, (d) => d.seviye === 4);
  const dar = await durum(1250, 900, (d) => d.seviye < 4);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'worksheet-cubuk-dar.png') });
  assert.ok(dar.seviye >= 1, `a toolbar a little too narrow keeps its first labels (level ${dar.seviye})`);
  for (const d of [genis, dar]) {
    assert.equal(d.tekSatir, true, `level ${d.seviye} stands on one line`);
    for (const e of d.etiketler) {
      assert.equal(e.gorunur, e.oncelik <= d.seviye, `${e.eylem} (priority ${e.oncelik}) at level ${d.seviye}`);
      assert.ok(e.ad, `${e.eylem} keeps its accessible name`);
    }
  }
  assert.deepEqual(
    dar.etiketler.filter((e) => e.oncelik === 1).map((e) => [e.eylem, e.gorunur]),
    dar.seviye >= 1 ? [['ws-commit', true], ['ws-rollback', true]] : [['ws-commit', false], ['ws-rollback', false]],
  );
  // Back to the wide window: every label returns.
  await durum(1800, 900, (d) => d.seviye === 4);
});

test('the editor keeps its minimum height, lower in a shorter window but never under 80 px', async () => {
  const uzun = await durum(1200, 900, (d) => d.editorEnAz === 200);
  const kisa = await durum(1200, 330, (d) => d.editorEnAz < 200);
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'worksheet-kisa.png') });
  assert.ok(uzun.editorYukseklik >= 200);
  assert.ok(kisa.editorEnAz >= 80, `short window: ${kisa.editorEnAz}`);
  assert.ok(kisa.editorYukseklik >= kisa.editorEnAz, 'the editor is at least its minimum');
});

test('the toolbar drops labels when its contents grow at the same width, and stays on one line', async () => {
  const genis = await durum(1800, 900, (d) => d.seviye === 4);
  // Something in a group grows (a long badge, as a transaction's row count or an error text).
  await p.sayfa.evaluate(() => {
    const rozet = document.createElement('span');
    rozet.className = 'ws-rozet deneme-genis';
    rozet.style.display = 'inline-block';
    rozet.style.flex = 'none';
    // wider than the room left and than what the items give up by shrinking, so that the labels
    // of the lowest priority have to go
    const cubuk = document.querySelector('.ws-arac-cubugu');
    const sag = Math.max(...[...cubuk.children].map((c) => c.getBoundingClientRect().right));
    const bos = cubuk.getBoundingClientRect().right - parseFloat(getComputedStyle(cubuk).paddingRight) - sag;
    rozet.style.width = `${Math.round(bos + 200)}px`;
    cubuk.querySelector('.ws-grup').append(rozet);
  });
  let dolu;
  await p.bekle('fewer labels', async () => {
    dolu = await oku();
    return dolu.seviye < genis.seviye;
  });
  assert.equal(dolu.tekSatir, true, `level ${dolu.seviye} stands on one line`);
  await p.sayfa.evaluate(() => document.querySelector('.deneme-genis').remove());
  // Wider again than where it dropped, it shows every label.
  await durum(1900, 900, (d) => d.seviye === 4);
});
