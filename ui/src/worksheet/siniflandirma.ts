// Classifies a worksheet statement by its leading words: whether a run must be confirmed before it
// is sent, whether a background job may take it, and whether its result rows can be edited.
// The back end checks every statement again and refuses a dangerous one that arrives unconfirmed;
// its reading of a text differs in three details (it hides double-quoted names, knows no q-quoted
// literals and collapses the blanks of SET UNUSED), so the UI asks whenever either reading asks.
// Otherwise a statement the back end refuses could never run at all.
import { qMetinSonu } from '../editor/ifadeBolucu';

export type IfadeSinifi = 'okuma' | 'dml' | 'dml-wheresiz' | 'ddl-yikici' | 'yetki' | 'ddl-degistir' | 'diger';
export type OnayKipi = 'yikici' | 'tek';

export interface OnayOgesi {
  /** 1-based place of the statement in the run. */
  sira: number;
  sql: string;
  sinif: IfadeSinifi;
  kip: OnayKipi;
}

export interface DuzenlenebilirlikKaydi {
  tablo: string;
  sonEk: string;
  duzenlenebilir: boolean;
}

/** The words that can never be a table alias; the editor's completion shares them. */
export const TAKMA_AD_ANAHTAR_SOZCUKLERI: readonly string[] = [
  'WHERE', 'GROUP', 'ORDER', 'HAVING', 'UNION', 'MINUS', 'INTERSECT', 'CONNECT', 'START', 'ON',
  'USING', 'JOIN', 'LEFT', 'RIGHT', 'FULL', 'CROSS', 'INNER', 'OUTER', 'NATURAL', 'SET', 'VALUES',
  'RETURNING', 'FOR', 'FETCH', 'OFFSET', 'WHEN', 'MATCHED', 'THEN', 'AS', 'SELECT', 'FROM', 'AND',
  'OR', 'NOT', 'PIVOT', 'UNPIVOT', 'SAMPLE', 'PARTITION', 'MODEL',
];

// A word is made of letters, decimal digits, "_", "$" and "#" in any script, as the back end reads it.
const SOZCUK_KARAKTERI = /[\p{L}\p{Nd}_$#]/u;
const BOSLUK = /\p{White_Space}/u;

interface Okuma {
  /** Double-quoted names are blanked like literals. */
  ciftTirnakGizle: boolean;
  /** q'[...]' is one literal; otherwise the q is a letter and the quote opens a plain literal. */
  qTirnakTani: boolean;
  /** "set unused" is found with any white space between the two words. */
  setUnusedEsnek: boolean;
}

const ARAYUZ_OKUMASI: Okuma = { ciftTirnakGizle: false, qTirnakTani: true, setUnusedEsnek: false };
const ARKA_UC_OKUMASI: Okuma = { ciftTirnakGizle: true, qTirnakTani: false, setUnusedEsnek: true };

function bosalt(metin: string, okuma: Okuma): string {
  const r = metin.split('');
  const sil = (a: number, b: number) => {
    for (let k = a; k < b; k++) if (r[k] !== '\n') r[k] = ' ';
  };
  const n = metin.length;
  let i = 0;
  while (i < n) {
    const c = metin[i];
    let j: number;
    if (okuma.qTirnakTani && (c === 'q' || c === 'Q') && metin[i + 1] === "'") {
      j = qMetinSonu(metin, i);
    } else if (c === "'" || (okuma.ciftTirnakGizle && c === '"')) {
      j = i + 1;
      for (;;) {
        if (j >= n) break;
        if (metin[j] === c) {
          if (metin[j + 1] === c) {
            j += 2;
            continue;
          }
          j++;
          break;
        }
        j++;
      }
    } else if (c === '-' && metin[i + 1] === '-') {
      j = metin.indexOf('\n', i + 2);
      if (j < 0) j = n;
    } else if (c === '/' && metin[i + 1] === '*') {
      const son = metin.indexOf('*/', i + 2);
      j = son < 0 ? n : son + 2;
    } else {
      i++;
      continue;
    }
    sil(i, j);
    i = j;
  }
  return r.join('');
}

/** Comments and string literals become spaces (line feeds stay), so offsets and lines keep their place. */
export function yorumVeMetinBosalt(metin: string): string {
  return bosalt(metin, ARAYUZ_OKUMASI);
}

function bastanAyikla(m: string): string {
  let i = 0;
  while (i < m.length && (BOSLUK.test(m[i]) || m[i] === '(')) i++;
  return m.slice(i);
}

function bosluklariBirlestir(m: string): string {
  return m.split(/\p{White_Space}+/u).filter((p) => p !== '').join(' ');
}

/** The text with every parenthesised part (and every stray ")") turned into spaces. */
function parantezDisi(m: string): string {
  let derinlik = 0;
  let r = '';
  for (const c of m) {
    if (c === '(') {
      derinlik++;
      r += ' ';
    } else if (c === ')') {
      if (derinlik > 0) derinlik--;
      r += ' ';
    } else {
      r += derinlik === 0 ? c : ' ';
    }
  }
  return r;
}

function sozcukVar(m: string, sozcuk: string): boolean {
  let i = 0;
  const karakterler = [...m];
  while (i < karakterler.length) {
    if (!SOZCUK_KARAKTERI.test(karakterler[i])) {
      i++;
      continue;
    }
    let j = i;
    let s = '';
    while (j < karakterler.length && SOZCUK_KARAKTERI.test(karakterler[j])) s += karakterler[j++];
    if (s === sozcuk) return true;
    i = j;
  }
  return false;
}

/** T begins with the phrase and the phrase ends there as a whole word. */
function ileBaslar(t: string, ...ifadeler: string[]): boolean {
  return ifadeler.some((f) => t.startsWith(f) && (t.length === f.length || !SOZCUK_KARAKTERI.test(t[f.length])));
}

function sinifla(metin: string, okuma: Okuma): IfadeSinifi {
  const e = bastanAyikla(bosalt(metin, okuma)).toLowerCase();
  const t = bosluklariBirlestir(e);
  if (ileBaslar(t, 'select', 'with', 'explain', 'desc', 'describe', 'show')) return 'okuma';
  if (ileBaslar(t, 'delete', 'update')) return sozcukVar(parantezDisi(e), 'where') ? 'dml' : 'dml-wheresiz';
  if (ileBaslar(t, 'insert', 'merge')) return 'dml';
  if (ileBaslar(t, 'drop', 'truncate', 'purge')) return 'ddl-yikici';
  if (ileBaslar(t, 'flashback')) return t.includes('to before drop') ? 'diger' : 'ddl-yikici';
  if (ileBaslar(t, 'alter user', 'alter role', 'alter profile', 'alter system')) return 'yetki';
  if (ileBaslar(t, 'alter table')) {
    const dis = parantezDisi(e);
    if (['drop', 'truncate', 'exchange'].some((s) => sozcukVar(dis, s))) return 'ddl-yikici';
    const unused = okuma.setUnusedEsnek ? bosluklariBirlestir(dis) : dis;
    return unused.includes('set unused') ? 'ddl-yikici' : 'diger';
  }
  if (ileBaslar(t, 'grant', 'revoke', 'create user', 'create role', 'create profile')) return 'yetki';
  if (ileBaslar(t, 'create or replace')) return 'ddl-degistir';
  return 'diger';
}

export function ifadeSinifi(metin: string): IfadeSinifi {
  return sinifla(metin, ARAYUZ_OKUMASI);
}

/** The class the back end gives the text: what decides whether it refuses an unconfirmed run. */
export function arkaUcSinifi(metin: string): IfadeSinifi {
  return sinifla(metin, ARKA_UC_OKUMASI);
}

export function onayKipi(sinif: IfadeSinifi, uretim: boolean): OnayKipi | null {
  if (sinif === 'dml-wheresiz' || sinif === 'ddl-yikici' || sinif === 'yetki') return 'yikici';
  if ((sinif === 'dml' || sinif === 'ddl-degistir') && uretim) return 'tek';
  return null;
}

const KIP_AGIRLIGI = { yikici: 2, tek: 1 } as const;
const agirlik = (k: OnayKipi | null) => (k ? KIP_AGIRLIGI[k] : 0);

/** The class and kind a statement is confirmed with: the stricter of the UI's and the back end's reading. */
export function onaySinifi(metin: string, uretim: boolean): { sinif: IfadeSinifi; kip: OnayKipi | null } {
  const sinif = ifadeSinifi(metin);
  const kip = onayKipi(sinif, uretim);
  const arkaSinif = arkaUcSinifi(metin);
  const arkaKip = onayKipi(arkaSinif, uretim);
  return agirlik(arkaKip) > agirlik(kip) ? { sinif: arkaSinif, kip: arkaKip } : { sinif, kip };
}

/** The statements of a run that need confirmation, numbered by their place in the run. */
export function onayOgeleri(ifadeler: readonly string[], uretim: boolean): OnayOgesi[] {
  const ogeler: OnayOgesi[] = [];
  ifadeler.forEach((sql, i) => {
    const { sinif, kip } = onaySinifi(sql, uretim);
    if (kip) ogeler.push({ sira: i + 1, sql, sinif, kip });
  });
  return ogeler;
}

/** A statement no background job may take: TRUNCATE/DROP TABLE, or anything a run would confirm. */
export function arkaPlanaUygunDegil(metin: string, uretim: boolean): boolean {
  return truncateDropMu(metin) || onaySinifi(metin, uretim).kip !== null;
}

const TRUNCATE_DROP = /^\s*(?:truncate|drop)\s+table(?![\p{L}\p{Nd}_$#])/iu;

export function truncateDropMu(metin: string): boolean {
  return TRUNCATE_DROP.test(yorumVeMetinBosalt(metin));
}

// Editability of a result: SELECT [p.]* [, ROWID] FROM [owner.]table [alias] [WHERE … | ORDER BY …].
const SOZ_SONU = '(?![\\p{L}\\p{Nd}_$#])';
const KIMLIK = '(?:"[^"]+"|\\p{L}[\\p{L}\\p{Nd}_$#]*)';
const NITELIKLI = `${KIMLIK}(?:\\s*\\.\\s*${KIMLIK})?`;
const ANAHTAR_DEGIL = `(?!(?:${TAKMA_AD_ANAHTAR_SOZCUKLERI.join('|')})${SOZ_SONU})`;
const DESEN =
  `^select\\s+(?:(${KIMLIK})\\s*\\.\\s*)?\\*` +
  `(?:\\s*,\\s*(?:${KIMLIK}\\s*\\.\\s*)?rowid${SOZ_SONU})?` +
  `\\s*from\\s+(${NITELIKLI})` +
  `(?:\\s+(?:as\\s+)?${ANAHTAR_DEGIL}(${KIMLIK}))?` +
  `(?:\\s+where${SOZ_SONU}.*|\\s+order\\s+by${SOZ_SONU}.*)?`;
const DUZENLENEBILIR = new RegExp(`${DESEN}$`, 'isu');
const FOR_UPDATE_ILE = new RegExp(`${DESEN}\\s+for\\s+update${SOZ_SONU}.*$`, 'isu');
const FOR_UPDATE_VAR = new RegExp(`(?<![\\p{L}\\p{Nd}_$#])for\\s+update${SOZ_SONU}`, 'iu');

function hazirla(metin: string): { bos: string; yazili: string } {
  const bos = yorumVeMetinBosalt(metin).trim().replace(/;$/, '');
  // The blanked copy has the same length as the original, so the names are read from the original.
  const bas = yorumVeMetinBosalt(metin).search(/\S/);
  const yazili = bas < 0 ? '' : metin.slice(bas, bas + bos.length);
  return { bos, yazili };
}

/** A name with the blanks outside double quotes removed. */
function bosluksuz(ad: string): string {
  return ad.replace(/("[^"]*")|\s+/g, (_, tirnakli: string | undefined) => tirnakli ?? '');
}

function sonParca(tablo: string): string {
  const m = new RegExp(`(${KIMLIK})$`, 'u').exec(tablo);
  return m ? m[1] : tablo;
}

function karsilastirmaAdi(ad: string): string {
  return ad.startsWith('"') ? ad.slice(1, -1) : ad.toUpperCase();
}

function eslestir(desen: RegExp, metin: string) {
  const { bos, yazili } = hazirla(metin);
  const m = desen.exec(bos);
  if (!m) return null;
  const parca = (g: number) => {
    if (m.indices?.[g] === undefined) return undefined;
    const [a, b] = m.indices[g]!;
    return yazili.slice(a, b);
  };
  return { onek: parca(1), tablo: bosluksuz(parca(2)!), takma: parca(3) };
}

function indeksli(desen: RegExp): RegExp {
  return new RegExp(desen.source, `${desen.flags}d`);
}

const DUZENLENEBILIR_D = indeksli(DUZENLENEBILIR);
const FOR_UPDATE_ILE_D = indeksli(FOR_UPDATE_ILE);

export function duzenlenebilirSorgu(metin: string): DuzenlenebilirlikKaydi | null {
  if (FOR_UPDATE_VAR.test(yorumVeMetinBosalt(metin))) return null;
  const m = eslestir(DUZENLENEBILIR_D, metin);
  if (!m) return null;
  return { tablo: m.tablo, sonEk: m.takma ?? sonParca(m.tablo), duzenlenebilir: true };
}

export function forUpdateSorgusu(metin: string): DuzenlenebilirlikKaydi | null {
  if (!FOR_UPDATE_VAR.test(yorumVeMetinBosalt(metin))) return null;
  const m = eslestir(FOR_UPDATE_ILE_D, metin);
  if (!m) return { tablo: '', sonEk: '', duzenlenebilir: false };
  const sonEk = m.takma ?? sonParca(m.tablo);
  if (m.onek !== undefined && karsilastirmaAdi(m.onek) !== karsilastirmaAdi(sonEk)) {
    return { tablo: m.tablo, sonEk: '', duzenlenebilir: false };
  }
  return { tablo: m.tablo, sonEk, duzenlenebilir: true };
}

/** How a succeeded statement's rows may be edited: a locking query first, then a plain one. */
export function sonucDuzenlenebilirligi(metin: string): DuzenlenebilirlikKaydi | null {
  return forUpdateSorgusu(metin) ?? duzenlenebilirSorgu(metin);
}
