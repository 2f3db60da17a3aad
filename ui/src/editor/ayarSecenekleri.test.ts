import { describe, expect, it } from 'vitest';
import { VARSAYILAN } from '../ayarlar/varsayilan';
import { ayarSecenekleri } from './ayarSecenekleri';

describe('editor options from the settings', () => {
  const hepsiAcik = { ...VARSAYILAN, editorMinimap: true, editorKatlama: true };

  // What walks the whole text (the minimap, folding and sticky scroll over every line, bracket
  // matching, colours and guides on the tree of every bracket) is off for a long text whatever
  // the settings say.
  it('a long text has them off', () => {
    const s = ayarSecenekleri({ ...hepsiAcik, editorParantezEsle: true }, true);
    expect([s.minimap?.enabled, s.folding, s.stickyScroll?.enabled, s.bracketPairColorization?.enabled, s.guides?.bracketPairs, s.matchBrackets]).toEqual([
      false,
      false,
      false,
      false,
      false,
      'never',
    ]);
  });

  it('a short text follows the settings and leaves the rest to the editor', () => {
    const s = ayarSecenekleri({ ...hepsiAcik, editorParantezEsle: true }, false);
    expect([s.minimap?.enabled, s.folding, s.matchBrackets]).toEqual([true, true, 'always']);
    expect([s.stickyScroll, s.bracketPairColorization, s.guides]).toEqual([undefined, undefined, undefined]);
  });

  it('keeps a feature the user turned off off on a short text', () => {
    const s = ayarSecenekleri({ ...hepsiAcik, editorMinimap: false, editorKatlama: false, editorParantezEsle: false }, false);
    expect([s.minimap?.enabled, s.folding, s.matchBrackets]).toEqual([false, false, 'never']);
  });
});
