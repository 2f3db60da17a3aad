// Raw and BLOB values that statements build from text: HEXTORAW, TO_BLOB of a raw value and
// EMPTY_BLOB, as the INSERT scripts of grid exports write them; and TO_CLOB of a text.
import { oraHatasi } from './hatalar.mjs';

const HEX = /^[0-9A-Fa-f]*$/;

export function ikiliIslevleri(f) {
  // Odd-length text gets a leading 0, as Oracle reads it; NULL and '' are NULL.
  f('HEXTORAW', (h) => {
    if (h === null || h === undefined) return null;
    if (Buffer.isBuffer(h)) return h;
    const m = String(h);
    if (m === '') return null;
    if (!HEX.test(m)) throw oraHatasi(1465);
    return Buffer.from(m.length % 2 ? `0${m}` : m, 'hex');
  });
  f('TO_BLOB', (r) => {
    if (r === null || r === undefined) return null;
    // character data to BLOB goes through a character set conversion the simulation has not
    if (!Buffer.isBuffer(r)) throw oraHatasi(3001);
    return r;
  });
  f('EMPTY_BLOB', () => Buffer.alloc(0));
  // TO_CLOB of character data is that text as a CLOB (the pieces an INSERT script joins with
  // ||); of a raw value it needs a character set conversion the simulation has not.
  f('TO_CLOB', (m) => {
    if (m === null || m === undefined) return null;
    if (Buffer.isBuffer(m)) throw oraHatasi(3001);
    return String(m);
  });
}
