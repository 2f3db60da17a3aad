// PL/SQL text into a tree: blocks, declarations, statements with the line each starts on, and
// expressions. Stored units (procedures, functions, package specs and bodies) are read the same
// way from their source. One pass over the tokens, with the nesting depth bounded: a text nested
// deeper than any real program is refused rather than followed down the stack.

import { sozcukle, anlamli, kelimeMi, opMu, adi } from './sozcuk.mjs';
import { oraHatasi } from './hatalar.mjs';

export const EN_DERIN = 200;

function satirSutunu(baslar, indeks) {
  let a = 0;
  let b = baslar.length - 1;
  while (a < b) {
    const m = (a + b + 1) >> 1;
    if (baslar[m] <= indeks) a = m;
    else b = m - 1;
  }
  return [a + 1, indeks - baslar[a] + 1];
}

// A syntax error as the compiler reports it inside ORA-06550.
export function plsHatasi(metin, indeks, pls, { ignored = true } = {}) {
  const baslar = [0];
  for (let i = 0; i < metin.length && i < indeks; i++) if (metin.charCodeAt(i) === 10) baslar.push(i + 1);
  const [s, c] = satirSutunu(baslar, indeks);
  return oraHatasi(6550, { args: [s, c, ignored ? `${pls}\nORA-06550: line ${s}, column ${c}:\nPL/SQL: Statement ignored` : pls] });
}

const BITIRENLER = new Set(['THEN', 'LOOP', 'INTO', 'USING', 'WHEN', 'ELSE', 'ELSIF', 'END', 'IS', 'AS', 'DEFAULT', 'FROM', 'RETURN', 'BULK']);
const YERLESIK_TIPLER = new Set(['NUMBER', 'INTEGER', 'INT', 'PLS_INTEGER', 'BINARY_INTEGER', 'NATURAL', 'POSITIVE', 'SIMPLE_INTEGER',
  'FLOAT', 'DECIMAL', 'DEC', 'NUMERIC', 'REAL', 'SMALLINT', 'BINARY_DOUBLE', 'BINARY_FLOAT', 'VARCHAR2', 'VARCHAR', 'NVARCHAR2',
  'CHAR', 'NCHAR', 'STRING', 'LONG', 'DATE', 'TIMESTAMP', 'BOOLEAN', 'CLOB', 'NCLOB', 'BLOB', 'RAW', 'ROWID']);
const SAYI_TIPLERI = new Set(['NUMBER', 'INTEGER', 'INT', 'PLS_INTEGER', 'BINARY_INTEGER', 'NATURAL', 'POSITIVE', 'SIMPLE_INTEGER',
  'FLOAT', 'DECIMAL', 'DEC', 'NUMERIC', 'REAL', 'SMALLINT', 'BINARY_DOUBLE', 'BINARY_FLOAT']);
export const KAYIT_TIPLERI = new Set(['RUNTIME_INFO', 'PROGRAM_INFO', 'BACKTRACE_TABLE']);

export class Ayristirici {
  constructor(metin, { taban = 0 } = {}) {
    this.metin = metin;
    this.t = anlamli(sozcukle(metin));
    this.i = 0;
    this.derinlik = 0;
    this.taban = taban;
    this.baslar = [0];
    for (let k = 0; k < metin.length; k++) if (metin.charCodeAt(k) === 10) this.baslar.push(k + 1);
  }

  satir(tok) { return satirSutunu(this.baslar, tok ? tok.bas : this.metin.length)[0] + this.taban; }
  bak(k = 0) { return this.t[this.i + k]; }
  al() { return this.t[this.i++]; }
  kelime(...k) { return kelimeMi(this.bak(), ...k); }
  op(...k) { return opMu(this.bak(), ...k); }
  bekleKelime(...k) {
    if (!this.kelime(...k)) this.sozdizimi();
    return this.al();
  }
  bekleOp(k) {
    if (!this.op(k)) this.sozdizimi();
    return this.al();
  }
  // what the simulation cannot place: the symbols Oracle would list are not worked out here
  sozdizimi() { throw oraHatasi(3001); }
  icine() {
    if (++this.derinlik > EN_DERIN) throw oraHatasi(3001);
  }
  disina() { this.derinlik--; }

  ad() {
    const x = this.bak();
    if (!x || !(x.tur === 'kelime' || x.tur === 'tirnakli')) this.sozdizimi();
    this.i++;
    return adi(x);
  }

  // [DECLARE decls] BEGIN ... [EXCEPTION ...] END [name]
  blok({ bildirimVar = false } = {}) {
    this.icine();
    const bas = this.bak();
    let bildirimler = [];
    if (this.kelime('DECLARE')) { this.al(); bildirimler = this.bildirimler(); } else if (bildirimVar) bildirimler = this.bildirimler();
    const begin = this.bekleKelime('BEGIN');
    const govde = this.deyimler(['EXCEPTION', 'END']);
    let isleyiciler = [];
    if (this.kelime('EXCEPTION')) { this.al(); isleyiciler = this.isleyiciler(); }
    const end = this.bekleKelime('END');
    if (this.bak() && (this.bak().tur === 'kelime' || this.bak().tur === 'tirnakli') && !this.kelime('IF', 'LOOP', 'CASE')) this.al();
    this.disina();
    return { tur: 'blok', bildirimler, govde, isleyiciler, bas, begin, end, satir: this.satir(begin), sonSatir: this.satir(end) };
  }

  bildirimler() {
    const liste = [];
    while (this.bak() && !this.kelime('BEGIN', 'END')) {
      const x = this.bak();
      if (kelimeMi(x, 'PROCEDURE', 'FUNCTION')) { liste.push(this.altProgram()); continue; }
      if (kelimeMi(x, 'CURSOR', 'TYPE', 'SUBTYPE', 'PRAGMA')) throw oraHatasi(3001);
      const ad = this.ad();
      if (this.kelime('EXCEPTION') && opMu(this.bak(1), ';')) { this.i += 2; liste.push({ tur: 'istisna', ad }); continue; }
      let sabit = false;
      if (this.kelime('CONSTANT')) { this.al(); sabit = true; }
      const tip = this.tip();
      let bosDegil = false;
      if (this.kelime('NOT') && kelimeMi(this.bak(1), 'NULL')) { this.i += 2; bosDegil = true; }
      let ilk = null;
      if (this.op(':=') || this.kelime('DEFAULT')) { this.al(); ilk = this.ifade(); }
      this.bekleOp(';');
      liste.push({ tur: 'degisken', ad, tip, ilk, sabit, bosDegil, tok: x });
    }
    return liste;
  }

  // A type: a built-in one with its size, t.c%TYPE / v%TYPE, or one of the debug package's records.
  tip() {
    const bas = this.i;
    const parcalar = [this.ad()];
    while (this.op('.')) { this.al(); parcalar.push(this.ad()); }
    if (this.op('%')) {
      this.al();
      const ne = this.ad();
      if (ne !== 'TYPE') throw oraHatasi(3001);
      return { ad: null, yuzde: parcalar };
    }
    const son = parcalar[parcalar.length - 1];
    if (parcalar.length > 1) {
      const paket = parcalar[parcalar.length - 2];
      if (paket === 'DBMS_DEBUG' && KAYIT_TIPLERI.has(son) && (parcalar.length === 2 || parcalar[0] === 'SYS')) return { ad: son, kayit: true };
      throw oraHatasi(3001);
    }
    if (!YERLESIK_TIPLER.has(son)) throw oraHatasi(3001);
    const tip = { ad: son, sayi: SAYI_TIPLERI.has(son) };
    if (son === 'TIMESTAMP' || son === 'LONG') {
      while (this.bak() && this.bak().tur === 'kelime' && ['WITH', 'LOCAL', 'TIME', 'ZONE', 'RAW'].includes(this.bak().deger)) this.al();
    }
    if (this.op('(')) {
      this.al();
      const n = this.al();
      if (n?.tur === 'sayi') tip.uzunluk = Number(n.v);
      else if (!opMu(n, '*')) this.sozdizimi();
      if (this.op(',')) { this.al(); const s = this.al(); tip.olcek = Number(s.v); }
      if (this.kelime('BYTE', 'CHAR')) this.al();
      this.bekleOp(')');
    }
    if (this.t[bas] && tip.ad === 'CHAR' && tip.uzunluk === undefined) tip.uzunluk = 1;
    return tip;
  }

  // PROCEDURE name [(params)] IS|AS decls BEGIN … END; or a forward declaration (… ;)
  altProgram() {
    const tok = this.al();
    const islev = tok.deger === 'FUNCTION';
    const ad = this.ad();
    const parametreler = [];
    if (this.op('(')) {
      this.al();
      for (;;) {
        const pad = this.ad();
        let kip = 'IN';
        if (this.kelime('IN') && kelimeMi(this.bak(1), 'OUT')) { this.i += 2; kip = 'IN OUT'; }
        else if (this.kelime('IN')) { this.al(); }
        else if (this.kelime('OUT')) { this.al(); kip = 'OUT'; }
        if (this.kelime('NOCOPY')) this.al();
        const tip = this.tip();
        let varsayilan = null;
        if (this.op(':=') || this.kelime('DEFAULT')) { this.al(); varsayilan = this.ifade(); }
        parametreler.push({ ad: pad, kip, tip, varsayilan });
        if (this.op(',')) { this.al(); continue; }
        this.bekleOp(')');
        break;
      }
    }
    let donus = null;
    if (islev) { this.bekleKelime('RETURN'); donus = this.tip(); }
    while (this.kelime('DETERMINISTIC', 'PIPELINED', 'PARALLEL_ENABLE', 'RESULT_CACHE')) this.al();
    if (this.kelime('AUTHID')) { this.i += 2; }
    if (this.op(';')) { this.al(); return { tur: 'altprogram', ad, islev, parametreler, donus, ileri: true, tok }; }
    this.bekleKelime('IS', 'AS');
    if (this.kelime('LANGUAGE', 'EXTERNAL')) throw oraHatasi(3001);
    const govde = this.blok({ bildirimVar: true });
    this.bekleOp(';');
    return { tur: 'altprogram', ad, islev, parametreler, donus, govde, tok, satir: this.satir(tok) };
  }

  isleyiciler() {
    const liste = [];
    while (this.kelime('WHEN')) {
      this.al();
      const adlar = [];
      for (;;) {
        const p = [this.ad()];
        while (this.op('.')) { this.al(); p.push(this.ad()); }
        adlar.push(p[p.length - 1]);
        if (this.kelime('OR')) { this.al(); continue; }
        break;
      }
      this.bekleKelime('THEN');
      liste.push({ adlar, govde: this.deyimler(['WHEN', 'END']) });
    }
    return liste;
  }

  deyimler(bitis) {
    const liste = [];
    while (this.bak() && !this.kelime(...bitis)) liste.push(this.deyim());
    if (!this.bak()) this.sozdizimi();
    return liste;
  }

  noktaliVirgul() { this.bekleOp(';'); }

  deyim() {
    const x = this.bak();
    const satir = this.satir(x);
    const d = this.deyimIc(x);
    d.satir = satir;
    d.tok = x;
    return d;
  }

  deyimIc(x) {
    if (opMu(x, '<') && opMu(this.bak(1), '<')) throw oraHatasi(3001);
    if (x.tur === 'kelime') {
      switch (x.deger) {
        case 'DECLARE':
        case 'BEGIN': {
          const b = this.blok();
          this.noktaliVirgul();
          return { tur: 'ic', blok: b };
        }
        case 'NULL':
          if (opMu(this.bak(1), ';')) { this.i += 2; return { tur: 'null' }; }
          break;
        case 'IF': {
          this.icine();
          this.al();
          const dallar = [];
          let kosul = this.ifade();
          this.bekleKelime('THEN');
          dallar.push({ kosul, govde: this.deyimler(['ELSIF', 'ELSE', 'END']) });
          let degilse = null;
          while (this.kelime('ELSIF')) {
            this.al();
            kosul = this.ifade();
            this.bekleKelime('THEN');
            dallar.push({ kosul, govde: this.deyimler(['ELSIF', 'ELSE', 'END']) });
          }
          if (this.kelime('ELSE')) { this.al(); degilse = this.deyimler(['END']); }
          this.bekleKelime('END');
          this.bekleKelime('IF');
          this.noktaliVirgul();
          this.disina();
          return { tur: 'if', dallar, degilse };
        }
        case 'LOOP': {
          this.al();
          return { tur: 'dongu', govde: this.dongu() };
        }
        case 'WHILE': {
          this.al();
          const kosul = this.ifade();
          this.bekleKelime('LOOP');
          return { tur: 'while', kosul, govde: this.dongu() };
        }
        case 'FOR': {
          this.al();
          const ad = this.ad();
          this.bekleKelime('IN');
          let ters = false;
          if (this.kelime('REVERSE')) { this.al(); ters = true; }
          if (this.op('(') || this.kelime('SELECT')) throw oraHatasi(3001);
          const alt = this.ifade();
          if (!this.op('..')) throw oraHatasi(3001);
          this.al();
          const ust = this.ifade();
          this.bekleKelime('LOOP');
          return { tur: 'for', ad, ters, alt, ust, govde: this.dongu() };
        }
        case 'EXIT':
        case 'CONTINUE': {
          this.al();
          let kosul = null;
          if (this.kelime('WHEN')) { this.al(); kosul = this.ifade(); }
          this.noktaliVirgul();
          return { tur: x.deger === 'EXIT' ? 'exit' : 'continue', kosul };
        }
        case 'RETURN': {
          this.al();
          const ifade = this.op(';') ? null : this.ifade();
          this.noktaliVirgul();
          return { tur: 'return', ifade };
        }
        case 'RAISE': {
          this.al();
          if (this.op(';')) { this.al(); return { tur: 'raise', ad: null }; }
          const adTok = this.bak();
          const p = [this.ad()];
          while (this.op('.')) { this.al(); p.push(this.ad()); }
          this.noktaliVirgul();
          return { tur: 'raise', ad: p[p.length - 1], adTok };
        }
        case 'EXECUTE':
          if (kelimeMi(this.bak(1), 'IMMEDIATE')) {
            // EXECUTE IMMEDIATE with INTO or bulk binds is left to the simple statements
            const bas = this.i;
            this.i += 2;
            const ifade = this.ifade();
            const using = [];
            if (this.kelime('USING')) {
              this.al();
              for (;;) {
                if (this.kelime('IN')) this.al();
                if (this.kelime('OUT')) throw oraHatasi(3001);
                using.push(this.ifade());
                if (this.op(',')) { this.al(); continue; }
                break;
              }
            }
            if (!this.op(';')) { this.i = bas; return this.basit(); }
            this.al();
            return { tur: 'yurut', ifade, using };
          }
          break;
        case 'CASE': case 'GOTO': case 'FORALL': case 'PIPE': case 'FETCH': case 'CLOSE':
          throw oraHatasi(3001);
        case 'OPEN':
          if (this.bak(1)?.tur !== 'bind') throw oraHatasi(3001);
          return this.basit();
        case 'SELECT': case 'WITH': case 'INSERT': case 'UPDATE': case 'DELETE': case 'MERGE':
        case 'COMMIT': case 'ROLLBACK': case 'SAVEPOINT': case 'LOCK':
          return this.basit();
        default:
      }
    }
    if (x.tur === 'bind' && opMu(this.bak(1), ':=')) {
      this.i += 2;
      const ifade = this.ifade();
      this.noktaliVirgul();
      return { tur: 'atama', hedef: { tur: 'bind', ad: x.deger, tok: x }, ifade };
    }
    if (x.tur === 'kelime' || x.tur === 'tirnakli') {
      const hedef = this.birincil();
      if (this.op(':=')) {
        this.al();
        const ifade = this.ifade();
        this.noktaliVirgul();
        return { tur: 'atama', hedef, ifade };
      }
      if (!this.op(';')) this.sozdizimi();
      this.al();
      if (hedef.tur !== 'ad') this.sozdizimi();
      return { tur: 'cagri', ad: hedef.yol, argumanlar: hedef.argumanlar ?? [], parantezli: hedef.argumanlar !== null, ifade: hedef };
    }
    this.sozdizimi();
    return null;
  }

  dongu() {
    this.icine();
    const govde = this.deyimler(['END']);
    this.bekleKelime('END');
    this.bekleKelime('LOOP');
    if (this.bak() && this.bak().tur === 'kelime' && !opMu(this.bak(), ';') && opMu(this.bak(1), ';')) this.al();
    this.noktaliVirgul();
    this.disina();
    return govde;
  }

  // A statement the simple-statement path runs (SQL, OPEN … FOR): its tokens up to the ";".
  basit() {
    const bas = this.i;
    let d = 0;
    while (this.bak() && !(d === 0 && this.op(';'))) {
      if (this.op('(')) d++;
      else if (this.op(')')) d--;
      else if (d === 0 && this.kelime('END')) break;
      this.i++;
    }
    const son = this.i;
    if (!this.op(';')) throw oraHatasi(3001);
    this.al();
    return { tur: 'basit', t: this.t.slice(bas, son), kaynak: this };
  }

  // ---- expressions
  ifade() {
    this.icine();
    const e = this.veya();
    this.disina();
    return e;
  }

  veya() {
    let sol = this.ve();
    while (this.kelime('OR')) { this.al(); sol = { tur: 'ikili', op: 'OR', sol, sag: this.ve() }; }
    return sol;
  }

  ve() {
    let sol = this.degil();
    while (this.kelime('AND')) { this.al(); sol = { tur: 'ikili', op: 'AND', sol, sag: this.degil() }; }
    return sol;
  }

  degil() {
    if (this.kelime('NOT')) { this.al(); this.icine(); const e = { tur: 'tekli', op: 'NOT', e: this.degil() }; this.disina(); return e; }
    return this.karsilastirma();
  }

  karsilastirma() {
    const sol = this.toplam();
    const x = this.bak();
    if (opMu(x, '=', '<>', '!=', '^=', '<', '>', '<=', '>=')) {
      this.al();
      let op = x.v;
      if (op === '!=' || op === '^=') op = '<>';
      return { tur: 'ikili', op, sol, sag: this.toplam() };
    }
    if (kelimeMi(x, 'IS')) {
      this.al();
      let degil = false;
      if (this.kelime('NOT')) { this.al(); degil = true; }
      this.bekleKelime('NULL');
      return { tur: 'bosMu', e: sol, degil };
    }
    let degil = false;
    if (kelimeMi(x, 'NOT') && kelimeMi(this.bak(1), 'LIKE', 'BETWEEN', 'IN')) { this.al(); degil = true; }
    if (this.kelime('LIKE')) {
      this.al();
      return { tur: 'like', e: sol, desen: this.toplam(), degil };
    }
    if (this.kelime('BETWEEN')) {
      this.al();
      const alt = this.toplam();
      this.bekleKelime('AND');
      return { tur: 'between', e: sol, alt, ust: this.toplam(), degil };
    }
    if (this.kelime('IN')) {
      this.al();
      this.bekleOp('(');
      if (this.kelime('SELECT')) throw oraHatasi(3001);
      const liste = [this.ifade()];
      while (this.op(',')) { this.al(); liste.push(this.ifade()); }
      this.bekleOp(')');
      return { tur: 'in', e: sol, liste, degil };
    }
    return sol;
  }

  toplam() {
    let sol = this.carpim();
    while (this.op('+', '-', '||')) { const op = this.al().v; sol = { tur: 'ikili', op, sol, sag: this.carpim() }; }
    return sol;
  }

  carpim() {
    let sol = this.us();
    for (;;) {
      if (this.op('*', '/')) { const op = this.al().v; sol = { tur: 'ikili', op, sol, sag: this.us() }; continue; }
      if (this.kelime('MOD') && !opMu(this.bak(1), '(')) { this.al(); sol = { tur: 'ikili', op: 'MOD', sol, sag: this.us() }; continue; }
      return sol;
    }
  }

  us() {
    const sol = this.tekli();
    if (this.op('**')) { this.al(); return { tur: 'ikili', op: '**', sol, sag: this.us() }; }
    return sol;
  }

  tekli() {
    if (this.op('-', '+')) {
      const op = this.al().v;
      this.icine();
      const e = { tur: 'tekli', op, e: this.tekli() };
      this.disina();
      return e;
    }
    return this.birincil();
  }

  birincil() {
    const x = this.bak();
    if (!x) this.sozdizimi();
    const bas = this.i;
    const sonla = (e) => { e.bas = x.bas; e.son = this.t[this.i - 1].son; e.tb = bas; e.ts = this.i; e.kaynak = this; return e; };
    if (x.tur === 'sayi') { this.al(); return sonla({ tur: 'sabit', deger: Number(x.v) }); }
    if (x.tur === 'metin') { this.al(); return sonla({ tur: 'sabit', deger: x.deger === '' ? null : x.deger }); }
    if (x.tur === 'bind') { this.al(); return sonla({ tur: 'bind', ad: x.deger, tok: x }); }
    if (opMu(x, '(')) {
      this.al();
      if (this.kelime('SELECT')) throw oraHatasi(3001);
      const e = this.ifade();
      this.bekleOp(')');
      return sonla({ tur: 'parantez', e });
    }
    if (kelimeMi(x, 'NULL')) { this.al(); return sonla({ tur: 'sabit', deger: null }); }
    if (kelimeMi(x, 'TRUE', 'FALSE')) { this.al(); return sonla({ tur: 'sabit', deger: x.deger === 'TRUE' }); }
    if (kelimeMi(x, 'CASE')) return sonla(this.durum());
    if (kelimeMi(x, 'DATE', 'TIMESTAMP', 'INTERVAL') && this.bak(1)?.tur === 'metin') {
      this.i += 2;
      if (x.deger === 'INTERVAL') throw oraHatasi(3001);
      return sonla({ tur: 'sql' });
    }
    if (x.tur === 'kelime' || x.tur === 'tirnakli') {
      if (x.tur === 'kelime' && BITIRENLER.has(x.deger)) this.sozdizimi();
      // a name path with calls and element references: a.b(c).d
      const yol = [];
      const adimlar = [];
      let argumanlar = null;
      yol.push(this.ad());
      for (;;) {
        if (this.op('.') && (this.bak(1)?.tur === 'kelime' || this.bak(1)?.tur === 'tirnakli')) {
          this.al();
          const ad = this.ad();
          if (argumanlar !== null) adimlar.push({ alan: ad });
          else yol.push(ad);
          continue;
        }
        if (this.op('(')) {
          const a = this.argumanlar();
          if (argumanlar === null && adimlar.length === 0) argumanlar = a;
          else adimlar.push({ indeks: a });
          continue;
        }
        break;
      }
      // a function of SQL written with its own syntax (CAST(x AS t), TRIM(LEADING …), EXTRACT(… FROM …))
      return sonla({ tur: 'ad', yol, argumanlar, adimlar, tok: x });
    }
    this.sozdizimi();
    return null;
  }

  argumanlar() {
    this.bekleOp('(');
    const liste = [];
    if (this.op(')')) { this.al(); return liste; }
    for (;;) {
      let ad = null;
      if ((this.bak()?.tur === 'kelime' || this.bak()?.tur === 'tirnakli') && opMu(this.bak(1), '=>')) { ad = adi(this.al()); this.al(); }
      const bas = this.i;
      let e = null;
      try {
        e = this.ifade();
      } catch (h) {
        if (h.errorNum !== 3001) throw h;
      }
      // SQL's own argument syntax (CAST(x AS t), EXTRACT(y FROM d)): the argument is kept as text
      if (e === null || !(this.op(',') || this.op(')'))) { this.i = bas; e = this.sqlArgumani(); }
      liste.push({ ad, e });
      if (this.op(',')) { this.al(); continue; }
      this.bekleOp(')');
      return liste;
    }
  }

  sqlArgumani() {
    const bas = this.i;
    let d = 0;
    while (this.bak() && !(d === 0 && (this.op(',') || this.op(')')))) {
      if (this.op('(')) d++;
      else if (this.op(')')) d--;
      this.i++;
    }
    if (this.i === bas) this.sozdizimi();
    const ilk = this.t[bas];
    return { tur: 'sql', bas: ilk.bas, son: this.t[this.i - 1].son, tb: bas, ts: this.i, ham: true, kaynak: this };
  }

  durum() {
    this.al();
    let secici = null;
    if (!this.kelime('WHEN')) secici = this.ifade();
    const dallar = [];
    while (this.kelime('WHEN')) {
      this.al();
      const k = this.ifade();
      this.bekleKelime('THEN');
      dallar.push({ k, e: this.ifade() });
    }
    let degilse = null;
    if (this.kelime('ELSE')) { this.al(); degilse = this.ifade(); }
    this.bekleKelime('END');
    return { tur: 'case', secici, dallar, degilse };
  }
}

// A whole anonymous block: the tree, or the compile error Oracle reports for its text.
export function blokAgaci(metin) {
  const a = new Ayristirici(metin);
  const b = a.blok();
  if (a.op(';')) a.al();
  if (a.bak() && !a.op('/')) a.sozdizimi();
  return { blok: b, a };
}

// A stored unit's source: PROCEDURE …, FUNCTION …, PACKAGE name …, PACKAGE BODY name ….
export function birimAgaci(metin) {
  const a = new Ayristirici(metin);
  if (a.kelime('PROCEDURE', 'FUNCTION')) {
    const p = a.altProgram();
    return { tur: p.islev ? 'FUNCTION' : 'PROCEDURE', program: p, a };
  }
  a.bekleKelime('PACKAGE');
  const govde = a.kelime('BODY');
  if (govde) a.al();
  a.ad();
  if (a.op('.')) { a.al(); a.ad(); }
  if (a.kelime('AUTHID')) a.i += 2;
  a.bekleKelime('IS', 'AS');
  const bildirimler = a.bildirimler();
  let baslatma = null;
  if (a.kelime('BEGIN')) {
    const begin = a.al();
    const g = a.deyimler(['EXCEPTION', 'END']);
    let isleyiciler = [];
    if (a.kelime('EXCEPTION')) { a.al(); isleyiciler = a.isleyiciler(); }
    baslatma = { tur: 'blok', bildirimler: [], govde: g, isleyiciler, begin, satir: a.satir(begin) };
  }
  a.bekleKelime('END');
  return { tur: govde ? 'PACKAGE BODY' : 'PACKAGE', bildirimler, baslatma, a };
}
