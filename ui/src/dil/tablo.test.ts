// The message table itself: every key has a text in both languages, the English texts are
// English, and both texts of a key fill the same placeholders.
import { describe, expect, it } from 'vitest';
import { MESAJ_TABLOSU } from './tablo';

/** Letters of Turkish that English never writes. */
const TURKCE_HARF = /[çğıİöşüÇĞÖŞÜ]/u;

/**
 * Hints that show the user the pattern syntax they type: `{name}` there is what the field takes,
 * not a placeholder left unfilled.
 */
const DESEN_IPUCLARI = new Set(['exp.cikti.altKlasor-ip', 'exp.cikti.adKalibi-ip']);

const yerTutucular = (t: string) => [...new Set([...t.matchAll(/\{(\d+)\}/g)].map((m) => m[1]))].sort();

describe('the UI message table', () => {
  const girdiler = Object.entries(MESAJ_TABLOSU);

  it('has texts in both languages for every key', () => {
    const eksik = girdiler.filter(([, [en, tr]]) => en.trim() === '' || tr.trim() === '').map(([k]) => k);
    expect(eksik).toEqual([]);
  });

  it('writes no Turkish letter in an English text', () => {
    const turkce = girdiler.filter(([, [en]]) => TURKCE_HARF.test(en)).map(([k, [en]]) => `${k}: ${en}`);
    expect(turkce).toEqual([]);
  });

  it('fills the same placeholders in both languages, and only numbered ones', () => {
    const farkli = girdiler
      .filter(([k, [en, tr]]) => {
        if (yerTutucular(en).join() !== yerTutucular(tr).join()) return true;
        return !DESEN_IPUCLARI.has(k) && /\{(?!\d+\})[^}]*\}/.test(en);
      })
      .map(([k, [en, tr]]) => `${k}: ${en} | ${tr}`);
    expect(farkli).toEqual([]);
  });

  it('holds no control character in any text', () => {
    const kontrol = girdiler.filter(([, cift]) => cift.some((t) => /[\u0000-\u0008\u000b-\u001f\u007f]/u.test(t))).map(([k]) => k);
    expect(kontrol).toEqual([]);
  });
});
