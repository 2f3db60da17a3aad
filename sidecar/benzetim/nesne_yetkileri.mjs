// What a session may read and change in other schemas. A table or view of another user is
// reached only through an object privilege granted to the user, to a role the user holds or to
// PUBLIC, or through a system privilege over any table (DBA holds them all). An object the user
// holds no privilege on is not visible (ORA-00942); one it holds some other privilege on is
// visible, and the missing privilege is ORA-01031.
//
// The privileges are read on every statement, so they are kept per session and read again only
// when they may have changed: after a statement that grants, revokes, makes or drops users,
// roles or objects (the instance's privilege generation), or after another process wrote the
// SYS file (its data_version).

import { oraHatasi } from './hatalar.mjs';

// Each statement kind that may change what a session is granted moves the generation.
export function yetkiNesliArtir(ornek) {
  ornek.yetkiNesli = (ornek.yetkiNesli ?? 0) + 1;
}

export function yetkiAnahtari(ornek) {
  return `${ornek.yetkiNesli ?? 0}:${ornek.sys.prepare('PRAGMA data_version').get().data_version}`;
}

// The object privileges of the grantees `alicilar` (the user, its roles, PUBLIC): a map from
// "OWNER.NAME" to the set of privileges.
export function nesneYetkileriniOku(sys, alicilar) {
  const harita = new Map();
  const yer = alicilar.map(() => '?').join(', ');
  for (const r of sys.prepare(`SELECT TABLE_SCHEMA, TABLE_NAME, PRIVILEGE FROM "TABPRIV$" WHERE GRANTEE IN (${yer})`).all(...alicilar)) {
    const k = `${r.TABLE_SCHEMA}.${r.TABLE_NAME}`;
    let s = harita.get(k);
    if (!s) harita.set(k, (s = new Set()));
    s.add(r.PRIVILEGE);
  }
  return harita;
}

// the system privilege that stands in for each object privilege on any table
const HERHANGI = {
  SELECT: ['SELECT ANY TABLE', 'READ ANY TABLE'],
  INSERT: ['INSERT ANY TABLE'],
  UPDATE: ['UPDATE ANY TABLE'],
  DELETE: ['DELETE ANY TABLE'],
};

/**
 * Checks that session `o` may use `sema`.`ad` for each of `gerekenler` (SELECT, INSERT,
 * UPDATE, DELETE). `bas`: the name's offset in the statement, for the error.
 */
export function nesneErisimiDenetle(o, sema, ad, gerekenler, bas) {
  if (sema === o.kullanici) return;
  const y = o.yetkiSeti;
  if (y.sistem.has('DBA')) return;
  const nesne = y.nesne.get(`${sema}.${ad}`);
  let gorunur = Boolean(nesne?.size);
  const eksik = gerekenler.filter((g) => {
    if (HERHANGI[g].some((s) => y.sistem.has(s))) return false;
    return !(nesne?.has(g) || (g === 'SELECT' && nesne?.has('READ')));
  });
  if (!eksik.length) return;
  if (!gorunur) gorunur = Object.values(HERHANGI).some((l) => l.some((s) => y.sistem.has(s)));
  if (!gorunur) throw oraHatasi(942, { offset: bas });
  throw oraHatasi(1031);
}
