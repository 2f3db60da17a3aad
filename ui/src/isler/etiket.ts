// How a job reads in the long-operations box: its label from the statement, and durations in the
// short Turkish units the box uses in both languages.

export interface IsEtiketi {
  /** "CREATE INDEX", "UPDATE", …, or null for a statement of no known form. */
  islem: string | null;
  ad: string;
  /** The table an index is built on, or null. */
  hedef: string | null;
  /** A DDL statement: it has no row count worth showing. */
  ddl: boolean;
}

const AD = String.raw`"?[\w$#]+"?(?:\."?[\w$#]+"?)?`;
const DDL = new RegExp(
  String.raw`^\s*(CREATE|ALTER|DROP|TRUNCATE)\s+(?:OR\s+REPLACE\s+)?(?:UNIQUE\s+|BITMAP\s+|GLOBAL\s+TEMPORARY\s+)?` +
    String.raw`(MATERIALIZED\s+VIEW|PACKAGE\s+BODY|TYPE\s+BODY|\w+)\s+(${AD})(?:\s+ON\s+(${AD}))?`,
  'i',
);
const DML = new RegExp(String.raw`^\s*(INSERT\s+INTO|UPDATE|DELETE(?:\s+FROM)?|MERGE\s+INTO)\s+(${AD})`, 'i');

/** The last dot-separated part of a name, without its double quotes. */
function kisa(ad: string): string {
  return (ad.split('.').pop() ?? ad).replace(/"/g, '');
}

export function isEtiketi(sql: string): IsEtiketi {
  const metin = sql.replace(/\s+/g, ' ').trim();
  const d = DDL.exec(metin);
  if (d) {
    const islem = `${d[1]} ${d[2]}`.toUpperCase().replace(/\s+/g, ' ');
    return { islem, ad: kisa(d[3]), hedef: d[4] ? kisa(d[4]) : null, ddl: true };
  }
  const m = DML.exec(metin);
  if (m) return { islem: m[1].toUpperCase().replace(/\s+/g, ' '), ad: kisa(m[2]), hedef: null, ddl: false };
  return { islem: null, ad: metin.slice(0, 60), hedef: null, ddl: false };
}

/** The label as one line of text. */
export function etiketMetni(e: IsEtiketi): string {
  return `${e.islem ? `${e.islem} ` : ''}${e.ad}${e.hedef ? ` · ${e.hedef}` : ''}`;
}

/** A duration in seconds as "45 sn", "1 dk 30 sn", "10 dk", "1 sa 30 dk". */
export function sureMetni(sn: number): string {
  const e = Math.max(1, Math.round(sn));
  if (e < 90) return `${e} sn`;
  const t = Math.floor(e / 60);
  if (t < 60) return e % 60 >= 5 && t < 10 ? `${t} dk ${e % 60} sn` : `${t} dk`;
  const sa = Math.floor(t / 60);
  const dk = t % 60;
  return dk === 0 ? `${sa} sa` : `${sa} sa ${dk} dk`;
}
