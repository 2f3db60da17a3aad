// Seeded generators of worksheet scripts and of single edits, for the property tests and the
// benchmarks of the splitter and the formatter. Every piece is something users write: queries,
// DML, blocks ended by a "/" line or left open, q-literals, comments, SQL*Plus lines, CR LF line
// ends and characters outside the BMP.

export type Rastgele = () => number;

/** A small deterministic generator (mulberry32), so a failing case can be replayed from its seed. */
export function tohumluRastgele(tohum: number): Rastgele {
  let a = tohum >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function sec<T>(r: Rastgele, liste: readonly T[]): T {
  return liste[Math.floor(r() * liste.length)];
}

const ADLAR = ['emp', 'dept', 'hr.jobs', 't_1', 'x$y', '"Karma Ad"'];
const KOLONLAR = ['id', 'ad', 'sal', 'e.deptno', 'count(*)', "nvl(x, 'y')"];
const METINLER = ["'a;b'", "'it''s'", "q'[it's; here]'", "q'{x}'", "Q'#a'b#'", "'😀 𝄞'", "q'(a\n/\nb)'", "N'ğüş'"];

function sorgu(r: Rastgele): string {
  const kolon = `${sec(r, KOLONLAR)}, ${sec(r, METINLER)} m`;
  switch (Math.floor(r() * 6)) {
    case 0:
      return `select ${kolon} from ${sec(r, ADLAR)} where ${sec(r, KOLONLAR)} = ${Math.floor(r() * 100)}`;
    case 1:
      return `insert into ${sec(r, ADLAR)} (a, b) values (${sec(r, METINLER)}, 1)`;
    case 2:
      return `update ${sec(r, ADLAR)} set a = ${sec(r, METINLER)} where id = :id`;
    case 3:
      return `delete from ${sec(r, ADLAR)} where x / 2 > 1 and y like ${sec(r, METINLER)}`;
    case 4:
      return `select a, b\n  from ${sec(r, ADLAR)} -- trailing; note\n where b in (select 1 from dual)`;
    default:
      return `select /* inline ; */ ${kolon} from dual order by 1`;
  }
}

function blok(r: Rastgele): string {
  const govde = `  x := ${sec(r, METINLER)};\n  if x > 1 then null; end if;\n  ${sorgu(r)};`;
  switch (Math.floor(r() * 4)) {
    case 0:
      return `begin\n${govde}\nend;`;
    case 1:
      return `declare\n  x varchar2(10);\nbegin\n${govde}\nend;`;
    case 2:
      return `create or replace procedure p_${Math.floor(r() * 50)} is\nbegin\n${govde}\nend;`;
    default:
      return `<<etiket>> begin\n${govde}\nend;`;
  }
}

const KOMUTLAR = ['desc emp', 'show errors', 'prompt done; really', 'set serveroutput on', 'var n number', 'print n', 'exec p( -\n 1)', "set sqlprompt 'a;b';"];
const YORUMLAR = ['-- a comment; with / slash', '/* block\n / \n comment */', '-- 😀 note'];

export interface BetikSecenekleri {
  /** CR LF line ends (chosen at random when not given). */
  crlf?: boolean;
  /** Whether a block may be left without its "/" line (default true). */
  acikBlok?: boolean;
}

/**
 * A script of `adet` pieces. A block is followed by its "/" line most of the time; one without it
 * takes the rest of the script, as in SQL*Plus.
 */
export function rastgeleBetik(r: Rastgele, adet: number, secenek: BetikSecenekleri = {}): string {
  const crlf = secenek.crlf ?? r() < 0.3;
  const acikBlok = secenek.acikBlok ?? true;
  const parcalar: string[] = [];
  for (let i = 0; i < adet; i++) {
    const z = r();
    if (z < 0.45) parcalar.push(`${sorgu(r)};`);
    else if (z < 0.65) parcalar.push(!acikBlok || r() < 0.85 ? `${blok(r)}\n/` : blok(r));
    else if (z < 0.8) parcalar.push(sec(r, KOMUTLAR));
    else if (z < 0.92) parcalar.push(sec(r, YORUMLAR));
    else parcalar.push('/');
  }
  const metin = parcalar.join(r() < 0.5 ? '\n' : '\n\n');
  return crlf ? metin.replace(/\n/g, '\r\n') : metin;
}

const EKLER = ['x', ' ', '\n', '\r\n', ';', '/', '\n/\n', "'", '"', "q'[", ']\'', '--', '/*', '*/', '-', 'q', 'desc ', 'begin ', '😀', '𝄞', 'end;'];

/** One random edit: an insertion, a deletion or a replacement at a random place. */
export function rastgeleDuzenleme(r: Rastgele, metin: string): string {
  const konum = Math.floor(r() * (metin.length + 1));
  const tur = r();
  if (tur < 0.5 || metin.length === 0) return metin.slice(0, konum) + sec(r, EKLER) + metin.slice(konum);
  const silinen = Math.min(metin.length - konum, 1 + Math.floor(r() * 6));
  const yerine = tur < 0.75 ? '' : sec(r, EKLER);
  return metin.slice(0, konum) + yerine + metin.slice(konum + silinen);
}
