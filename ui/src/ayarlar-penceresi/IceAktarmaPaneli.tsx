// The box into which an exported settings text is pasted before it is applied.
import { cevir } from '../dil/cevir';

export interface IceAktarmaPaneliOzellikleri {
  metin: string;
  hata: string | null;
  degisti: (metin: string) => void;
  vazgec: () => void;
  uygula: () => void;
}

export function IceAktarmaPaneli({ metin, hata, degisti, vazgec, uygula }: IceAktarmaPaneliOzellikleri) {
  return (
    <div className="ice-aktarma-paneli">
      <label>
        {cevir('ayar.ice-yapistir')}
        <textarea rows={5} className="mono" placeholder={'{ "tarihFormati": "DD.MM.YYYY", … }'} value={metin} onChange={(e) => degisti(e.target.value)} />
      </label>
      {hata && (
        <p className="hata-satiri" role="alert">
          {hata}
        </p>
      )}
      <div className="dugmeler">
        <button type="button" className="dugme" onClick={vazgec}>
          {cevir('ortak.vazgec')}
        </button>
        <button type="button" className="dugme birincil" disabled={metin.trim() === ''} onClick={uygula}>
          {cevir('ayar.ice-uygula')}
        </button>
      </div>
    </div>
  );
}
