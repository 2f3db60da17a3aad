// The tablespaces of the simulated instance and their files: the four permanent ones and TEMP of
// a new 19c database in blocks of 8 KB, and ARSIV16K with blocks of 16 KB, as a database that
// holds an archive in larger blocks has it. USERS holds the segments of the users' tables and
// indexes (DBA_SEGMENTS), so its used space follows what the sessions create and what a test
// scripts with the fault rule `segment`; the others are seeded.

export const DEPOLAMA_GORUNUMLERI = ['DBA_TABLESPACES', 'DBA_DATA_FILES', 'DBA_TEMP_FILES'];
export const DEPOLAMA_GENEL = ['USER_TABLESPACES'];

// name, block size, contents, size in blocks (usage metrics' TABLESPACE_SIZE), used blocks or
// null when the segments give it
const ALANLAR = [
  ['SYSTEM', 8192, 'PERMANENT', 4194302, 115200],
  ['SYSAUX', 8192, 'PERMANENT', 4194302, 71680],
  ['UNDOTBS1', 8192, 'UNDO', 4194302, 312],
  ['TEMP', 8192, 'TEMPORARY', 4194302, 256],
  ['USERS', 8192, 'PERMANENT', 4194302, null],
  ['ARSIV16K', 16384, 'PERMANENT', 65536, 52429],
];
// file id, path, tablespace, bytes, autoextensible
const DOSYALAR = [
  [1, '/u01/app/oracle/oradata/TSVDL/system01.dbf', 'SYSTEM', 996147200, 'YES'],
  [3, '/u01/app/oracle/oradata/TSVDL/sysaux01.dbf', 'SYSAUX', 744488960, 'YES'],
  [4, '/u01/app/oracle/oradata/TSVDL/undotbs01.dbf', 'UNDOTBS1', 340787200, 'YES'],
  [7, '/u01/app/oracle/oradata/TSVDL/users01.dbf', 'USERS', 5242880, 'YES'],
  [8, '/u01/app/oracle/oradata/TSVDL/arsiv16k01.dbf', 'ARSIV16K', 536870912, 'NO'],
  [9, '/u01/app/oracle/oradata/TSVDL/arsiv16k02.dbf', 'ARSIV16K', 536870912, 'NO'],
];
const GECICI = [[1, '/u01/app/oracle/oradata/TSVDL/temp01.dbf', 'TEMP', 33554432, 'YES']];

const m = (v) => (typeof v === 'number' ? String(v) : `'${v}'`);

export function depolamaGorunumleri(g) {
  const ts = ALANLAR.map(([ad, blok, icerik]) => `SELECT '${ad}' AS TABLESPACE_NAME, ${blok} AS BLOCK_SIZE, 65536 AS INITIAL_EXTENT,
      ${icerik === 'UNDO' || icerik === 'TEMPORARY' ? 'NULL' : 1048576} AS NEXT_EXTENT, 1 AS MIN_EXTENTS, 2147483645 AS MAX_EXTENTS,
      2147483645 AS MAX_SIZE, NULL AS PCT_INCREASE, 1 AS MIN_EXTLEN, 'ONLINE' AS STATUS, '${icerik}' AS CONTENTS,
      '${icerik === 'TEMPORARY' ? 'NOLOGGING' : 'LOGGING'}' AS LOGGING, 'NO' AS FORCE_LOGGING, 'LOCAL' AS EXTENT_MANAGEMENT,
      '${icerik === 'TEMPORARY' ? 'UNIFORM' : 'SYSTEM'}' AS ALLOCATION_TYPE, 'NO' AS PLUGGED_IN,
      '${icerik === 'PERMANENT' ? 'AUTO' : 'MANUAL'}' AS SEGMENT_SPACE_MANAGEMENT, 'DISABLED' AS DEF_TAB_COMPRESSION,
      '${icerik === 'UNDO' ? 'NOGUARANTEE' : 'NOT APPLY'}' AS RETENTION, 'NO' AS BIGFILE, 'NO' AS ENCRYPTED`).join(' UNION ALL ');
  g('DBA_TABLESPACES', ts);
  // a user sees every tablespace, without the logging details
  g('USER_TABLESPACES', `SELECT TABLESPACE_NAME, BLOCK_SIZE, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, MAX_SIZE,
    PCT_INCREASE, MIN_EXTLEN, STATUS, CONTENTS, LOGGING, FORCE_LOGGING, EXTENT_MANAGEMENT, ALLOCATION_TYPE,
    SEGMENT_SPACE_MANAGEMENT, DEF_TAB_COMPRESSION, RETENTION, BIGFILE, ENCRYPTED FROM DBA_TABLESPACES`);
  const dosya = (satirlar, no) => satirlar.map(([id, yol, ad, bayt, oto]) => `SELECT '${yol}' AS FILE_NAME, ${id} AS FILE_ID,
      '${ad}' AS TABLESPACE_NAME, ${bayt} AS BYTES, ${bayt / (ad === 'ARSIV16K' ? 16384 : 8192)} AS BLOCKS, 'AVAILABLE' AS STATUS,
      ${no ? id : 1} AS RELATIVE_FNO, '${oto}' AS AUTOEXTENSIBLE, ${oto === 'YES' ? 34359721984 : 0} AS MAXBYTES,
      ${oto === 'YES' ? 4194302 : 0} AS MAXBLOCKS, ${oto === 'YES' ? 160 : 0} AS INCREMENT_BY,
      ${bayt - 1048576} AS USER_BYTES, ${(bayt - 1048576) / (ad === 'ARSIV16K' ? 16384 : 8192)} AS USER_BLOCKS`).join(' UNION ALL ');
  g('DBA_DATA_FILES', `SELECT *, 'ONLINE' AS ONLINE_STATUS, 'OFF' AS LOST_WRITE_PROTECT FROM (${dosya(DOSYALAR, true)})`);
  g('DBA_TEMP_FILES', `SELECT *, NULL AS SHARED, NULL AS INST_ID FROM (${dosya(GECICI, false)})`);
  const kullanim = ALANLAR.map(([ad, , , boyut, dolu]) => {
    const kullanilan = dolu === null
      ? `(SELECT COALESCE(SUM(BLOCKS), 0) FROM DBA_SEGMENTS WHERE TABLESPACE_NAME = '${ad}')`
      : m(dolu);
    return `SELECT '${ad}' AS TABLESPACE_NAME, ${kullanilan} AS USED_SPACE, ${boyut} AS TABLESPACE_SIZE`;
  }).join(' UNION ALL ');
  // USED_PERCENT is the used share of the size the tablespace may reach, as the metrics give it
  g('DBA_TABLESPACE_USAGE_METRICS', `SELECT TABLESPACE_NAME, USED_SPACE, TABLESPACE_SIZE,
    CAST(USED_SPACE AS REAL) * 100 / TABLESPACE_SIZE AS USED_PERCENT FROM (${kullanim})`);
}
