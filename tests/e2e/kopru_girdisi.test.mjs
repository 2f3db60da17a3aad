// End to end: what the bridge does with malformed calls from a page of the program itself. Every
// call is answered (with an error where it is malformed), nothing crashes the program, and the
// main window never stays on a document that is not ours.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { CIKTI, programiBaslat } from './destek.mjs';

let p;

before(async () => {
  fs.mkdirSync(CIKTI, { recursive: true });
  p = await programiBaslat();
  // The refusals below are read in English; one test switches the language and back.
  assert.equal((await p.cagir('dil_ayarla', { dil: 'en' })).basarili, true);
});

after(async () => {
  await p?.kapat();
});

// Calls invoke with exactly these arguments and gives the first answer whose number is the one
// sent (null for a number the page cannot get back as one). The bound only turns a call that is
// never answered into a failure.
function hamInvoke(...argumanlar) {
  return p.sayfa.evaluate(async (argumanlar) => {
    const k = await window.__tsvdlKopru;
    const beklenen = typeof argumanlar[0] === 'number' ? argumanlar[0] : null;
    return await new Promise((coz) => {
      const sure = setTimeout(() => coz({ yanitsiz: true }), 15000);
      const dinle = (no, basarili, govde) => {
        if (!Object.is(no, beklenen)) return;
        clearTimeout(sure);
        k.yanit.disconnect(dinle);
        coz({ basarili, govde: JSON.parse(govde) });
      };
      k.yanit.connect(dinle);
      k.invoke(...argumanlar);
    });
  }, argumanlar);
}

test('malformed invoke calls each get an error answer', async () => {
  const durumlar = [
    { ad: 'a number with a fraction', arg: [1.5, 'baglanti_listesi', '{}'], hata: /^invoke: the call number must be a 32-bit integer$/ },
    { ad: 'a number past 32 bits', arg: [2 ** 40, 'baglanti_listesi', '{}'], hata: /^invoke: the call number must be a 32-bit integer$/ },
    { ad: 'a text as the number', arg: ['7', 'baglanti_listesi', '{}'], hata: /^invoke: the call number must be a 32-bit integer$/ },
    { ad: 'a command name that is no text', arg: [801, 5, '{}'], hata: /^invoke: the command name must be a text$/ },
    { ad: 'an object instead of the JSON text', arg: [802, 'baglanti_listesi', { a: 1 }], hata: /^invoke: the arguments must be given as JSON text$/ },
    { ad: 'a number instead of the JSON text', arg: [803, 'baglanti_listesi', 5], hata: /^invoke: the arguments must be given as JSON text$/ },
    { ad: 'a missing argument', arg: [804, 'baglanti_listesi'], hata: /^invoke: 3 argument\(s\) expected, 2 given$/ },
    { ad: 'an extra argument', arg: [805, 'baglanti_listesi', '{}', 'fazla'], hata: /^invoke: 3 argument\(s\) expected, 4 given$/ },
    // the fourth place holds only the yes or no to large answers by the scheme
    { ad: 'a number as the fourth argument', arg: [809, 'baglanti_listesi', '{}', 1], hata: /^invoke: 3 argument\(s\) expected, 4 given$/ },
    { ad: 'a mark and one more', arg: [810, 'baglanti_listesi', '{}', true, 'fazla'], hata: /^invoke: 3 argument\(s\) expected, 5 given$/ },
    // The channel drops a leading U+FEFF before it reaches us; what is left is no object.
    { ad: 'U+FEFF and a short non-object', arg: [806, 'dosya_ac', '\uFEFF1'], hata: /invalid IPC payload/ },
    { ad: 'a JSON array', arg: [807, 'dosya_ac', '[]'], hata: /invalid IPC payload/ },
  ];
  for (const d of durumlar) {
    const y = await hamInvoke(...d.arg);
    assert.equal(y.yanitsiz, undefined, `${d.ad}: never answered`);
    assert.equal(y.basarili, false, `${d.ad}: ${JSON.stringify(y.govde)}`);
    assert.match(y.govde, d.hata, d.ad);
  }
  // And a well-formed call still runs, marked or not.
  for (const [no, ...isaret] of [[808], [811, true], [812, false]]) {
    const iyi = await hamInvoke(no, 'baglanti_listesi', '{}', ...isaret);
    assert.deepEqual(iyi, { basarili: true, govde: [] }, JSON.stringify(isaret));
  }
});

test('the other slots refuse a wrong number or kind of arguments with a text', async () => {
  const durumlar = [
    { slot: 'olayYay', arg: ['ad', 'null'], hata: /^olayYay: 3 argument\(s\) expected, 2 given$/ },
    { slot: 'olayYay', arg: ['ad', 5, ''], hata: /^olayYay: the name, the payload and the target must be texts$/ },
    { slot: 'pencereIslem', arg: ['goster'], hata: /^pencereIslem: 2 argument\(s\) expected, 1 given$/ },
    { slot: 'ac', arg: [], hata: /^ac: 1 argument\(s\) expected, 0 given$/ },
    { slot: 'ac', arg: [{ adres: 'x' }], hata: /^ac: the address must be a text$/ },
    { slot: 'cikis', arg: ['0'], hata: /^cikis: the exit code must be a 32-bit integer$/ },
    { slot: 'cikis', arg: [0, 1], hata: /^cikis: 1 argument\(s\) expected, 2 given$/ },
    { slot: 'yenidenBaslat', arg: [1], hata: /^yenidenBaslat: 0 argument\(s\) expected, 1 given$/ },
  ];
  for (const d of durumlar) {
    const metin = await p.slot(d.slot, ...d.arg);
    assert.match(String(metin), d.hata, `${d.slot}(${JSON.stringify(d.arg)})`);
  }
  assert.equal(p.surec.exitCode, null, 'the program runs on');
});

test('the refusals of the bridge and its slots follow the language the UI chose', async () => {
  assert.equal((await p.cagir('dil_ayarla', { dil: 'tr' })).basarili, true);
  try {
    const y = await hamInvoke(820, 5, '{}');
    assert.deepEqual(y, { basarili: false, govde: 'invoke: komut adı bir metin olmalı' });
    assert.equal(await p.slot('cikis', '0'), 'cikis: çıkış kodu 32 bitlik bir tamsayı olmalı');
    assert.equal(await p.slot('pencereIslem', 'yok', ''), 'bilinmeyen pencere işlemi: yok');
    assert.equal(await p.slot('ac', 1, 2), 'ac: 1 argüman beklenir, 2 verildi');
  } finally {
    assert.equal((await p.cagir('dil_ayarla', { dil: 'en' })).basarili, true);
  }
  assert.equal(await p.slot('pencereIslem', 'yok', ''), 'unknown window operation: yok');
});

test('an event payload nested 100,000 deep is refused and the program lives on', async () => {
  const derin = '['.repeat(100000) + ']'.repeat(100000);
  assert.match(String(await p.slot('olayYay', 'e2e-derin', derin, '')), /recursion limit exceeded/);
  // Nesting the pages really use still goes through.
  const makul = '['.repeat(100) + ']'.repeat(100);
  assert.equal(await p.slot('olayYay', 'e2e-makul', makul, ''), '');
  assert.deepEqual(await p.cagir('baglanti_listesi'), { basarili: true, govde: [] });
  assert.equal(p.surec.exitCode, null);
});

test('error texts quote megabytes of input in a few hundred characters', async () => {
  const uzun = 'x'.repeat(5_000_000);
  const islem = await p.slot('pencereIslem', uzun, '');
  assert.match(islem, /^unknown window operation: x+…$/);
  assert.ok(islem.length < 400, `${islem.length} characters`);
  const hedef = await p.slot('olayYay', 'e2e', 'null', uzun);
  assert.match(hedef, /^no such window: x+…$/);
  assert.ok(hedef.length < 400, `${hedef.length} characters`);
  const komut = await hamInvoke(809, uzun, '{}');
  assert.equal(komut.basarili, false);
  assert.match(komut.govde, /^Command x+… not found$/);
  assert.ok(komut.govde.length < 400, `${komut.govde.length} characters`);
});

// A document loaded again gets the replies still on their way to the one before it, numbered by
// that one's channel: a number this document never gave.
test('a reply for a call the document never made is dropped, and the bridge answers on', async () => {
  const sonuc = await p.sayfa.evaluate(async () => {
    await window.__tsvdlKopru;
    try {
      for (const id of [987654, 0, -1, 'x']) qt.webChannelTransport.onmessage({ data: JSON.stringify({ type: 10, id, data: null }) });
      return 'bırakıldı';
    } catch (e) {
      return String(e);
    }
  });
  assert.equal(sonuc, 'bırakıldı');
  assert.deepEqual(await p.cagir('baglanti_listesi'), { basarili: true, govde: [] });
  assert.equal(await p.slot('pencereIslem', 'yok', ''), 'unknown window operation: yok');
});

test('the main window sent to about:blank gets its own page back', async () => {
  await p.sayfa.evaluate(() => {
    window.__e2eEskiBelge = true;
    location.href = 'about:blank';
  });
  // A fresh document of our own: the old one's mark is gone and the bridge is there again.
  await p.bekle(
    'kendi sayfası',
    () =>
      p.sayfa
        .evaluate(() => location.href.startsWith('tsvdl://app/') && window.__e2eEskiBelge === undefined && !!window.__tsvdlKopru)
        .catch(() => false),
    30000,
  );
  assert.deepEqual(await p.cagir('baglanti_listesi'), { basarili: true, govde: [] });
});
