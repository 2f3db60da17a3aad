// The large-statement estimate: what kind of work a statement is, the table it works on, how
// long that may take from the table's size, and the statement rewritten with ONLINE and PARALLEL.

export type KestirimTuru = 'indeks' | 'kolon' | 'tablo' | 'diger';

export const UYARI_MB = 1000;
export const VARSAYILAN_PARALEL = 8;
/** Throughput of each kind of work, MB per second. */
export const HIZ: Record<KestirimTuru, number> = { indeks: 45, kolon: 120, tablo: 60, diger: 80 };

const soz = (s: string) => new RegExp(String.raw`(?<![\w$#])${s}(?![\w$#])`, 'i');
const ONLINE = soz('ONLINE');
const PARALLEL = soz('PARALLEL');

export function kestirimTuru(sql: string): KestirimTuru {
  const s = sql.trim().toUpperCase();
  if (/^CREATE\s+(?:(?:UNIQUE|BITMAP)\s+)?INDEX\b/.test(s)) return 'indeks';
  if (/^ALTER\s+TABLE\b/.test(s) && /\b(?:ADD|MODIFY)\b/.test(s)) return 'kolon';
  if ((/^CREATE\s+TABLE\b/.test(s) && /\bAS\s+SELECT\b/.test(s)) || (/^ALTER\s+TABLE\b/.test(s) && /\b(?:MOVE|SHRINK)\b/.test(s)))
    return 'tablo';
  return 'diger';
}

export interface HedefTablo {
  /** Upper case; empty when the statement names no owner. */
  owner: string;
  tablo: string;
}

const PARCA = String.raw`"?[A-Za-z0-9_$#]+"?`;
const NITELIKLI = String.raw`(${PARCA})(?:\s*\.\s*(${PARCA}))?`;
const ON_TABLO = new RegExp(String.raw`\bON\s+${NITELIKLI}\s*\(`, 'i');
const ALTER_TABLO = new RegExp(String.raw`^ALTER\s+TABLE\s+${NITELIKLI}`, 'i');
const CREATE_TABLO = new RegExp(String.raw`^CREATE\s+TABLE\s+${NITELIKLI}`, 'i');

export function hedefTablo(sql: string): HedefTablo | null {
  const s = sql.replace(/\s+/g, ' ').trim();
  const m = ON_TABLO.exec(s) ?? ALTER_TABLO.exec(s) ?? CREATE_TABLO.exec(s);
  if (!m) return null;
  const temiz = (x: string) => x.replace(/"/g, '').toUpperCase();
  return m[2] ? { owner: temiz(m[1]), tablo: temiz(m[2]) } : { owner: '', tablo: temiz(m[1]) };
}

/**
 * The statement as it would run with ONLINE and PARALLEL n: without its trailing ";", the
 * clauses at the end — but a table copy takes its PARALLEL before AS (at the end it would belong
 * to the query), and after a trailing line comment they go on a new line of their own.
 */
export function yenidenYaz(sql: string, online: boolean, paralel: number): string {
  let s = sql.trim().replace(/;\s*$/, '');
  const ekle = (parca: string) => {
    const sonSatir = s.slice(s.lastIndexOf('\n') + 1);
    s += sonSatir.includes('--') ? `\n${parca}` : ` ${parca}`;
  };
  if (online && !ONLINE.test(s)) ekle('ONLINE');
  if (paralel > 1 && !PARALLEL.test(s)) {
    const as = /^(CREATE\s+TABLE\s[\s\S]*?)\s+(AS\s+SELECT\b[\s\S]*)$/i.exec(s);
    if (as && kestirimTuru(s) === 'tablo') s = `${as[1]} PARALLEL ${paralel} ${as[2]}`;
    else ekle(`PARALLEL ${paralel}`);
  }
  return s;
}

export interface Kestirim {
  uyar: boolean;
  oneriler: ('online' | 'paralel')[];
  tahminSn: number;
  sqlOnerilen: string;
  tur: KestirimTuru;
}

export function kestir(sql: string, mb: number, secenek: { paralel?: number; online?: boolean } = {}): Kestirim {
  const tur = kestirimTuru(sql);
  const uyar = mb >= UYARI_MB;
  const oneriler: Kestirim['oneriler'] = [];
  if (uyar && tur === 'indeks' && !ONLINE.test(sql)) oneriler.push('online');
  if (uyar && !PARALLEL.test(sql)) oneriler.push('paralel');
  // the time is for the statement as given; the suggested rewrite takes the default degree
  const derece = secenek.paralel ?? 1;
  const paralel = secenek.paralel ?? (oneriler.includes('paralel') ? VARSAYILAN_PARALEL : 1);
  const online = secenek.online ?? oneriler.includes('online');
  const f = derece > 1 ? 1 / Math.sqrt(derece) : 1;
  return {
    uyar,
    oneriler,
    tahminSn: Math.max(1, Math.round((mb / HIZ[tur]) * f)),
    sqlOnerilen: yenidenYaz(sql, online, paralel),
    tur,
  };
}

/** The size as the dialog shows it: from 1024 MB up in GB with one decimal. */
export function boyutMetni(mb: number): string {
  return mb >= 1024 ? `${(mb / 1024).toFixed(1)} GB` : `${Math.round(mb)} MB`;
}
