// Which names of a statement are tables: the FROMs that belong to a function, the INTO of a
// SELECT, MERGE's own UPDATE and DELETE and the like must not be taken for one.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sozcukle, anlamli } from '../benzetim/sozcuk.mjs';
import { tabloAdlari } from '../benzetim/ad_cozumu.mjs';

const adlar = (sql) => tabloAdlari(anlamli(sozcukle(sql))).map((r) => (r.sema ? `${r.sema}.${r.ad}` : r.ad));

test('the table references of a statement', () => {
  for (const [sql, beklenen] of [
    ['SELECT * FROM a, hr.b x, "c" WHERE 1 = 1', ['A', 'HR.B', 'c']],
    ['SELECT * FROM a JOIN b ON a.i = b.i LEFT OUTER JOIN "Hr"."c" USING (i)', ['A', 'B', 'Hr.c']],
    ['SELECT (SELECT MAX(i) FROM b) FROM (SELECT i FROM c) s, d', ['B', 'C', 'D']],
    ['SELECT EXTRACT(YEAR FROM hire_date), TRIM(BOTH \'x\' FROM ad) FROM e', ['E']],
    ['SELECT * FROM TABLE(dbms_xplan.display), pkg.f(1), t@uzak, s.t@uzak', []],
    ['SELECT i INTO n FROM a WHERE i = 1', ['A']],
    ['SELECT i FROM a WHERE i = 1 FOR UPDATE OF i NOWAIT', ['A']],
    ['INSERT INTO a (i, j) SELECT i, j FROM b', ['A', 'B']],
    ['UPDATE a SET i = (SELECT 1 FROM b) WHERE j IN (SELECT j FROM c) RETURNING i INTO :x', ['A', 'B', 'C']],
    ['DELETE a WHERE i = 1', ['A']],
    ['DELETE FROM hr.a WHERE i = 1', ['HR.A']],
    ['MERGE INTO a t USING b s ON (t.i = s.i) WHEN MATCHED THEN UPDATE SET t.j = 1 DELETE WHERE t.j = 2 WHEN NOT MATCHED THEN INSERT (i) VALUES (s.i)', ['A', 'B']],
    ['MERGE INTO a t USING (SELECT i FROM c JOIN d USING (i)) s ON (t.i = s.i) WHEN MATCHED THEN UPDATE SET j = 1', ['A', 'C', 'D']],
    ['LOCK TABLE a IN EXCLUSIVE MODE', ['A']],
  ]) assert.deepEqual(adlar(sql), beklenen, sql);
});
