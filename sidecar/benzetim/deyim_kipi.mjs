// Prepared statements kept in a cache by their text are handed to every caller of that text. A
// statement's result mode (pluck, raw, expand, safe integers) is state on the statement itself,
// so a caller that switched it would change the shape of what the next caller reads. Statements
// are marked when a mode is switched and put back in their connection's default mode before
// being handed out again; a statement nobody switched costs one property read.

const DEGISTI = Symbol('kip degisti');
const VARSAYILAN = Symbol('varsayilan tamsayi kipi');
const KIPLER = ['pluck', 'raw', 'expand', 'safeIntegers'];

// `guvenliTamsayi`: the connection's defaultSafeIntegers, which the statement was prepared with.
export function kipIzle(st, guvenliTamsayi = false) {
  st[VARSAYILAN] = guvenliTamsayi;
  for (const k of KIPLER) {
    const asil = st[k];
    st[k] = function kipDegistir(...a) {
      this[DEGISTI] = true;
      return asil.apply(this, a);
    };
  }
  return st;
}

// The statement in its default mode: rows as objects, integers as the connection reads them.
export function varsayilanKip(st) {
  if (!st[DEGISTI]) return st;
  if (st.reader) {
    st.raw(false);
    st.pluck(false);
    st.expand(false);
  }
  st.safeIntegers(st[VARSAYILAN]);
  st[DEGISTI] = false;
  return st;
}
