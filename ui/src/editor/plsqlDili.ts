// The one language of every code editor: SQL and PL/SQL together, registered with Monaco under the
// id `plsql`. Only data here (types imported for checking), so the editor set-up registers it and
// tests and other services read its word lists without loading Monaco.

import type { languages } from 'monaco-editor/editor/editor.api';

export const PLSQL_DIL_KIMLIGI = 'plsql';

/** The keyword list, in its order ("is" stands twice, as the list has always had it). */
export const PLSQL_ANAHTAR_KELIMELERI: readonly string[] = (
  'select from where insert update delete merge into values set begin end declare procedure function ' +
  'package body is as return if then else elsif case when loop for while exit continue cursor type record ' +
  'table index view trigger sequence synonym and or not in exists between like is null distinct union all ' +
  'minus intersect group by having order asc desc connect start with nocycle prior join inner outer left ' +
  'right full on exception raise pragma constant default out nocopy commit rollback savepoint grant revoke ' +
  'create alter drop truncate rename replace varchar2 number date timestamp clob blob boolean pls_integer ' +
  'binary_integer integer char nvarchar2 raw rowid urowid interval long float bulk collect forall limit ' +
  'open fetch close returning execute immediate authid definer current_user deterministic parallel_enable ' +
  'pipelined result_cache of nowait lock mode share exclusive sample partition subpartition over keep ' +
  'dense_rank first last rows range unbounded preceding following'
).split(' ');

/** Built-in functions, packages and exceptions. */
export const PLSQL_YERLESIKLERI: readonly string[] = (
  'sysdate systimestamp user nvl nvl2 coalesce decode to_char to_date to_number to_timestamp trunc round ' +
  'floor ceil abs mod power sqrt substr instr length upper lower initcap trim ltrim rtrim lpad rpad replace ' +
  'translate chr ascii concat greatest least sign add_months months_between last_day next_day extract count ' +
  'sum avg min max listagg row_number rank lag lead rownum level sqlcode sqlerrm dbms_output dbms_lob ' +
  'dbms_sql dbms_utility dbms_metadata dbms_scheduler utl_file utl_raw raise_application_error regexp_like ' +
  'regexp_substr regexp_replace regexp_instr regexp_count cast xmltype json_value json_query json_table ' +
  'no_data_found too_many_rows dup_val_on_index others value_error zero_divide'
).split(' ');

export const PLSQL_ISLECLERI: readonly string[] = [
  '=', '>', '<', '<=', '>=', '<>', '!=', '||', '+', '-', '*', '/', ':=', '=>', '..', '%',
];

/** Keywords in upper case: completion, signature help and hover skip these words. */
export const ANAHTAR_KELIMELER_BUYUK: ReadonlySet<string> = new Set(PLSQL_ANAHTAR_KELIMELERI.map((k) => k.toUpperCase()));
/** Keywords in lower case: automatic upper-casing acts only on these. */
export const ANAHTAR_KELIMELER_KUCUK: ReadonlySet<string> = new Set(PLSQL_ANAHTAR_KELIMELERI);

export const PLSQL_DIL_AYARI: languages.LanguageConfiguration = {
  comments: { lineComment: '--', blockComment: ['/*', '*/'] },
  brackets: [
    ['(', ')'],
    ['[', ']'],
  ],
  autoClosingPairs: [
    { open: '(', close: ')' },
    { open: "'", close: "'", notIn: ['string', 'comment'] },
    { open: '"', close: '"', notIn: ['string'] },
  ],
  surroundingPairs: [
    { open: '(', close: ')' },
    { open: "'", close: "'" },
    { open: '"', close: '"' },
  ],
};

// A q-literal's bracket delimiters close with their partner followed by a quote; a lone partner is text.
function qKoseli(kapanis: string): languages.IMonarchLanguageRule[] {
  const k = kapanis.replace(/[\]})>]/, '\\$&');
  return [
    [new RegExp(`[^${k}]+`), 'string'],
    [new RegExp(`${k}'`), 'string', '@pop'],
    [new RegExp(k), 'string'],
  ];
}

export const PLSQL_MONARCH: languages.IMonarchLanguage = {
  ignoreCase: true,
  defaultToken: '',
  keywords: [...PLSQL_ANAHTAR_KELIMELERI],
  builtins: [...PLSQL_YERLESIKLERI],
  operators: [...PLSQL_ISLECLERI],
  symbols: /[=><!:|+\-*/%.]+/,
  tokenizer: {
    root: [
      [/--.*$/, 'comment'],
      [/\/\*/, 'comment', '@yorumBlok'],
      [/q'\[/, 'string', '@qKose'],
      [/q'\{/, 'string', '@qKivrik'],
      [/q'\(/, 'string', '@qParantez'],
      [/q'</, 'string', '@qAci'],
      // A point cannot travel in a state name (its parts are split at points), so it has a state of its own.
      [/q'\./, 'string', '@qNokta'],
      [/(q')(.)/, ['string', { token: 'string', next: '@qGenel.$2' }]],
      [/'/, 'string', '@str'],
      [/"[^"]*"/, 'identifier.quoted'],
      [/:[a-z_]\w*/, 'variable'],
      [/%\s*(?:type|rowtype|found|notfound|isopen|rowcount|bulk_rowcount|bulk_exceptions)\b/, 'keyword'],
      [/\d+(?:\.\d+)?(?:e[+-]?\d+)?/, 'number'],
      [/[a-z_$#][\w$#]*/, { cases: { '@keywords': 'keyword', '@builtins': 'predefined', '@default': 'identifier' } }],
      [/@symbols/, { cases: { '@operators': 'operator', '@default': '' } }],
      [/[;,]/, 'delimiter'],
      [/[()[\]]/, '@brackets'],
    ],
    yorumBlok: [
      [/[^*/]+/, 'comment'],
      [/\*\//, 'comment', '@pop'],
      [/[*/]/, 'comment'],
    ],
    str: [
      [/[^']+/, 'string'],
      [/''/, 'string.escape'],
      [/'/, 'string', '@pop'],
    ],
    qKose: qKoseli(']'),
    qKivrik: qKoseli('}'),
    qParantez: qKoseli(')'),
    qAci: qKoseli('>'),
    qNokta: [
      [/\.'/, 'string', '@pop'],
      [/.'/, 'string'],
      [/./, 'string'],
    ],
    qGenel: [
      [/(.)'/, { cases: { '$1==$S2': { token: 'string', next: '@pop' }, '@default': 'string' } }],
      [/./, 'string'],
    ],
  },
};
