// The PL/SQL snippets, and the pure parts of their use in the editor: the completion items and
// what Tab expands. Bodies are in Monaco's snippet syntax; "\t" is one indentation step, which
// Monaco turns into the editor's own indentation.

import { editorMetniCevirici, type MetinCevirici } from './editorMetinleri';

export interface PlsqlSablonu {
  ad: string;
  govde: string;
}

export const PLSQL_SABLONLARI: readonly PlsqlSablonu[] = [
  { ad: 'beginend', govde: 'BEGIN\n\t${0}\nEND;' },
  { ad: 'declare', govde: 'DECLARE\n\t${1:degisken_} ${2:VARCHAR2(100)};\nBEGIN\n\t${0}\nEND;' },
  { ad: 'ifthen', govde: 'IF ${1:kosul} THEN\n\t${0}\nEND IF;' },
  { ad: 'ifelse', govde: 'IF ${1:kosul} THEN\n\t${2}\nELSE\n\t${0}\nEND IF;' },
  { ad: 'casewhen', govde: 'CASE ${1:deger}\n\tWHEN ${2:secenek} THEN\n\t\t${0}\n\tELSE\n\t\tNULL;\nEND CASE;' },
  { ad: 'loopexit', govde: 'LOOP\n\t${0}\n\tEXIT WHEN ${1:kosul};\nEND LOOP;' },
  { ad: 'forloop', govde: 'FOR ${1:i} IN ${2:1}..${3:10} LOOP\n\t${0}\nEND LOOP;' },
  { ad: 'whileloop', govde: 'WHILE ${1:kosul} LOOP\n\t${0}\nEND LOOP;' },
  { ad: 'cursorfor', govde: 'FOR ${1:kayit_} IN (SELECT ${2:*} FROM ${3:tablo}) LOOP\n\t${0}\nEND LOOP;' },
  { ad: 'selectinto', govde: 'SELECT ${1:kolon}\n  INTO ${2:degisken_}\n  FROM ${3:tablo}\n WHERE ${0:kosul};' },
  { ad: 'bulkcollect', govde: 'SELECT ${1:kolon}\n  BULK COLLECT INTO ${2:liste_}\n  FROM ${3:tablo};${0}' },
  {
    ad: 'forall',
    govde: 'FORALL ${1:i} IN ${2:liste_}.FIRST..${2:liste_}.LAST\n\t${0:UPDATE tablo SET kolon = deger WHERE id = liste_(i);}',
  },
  {
    ad: 'exception',
    govde: 'EXCEPTION\n\tWHEN ${1:NO_DATA_FOUND} THEN\n\t\t${2:NULL;}\n\tWHEN OTHERS THEN\n\t\t${0:RAISE;}',
  },
  {
    ad: 'procedure',
    govde: 'CREATE OR REPLACE PROCEDURE ${1:Ad_} (\n\t${2:parametre_} IN ${3:VARCHAR2}\n) IS\nBEGIN\n\t${0}\nEND ${1:Ad_};',
  },
  {
    ad: 'function',
    govde:
      'CREATE OR REPLACE FUNCTION ${1:Ad_} (\n\t${2:parametre_} IN ${3:VARCHAR2}\n) RETURN ${4:VARCHAR2} IS\n\tsonuc_ ${4:VARCHAR2};\nBEGIN\n\t${0}\n\tRETURN sonuc_;\nEND ${1:Ad_};',
  },
  {
    ad: 'packagespec',
    govde: 'CREATE OR REPLACE PACKAGE ${1:Paket_API} IS\n\n\tPROCEDURE ${2:Islem} (${3:parametre_ IN VARCHAR2});\n\n${0}END ${1:Paket_API};',
  },
  {
    ad: 'packagebody',
    govde:
      'CREATE OR REPLACE PACKAGE BODY ${1:Paket_API} IS\n\n\tPROCEDURE ${2:Islem} (${3:parametre_ IN VARCHAR2}) IS\n\tBEGIN\n\t\t${0}\n\tEND ${2:Islem};\n\nEND ${1:Paket_API};',
  },
  { ad: 'cursordecl', govde: 'CURSOR ${1:c_kayitlar} IS\n\tSELECT ${2:*} FROM ${3:tablo};\n${0}' },
  {
    ad: 'autonomous',
    govde: 'PROCEDURE ${1:Logla} (${2:mesaj_ IN VARCHAR2}) IS\n\tPRAGMA AUTONOMOUS_TRANSACTION;\nBEGIN\n\t${0}\n\tCOMMIT;\nEND ${1:Logla};',
  },
  { ad: 'putline', govde: "DBMS_OUTPUT.PUT_LINE(${1:'mesaj'});${0}" },
  { ad: 'putlinets', govde: "DBMS_OUTPUT.PUT_LINE(TO_CHAR(SYSTIMESTAMP, 'HH24:MI:SS.FF3') || ' ${1:adim}');${0}" },
];

const SABLON_ADLARI = new Map(PLSQL_SABLONLARI.map((s) => [s.ad, s]));

/** The snippet of that name (compared in lower case). */
export function sablonBul(ad: string): PlsqlSablonu | undefined {
  return SABLON_ADLARI.get(ad.toLowerCase());
}

/** A snippet as a completion item, without Monaco's kinds and range (the provider adds those). */
export interface SablonOnerisi {
  label: string;
  insertText: string;
  detail: string;
  sortText: string;
}

/**
 * The snippet suggestions for the word typed so far: none under two characters, otherwise every
 * snippet, for Monaco's own filtering to narrow down.
 */
export function sablonOnerileri(kelime: string, metinAl: MetinCevirici = editorMetniCevirici()): SablonOnerisi[] {
  if (kelime.length < 2) return [];
  return PLSQL_SABLONLARI.map((s) => ({
    label: s.ad,
    insertText: s.govde,
    detail: metinAl('sablon.onek', metinAl(`sablon.${s.ad}`)),
    sortText: `zz-${s.ad}`,
  }));
}

const AD_KARAKTERI = /[A-Za-z0-9_$#]/;

/** The word (name characters) that ends at `sutun`, a 0-based offset into the line, and its start. */
export function imlectenOncekiKelime(satir: string, sutun: number): { kelime: string; bas: number } {
  let bas = sutun;
  while (bas > 0 && AD_KARAKTERI.test(satir[bas - 1])) bas--;
  return { kelime: satir.slice(bas, sutun), bas };
}

/**
 * What Tab expands at `sutun` of the line: the snippet whose name is the word ending there, and
 * the 0-based range of that word, which the snippet replaces. None when the word names no snippet
 * or a name character follows the cursor (the cursor is inside a longer word).
 */
export function sablonGenisletmesi(
  satir: string,
  sutun: number,
): { sablon: PlsqlSablonu; bas: number; son: number } | undefined {
  if (sutun < satir.length && AD_KARAKTERI.test(satir[sutun])) return undefined;
  const { kelime, bas } = imlectenOncekiKelime(satir, sutun);
  const sablon = kelime === '' ? undefined : sablonBul(kelime);
  return sablon === undefined ? undefined : { sablon, bas, son: sutun };
}
