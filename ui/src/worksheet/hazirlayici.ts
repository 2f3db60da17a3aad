// The window's run preparation: statements go to the back end as written. The back end refuses
// any statement that needs confirmation, so nothing dangerous runs unasked meanwhile.
import type { Hazirlayici } from './kosucu';

export function pencereHazirlayicisi(): Hazirlayici {
  return {
    degiskenleriSor: () => Promise.resolve({ bind: {}, ikame: {} }),
    sonMetin: (sql) => sql,
    yerelKomut: () => null,
    bindSec: () => ({}),
    onayla: () => Promise.resolve('gerekmez'),
    forUpdateMu: (sql) => /\bfor\s+update\b/i.test(sql),
  };
}
