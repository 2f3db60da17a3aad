// The request reader under malformed input: many generated lines — broken and truncated JSON,
// values that are not requests, wrong types in every member, huge numbers, deep nesting and long
// texts — are written to the real script one at a time. Every line gets exactly one reply, a
// well-formed error with its text and kind, under the request's own number when it has a usable
// one; the script keeps serving.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Sidecar } from './yardimci.mjs';

let s;
before(() => { s = new Sidecar({ benzetim: false }); });
after(() => s.kapat());

// A small fixed-seed generator: the same lines every run, so a failure can be reproduced.
function uretec(tohum) {
  let x = tohum >>> 0;
  const sayi = () => {
    x ^= x << 13; x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5; x >>>= 0;
    return x;
  };
  const sec = (dizi) => dizi[sayi() % dizi.length];
  return { sayi, sec };
}

const derin = (n, ac, kapa, ic = '0') => ac.repeat(n) + ic + kapa.repeat(n);

// Values of the wrong type for any member.
const YANLIS = [
  'null', 'true', 'false', '0', '-1', '1.5', '1e400', '-1e400', '12345678901234567890', '9007199254740993',
  '"1"', '""', '[]', '[1]', '{}', '{"a":1}', '"ping"', derin(2000, '[', ']'), derin(2000, '{"a":', '}'),
  JSON.stringify('x'.repeat(100000)), JSON.stringify('\u0000\uFFFD\u{1F600}'),
];
// Methods that cannot succeed here: unknown names and session methods on names never opened.
const METODLAR = ['"yokMetod"', '"sorgula"', '"devamOku"', '"plsql"', '"tamamla"', '"gerial"', '"iptal"',
  '"__proto__"', '"constructor"', '"hasOwnProperty"', ...YANLIS.filter((y) => y !== '"ping"')];

function satirUret(r) {
  switch (r.sayi() % 8) {
    case 0: { // a request cut short
      const tam = `{"id":${r.sayi() % 1000},"metod":"ping","params":{"a":[1,2,3]}}`;
      return tam.slice(0, 1 + (r.sayi() % (tam.length - 2)));
    }
    case 1: // bytes that are no JSON at all
      return r.sec(['ping', '{', '}', '[', ']]', '{"id":1,}', "{'id':1}", '{"id":01}', 'NaN', 'undefined', '\u0000',
        '\uFEFF{"id":3,"metod":"ping"}', '{"id":1 "metod":"ping"}', '"unterminated', '{"a":"\\x"}']);
    case 2: // a value that is not a request object
      return r.sec(YANLIS);
    case 3: // a wrong id with a method that fails
      return `{"id":${r.sec(YANLIS)},"metod":${r.sec(METODLAR)},"params":{}}`;
    case 4: // a wrong method
      return `{"id":${r.sayi() % 100000},"metod":${r.sec(METODLAR)},"params":{"ad":"YOK"}}`;
    case 5: // wrong parameters for a session method on a name never opened
      return `{"id":${r.sayi() % 100000},"metod":${r.sec(['"sorgula"', '"devamOku"', '"tamamla"', '"iptal"'])},"params":{"ad":${r.sec(['"YOK"', '"X::ws1"'])},"sql":${r.sec(YANLIS)},"maxSatir":${r.sec(YANLIS)}}}`;
    case 6: // deep nesting inside a request
      return `{"id":${r.sayi() % 100000},"metod":"yokMetod","params":${derin(1000 + (r.sayi() % 100000), '[', ']')}}`;
    default: // duplicate and odd members
      return `{"id":5,"id":${r.sayi() % 100000},"metod":"ping","metod":${r.sec(METODLAR)},"__proto__":{"metod":"ping"}}`;
  }
}

// The request number the reply must carry: the request's own when it is an object with a
// non-negative safe integer id, otherwise any non-negative safe integer.
function beklenenId(satir) {
  let v;
  try { v = JSON.parse(satir); } catch { return null; }
  if (!v || typeof v !== 'object' || Array.isArray(v)) return 0;
  return Number.isSafeInteger(v.id) && v.id >= 0 ? v.id : 0;
}

// Writes one line and waits for the next line of the reply stream.
function yaz(satir) {
  const onceki = s.satirlar.length;
  return new Promise((coz, ret) => {
    const bak = () => {
      if (s.satirlar.length > onceki) {
        s.surec.stdout.off('data', bak);
        coz(s.satirlar.slice(onceki));
      }
    };
    s.surec.once('exit', (kod) => ret(new Error(`the sidecar ended (${kod}) on: ${satir.slice(0, 200)}`)));
    s.surec.stdout.on('data', bak);
    s.surec.stdin.write(`${satir}\n`);
  });
}

test('every malformed line gets one well-formed error reply and the script stays up', async () => {
  const r = uretec(20261215);
  for (let i = 0; i < 600; i++) {
    const satir = satirUret(r);
    const yanitlar = await yaz(satir);
    const ozet = satir.length > 200 ? `${satir.slice(0, 200)}… (${satir.length} chars)` : satir;
    assert.equal(yanitlar.length, 1, `one reply for: ${ozet}`);
    const y = JSON.parse(yanitlar[0]);
    assert.equal(typeof y, 'object', ozet);
    assert.ok(Number.isSafeInteger(y.id) && y.id >= 0, `a usable id for: ${ozet}`);
    const id = beklenenId(satir);
    if (id !== null) assert.equal(y.id, id, `the request's own id for: ${ozet}`);
    assert.equal(typeof y.hata, 'string', `an error for: ${ozet}`);
    assert.equal(typeof y.tur, 'string', `the kind of the error for: ${ozet}`);
    if ('kod' in y) assert.equal(typeof y.kod, 'string', ozet);
    assert.equal('sonuc' in y, false, ozet);
    // An error quotes at most a few hundred characters of what it was given.
    assert.ok(yanitlar[0].length < 2000, `a short reply for: ${ozet} (${yanitlar[0].length})`);
  }
  // Still serving, and nothing was left unanswered.
  assert.equal((await s.basari('ping')).thin, true);
});
