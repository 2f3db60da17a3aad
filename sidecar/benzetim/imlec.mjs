// Open query cursors of a session, read from the SQLite statement as the client fetches.
//
// A statement being stepped keeps its WAL read snapshot, so a cursor sees the data as it was
// when it was executed, whatever other sessions commit meanwhile. But while it is open the
// connection runs no other statement, and a call whose transaction holds the session's layer
// (katman.mjs) rolls that transaction back when it ends, which would take the snapshot with it.
// So before the session's connection does anything else, and before a call's transaction is
// rolled back, every open cursor reads its remaining rows into memory: a cursor streams for as
// long as the client only fetches from it outside a transaction, and is held whole otherwise.

import { sozcukle, anlamli, kelimeMi, opMu, bolumle } from './sozcuk.mjs';

// A cursor over `it` (an iterator of raw rows that has been stepped once); `hata` turns a
// SQLite error met while fetching into the ORA- error.
export function imlecAc(o, it, hata) {
  const imlec = {
    it,
    tampon: [],
    hata: null,
    // up to n rows (all when n is undefined), from what was read ahead first
    al(n) {
      const adet = n ?? Infinity;
      const sonuc = this.tampon.length ? this.tampon.splice(0, adet) : [];
      while (sonuc.length < adet && this.it) this.adim(sonuc);
      if (this.hata && !this.tampon.length && sonuc.length < adet) {
        const h = this.hata;
        this.hata = null;
        this.sonunuBildir('hata', h);
        throw h;
      }
      if (!this.it && !this.tampon.length) this.sonunuBildir('tum');
      return sonuc;
    },
    // `bittiginde` (set by whoever follows the execution) hears once how the client's reading
    // ended: 'tum' every row read, 'hata' an error met, 'erken' closed before the end
    sonunuBildir(nasil, h = null) {
      const dinleyen = this.bittiginde;
      this.bittiginde = null;
      dinleyen?.(nasil, h);
    },
    adim(hedef) {
      try {
        const r = this.it.next();
        if (r.done) this.bitir();
        else hedef.push(r.value);
      } catch (e) {
        this.bitir();
        this.hata = hata(e);
      }
    },
    // the rest of the rows into memory, the statement let go
    bosalt() {
      while (this.it) this.adim(this.tampon);
    },
    bitir() {
      if (this.it) {
        try { this.it.return(); } catch { /* already finished */ }
      }
      this.it = null;
      o.acikImlecler?.delete(this);
    },
    kapat() {
      this.sonunuBildir(this.it || this.tampon.length || this.hata ? 'erken' : 'tum');
      this.bitir();
      this.tampon = [];
      this.hata = null;
    },
  };
  (o.acikImlecler ??= new Set()).add(imlec);
  return imlec;
}

// Every open cursor of the session reads its remaining rows into memory.
export function imlecleriBosalt(o) {
  if (!o.acikImlecler?.size) return;
  for (const i of [...o.acikImlecler]) i.bosalt();
}

// The session ends: its cursors let their statements go, so the connection can close.
export function imlecleriKapat(o) {
  if (!o.acikImlecler?.size) return;
  for (const i of [...o.acikImlecler]) i.kapat();
}

// The DBMS_OUTPUT procedures, answered from the session's output buffer (plsql.mjs).
const CIKTI_YORDAMLARI = new Set(['ENABLE', 'DISABLE', 'PUT', 'PUT_LINE', 'NEW_LINE', 'GET_LINE', 'GET_LINES']);

// Whether `sql` is answered without the session's connection: a block of DBMS_OUTPUT calls whose
// arguments are all bind variables (it reads and writes the session's output buffer and nothing
// else), or a query of the session's own V$SESSION row over the columns the session keeps in
// memory (kendiOturumKolonlari). Oracle runs either beside the open cursors, and here neither
// touches the connection, so the cursors keep streaming.
export function imlecleriBekletmez(sql) {
  if (typeof sql !== 'string') return false;
  let t;
  try {
    t = anlamli(sozcukle(sql));
  } catch {
    return false;
  }
  if (kendiOturumKolonlariIc(t)) return true;
  if (opMu(t.at(-1), ';')) t = t.slice(0, -1);
  if (!kelimeMi(t[0], 'BEGIN') || !kelimeMi(t.at(-1), 'END')) return false;
  const govde = bolumle(t.slice(1, -1), ';').filter((p) => p.length);
  return govde.length > 0 && govde.every(yalnizCiktiCagrisi);
}

function yalnizCiktiCagrisi(s) {
  let i = kelimeMi(s[0], 'SYS') && opMu(s[1], '.') ? 2 : 0;
  if (!kelimeMi(s[i], 'DBMS_OUTPUT') || !opMu(s[i + 1], '.') || !kelimeMi(s[i + 2]) || !CIKTI_YORDAMLARI.has(s[i + 2].deger)) return false;
  i += 3;
  if (i === s.length) return true;
  if (!opMu(s[i], '(') || !opMu(s.at(-1), ')')) return false;
  const args = bolumle(s.slice(i + 1, -1), ',');
  return args.every((a) => a.length === 1 && a[0].tur === 'bind');
}

// The columns of a session's own V$SESSION row that the session holds in memory (sunucu.mjs's
// durumYaz) and their types.
const KENDI_KOLONLARI = new Map([
  ['SQL_ID', 'VARCHAR2'], ['SQL_CHILD_NUMBER', 'NUMBER'], ['PREV_SQL_ID', 'VARCHAR2'], ['PREV_CHILD_NUMBER', 'NUMBER'],
]);

// SELECT col [[AS] alias], … FROM v$session WHERE sid = SYS_CONTEXT('USERENV', 'SID') over those
// columns only: each column's name in the view and in the result, or null for any other text.
export function kendiOturumKolonlari(sql) {
  if (typeof sql !== 'string') return null;
  try {
    return kendiOturumKolonlariIc(anlamli(sozcukle(sql)));
  } catch {
    return null;
  }
}

function kendiOturumKolonlariIc(tum) {
  let t = tum;
  if (opMu(t.at(-1), ';')) t = t.slice(0, -1);
  const from = t.findIndex((x) => kelimeMi(x, 'FROM'));
  if (!kelimeMi(t[0], 'SELECT') || from < 2) return null;
  const kuyruk = t.slice(from + 1);
  const beklenen = [['kelime', 'V$SESSION'], ['kelime', 'WHERE'], ['kelime', 'SID'], ['op', '='], ['kelime', 'SYS_CONTEXT'],
    ['op', '('], ['metin', 'USERENV'], ['op', ','], ['metin', 'SID'], ['op', ')']];
  if (kuyruk.length !== beklenen.length) return null;
  for (let i = 0; i < beklenen.length; i++) {
    const [tur, deger] = beklenen[i];
    const x = kuyruk[i];
    if (x.tur !== tur) return null;
    if (tur === 'op' ? x.v !== deger : tur === 'metin' ? x.deger.toUpperCase() !== deger : x.deger !== deger) return null;
  }
  const kolonlar = [];
  for (const p of bolumle(t.slice(1, from), ',')) {
    if (!p.every((x) => x.tur === 'kelime') || !KENDI_KOLONLARI.has(p[0].deger)) return null;
    const takma = p.length === 1 ? p[0] : p.length === 2 && !kelimeMi(p[1], 'AS') ? p[1] : p.length === 3 && kelimeMi(p[1], 'AS') ? p[2] : null;
    if (!takma) return null;
    kolonlar.push({ alan: p[0].deger, ad: takma.deger, tip: KENDI_KOLONLARI.get(p[0].deger) });
  }
  return kolonlar;
}
