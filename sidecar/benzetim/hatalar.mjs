// Error objects shaped as node-oracledb's thin mode produces them: an Error whose message starts
// with the code, plus `code`, `errorNum`, `offset` and `isRecoverable`. Database errors carry the
// help-portal line that the thin driver appends, and the codes that mean a broken link are
// wrapped in NJS-500 exactly as the driver wraps them.

const YARDIM = 'Help: https://docs.oracle.com/error-help/db/ora-';

// Oracle codes the thin driver turns into NJS-500 (its table of codes that end the connection).
const KOPMA_KODLARI = new Set([
  22, 28, 31, 45, 378, 600, 602, 603, 609, 1012, 1041, 1043, 1089, 1092, 2396, 3113, 3114,
  3122, 3135, 12153, 12537, 12547, 12570, 12583, 27146, 28511, 56600,
]);

export const METINLER = {
  1: 'unique constraint (%s) violated',
  28: 'your session has been killed',
  29: 'session is not a user session',
  30: 'User session ID does not exist.',
  31: 'session marked for kill',
  900: 'invalid SQL statement',
  904: '%s: invalid identifier',
  905: 'missing keyword',
  2402: 'PLAN_TABLE not found',
  2404: 'specified plan table not found',
  907: 'missing right parenthesis',
  910: 'specified length too long for its datatype',
  911: 'invalid character',
  913: 'too many values',
  917: 'missing comma',
  918: 'column ambiguously defined',
  920: 'invalid relational operator',
  923: 'FROM keyword not found where expected',
  933: 'SQL command not properly ended',
  932: 'inconsistent datatypes: expected %s got %s',
  1426: 'numeric overflow',
  54: 'resource busy and acquire with NOWAIT specified or timeout expired',
  60: 'deadlock detected while waiting for resource',
  30006: 'resource busy; acquire with WAIT timeout expired',
  30001: 'trim set should have only one character',
  30076: 'invalid extract field for extract source',
  8002: 'sequence %s.CURRVAL is not yet defined in this session',
  2289: 'sequence does not exist',
  936: 'missing expression',
  942: 'table or view does not exist',
  947: 'not enough values',
  955: 'name is already used by an existing object',
  1008: 'not all variables bound',
  1013: 'user requested cancel of current operation',
  1403: 'no data found',
  1438: 'value larger than specified precision allowed for this column',
  1481: 'invalid number format model',
  1017: 'invalid username/password; logon denied',
  1031: 'insufficient privileges',
  1036: 'illegal variable name/number',
  1400: 'cannot insert NULL into (%s)',
  1407: 'cannot update (%s) to NULL',
  1418: 'specified index does not exist',
  1435: 'user does not exist',
  1476: 'divisor is equal to zero',
  1465: 'invalid hex number',
  1722: 'invalid number',
  1760: 'illegal argument for function',
  1821: 'date format not recognized',
  1830: 'date format picture ends before converting entire input string',
  1843: 'not a valid month',
  1847: 'day of month must be between 1 and last day of month',
  1850: 'hour must be between 0 and 23',
  1851: 'minutes must be between 0 and 59',
  1852: 'seconds must be between 0 and 59',
  1858: 'a non-numeric character was found where a numeric was expected',
  1861: 'literal does not match format string',
  1917: "user or role '%s' does not exist",
  1918: "user '%s' does not exist",
  1927: 'cannot REVOKE privileges you did not grant',
  2290: 'check constraint (%s) violated',
  2291: 'integrity constraint (%s) violated - parent key not found',
  2292: 'integrity constraint (%s) violated - child record found',
  2396: 'exceeded maximum idle time, please connect again',
  3001: 'unimplemented feature',
  3113: 'end-of-file on communication channel',
  3114: 'not connected to ORACLE',
  3135: 'connection lost contact',
  4043: 'object %s does not exist',
  4080: "trigger '%s' does not exist",
  6502: 'PL/SQL: numeric or value error',
  1453: 'SET TRANSACTION must be first statement of transaction',
  1456: 'may not perform insert/delete/update operation inside a READ ONLY transaction',
  13605: 'The specified task or object %s does not exist for the current user.',
  13607: 'The specified task or object %s already exists',
  13616: 'The current user %s has not been granted the ADVISOR privilege.',
  13703: 'The snapshot pair [%s, %s] for database_id %s and instance_id %s are not found in the current repository.',
  65011: 'Pluggable database %s does not exist.',
  65090: 'operation only allowed in a container database',
  6550: 'line %s, column %s:\n%s',
  8104: 'this index object %s is being online built or rebuilt',
  8177: "can't serialize access for this transaction",
  909: 'invalid number of arguments',
  921: 'unexpected end of SQL command',
  12899: 'value too large for column %s (actual: %s, maximum: %s)',
  24344: 'success with compilation error',
  23401: 'materialized view %s does not exist',
  12514: 'TNS:listener does not currently know of service requested in connect descriptor',
  12152: 'TNS:unable to send break message',
  12537: 'TNS:connection closed',
  12570: 'TNS:packet reader failure',
  28000: 'The account is locked.',
  28001: 'the password has expired',
  28002: 'the password will expire within %s days',
  28007: 'the password cannot be reused',
  28008: 'invalid old password',
  28221: 'REPLACE not specified',
  1086: "savepoint '%s' never established in this session or is invalid",
  1422: 'exact fetch returns more than requested number of rows',
  922: 'missing or invalid option',
  13605: 'The specified task or object %s does not exist for the current user.',
  13607: 'The specified task or object %s already exists',
  13616: 'The current user %s has not been granted the ADVISOR privilege.',
  13630: 'The task %s contains execution results and cannot be executed.',
};

function bicimle(kalip, args) {
  let i = 0;
  return kalip.replace(/%s/g, () => String(args[i++] ?? ''));
}

function oraKodu(num) {
  return `ORA-${String(num).padStart(5, '0')}`;
}

// A database error as the driver hands it to the application.
export function oraHatasi(num, { args = [], offset = 0, metin } = {}) {
  const govde = metin ?? bicimle(METINLER[num] ?? 'unknown error', args);
  const ilk = `${oraKodu(num)}: ${govde}`;
  const yardim = `${YARDIM}${String(num).padStart(5, '0')}/`;
  let hata;
  if (KOPMA_KODLARI.has(num)) {
    hata = new Error(`NJS-500: connection to Oracle Database was closed or broken\n${ilk}\n${yardim}`);
    hata.code = 'NJS-500';
    hata.isRecoverable = true;
  } else {
    hata = new Error(`${ilk}\n${yardim}`);
    hata.code = oraKodu(num);
    hata.isRecoverable = false;
  }
  hata.errorNum = num;
  hata.offset = offset;
  return hata;
}

// A full error text chosen by a test ("ORA-03113: end-of-file on communication channel") turned
// into the error the driver would raise for it.
export function metindenHata(metin) {
  const m = /^ORA-(\d{5}):\s?([\s\S]*)$/.exec(metin.trim());
  if (m) return oraHatasi(Number(m[1]), { metin: m[2] });
  const n = /^(NJS|DPI)-(\d{3,4}):/.exec(metin.trim());
  const hata = new Error(metin);
  hata.code = n ? `${n[1]}-${n[2]}` : undefined;
  hata.isRecoverable = hata.code === 'NJS-500';
  return hata;
}

// Driver-side errors (no database involved).
const NJS = {
  3: 'invalid or closed connection',
  5: 'invalid value for parameter %s',
  125: '"connectString" cannot be empty or undefined. Bequeath connections are not supported in Thin mode',
  700: 'creation succeeded with compilation errors',
  18: 'invalid ResultSet',
  22: 'invalid Lob',
  98: '%s positional bind values are required but %s were provided',
  123: 'call timeout of %s ms exceeded',
  516: 'no configuration directory set or available to search for tnsnames.ora',
  518: 'cannot connect to Oracle Database. Service "%s" is not registered with the listener at host %s port %s. (CONNECTION_ID=%s)',
};

export function njsHatasi(num, ...args) {
  const kod = `NJS-${String(num).padStart(3, '0')}`;
  const hata = new Error(`${kod}: ${bicimle(NJS[num], args)}`);
  hata.code = kod;
  hata.isRecoverable = num === 500;
  return hata;
}

export function oturumBitti(hata) {
  return hata?.code === 'NJS-500' || hata?.code === 'NJS-003';
}
