// The left panel's "Worksheets" box: every worksheet of the strip, then those in their own
// windows; the active one marked, a dirty one with ●, a click shows it (a detached one's window
// comes to the front).
import { cevir } from '../dil/cevir';
import { useDepo } from '../ortak/depo';
import type { SekmeYoneticisi } from './yonetici';

export function WorksheetKutusu({ yonetici }: { yonetici: SekmeYoneticisi }) {
  useDepo(yonetici.depo);
  const liste = yonetici.worksheetListesi();
  if (liste.length === 0) return <p className="sp-bos">{cevir('solpanel.worksheet-yok')}</p>;
  return (
    <ul className="sp-worksheetler" role="list">
      {liste.map((w) => (
        <li key={w.id}>
          <button
            type="button"
            className={`sp-worksheet${w.aktif ? ' aktif' : ''}`}
            data-ws={w.wsId ?? undefined}
            aria-current={w.aktif ? 'page' : undefined}
            title={w.yol ?? w.baslik}
            onClick={() => (w.ayrik ? yonetici.oneGetir(w.id) : yonetici.etkinlestir(w.id))}
          >
            {w.sabit && <span aria-hidden="true">📌 </span>}
            <span className="sp-worksheet-ad">{w.baslik}</span>
            {w.kirli && <span className="sp-worksheet-kirli" aria-label={cevir('solpanel.worksheet-kirli')}> ●</span>}
            {w.ayrik && <span className="sp-worksheet-ayrik"> {cevir('solpanel.worksheet-ayrik')}</span>}
          </button>
        </li>
      ))}
    </ul>
  );
}
