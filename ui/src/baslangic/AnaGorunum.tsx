import { useEffect, useRef } from 'react';
import { editorOlustur } from '../editor/editorOlustur';

export function AnaGorunum() {
  const editorYeri = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const eleman = editorYeri.current;
    if (!eleman) return undefined;
    const editor = editorOlustur(eleman, { language: 'sql', value: '', minimap: { enabled: false } });
    editor.focus();
    return () => editor.dispose();
  }, []);

  return (
    <main className="ana-gorunum">
      <div className="calisma-sayfasi" ref={editorYeri} data-sql="" />
    </main>
  );
}
