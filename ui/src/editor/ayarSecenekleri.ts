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
    matchBrackets: a.editorParantezEsle ? 'always' : 'never',
    rulers: a.editorSagKenar > 0 ? [a.editorSagKenar] : [],
    quickSuggestions: a.editorOneriGecikmeMs > 0,
    quickSuggestionsDelay: a.editorOneriGecikmeMs,
    minimap: { enabled: a.editorMinimap && !buyuk },
    folding: a.editorKatlama && !buyuk,
    // On a long text these cost a frame: sticky scroll works out the indentation regions of
    // every line in one task, and bracket colours and guides parse the brackets of the lines
    // newly tokenized inside the frame that draws them (about 50 ms once on 50,000 lines).
    stickyScroll: { enabled: !buyuk },
    bracketPairColorization: { enabled: !buyuk },
    guides: { bracketPairs: !buyuk, bracketPairsHorizontal: !buyuk, highlightActiveBracketPair: !buyuk },
  };
}
