const surucu = await import('#surucu');
const od = surucu.default ?? surucu;
const c = await od.getConnection({ user: 'hr', password: 'hr', connectString: 'localhost:1521/TSVDL' });
for (const sql of [
  "create table TIPLER (ID number(4) primary key, UZUN long, HAM raw(16), B blob, C clob, NC nclob, BF binary_float, BD binary_double, G date, Z timestamp(6), ZD timestamp(6) with time zone, ZY timestamp(6) with local time zone)",
  "insert into TIPLER (ID, UZUN) values (1, 'uzun metin')",
  "insert into TIPLER (ID, HAM, B) values (2, HEXTORAW('0A0B0C'), HEXTORAW('FF00'))",
  "insert into TIPLER (ID, BF, BD) values (3, 1.5, 2.25)",
  "insert into TIPLER (ID, ZD) values (4, TIMESTAMP '2024-01-02 03:04:05.5 +03:00')",
  "insert into TIPLER (ID, ZY) values (5, TIMESTAMP '2024-01-02 03:04:05.25')",
  "insert into TIPLER (ID, ZY) values (6, TO_TIMESTAMP_TZ('2024-01-02 03:04:05.250000 +00:00','YYYY-MM-DD HH24:MI:SS.FF6 TZR'))",
  "insert into TIPLER (ID, ZD) values (7, TO_TIMESTAMP_TZ('2024-01-02 03:04:05.500000 +03:00','YYYY-MM-DD HH24:MI:SS.FF6 TZR'))",
  "select TO_CHAR(ZD,'YYYY-MM-DD HH24:MI:SS.FF6 TZR') from TIPLER where ID in (4,7)",
]) {
  try { const r = await c.execute(sql); console.log('OK', sql.slice(0,70), JSON.stringify(r.rows ?? r.rowsAffected)); } catch (e) { console.log('ERR', sql.slice(0,70), e.message.split('\n')[0]); }
}
