// The grid's edit-mode layer: the lock and edit buttons of the toolbar and the inline cell editor.
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import './DuzenlemeKatmani.css';
import { degisenSayisi } from './duzenleme';
import type { IzgaraDuzenlemesi, IzgaraKilidi } from './SonucIzgarasi';

export function DuzenlemeDugmeleri({ kilit, duzenleme, satirEkle }: { kilit: IzgaraKilidi; duzenleme?: IzgaraDuzenlemesi; satirEkle: () => void }) {
  if (!kilit.acik) {
    return (
      <button
        type="button"
        data-eylem="kilit-ac"
        disabled={!kilit.duzenlenebilir}
        title={cevir(kilit.duzenlenebilir ? 'grid.kilit-ac-ipucu' : 'grid.kilit-kapali-ipucu')}
        onClick={kilit.onAc}
      >
        {cevir('grid.kilit-ac')}
      </button>
    );
  }
  const sayi = duzenleme ? degisenSayisi(duzenleme.degisenler) : 0;
  return (
    <>
      <button type="button" className="acik" data-eylem="kilit-kapat" title={cevir('grid.kilit-acik-ipucu')} onClick={kilit.onKapat}>
        {cevir('grid.kilit-acik')}
      </button>
      {duzenleme?.onSatirEkle && (
        <button type="button" data-eylem="satir-ekle" title={cevir('grid.satir-ekle-ipucu')} onClick={satirEkle}>
          {cevir('grid.satir-ekle')}
        </button>
      )}
      {duzenleme && sayi > 0 && (
        <>
          <button type="button" className="birincil" data-eylem="duzenleme-uygula" title={cevir('grid.uygula-ipucu')} onClick={duzenleme.onUygula}>
            {cevir('grid.uygula', sayiYaz(sayi))}
          </button>
          <button type="button" data-eylem="duzenleme-vazgec" onClick={duzenleme.onVazgec}>
            {cevir('grid.vazgec-duzenleme')}
          </button>
        </>
      )}
    </>
  );
}

/** How the editor ended: stored (and where to go), or discarded. */
export type EditorSonu = { tur: 'kaydet'; metin: string; yon: 0 | 1 | -1 } | { tur: 'vazgec' };

export function HucreEditoru({ ilk, stil, bitir }: { ilk: string; stil: CSSProperties; bitir: (s: EditorSonu) => void }) {
  const [metin, setMetin] = useState(ilk);
  const kutu = useRef<HTMLInputElement>(null);
  // A key already ended the editor: the blur that follows must not store a second time.
  const bitti = useRef(false);
  useEffect(() => {
    kutu.current?.focus();
    kutu.current?.select();
  }, []);
  const son = (s: EditorSonu) => {
    if (bitti.current) return;
    bitti.current = true;
    bitir(s);
  };
  return (
    <input
      ref={kutu}
      className="izgara-hucre-editoru"
      data-alan="hucre-editoru"
      style={stil}
      value={metin}
      onChange={(e) => setMetin(e.target.value)}
      onMouseDown={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
      onKeyDown={(e) => {
        e.stopPropagation();
        if (e.key === 'Enter') {
          e.preventDefault();
          son({ tur: 'kaydet', metin, yon: 0 });
        } else if (e.key === 'Tab') {
          e.preventDefault();
          son({ tur: 'kaydet', metin, yon: e.shiftKey ? -1 : 1 });
        } else if (e.key === 'Escape') {
          e.preventDefault();
          son({ tur: 'vazgec' });
        }
      }}
      onBlur={() => son({ tur: 'kaydet', metin, yon: 0 })}
    />
  );
}
