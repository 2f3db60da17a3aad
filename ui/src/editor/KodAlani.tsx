// The main window's code editor: its theme follows the page, and a few display settings follow
// the settings record.
import { useEffect, useRef } from 'react';
import { ayarDinle, ayarlar } from '../ayarlar/depo';
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import { imlecDeposu } from '../durum/notlar';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { editorTemaMotoruAyarla, editorTemasi } from '../tema/editorTemasi';
import { editorKaydet } from './etkinEditor';
import { editorOlustur, monacoEditoru, type EditorSecenekleri } from './editorOlustur';

function ayarSecenekleri(a: ArayuzAyarlari): EditorSecenekleri {
  return {
    fontSize: a.editorFontBoyu,
    fontFamily: a.editorFontAilesi,
    lineNumbers: a.editorSatirNumarasi ? 'on' : 'off',
    wordWrap: a.editorSozcukKaydir ? 'on' : 'off',
    renderWhitespace: a.editorBosluklar ? 'all' : 'none',
    folding: a.editorKatlama,
    matchBrackets: a.editorParantezEsle ? 'always' : 'never',
    minimap: { enabled: a.editorMinimap },
    rulers: a.editorSagKenar > 0 ? [a.editorSagKenar] : [],
    quickSuggestions: a.editorOneriGecikmeMs > 0,
    quickSuggestionsDelay: a.editorOneriGecikmeMs,
  };
}

export default function KodAlani({ koyu }: { koyu: boolean }) {
  const yer = useRef<HTMLDivElement>(null);
  const koyuRef = useRef(koyu);
  koyuRef.current = koyu;
  const editorRef = useRef<ReturnType<typeof editorOlustur> | null>(null);

  useEffect(() => {
    const eleman = yer.current;
    if (!eleman) return undefined;
    editorTemaMotoruAyarla(monacoEditoru);
    const tema = editorTemasi(koyuRef.current, false);
    const editor = editorOlustur(eleman, { language: 'sql', value: '', theme: tema, ...ayarSecenekleri(ayarlar()) });
    editorRef.current = editor;
    editor.getModel()?.updateOptions({ tabSize: ayarlar().editorGirinti, insertSpaces: true });
    const kayit = editorKaydet({
      eleman,
      odakla: () => editor.focus(),
      tumunuSec: () => {
        const model = editor.getModel();
        if (model) editor.setSelection(model.getFullModelRange());
      },
      oneriGizle: () => editor.trigger('kisayol', 'hideSuggestWidget', null),
    });
    const odak = editor.onDidFocusEditorText(() => kayit.odaklandi());
    const imlec = editor.onDidChangeCursorPosition((e) => imlecDeposu.ayarla([e.position.lineNumber, e.position.column]));
    const ayarBirak = ayarDinle((a) => {
      editor.updateOptions(ayarSecenekleri(a));
      editor.getModel()?.updateOptions({ tabSize: a.editorGirinti, insertSpaces: true });
      editorTemasi(koyuRef.current);
    });
    // The editor loads late: a dialog that opened meanwhile keeps the keyboard, and the editor
    // takes it once the dialog has closed and left it to nobody.
    const diyalogAcik = () => document.querySelector(`.${MODAL_PERDE_SINIFI}`) !== null;
    let bekleyen: MutationObserver | null = null;
    if (!diyalogAcik()) editor.focus();
    else {
      bekleyen = new MutationObserver(() => {
        if (diyalogAcik()) return;
        bekleyen?.disconnect();
        bekleyen = null;
        const simdiki = document.activeElement;
        if (simdiki === null || simdiki === document.body) editor.focus();
      });
      bekleyen.observe(document.body, { childList: true, subtree: true });
    }
    return () => {
      bekleyen?.disconnect();
      ayarBirak();
      odak.dispose();
      imlec.dispose();
      kayit.birak();
      editor.dispose();
      editorRef.current = null;
    };
  }, []);

  useEffect(() => {
    if (editorRef.current) editorTemasi(koyu);
  }, [koyu]);

  return <div className="calisma-sayfasi" ref={yer} data-sql="" />;
}
