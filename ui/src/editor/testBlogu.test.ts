import { describe, expect, it } from 'vitest';
import { testBloguOlustur } from './testBlogu';
import { EDITOR_METINLERI, editorMetniCevirici } from './editorMetinleri';
import { sablonOnerileri } from './sablonlar';
import { eylemTusu, kisayolHaritasi, kisayolluIpucu } from '../ayarlar/kisayollar';
import { cevir } from '../dil/cevir';

describe('testBloguOlustur', () => {
  it('writes the block of a package procedure exactly', () => {
    const kaynak = 'CREATE OR REPLACE PACKAGE pkg IS\n  PROCEDURE p_ekle(p_id IN NUMBER, p_ad IN OUT VARCHAR2, p_sonuc OUT NUMBER);\nEND pkg;';
    expect(testBloguOlustur(kaynak, 'HR.PKG', 'p_ekle', editorMetniCevirici('en'), 'F9')).toBe(
      [
        '-- HR.PKG.p_ekle test block — run with F9; :bind values are prompted',
        'DECLARE',
        '   p_ad_cikti VARCHAR2(4000);  -- IN OUT',
        '   p_sonuc_cikti NUMBER;  -- OUT',
        'BEGIN',
        '   p_ad_cikti := :p_ad;',
        '   HR.PKG.p_ekle(',
        '      p_id => :p_id,',
        '      p_ad => p_ad_cikti,',
        '      p_sonuc => p_sonuc_cikti);',
        "   DBMS_OUTPUT.PUT_LINE('p_ad = ' || p_ad_cikti);",
        "   DBMS_OUTPUT.PUT_LINE('p_sonuc = ' || p_sonuc_cikti);",
        'END;',
      ].join('\n'),
    );
  });

  it.each([
    [
      'a procedure without parameters, in Turkish',
      'create or replace procedure temizle is begin null; end;',
      'HR',
      'TEMIZLE',
      'tr' as const,
      ['-- HR.temizle test bloğu — F9 ile çalıştır; :bind değerleri sorulur', 'DECLARE', '   -- yerel değişken yok', 'BEGIN', '   HR.temizle;', 'END;'],
    ],
    [
      'a function with only IN parameters',
      'function hesapla(a in number, b varchar2) return varchar2 is begin return a; end;',
      'HR',
      'hesapla',
      'en' as const,
      [
        '-- HR.hesapla test block — run with F9; :bind values are prompted',
        'DECLARE',
        '   sonuc_ varchar2(4000);',
        'BEGIN',
        '   sonuc_ := HR.hesapla(',
        '      a => :a,',
        '      b => :b);',
        "   DBMS_OUTPUT.PUT_LINE('sonuc_ = ' || sonuc_);",
        'END;',
      ],
    ],
    [
      'IN OUT NOCOPY with a default, and an overload after it',
      'procedure p(p_x IN OUT NOCOPY VARCHAR2 DEFAULT NULL);\nprocedure p(p_y number);',
      'S.K',
      'p',
      'en' as const,
      [
        '-- S.K.p test block — run with F9; :bind values are prompted',
        'DECLARE',
        '   p_x_cikti VARCHAR2(4000);  -- IN OUT',
        'BEGIN',
        '   p_x_cikti := :p_x;',
        '   S.K.p(',
        '      p_x => p_x_cikti);',
        "   DBMS_OUTPUT.PUT_LINE('p_x = ' || p_x_cikti);",
        'END;',
      ],
    ],
    [
      'a function without a readable return type, and a sized type kept',
      'function f(o out char, n out varchar2(10))',
      'X',
      'f',
      'en' as const,
      [
        '-- X.f test block — run with F9; :bind values are prompted',
        'DECLARE',
        '   sonuc_ VARCHAR2(4000);',
        '   o_cikti char(4000);  -- OUT',
        '   n_cikti varchar2(10);  -- OUT',
        'BEGIN',
        '   sonuc_ := X.f(',
        '      o => o_cikti,',
        '      n => n_cikti);',
        "   DBMS_OUTPUT.PUT_LINE('sonuc_ = ' || sonuc_);",
        "   DBMS_OUTPUT.PUT_LINE('o = ' || o_cikti);",
        "   DBMS_OUTPUT.PUT_LINE('n = ' || n_cikti);",
        'END;',
      ],
    ],
  ])('%s', (_ad, kaynak, onek, ad, dil, satirlar) => {
    expect(testBloguOlustur(kaynak, onek, ad, editorMetniCevirici(dil), 'F9')).toBe(satirlar.join('\n'));
  });

  it('gives none when the source declares no such subprogram', () => {
    expect(testBloguOlustur('create table t (a number)', 'HR', 't')).toBeUndefined();
    expect(testBloguOlustur('procedure px is begin null; end;', 'HR', 'p')).toBeUndefined();
  });
});

describe('texts of the generators', () => {
  it('has an English and a Turkish text for every key the snippets and the test block look up', () => {
    const istenen = new Set<string>();
    const kaydeden = (anahtar: string) => {
      istenen.add(anahtar);
      return anahtar;
    };
    sablonOnerileri('xx', kaydeden);
    testBloguOlustur('procedure p is begin null; end;', 'S', 'p', kaydeden);
    expect(istenen.size).toBeGreaterThan(20);
    const eksik = [...istenen].filter((k) => !(EDITOR_METINLERI[k]?.every((t) => t.trim() !== '') ?? false));
    expect(eksik).toEqual([]);
  });
});

describe('texts that name a run key', () => {
  // Each profile and an override: the label follows the map the registry uses, never a fixed key.
  it.each([
    ['standart', {}, false, { statement: 'F8', script: 'Shift+F8', plan: 'Shift+F10' }],
    ['tessaravondel', {}, false, { statement: 'F9', script: 'F5', plan: 'F10' }],
    ['tessaravondel', { statement: 'cmd+enter' }, false, { statement: 'Ctrl+ENTER', script: 'F5', plan: 'F10' }],
    ['standart', {}, true, { statement: 'F8', script: '⇧F8', plan: '⇧F10' }],
  ])('profile %s with overrides %j (Mac %s)', (profil, ozel, mac, beklenen) => {
    const harita = kisayolHaritasi(profil, ozel, mac);
    expect({ statement: eylemTusu('statement', harita, mac), script: eylemTusu('script', harita, mac), plan: eylemTusu('plan', harita, mac) }).toEqual(beklenen);
    const ornek = cevir('ornek.sql', beklenen.statement, beklenen.script);
    expect(ornek.split('\n')[0]).toBe(`-- Run the statement under the cursor with ${beklenen.statement}, the whole script with ${beklenen.script}.`);
    const blok = testBloguOlustur('procedure p is begin null; end;', 'S', 'p', editorMetniCevirici('en'), beklenen.statement);
    expect(blok?.split('\n')[0]).toBe(`-- S.p test block — run with ${beklenen.statement}; :bind values are prompted`);
  });

  it.each([
    ['Run script', 'F5', 'Run script (F5)'],
    ['Explain plan (EXPLAIN PLAN)', 'Shift+F10', 'Explain plan (EXPLAIN PLAN) · Shift+F10'],
    ['Report an error', '', 'Report an error'],
  ])('the tooltip %j with %j', (metin, tus, beklenen) => {
    expect(kisayolluIpucu(metin, tus)).toBe(beklenen);
  });

  it('an action without a key shows no key', () => {
    expect(eylemTusu('hataBildir', kisayolHaritasi('standart', {}, false), false)).toBe('');
  });
});
