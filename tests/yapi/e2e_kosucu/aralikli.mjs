// Fails on its first run and passes on the next.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { dosyaTesti } from './ortak.mjs';

dosyaTesti('aralikli', ({ dizin }) => {
  const ilk = path.join(dizin, 'aralikli.kostu');
  const kostuMu = fs.existsSync(ilk);
  fs.writeFileSync(ilk, '');
  assert.ok(kostuMu, 'the first run fails');
});
