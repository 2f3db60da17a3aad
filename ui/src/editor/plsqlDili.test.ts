// @vitest-environment jsdom
// The token rules are run through Monaco's own Monarch tokenizer, the one the editor colours with.
import { beforeAll, describe, expect, it, vi } from 'vitest';

vi.hoisted(() => {
  // jsdom lacks two browser facilities Monaco's services touch while it starts.
  const g = globalThis as unknown as { CSS?: { escape(s: string): string } };
  g.CSS ??= { escape: (s: string) => s.replace(/[^\w-]/g, (c) => '\\' + c) };
  window.matchMedia ??= ((q: string) => ({
    matches: false, media: q, onchange: null, addEventListener() {}, removeEventListener() {},
    addListener() {}, removeListener() {}, dispatchEvent: () => false,
  })) as typeof window.matchMedia;
});

import * as monaco from 'monaco-editor/editor/editor.api';
import {
  ANAHTAR_KELIMELER_BUYUK, ANAHTAR_KELIMELER_KUCUK, PLSQL_ANAHTAR_KELIMELERI, PLSQL_DIL_AYARI, PLSQL_DIL_KIMLIGI,
  PLSQL_ISLECLERI, PLSQL_MONARCH, PLSQL_YERLESIKLERI,
} from './plsqlDili';

beforeAll(() => {
  monaco.languages.register({ id: PLSQL_DIL_KIMLIGI });
  monaco.languages.setLanguageConfiguration(PLSQL_DIL_KIMLIGI, PLSQL_DIL_AYARI);
  monaco.languages.setMonarchTokensProvider(PLSQL_DIL_KIMLIGI, PLSQL_MONARCH);
});

/** Each line as [token text, class] pairs, the language suffix dropped; Monaco joins neighbours of one class. */
function belirtecler(metin: string): [string, string][][] {
  const satirlar = metin.split('\n');
  return monaco.editor.tokenize(metin, PLSQL_DIL_KIMLIGI).map((satir, s) =>
    satir.map((b, i) => {
      const son = i + 1 < satir.length ? satir[i + 1].offset : satirlar[s].length;
      return [satirlar[s].slice(b.offset, son), b.type.replace(/\.?plsql$/, '')];
    }),
  );
}
const bosluksuz = (satir: [string, string][]) =>
  satir.map(([t, c]): [string, string] => [t.trim(), c]).filter(([t]) => t !== '');

describe('plsql token classes', () => {
  it.each([
    ['letter case is ignored', 'SELECT Sysdate FROM dual', [['SELECT', 'keyword'], ['Sysdate', 'predefined'], ['FROM', 'keyword'], ['dual', 'identifier']]],
    ['bind, point and assignment', 'x := :new.id;', [['x', 'identifier'], [':=', 'operator'], [':new', 'variable'], ['.', ''], ['id', 'identifier'], [';', 'delimiter']]],
    ['%TYPE as one keyword', 'v emp.sal%TYPE;', [['v', 'identifier'], ['emp', 'identifier'], ['.', ''], ['sal', 'identifier'], ['%TYPE', 'keyword'], [';', 'delimiter']]],
    ['%TYPE with a blank', 'v t.c% rowtype', [['v', 'identifier'], ['t', 'identifier'], ['.', ''], ['c', 'identifier'], ['% rowtype', 'keyword']]],
    ['a doubled quote', "'it''s'", [["'it", 'string'], ["''", 'string.escape'], ["s'", 'string']]],
    ['a bracket inside a q-literal', "q'[a]b]'", [["q'[a]b]'", 'string']]],
    ['a quote after a non-closing character', "q'#a'b#' x", [["q'#a'b#'", 'string'], ['x', 'identifier']]],
    ['a point as q delimiter', "q'.a'b.' x", [["q'.a'b.'", 'string'], ['x', 'identifier']]],
    ['numbers', '1.5e-3 .5', [['1.5e-3', 'number'], ['.', ''], ['5', 'number']]],
    ['a symbol run that is no operator', 'x:=:y', [['x', 'identifier'], [':=:', ''], ['y', 'identifier']]],
    ['replace is a keyword before a built-in', 'replace(a, b)', [['replace', 'keyword'], ['(', 'delimiter.parenthesis'], ['a', 'identifier'], [',', 'delimiter'], ['b', 'identifier'], [')', 'delimiter.parenthesis']]],
    ['quoted identifiers and square brackets', '"My Col"[1]', [['"My Col"', 'identifier.quoted'], ['[', 'delimiter.square'], ['1', 'number'], [']', 'delimiter.square']]],
    ['operators', 'a || b => c <> d', [['a', 'identifier'], ['||', 'operator'], ['b', 'identifier'], ['=>', 'operator'], ['c', 'identifier'], ['<>', 'operator'], ['d', 'identifier']]],
    ['a line comment', 'x -- note; here', [['x', 'identifier'], ['-- note; here', 'comment']]],
  ])('%s', (_ad, metin, beklenen) => {
    expect(bosluksuz(belirtecler(metin)[0])).toEqual(beklenen);
  });

  it('carries an open literal over to the next line', () => {
    const [ilk, ikinci] = belirtecler("x := 'abc\ndef' y");
    expect(bosluksuz(ilk).at(-1)).toEqual(["'abc", 'string']);
    expect(bosluksuz(ikinci)).toEqual([["def'", 'string'], ['y', 'identifier']]);
  });

  it('keeps the lines of a block comment comment until "*/"', () => {
    const satirlar = belirtecler('a /* one\n two * / three\n end */ b');
    expect(bosluksuz(satirlar[0])).toEqual([['a', 'identifier'], ['/* one', 'comment']]);
    expect(satirlar[1].every(([, tur]) => tur === 'comment')).toBe(true);
    expect(bosluksuz(satirlar[2])).toEqual([['end */', 'comment'], ['b', 'identifier']]);
  });

  it('keeps a q-literal open across lines', () => {
    const [ilk, ikinci] = belirtecler("q'{a\n}b}' c");
    expect(bosluksuz(ilk)).toEqual([["q'{a", 'string']]);
    expect(bosluksuz(ikinci)).toEqual([["}b}'", 'string'], ['c', 'identifier']]);
  });
});

describe('plsql word lists', () => {
  it('hold the keyword list with its one duplicate, the built-ins and the operators', () => {
    expect(PLSQL_ANAHTAR_KELIMELERI).toHaveLength(144);
    expect(PLSQL_ANAHTAR_KELIMELERI.filter((k) => k === 'is')).toHaveLength(2);
    expect(new Set(PLSQL_ANAHTAR_KELIMELERI).size).toBe(143);
    expect(new Set(PLSQL_YERLESIKLERI).size).toBe(82);
    expect(new Set(PLSQL_ISLECLERI).size).toBe(16);
    expect(ANAHTAR_KELIMELER_BUYUK.has('SELECT') && ANAHTAR_KELIMELER_KUCUK.has('select')).toBe(true);
  });
});
