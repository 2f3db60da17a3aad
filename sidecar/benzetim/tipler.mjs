// Oracle column types as the simulated server declares them in SQLite ("NUMBER(8,2)",
// "VARCHAR2 CHAR(20)" for character-length semantics, "TIMESTAMP(6) WITH TIME ZONE").

export function tipCoz(decl) {
  if (!decl) return null;
  const ust = decl.toUpperCase();
  // (a negative scale may come as "- 2": the column list is stored token by token)
  const p = /\(\s*(\d+)\s*(?:,\s*(-?)\s*(\d+)\s*)?\)/.exec(ust);
  let ad = ust.replace(/\([^)]*\)/, ' ').replace(/\s+/g, ' ').trim();
  const n1 = p ? Number(p[1]) : null;
  const n2 = p && p[3] !== undefined ? Number(p[2] + p[3]) : null;
  let karakter = false;
  if (/^\S*CHAR\S* CHAR$/.test(ad)) {
    karakter = true;
    ad = ad.replace(/ CHAR$/, '');
  }
  if (ad === 'TEXT') ad = 'VARCHAR2';
  // a NUMBER kept as decimal text in SQLite (no affinity), for values past 64-bit integers
  if (ad === 'NUMBER BLOB') ad = 'NUMBER';
  if (['NUM', 'NUMERIC', 'DECIMAL', 'INT', 'INTEGER', 'SMALLINT'].includes(ad)) {
    return { ad: 'NUMBER', hassasiyet: ad.startsWith('INT') || ad === 'SMALLINT' ? 38 : n1, olcek: ad.startsWith('INT') || ad === 'SMALLINT' ? 0 : n2, uzunluk: 22 };
  }
  if (ad === 'REAL' || ad === 'DOUBLE PRECISION' || ad === 'FLOAT') return { ad: 'FLOAT', hassasiyet: n1 ?? 126, olcek: null, uzunluk: 22 };
  if (ad === 'NUMBER') return { ad, hassasiyet: n1, olcek: n1 !== null ? (n2 ?? 0) : null, uzunluk: 22 };
  if (ad.startsWith('TIMESTAMP')) return { ad: ad.replace(/^TIMESTAMP/, 'TIMESTAMP'), kesir: n1 ?? 6, uzunluk: ad.includes('TIME ZONE') ? 13 : 11 };
  if (ad === 'DATE') return { ad, uzunluk: 7 };
  // stored as INTERVAL_DS(p,s) and INTERVAL_YM(p): a SQLite type is one parenthesis group
  if (ad === 'INTERVAL_DS') ad = 'INTERVAL DAY TO SECOND';
  if (ad === 'INTERVAL_YM') ad = 'INTERVAL YEAR TO MONTH';
  if (ad === 'INTERVAL DAY TO SECOND') return { ad, gunHassasiyeti: n1 ?? 2, kesir: n2 ?? 6, uzunluk: 11 };
  if (ad === 'INTERVAL YEAR TO MONTH') return { ad, gunHassasiyeti: n1 ?? 2, uzunluk: 5 };
  if (['VARCHAR2', 'VARCHAR', 'NVARCHAR2', 'CHAR', 'NCHAR', 'RAW'].includes(ad)) {
    return { ad: ad === 'VARCHAR' ? 'VARCHAR2' : ad, uzunluk: n1 ?? (ad.endsWith('CHAR') ? 1 : 2000), karakter: karakter || ad.startsWith('N') };
  }
  return { ad, uzunluk: null };
}

// Oracle's name of the type without length: the DATA_TYPE of the dictionary.
export function tipAdi(decl) {
  const t = tipCoz(decl);
  if (!t) return null;
  if (t.ad.startsWith('TIMESTAMP')) return t.ad.replace(/^TIMESTAMP/, `TIMESTAMP(${t.kesir})`);
  if (t.ad === 'INTERVAL DAY TO SECOND') return `INTERVAL DAY(${t.gunHassasiyeti}) TO SECOND(${t.kesir})`;
  if (t.ad === 'INTERVAL YEAR TO MONTH') return `INTERVAL YEAR(${t.gunHassasiyeti}) TO MONTH`;
  return t.ad;
}

// DATA_LENGTH: bytes. The simulated database is AL32UTF8 (up to 4 bytes a character) with the
// national character set AL16UTF16 (2 bytes), so a length in characters becomes bytes, capped
// at the type's byte limit (MAX_STRING_SIZE = STANDARD).
export function veriUzunlugu(t) {
  if (!t || t.uzunluk === null || t.uzunluk === undefined) return null;
  if (!/CHAR/.test(t.ad) || !t.karakter) return t.uzunluk;
  const tavan = t.ad.endsWith('VARCHAR2') ? 4000 : 2000;
  return Math.min(t.uzunluk * (t.ad.startsWith('N') ? 2 : 4), tavan);
}
