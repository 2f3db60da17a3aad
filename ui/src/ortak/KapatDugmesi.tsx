import { cevir } from '../dil/cevir';
import { Ikon } from './Ikon';

/** The close button of dialogs; disabled while the dialog must stay open. */
export function KapatDugmesi({ kapat, devreDisi = false }: { kapat: () => void; devreDisi?: boolean }) {
  const metin = cevir('ortak.kapat');
  return (
    <button type="button" className="ikon-dugme kapat-dugmesi" title={metin} aria-label={metin} disabled={devreDisi} onClick={kapat}>
      <Ikon ad="kapat" boyut={16} kalinlik={2.5} />
    </button>
  );
}
