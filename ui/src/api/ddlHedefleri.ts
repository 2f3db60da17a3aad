// Which objects a DDL statement touches, read from its text: the worksheet and the wizards'
// statement channel refresh exactly these in the local catalogue after the statement ran.

export interface DdlHedefi {
  owner: string;
  ad: string;
}

const HEDEF_ADI = '("(?:[^"]|"")+"|\\p{L}[\\p{L}\\p{Nd}_$#]*)';
const SON = '(?![\\p{L}\\p{Nd}_$#])';
const RENAME = new RegExp(`^\\s*rename\\s+${HEDEF_ADI}\\s+to\\s+${HEDEF_ADI}${SON}`, 'iu');
// a renamed table stays in its owner's schema: both names are refreshed there
const TABLO_RENAME = new RegExp(`^\\s*alter\\s+table\\s+${HEDEF_ADI}(?:\\s*\\.\\s*${HEDEF_ADI})?\\s+rename\\s+to\\s+${HEDEF_ADI}${SON}`, 'iu');
const CREATE_SOZCUKLERI = '(?:\\s+(?:unique|bitmap|global\\s+temporary|private\\s+temporary|public|force|no\\s+force))*';
const FIIL = `(create(?:\\s+or\\s+replace)?(?:\\s+(?:editionable|noneditionable))?${CREATE_SOZCUKLERI}|alter|drop)`;
const TUR =
  '(?:materialized\\s+view|type\\s+body|package\\s+body|database\\s+link|java\\s+source|table|view|sequence|synonym|index|type|procedure|function|package|trigger|library)';
const DDL = new RegExp(
  `^\\s*${FIIL}\\s+${TUR}(?:\\s+if\\s+(?:not\\s+)?exists)?\\s+${HEDEF_ADI}(?:\\s*\\.\\s*${HEDEF_ADI})?${SON}`,
  'iu',
);

function hedefAdi(ad: string): string {
  return ad.startsWith('"') ? ad.slice(1, -1).replace(/""/g, '"') : ad.toUpperCase();
}

/** The objects a DDL statement creates, changes, drops or renames, for the catalogue's refresh. */
export function ddlHedefleri(metin: string, varsayilanOwner: string): DdlHedefi[] {
  const yorumsuz = metin.replace(/\/\*[\s\S]*?\*\//g, ' ').replace(/--[^\n]*/g, ' ');
  const rename = RENAME.exec(yorumsuz);
  if (rename) {
    return [
      { owner: varsayilanOwner, ad: hedefAdi(rename[1]) },
      { owner: varsayilanOwner, ad: hedefAdi(rename[2]) },
    ];
  }
  const tablo = TABLO_RENAME.exec(yorumsuz);
  if (tablo) {
    const owner = tablo[2] !== undefined ? hedefAdi(tablo[1]) : varsayilanOwner;
    return [
      { owner, ad: hedefAdi(tablo[2] ?? tablo[1]) },
      { owner, ad: hedefAdi(tablo[3]) },
    ];
  }
  const m = DDL.exec(yorumsuz);
  if (!m) return [];
  if (m[3] !== undefined) return [{ owner: hedefAdi(m[2]), ad: hedefAdi(m[3]) }];
  const publicMi = /(?:^|\s)public(?:\s|$)/i.test(m[1]);
  return [{ owner: publicMi ? 'PUBLIC' : varsayilanOwner, ad: hedefAdi(m[2]) }];
}
