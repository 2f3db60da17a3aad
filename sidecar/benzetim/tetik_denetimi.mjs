// Triggers are recorded but their bodies are not run by DML here. A statement that would fire
// an enabled trigger is therefore refused (ORA-03001) rather than done without it: the rows it
// left would not be the rows Oracle leaves. A disabled trigger fires in Oracle neither.

import { sozcukle, anlamli, kelimeMi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';
import { tabloAdlari } from './ad_cozumu.mjs';

const OLAYLAR = { INSERT: ['INSERT'], UPDATE: ['UPDATE'], DELETE: ['DELETE'], MERGE: ['INSERT', 'UPDATE', 'DELETE'] };

/** Refuses the DML statement `sql` (synonyms resolved) when it would fire an enabled trigger. */
export function tetikliyseReddet(o, sql) {
  const t = anlamli(sozcukle(sql));
  const olaylar = kelimeMi(t[0]) ? OLAYLAR[t[0].deger] : null;
  if (!olaylar) return;
  const hedef = tabloAdlari(t)[0];
  if (!hedef) return;
  const tetikler = o.ornek.sys.prepare(`SELECT TRIGGERING_EVENT FROM "TRIGGER$" WHERE TABLE_OWNER = ? AND TABLE_NAME = ? AND STATUS = 'ENABLED'`)
    .all(hedef.sema ?? o.sema, hedef.ad);
  if (tetikler.some((r) => olaylar.some((olay) => String(r.TRIGGERING_EVENT).split(' OR ').includes(olay)))) throw oraHatasi(3001);
}
