// The library cache: a stored unit that a session's call is executing stays pinned until that
// call ends (plsql.mjs keeps the pins of each call), and recompiling or replacing it from another
// session waits for the pin, showing 'library cache pin' in V$SESSION. The wait ends when the
// pin goes, or with the call's break or time-out.

import { kelimeMi, opMu, adi } from './sozcuk.mjs';
import { birimTutamagiBul } from './dba_gorunumleri.mjs';

function tutuluyor(o, anahtar) {
  for (const s of o.ornek.canli.values()) {
    if (s !== o && s.bitti === null && s.pinler?.has(anahtar)) return true;
  }
  return false;
}

export async function pinBekle(o, sema, ad, sinyal) {
  const anahtar = `${sema}.${ad}`;
  if (!tutuluyor(o, anahtar)) return;
  const ornek = o.ornek;
  ornek.pinBekleyenler ??= new Set();
  ornek.pinBirakildi ??= () => { for (const c of [...ornek.pinBekleyenler]) c(); };
  // P1RAW names the unit's handle, which DBA_KGLLOCK and V$DB_OBJECT_CACHE show too
  o.pinBekledigi = anahtar;
  o.durumYaz('ACTIVE', 'library cache pin', { p1raw: birimTutamagiBul(o, sema, ad) });
  try {
    while (tutuluyor(o, anahtar)) {
      await new Promise((coz, reddet) => {
        if (sinyal?.aborted) { reddet(sinyal.reason); return; }
        // a session killed while holding the pin lets go without a call ending: looked at again
        const zaman = setTimeout(bitir, 100);
        function bitir() { clearTimeout(zaman); ornek.pinBekleyenler.delete(bitir); sinyal?.removeEventListener('abort', iptal); coz(); }
        function iptal() { clearTimeout(zaman); ornek.pinBekleyenler.delete(bitir); reddet(sinyal.reason); }
        ornek.pinBekleyenler.add(bitir);
        sinyal?.addEventListener('abort', iptal, { once: true });
      });
    }
  } finally {
    o.pinBekledigi = null;
    o.durumYaz('ACTIVE', 'SQL*Net message from client');
  }
}

// The unit a CREATE [OR REPLACE] or ALTER … COMPILE statement replaces, or null.
export function derlenenBirim(o, t) {
  let i = 1;
  if (kelimeMi(t[0], 'CREATE')) {
    if (kelimeMi(t[i], 'OR') && kelimeMi(t[i + 1], 'REPLACE')) i += 2;
    if (kelimeMi(t[i], 'EDITIONABLE', 'NONEDITIONABLE')) i++;
  }
  if (!kelimeMi(t[i], 'PROCEDURE', 'FUNCTION', 'PACKAGE', 'TRIGGER', 'TYPE')) return null;
  i++;
  if (kelimeMi(t[i], 'BODY')) i++;
  if (!t[i] || !(t[i].tur === 'kelime' || t[i].tur === 'tirnakli')) return null;
  if (opMu(t[i + 1], '.') && t[i + 2]) return { sema: adi(t[i]), ad: adi(t[i + 2]) };
  return { sema: o.sema, ad: adi(t[i]) };
}
