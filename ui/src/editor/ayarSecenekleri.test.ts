import { describe, expect, it } from 'vitest';
import { VARSAYILAN } from '../ayarlar/varsayilan';
import { ayarSecenekleri } from './ayarSecenekleri';

describe('editor options from the settings', () => {
  const hepsiAcik = { ...VARSAYILAN, editorMinimap: true, editorKatlama: true };

  // What walks the whole text (the minimap, folding and sticky scroll over every line, bracket
  // matching, colours and guides on the tree of every bracket) is off for a long text whatever
  // the settings say.
  it.each([
    ['a short text follows the settings', false, true],
    ['a long text has them off', true, false],
  ])('%s', (_, buyuk, acik) => {
    const s = ayarSecenekleri({ ...hepsiAcik, editorParantezEsle: true }, buyuk);
    expect([s.minimap?.enabled, s.folding, s.stickyScroll?.enabled, s.bracketPairColorization?.enabled, s.guides?.bracketPairs, s.matchBrackets !== 'never']).toEqual([
      acik,
      acik,
      acik,
      acik,
      acik,
      acik,
    ]);
  });

  it('keeps a feature the user turned off off on a short text', () => {
    const s = ayarSecenekleri({ ...hepsiAcik, editorMinimap: false, editorKatlama: false, editorParantezEsle: false }, false);
    expect([s.minimap?.enabled, s.folding, s.matchBrackets]).toEqual([false, false, 'never']);
  });
});
