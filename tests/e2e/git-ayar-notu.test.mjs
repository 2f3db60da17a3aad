// End to end: a repository that relies on what the program does not do — signed commits
// (commit.gpgsign with a signing program of the test's own), a pre-commit hook and a clean
// filter named by .gitattributes. The git tab says so once, in a note and with the first commit;
// the commit is made unsigned and unfiltered, and neither the hook nor the signing program runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CIKTI, kosullariKabulEt, menuSec, programiBaslat } from './destek.mjs';

let p;
let ev;
let depo;
let s;
let iz;
const AD = `ayar${process.pid}`;
const DOSYA = 'HR/VIEW/V_NOT.sql';

const git = (...arg) =>
  execFileSync('git', ['-C', depo, ...arg], { encoding: 'utf8', env: { ...process.env, HOME: ev, GIT_CONFIG_NOSYSTEM: '1' } }).trim();
const yaz = (yol, metin, izin = 0o644) => {
  fs.mkdirSync(path.dirname(path.join(depo, yol)), { recursive: true });
  fs.writeFileSync(path.join(depo, yol), metin, { mode: izin });
};

before(async () => {
  ev = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-e2e-ev-'));
  depo = path.join(ev, 'depo');
  iz = path.join(ev, 'calisti');
  fs.mkdirSync(depo);
  git('init', '-q');
  git('config', 'user.name', 'Deneme');
  git('config', 'user.email', 'deneme@ornek');
  // Anything started would leave its name in the mark file.
  const imzaci = path.join(ev, 'imzaci');
  fs.writeFileSync(imzaci, `#!/bin/sh\necho imzaci >> '${iz}'\nexit 1\n`, { mode: 0o755 });
  yaz('.git/hooks/pre-commit', `#!/bin/sh\necho pre-commit >> '${iz}'\n`, 0o755);
  git('config', 'commit.gpgsign', 'true');
  git('config', 'gpg.program', imzaci);
  git('config', 'filter.buyut.clean', 'tr a-z A-Z');
  yaz('.gitattributes', '*.sql filter=buyut\n');
  yaz(DOSYA, 'create view v_not as select 1 x from dual;\n');
  p = await programiBaslat({ ev, ortamEk: { NODE_OPTIONS: '--conditions=benzetim', TSVDL_BENZETIM_DIZIN: path.join(ev, 'db'), GIT_CONFIG_NOSYSTEM: '1' } });
  await kosullariKabulEt(p.sayfa);
  const r = await p.cagir('git_proje_olustur', {
    proje: {
      ad: AD, baglanti: 'HR', klasor_yolu: depo, remote_url: null, owner_listesi: ['HR'], auth: { yontem: 'credential_helper' },
      tracked_objects: [], otomatik_senkron: false, bildirim: false, otomatik_stage: false, otomatik_commit: false,
      otomatik_push: false, ddl_poll_araligi_dk: null, surum: 2,
    },
    klasorOnay: false,
  });
  assert.ok(r.basarili, JSON.stringify(r.govde));
  fs.mkdirSync(CIKTI, { recursive: true });
  s = p.sayfa;
});

after(async () => p?.kapat());

const metin = (sec) => s.evaluate((x) => document.querySelector(x)?.textContent ?? null, sec);
const var_ = (sec) => s.evaluate((x) => !!document.querySelector(x), sec);
// Every message the status bar showed, also those gone since: recorded as they appear.
const mesajlar = () => s.evaluate(() => window.__gorulenMesajlar ?? []);
const kaydet = () =>
  s.evaluate(() => {
    window.__gorulenMesajlar = [];
    const yakala = () => {
      for (const e of document.querySelectorAll('.alt-mesaj .alt-metin'))
        if (!e.__sayildi) {
          e.__sayildi = true;
          window.__gorulenMesajlar.push(e.textContent);
        }
    };
    new MutationObserver(yakala).observe(document.body, { childList: true, subtree: true, characterData: true });
  });
const NOT =
  'This repository asks git for commit signing (commit.gpgsign), the pre-commit hook, the clean filter "buyut". ' +
  'Tessaravondel does not run them: its commits here are made without them. Where they matter, commit with the git command line.';

test('the tab says what the repository asks for and the program leaves out, and the first commit says it too', async () => {
  await kaydet();
  await menuSec(s, 'git');
  await p.bekle('not', () => var_('[data-deger="git-ayar-notu"]'));
  assert.equal(await metin('[data-deger="git-ayar-notu"] span'), NOT);
  await s.screenshot({ path: path.join(CIKTI, 'git-ayar-notu.png') });

  await p.bekle('değişiklikler', () => var_('[data-eylem="git-tumu"]'));
  await s.click('[data-eylem="git-tumu"]');
  await s.type('[data-alan="git-commit-mesaj"]', 'ilk');
  await s.click('[data-eylem="git-commit"]');
  await p.bekle('temiz', () => var_('[data-git-alt="temiz"]'));
  await p.bekle('commit notu', async () => (await mesajlar()).includes(NOT));
  assert.equal(git('rev-list', '--count', 'HEAD'), '1');
  assert.equal(git('cat-file', '-p', 'HEAD').includes('gpgsig'), false, 'not signed');
  assert.equal(git('cat-file', '-p', `HEAD:${DOSYA}`), 'create view v_not as select 1 x from dual;', 'not filtered');
  assert.equal(fs.existsSync(iz), false, 'no hook and no signing program ran');

  // Closed, the note stays closed, and a later commit says nothing of it.
  await s.click('[data-eylem="git-ayar-notu-kapat"]');
  await p.bekle('not kapandı', async () => !(await var_('[data-deger="git-ayar-notu"]')));
  yaz(DOSYA, 'create view v_not as select 2 x from dual;\n');
  await s.click('[data-eylem="git-yenile"]');
  await p.bekle('değişiklik', () => var_(`[data-git-satir="${DOSYA}"]`));
  await s.click('[data-eylem="git-tumu"]');
  await s.type('[data-alan="git-commit-mesaj"]', 'iki');
  await s.click('[data-eylem="git-commit"]');
  await p.bekle('ikinci commit', () => git('rev-list', '--count', 'HEAD') === '2');
  await p.bekle('temiz yine', () => var_('[data-git-alt="temiz"]'));
  assert.equal((await mesajlar()).filter((m) => m === NOT).length, 1, 'said once');
  assert.equal(await var_('[data-deger="git-ayar-notu"]'), false);
  assert.equal(fs.existsSync(iz), false);
});
