// The editor options that come from the settings, and the large-text mode that overrides them.
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import type { EditorSecenekleri } from './editorHazirla';

/**
 * The options of the settings `a`; `buyuk` is a text over the large-text line count, where the
 * features that walk the whole text are off whatever the settings say.
 */
export function ayarSecenekleri(a: ArayuzAyarlari, buyuk: boolean): EditorSecenekleri {
  return {
    fontSize: a.editorFontBoyu,
    fontFamily: a.editorFontAilesi,
    lineNumbers: a.editorSatirNumarasi ? 'on' : 'off',
    wordWrap: a.editorSozcukKaydir ? 'on' : 'off',
    renderWhitespace: a.editorBosluklar ? 'all' : 'none',
    // Matching the bracket at the cursor builds the bracket tree of the whole text, which is then
    // parsed again as each stretch of lines is tokenized, inside the frame that draws it.
    matchBrackets: a.editorParantezEsle && !buyuk ? 'always' : 'never',
    rulers: a.editorSagKenar > 0 ? [a.editorSagKenar] : [],
    quickSuggestions: a.editorOneriGecikmeMs > 0,
    quickSuggestionsDelay: a.editorOneriGecikmeMs,
    minimap: { enabled: a.editorMinimap && !buyuk },
    folding: a.editorKatlama && !buyuk,
    // On a long text these cost a frame: sticky scroll works out the indentation regions of
    // every line in one task, and bracket colours and guides need the bracket tree as well
    // (50 to 100 ms in one frame on 50,000 lines). A shorter text keeps the editor's defaults.
    ...(buyuk
      ? {
          stickyScroll: { enabled: false },
          bracketPairColorization: { enabled: false },
          guides: { bracketPairs: false, bracketPairsHorizontal: false, highlightActiveBracketPair: false },
        }
      : {}),
  };
}
