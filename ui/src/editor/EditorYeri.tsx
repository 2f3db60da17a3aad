// The editor's place in a view. The code editor's chunk is several megabytes of script; parsing
// it would hold the first paint back, so until it has arrived a plain text area stands in: the
// same text, typing goes there, and when the editor is ready it takes over the text as it is
// then, with the caret and the selection where they were and the keyboard still in it.
import { useEffect, useRef, useState, type ComponentType } from 'react';
import { editorDiliniHazirla } from '../dil/editorDili';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import type { EditorSecimi, KodEditoruKontrolu, KodEditoruOzellikleri } from './KodEditoru';

type KodEditoruBileseni = ComponentType<KodEditoruOzellikleri>;

let yuklenen: KodEditoruBileseni | null = null;
let yukleme: Promise<KodEditoruBileseni> | null = null;

/** Loads the editor's chunk once for the page; every place waits on the same load. */
export function kodEditorunuYukle(): Promise<KodEditoruBileseni> {
  yukleme ??= (async () => {
    await editorDiliniHazirla();
    const m = await import('./KodEditoru');
    yuklenen = m.default;
    return m.default;
  })();
  return yukleme;
}

/** Runs f after the page has painted what it has now: the next frame, then the next task. */
function boyamadanSonra(f: () => void): () => void {
  let zamanlayici: ReturnType<typeof setTimeout> | undefined;
  const kare = requestAnimationFrame(() => {
    zamanlayici = setTimeout(f, 0);
  });
  return () => {
    cancelAnimationFrame(kare);
    if (zamanlayici !== undefined) clearTimeout(zamanlayici);
  };
}

/** The 1-based line and column of an offset of the text. */
export function satirKolon(metin: string, konum: number): [number, number] {
  let satir = 1;
  let satirBasi = 0;
  const son = Math.min(konum, metin.length);
  for (let i = 0; i < son; i++) {
    if (metin.charCodeAt(i) === 10) {
      satir++;
      satirBasi = i + 1;
    }
  }
  return [satir, son - satirBasi + 1];
}

// Close to the editor's own look, so the hand-over does not jump: the editor's stylesheet comes
// with its chunk.
const ALAN_STILI = {
  resize: 'none',
  border: 'none',
  outline: 'none',
  margin: 0,
  padding: '8px 0 0 64px',
  font: '14px/20px monospace',
  tabSize: 2,
  whiteSpace: 'pre',
  background: 'var(--icerik)',
  color: 'var(--metin)',
} as const;

/** A page-wide mark of a start-up step, once: the start-up benchmark reads them. */
function isaretle(ad: string): void {
  if (performance.getEntriesByName(ad).length === 0) performance.mark(ad);
}

/** What the text area hands the editor. */
interface Devir {
  metin: string;
  bas: number;
  son: number;
  odakta: boolean;
}

export function EditorYeri(o: KodEditoruOzellikleri) {
  const [Bilesen, bileseniAyarla] = useState<KodEditoruBileseni | null>(() => yuklenen);
  const alanRef = useRef<HTMLTextAreaElement>(null);
  const devirRef = useRef<Devir | null>(null);
  const kirliRef = useRef(false);
  const oz = useRef(o);
  oz.current = o;

  useEffect(() => {
    if (Bilesen) return undefined;
    isaretle('tsvdl-yazilabilir');
    let bitti = false;
    const iptal = boyamadanSonra(() => {
      void kodEditorunuYukle().then((b) => {
        if (bitti) return;
        const alan = alanRef.current;
        if (alan) {
          devirRef.current = {
            metin: alan.value,
            bas: alan.selectionStart,
            son: alan.selectionEnd,
            odakta: document.activeElement === alan,
          };
        }
        bileseniAyarla(() => b);
      });
    });
    return () => {
      bitti = true;
      iptal();
    };
  }, [Bilesen]);

  // An active place takes the keyboard as the editor would, unless a dialog holds it.
  useEffect(() => {
    if (Bilesen || !o.aktif) return undefined;
    const kare = requestAnimationFrame(() => {
      const alan = alanRef.current;
      if (alan && !document.querySelector(`.${MODAL_PERDE_SINIFI}`)) alan.focus({ preventScroll: true });
    });
    return () => cancelAnimationFrame(kare);
  }, [Bilesen, o.aktif]);

  if (Bilesen) {
    const devir = devirRef.current;
    const disKontrol = (k: KodEditoruKontrolu) => {
      isaretle('tsvdl-editor-hazir');
      // Once, when the editor has just been made from the text area's text.
      if (devir && devirRef.current === devir) {
        devirRef.current = null;
        k.araligiSec(devir.bas, devir.son);
        // An action name that names no action: the control's way to only take the keyboard.
        if (devir.odakta) k.komut('');
      }
      oz.current.disKontrol?.(k);
    };
    return <Bilesen {...o} icerik={devir ? devir.metin : o.icerik} disKontrol={disKontrol} />;
  }

  const bildir = () => {
    const alan = alanRef.current;
    if (!alan) return;
    const [satir, kolon] = satirKolon(alan.value, alan.selectionStart);
    oz.current.onImlec?.(satir, kolon);
  };
  const degisti = () => {
    const alan = alanRef.current;
    if (!alan) return;
    if (!kirliRef.current) {
      kirliRef.current = true;
      oz.current.onKirli?.();
    }
    const secim: EditorSecimi | null =
      alan.selectionStart === alan.selectionEnd ? null : { bas: alan.selectionStart, son: alan.selectionEnd };
    oz.current.onDegisim?.(alan.value, alan.selectionStart, secim);
    bildir();
  };

  return (
    <textarea
      ref={alanRef}
      className="kod-editoru calisma-sayfasi editor-yeri"
      data-testid="editor-yeri"
      defaultValue={o.icerik ?? ''}
      readOnly={o.saltOkunur === true}
      spellCheck={false}
      autoCapitalize="off"
      autoComplete="off"
      autoCorrect="off"
      wrap="off"
      style={ALAN_STILI}
      onInput={degisti}
      onSelect={bildir}
    />
  );
}
