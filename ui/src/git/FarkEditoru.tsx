// The chosen file's two sides in a read-only Monaco diff editor, side by side, in the PL/SQL
// language; a new or a deleted file has one side only and gets one plain editor. Monaco comes with
// the code editor's chunk, loaded once for the page.
import { useEffect, useRef, useState } from 'react';
import { editorDiliniHazirla } from '../dil/editorDili';

type MonacoModulu = typeof import('../editor/editorHazirla');
let yukleme: Promise<MonacoModulu> | null = null;
function monacoYukle(): Promise<MonacoModulu> {
  yukleme ??= editorDiliniHazirla().then(() => import('../editor/editorHazirla'));
  return yukleme;
}

const DIL = 'plsql';

export interface FarkEditoruOzellikleri {
  eski: string;
  yeni: string;
  /** One side only: the working tree's text of a new file, or HEAD's of a deleted one. */
  tek: 'yeni' | 'silindi' | null;
}

export function FarkEditoru({ eski, yeni, tek }: FarkEditoruOzellikleri) {
  const kap = useRef<HTMLDivElement>(null);
  const [hazir, hazirAyarla] = useState(false);
  useEffect(() => {
    let bitti = false;
    let temizle = () => {};
    void monacoYukle().then((mod) => {
      const el = kap.current;
      if (bitti || !el) return;
      const m = mod.editorHazirla();
      const ortak = {
        readOnly: true,
        automaticLayout: true,
        minimap: { enabled: false },
        scrollBeyondLastLine: false,
        fontSize: 13,
      } as const;
      if (tek) {
        const model = m.editor.createModel(tek === 'yeni' ? yeni : eski, DIL);
        const ed = m.editor.create(el, { ...ortak, model });
        temizle = () => {
          ed.dispose();
          model.dispose();
        };
      } else {
        const original = m.editor.createModel(eski, DIL);
        const modified = m.editor.createModel(yeni, DIL);
        const ed = m.editor.createDiffEditor(el, {
          ...ortak,
          originalEditable: false,
          renderSideBySide: true,
          useInlineViewWhenSpaceIsLimited: false,
          renderOverviewRuler: false,
        });
        ed.setModel({ original, modified });
        temizle = () => {
          ed.dispose();
          original.dispose();
          modified.dispose();
        };
      }
      hazirAyarla(true);
    });
    return () => {
      bitti = true;
      temizle();
    };
  }, [eski, yeni, tek]);
  return <div ref={kap} className="git-fark-editoru" data-fark={tek ?? 'iki-taraf'} data-hazir={hazir ? '1' : '0'} />;
}
