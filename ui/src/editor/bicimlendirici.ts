// Re-lays out SQL and PL/SQL: clause keywords at line starts, one select-list item per line,
// conditions broken before AND/OR, subqueries and blocks indented three spaces a level, keyword-set
// words in upper case. Every token of the input comes out in order; only the white space between
// tokens and the case of keyword-set words change.
//
// Line breaks matter to the statement splitter, so the text is split first: each statement is laid
// out on its own, while SQL*Plus command lines and lone "/" lines are kept as typed on lines of their
// own. Formatting therefore never changes how a script splits into statements.

import { bosluk, qMetinSonu, metinSonu, satirBasindaMi, tamBol } from './ifadeBolucu';

export type BelirtecTuru = 'satiryorum' | 'yorum' | 'metin' | 'tirnakli' | 'kelime' | 'sayi' | 'isaret';

export interface Belirtec {
  tur: BelirtecTuru;
  deger: string;
}

const GIRINTI = '   ';

/** The formatter's own keyword set: these words are written in upper case. */
export const BICIM_ANAHTAR_KELIMELERI: ReadonlySet<string> = new Set(
  (
    'SELECT FROM WHERE INSERT UPDATE DELETE MERGE INTO VALUES SET BEGIN END DECLARE PROCEDURE FUNCTION ' +
    'PACKAGE BODY IS AS RETURN IF THEN ELSE ELSIF CASE WHEN LOOP FOR WHILE EXIT CONTINUE CURSOR TYPE ' +
    'RECORD TABLE INDEX VIEW TRIGGER SEQUENCE SYNONYM AND OR NOT IN EXISTS BETWEEN LIKE NULL DISTINCT ' +
    'UNION ALL MINUS INTERSECT GROUP BY HAVING ORDER ASC DESC CONNECT START WITH NOCYCLE PRIOR JOIN INNER ' +
    'OUTER LEFT RIGHT FULL CROSS ON USING EXCEPTION RAISE PRAGMA CONSTANT DEFAULT OUT NOCOPY COMMIT ' +
    'ROLLBACK SAVEPOINT GRANT REVOKE TO OF DROP ALTER CREATE REPLACE TRUNCATE RENAME COMMENT COLUMN ADD ' +
    'MODIFY CONSTRAINT PRIMARY KEY FOREIGN REFERENCES UNIQUE CHECK NULLS FIRST LAST ROWS ONLY FETCH ' +
    'OFFSET LIMIT ROWNUM ROWID SYSDATE SYSTIMESTAMP VARCHAR2 NUMBER DATE TIMESTAMP CHAR CLOB BLOB BOOLEAN ' +
    'INTEGER PLS_INTEGER BINARY_INTEGER NVL DECODE COALESCE COUNT SUM MIN MAX AVG LISTAGG SUBSTR INSTR ' +
    'TRUNC ROUND TO_CHAR TO_DATE TO_NUMBER OVER PARTITION RETURNING BULK COLLECT FORALL OPEN CLOSE NOWAIT ' +
    'WAIT IMMEDIATE EXECUTE CASCADE PURGE MATCHED INSERT_ONLY OTHERS GOTO'
  ).split(' '),
);

/** Keyword-set words that behave like function names before "(". */
const ISLEV_GIBI = new Set(
  'COUNT SUM MIN MAX AVG NVL DECODE COALESCE LISTAGG SUBSTR INSTR TRUNC ROUND TO_CHAR TO_DATE TO_NUMBER'.split(' '),
);
const ONCESI_BOSLUKSUZ = new Set([',', ';', ')', '.', '%']);
const IKILI_ISARETLER = new Set([':=', '=>', '||', '**', '<=', '>=', '<>', '!=', '..', '<<', '>>']);
const BIRLESIM_ONCESI = new Set(['JOIN', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'INNER', 'OUTER', 'NATURAL']);

// Word characters: ASCII letters, digits, "_", "$", "#", and letters of other scripts, so that a
// name such as müşteri_adı is not cut into pieces with blanks between them.
const KELIME_BASI = /[A-Za-z_$#]|\p{L}/uy;
const KELIME_DEVAMI = /[A-Za-z0-9_$#\p{L}\p{N}]*/uy;
const SAYI = /[0-9][0-9.]*(?:[eE][+-]?[0-9]+)?/y;

/** The tokens of a text, in order; white space between them is dropped. */
export function bicimBelirtecleri(metin: string): Belirtec[] {
  const n = metin.length;
  const sonuc: Belirtec[] = [];
  let i = 0;
  while (i < n) {
    const k = metin.charCodeAt(i);
    if (bosluk(k)) {
      i++;
      continue;
    }
    const k2 = metin.charCodeAt(i + 1);
    if (k === 45 && k2 === 45) {
      let j = metin.indexOf('\n', i);
      if (j < 0) j = n;
      sonuc.push({ tur: 'satiryorum', deger: metin.slice(i, j).trimEnd() });
      i = j;
      continue;
    }
    if (k === 47 && k2 === 42) {
      const j = metin.indexOf('*/', i + 2);
      const son = j < 0 ? n : j + 2;
      sonuc.push({ tur: 'yorum', deger: metin.slice(i, son) });
      i = son;
      continue;
    }
    if ((k === 113 || k === 81) && k2 === 39) {
      const son = qMetinSonu(metin, i);
      sonuc.push({ tur: 'metin', deger: metin.slice(i, son) });
      i = son;
      continue;
    }
    if (k === 39) {
      const son = metinSonu(metin, i);
      sonuc.push({ tur: 'metin', deger: metin.slice(i, son) });
      i = son;
      continue;
    }
    if (k === 34) {
      const j = metin.indexOf('"', i + 1);
      const son = j < 0 ? n : j + 1;
      sonuc.push({ tur: 'tirnakli', deger: metin.slice(i, son) });
      i = son;
      continue;
    }
    KELIME_BASI.lastIndex = i;
    if (KELIME_BASI.test(metin)) {
      KELIME_DEVAMI.lastIndex = KELIME_BASI.lastIndex;
      KELIME_DEVAMI.test(metin);
      let son = KELIME_DEVAMI.lastIndex;
      const son2 = metin.charCodeAt(son - 1);
      if (metin.charCodeAt(son) === 39 && (son2 === 113 || son2 === 81)) {
        // A word ending in q right before a quote: the statement splitter reads a q-literal from
        // that q, so the literal stays joined to the word (Nq'[...]').
        sonuc.push({ tur: 'metin', deger: metin.slice(i, (son = qMetinSonu(metin, son - 1))) });
      } else if (metin.charCodeAt(son) === 39 && son - i === 1 && (k === 78 || k === 110)) {
        // A national literal N'...' keeps its prefix.
        sonuc.push({ tur: 'metin', deger: metin.slice(i, (son = metinSonu(metin, son))) });
      } else sonuc.push({ tur: 'kelime', deger: metin.slice(i, son) });
      i = son;
      continue;
    }
    if (k >= 48 && k <= 57) {
      SAYI.lastIndex = i;
      SAYI.test(metin);
      sonuc.push({ tur: 'sayi', deger: metin.slice(i, SAYI.lastIndex) });
      i = SAYI.lastIndex;
      continue;
    }
    if (metin.startsWith('**=', i)) {
      sonuc.push({ tur: 'isaret', deger: '**=' });
      i += 3;
      continue;
    }
    const iki = metin.slice(i, i + 2);
    if (IKILI_ISARETLER.has(iki)) {
      sonuc.push({ tur: 'isaret', deger: iki });
      i += 2;
      continue;
    }
    // One character, a whole one even outside the BMP.
    const karakter = String.fromCodePoint(metin.codePointAt(i)!);
    sonuc.push({ tur: 'isaret', deger: karakter });
    i += karakter.length;
  }
  return sonuc;
}

function ustDeger(b: Belirtec | undefined): string {
  return b !== undefined && b.tur === 'kelime' ? b.deger.toUpperCase() : '';
}

/** The output lines, and which of them are SQL*Plus lines kept as typed. */
interface Cikti {
  satirlar: string[];
  komutSatirlari: Set<number>;
}

/** Lays out one piece of text (statements and comments, no SQL*Plus lines) into lines. */
function parcaBicimle(metin: string, cikti: Cikti): void {
  const satirlar = cikti.satirlar;
  const belirtecler = bicimBelirtecleri(metin);
  let satir = '';
  let seviye = 0;
  let derinlik = 0;
  const altSorgu: boolean[] = [];
  const secimListesi: number[] = [];
  const kosul: number[] = [];
  const bloklar: string[] = [];

  const yalnizGirinti = () => satir.trim() === '';
  const bosalt = () => {
    if (!yalnizGirinti()) {
      const onceki = satirlar.length - 1;
      if (
        satir.trim() === '/' &&
        onceki >= 0 &&
        !cikti.komutSatirlari.has(onceki) &&
        !satirlar[onceki].includes('--')
      ) {
        // Every lone "/" of the input is kept apart before this point, so this one was a
        // division sign or stray slash after other text; alone on a line it would end a statement.
        satirlar[onceki] += ' /';
      } else satirlar.push(satir.trimEnd());
    }
    satir = '';
  };
  const yeniSatir = (k = 0) => {
    bosalt();
    satir = GIRINTI.repeat(Math.max(0, seviye + k));
  };
  const ekle = (metin: string, bosluksuz = false) => {
    if (yalnizGirinti()) satir += metin;
    else if (bosluksuz || ONCESI_BOSLUKSUZ.has(metin)) satir += metin;
    else if (/[(.%:]$/.test(satir)) satir += metin;
    else satir += ' ' + metin;
  };
  const secimdenCik = () => {
    if (secimListesi.length > 0 && secimListesi[secimListesi.length - 1] === derinlik) secimListesi.pop();
  };
  const kosuldanCik = () => {
    if (kosul.length > 0 && kosul[kosul.length - 1] === derinlik) kosul.pop();
  };
  const ust = () => bloklar[bloklar.length - 1];

  for (let i = 0; i < belirtecler.length; i++) {
    const b = belirtecler[i];
    const onceki = belirtecler[i - 1];
    const sonraki = belirtecler[i + 1];
    switch (b.tur) {
      case 'satiryorum':
        ekle(b.deger);
        yeniSatir();
        continue;
      case 'yorum':
      case 'metin':
      case 'tirnakli':
      case 'sayi':
        ekle(b.deger);
        continue;
      case 'isaret':
        if (b.deger === '(') {
          const oncekiUst = ustDeger(onceki);
          const yapisik =
            onceki !== undefined &&
            (onceki.tur === 'tirnakli' ||
              (onceki.tur === 'isaret' && onceki.deger === ')') ||
              (onceki.tur === 'kelime' && (!BICIM_ANAHTAR_KELIMELERI.has(oncekiUst) || ISLEV_GIBI.has(oncekiUst))));
          ekle('(', yapisik);
          derinlik++;
          if (ustDeger(sonraki) === 'SELECT') {
            altSorgu.push(true);
            seviye++;
            yeniSatir();
          } else altSorgu.push(false);
        } else if (b.deger === ')') {
          secimdenCik();
          kosuldanCik();
          derinlik = Math.max(0, derinlik - 1);
          if (altSorgu.pop() === true) seviye--;
          ekle(')');
        } else if (b.deger === ',') {
          ekle(',');
          if (secimListesi.length > 0 && secimListesi[secimListesi.length - 1] === derinlik) yeniSatir(1);
        } else if (b.deger === ';') {
          ekle(';', true);
          if (derinlik === 0) {
            secimListesi.length = 0;
            kosul.length = 0;
          }
          yeniSatir();
        } else ekle(b.deger); // "/" too: lone "/" lines never reach this point
        continue;
      case 'kelime':
        break;
    }

    const u = b.deger.toUpperCase();
    const yazilan = BICIM_ANAHTAR_KELIMELERI.has(u) ? u : b.deger;
    switch (u) {
      case 'SELECT':
        if (!yalnizGirinti() && !satir.endsWith('(')) yeniSatir();
        ekle(yazilan);
        secimListesi.push(derinlik);
        break;
      case 'FROM':
        secimdenCik();
        yeniSatir();
        ekle(yazilan);
        break;
      case 'WHERE':
        kosuldanCik();
        yeniSatir();
        ekle(yazilan);
        kosul.push(derinlik);
        break;
      case 'HAVING':
        yeniSatir();
        ekle(yazilan);
        kosul.push(derinlik);
        break;
      case 'UNION':
      case 'MINUS':
      case 'INTERSECT':
        yeniSatir();
        ekle(yazilan);
        secimdenCik();
        kosuldanCik();
        break;
      case 'RETURNING':
        yeniSatir();
        ekle(yazilan);
        break;
      case 'GROUP':
      case 'ORDER':
      case 'CONNECT':
      case 'START': {
        const s = ustDeger(sonraki);
        if (s === 'BY' || s === 'WITH') {
          secimdenCik();
          kosuldanCik();
          yeniSatir();
        }
        ekle(yazilan);
        break;
      }
      case 'AND':
      case 'OR':
        if (kosul.length > 0 && kosul[kosul.length - 1] === derinlik) yeniSatir(1);
        ekle(yazilan);
        break;
      case 'ON':
        ekle(yazilan);
        kosul.push(derinlik);
        break;
      case 'JOIN':
      case 'LEFT':
      case 'RIGHT':
      case 'FULL':
      case 'CROSS':
      case 'INNER':
        if (!BIRLESIM_ONCESI.has(ustDeger(onceki))) {
          kosuldanCik();
          yeniSatir(1);
        }
        ekle(yazilan);
        break;
      case 'DECLARE':
        if (!yalnizGirinti()) yeniSatir();
        ekle(yazilan);
        bloklar.push('DECLARE');
        seviye++;
        yeniSatir();
        break;
      case 'BEGIN':
        if (ust() === 'DECLARE') {
          seviye--;
          bloklar.pop();
        }
        yeniSatir();
        ekle(yazilan);
        bloklar.push('BEGIN');
        seviye++;
        yeniSatir();
        break;
      case 'EXCEPTION':
        if (ust() === 'BEGIN') {
          bloklar[bloklar.length - 1] = 'EXCEPTION';
          yeniSatir(-1);
          ekle(yazilan);
          yeniSatir();
        } else ekle(yazilan);
        break;
      case 'WHEN':
        if (ust() === 'EXCEPTION' && !yalnizGirinti()) yeniSatir();
        ekle(yazilan);
        break;
      case 'IF':
        if (ustDeger(onceki) === 'END') ekle(yazilan);
        else {
          if (!yalnizGirinti()) yeniSatir();
          ekle(yazilan);
          bloklar.push('IF');
        }
        break;
      case 'THEN':
        ekle(yazilan);
        if (ust() === 'IF') {
          seviye++;
          yeniSatir();
        }
        break;
      case 'ELSIF':
      case 'ELSE':
        if (ust() === 'IF') {
          seviye--;
          yeniSatir();
          ekle(yazilan);
          if (u === 'ELSE') {
            seviye++;
            yeniSatir();
          }
        } else ekle(yazilan);
        break;
      case 'LOOP':
        if (ustDeger(onceki) === 'END') ekle(yazilan);
        else {
          ekle(yazilan);
          bloklar.push('LOOP');
          seviye++;
          yeniSatir();
        }
        break;
      case 'END': {
        const s = ustDeger(sonraki);
        const t = ust();
        if (
          (t === 'IF' && s === 'IF') ||
          (t === 'LOOP' && s === 'LOOP') ||
          ((t === 'BEGIN' || t === 'EXCEPTION') && s !== 'IF' && s !== 'LOOP' && s !== 'CASE')
        ) {
          seviye--;
          yeniSatir();
          ekle(yazilan);
          bloklar.pop();
        } else ekle(yazilan);
        break;
      }
      default:
        ekle(yazilan);
    }
  }
  bosalt();
}

/** Keeps text as typed (only its trailing white space dropped), on lines of its own. */
function olduguGibi(metin: string, cikti: Cikti): void {
  cikti.komutSatirlari.add(cikti.satirlar.length);
  cikti.satirlar.push(metin.trimEnd());
}

// A statement that begins with a SQL*Plus command word without being one ("print'x'", "exec*y"),
// or with a stray "/": laid out, its first word would become a command, or the slash a lone "/"
// line and what follows it a block. Such statements are kept as typed.
const KOMUT_SOZCUGU = /^(?:\/|(?:describe|desc|show|execute|exec|prompt|variable|var|print|set)(?![A-Za-z0-9_$#]))/i;

/** The formatted text: lines joined by line feeds, ending in exactly one line feed. */
export function sqlBicimlendir(metin: string): string {
  const komutlar = new Map<number, number>(); // where scanning resumed → the command's start
  const egikler = new Set<number>(); // boundaries just after a lone "/"
  const durum = tamBol(metin, {
    komut: (bas, devam) => komutlar.set(devam, bas),
    egik: (konum) => egikler.add(konum + 1),
  });
  const cikti: Cikti = { satirlar: [], komutSatirlari: new Set() };
  let sira = 0; // the next statement of the parse

  // Lays out the piece [bas, son) that holds at most one statement and no SQL*Plus command.
  const parca = (bas: number, son: number) => {
    while (sira < durum.liste.length && durum.liste[sira].bas < bas) sira++;
    const ifade = durum.liste[sira];
    if (ifade === undefined || ifade.bas >= son || !KOMUT_SOZCUGU.test(ifade.sql)) {
      parcaBicimle(metin.slice(bas, son), cikti);
      return;
    }
    const metni = metin.slice(bas, son).trim();
    if (metni === '') return;
    // Where it shared its first line with the text before it, it does so again.
    const ilk = bas + (metin.slice(bas, son).length - metin.slice(bas, son).trimStart().length);
    const onceki = cikti.satirlar.length - 1;
    if (onceki >= 0 && !satirBasindaMi(metin, ilk)) {
      cikti.satirlar[onceki] += ' ' + metni.trimEnd();
      cikti.komutSatirlari.add(onceki);
    } else olduguGibi(metni, cikti);
  };

  let konum = 0;
  for (const d of durum.noktalar) {
    const komutBasi = komutlar.get(d);
    if (komutBasi !== undefined) {
      parcaBicimle(metin.slice(konum, komutBasi), cikti);
      olduguGibi(metin.slice(komutBasi, d), cikti);
    } else if (egikler.has(d)) {
      parca(konum, d - 1);
      olduguGibi('/', cikti);
    } else parca(konum, d);
    konum = d;
  }
  parca(konum, metin.length);
  return cikti.satirlar.join('\n').trimEnd() + '\n';
}
