// End to end: the main view takes typing before the code editor has arrived. The editor's chunk
// is held back until the test lets it through; what was typed meanwhile, with the caret where
// it was left and the keyboard, is the editor's once it is there.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, programiBaslat } from './destek.mjs';

let p;
let klasor;
let fifo;

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  klasor = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-editor-yeri-'));
  fifo = path.join(klasor, 'birak');
  execFileSync('mkfifo', [fifo]);
  p = await programiBaslat({ ortamEk: { TSVDL_DENEME_VARLIK_BEKLET: `/assets/KodEditoru-:${fifo}` } });
});

after(async () => {
  await p?.kapat();
  if (klasor) fs.rmSync(klasor, { recursive: true, force: true });
});

const editorHazir = () =>
  p.sayfa.evaluate(() => !!document.querySelector('.monaco-editor .view-lines') && !!window.__aktifEditor);

test('text typed before the editor is ready is in the editor after, caret and keyboard with it', { timeout: 120000 }, async () => {
  await kosullariKabulEt(p.sayfa);
  await p.bekle('yer tutucu', () => p.sayfa.evaluate(() => !!document.querySelector('[data-testid="editor-yeri"]')));
  assert.equal(await editorHazir(), false, 'the editor is held back');
  // The place takes the keyboard itself, as the editor would.
  await p.bekle('yer tutucuda odak', () =>
    p.sayfa.evaluate(() => document.activeElement?.getAttribute('data-testid') === 'editor-yeri'),
  );
  await p.sayfa.keyboard.type('select 1\nfrom dual');
  for (let i = 0; i < 4; i++) await p.sayfa.keyboard.press('ArrowLeft');
  assert.deepEqual(
    await p.sayfa.evaluate(() => {
      const a = document.querySelector('[data-testid="editor-yeri"]');
      return [a.value, a.selectionStart];
    }),
    ['select 1\nfrom dual', 14],
  );
  assert.equal(await editorHazir(), false, 'still held while typing');

  await fs.promises.writeFile(fifo, 'x');
  await p.bekle('editör', editorHazir);
  assert.equal(await p.sayfa.evaluate(() => !!document.querySelector('[data-testid="editor-yeri"]')), false);
  const durum = await p.sayfa.evaluate(() => {
    const e = window.__aktifEditor;
    const k = e.getPosition();
    return {
      metin: e.getModel().getValue(),
      konum: [k.lineNumber, k.column],
      odak: !!document.activeElement?.closest('.monaco-editor'),
    };
  });
  assert.deepEqual(durum, { metin: 'select 1\nfrom dual', konum: [2, 6], odak: true });
  // The next key goes where the caret was left.
  await p.sayfa.keyboard.type('X');
  assert.equal(await p.sayfa.evaluate(() => window.__aktifEditor.getModel().getValue()), 'select 1\nfrom Xdual');
  await p.sayfa.screenshot({ path: path.join(CIKTI, 'editor-yeri.png') });
});
