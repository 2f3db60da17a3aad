// System privileges granted or revoked by another session count for a session already logged
// on from its next statement, as Oracle checks them at each use.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

let surucu;
let dizin;
before(async () => {
  dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-yetkiler-'));
  process.env.TSVDL_BENZETIM_DIZIN = path.join(dizin, 'db');
  surucu = (await import('../benzetim/surucu.mjs')).default;
});
after(() => fs.rmSync(dizin, { recursive: true, force: true }));

const baglan = (user, password) => surucu.getConnection({ user, password, connectString: 'localhost:1521/TSVDL' });

test('a revoked system privilege is refused at the next statement of a session logged on before', async () => {
  const hr = await baglan('hr', 'hr');
  const dba = await baglan('system', 'manager');
  const oturumlar = 'SELECT COUNT(*) FROM v$session';
  try {
    // the statement is cached by the session before the privilege goes
    assert.ok((await hr.execute(oturumlar)).rows[0][0] >= 2);
    await dba.execute('REVOKE SELECT ANY DICTIONARY FROM hr');
    await assert.rejects(hr.execute(oturumlar), /^Error: ORA-00942: table or view does not exist/);
    await dba.execute('GRANT SELECT ANY DICTIONARY TO hr');
    assert.ok((await hr.execute(oturumlar)).rows[0][0] >= 2);
  } finally {
    await hr.close();
    await dba.close();
  }
});
