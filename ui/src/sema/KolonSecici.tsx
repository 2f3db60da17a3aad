// Chooses columns in an order: every column of the table with a box, and the chosen ones
// numbered in the order they were ticked, each movable up and down.
import { cevir } from '../dil/cevir';
import './diyaloglar.css';

export interface KolonSeciciOzellikleri {
  baslik: string;
  siraBasligi: string;
  kolonlar: readonly string[];
  secili: readonly string[];
  degisti(secili: string[]): void;
  yukleniyor?: boolean;
  devreDisi?: boolean;
}

/** Ticking appends to the order, unticking takes the column out. */
export function secimiDegistir(secili: readonly string[], kolon: string, isaretli: boolean): string[] {
  const kalan = secili.filter((k) => k !== kolon);
  return isaretli ? [...kalan, kolon] : kalan;
}

/** Swaps the column at `i` with its neighbour above (-1) or below (+1); the ends stay. */
export function siraDegistir(secili: readonly string[], i: number, yon: -1 | 1): string[] {
  const j = i + yon;
  if (i < 0 || i >= secili.length || j < 0 || j >= secili.length) return [...secili];
  const yeni = [...secili];
  [yeni[i], yeni[j]] = [yeni[j], yeni[i]];
  return yeni;
}

export function KolonSecici({ baslik, siraBasligi, kolonlar, secili, degisti, yukleniyor = false, devreDisi = false }: KolonSeciciOzellikleri) {
  return (
    <div className="kolon-secici">
      <fieldset className="kolon-secici-liste">
        <legend>{baslik}</legend>
        {yukleniyor ? (
          <div className="kolon-secici-not">{cevir('desc.yukleniyor')}</div>
        ) : kolonlar.length === 0 ? (
          <div className="kolon-secici-not">{cevir('indeks.kolon-yok')}</div>
        ) : (
          kolonlar.map((k) => (
            <label key={k} className="kolon-secici-kolon">
              <input
                type="checkbox"
                data-kolon={k}
                checked={secili.includes(k)}
                disabled={devreDisi}
                onChange={(e) => degisti(secimiDegistir(secili, k, e.currentTarget.checked))}
              />
              {k}
            </label>
          ))
        )}
      </fieldset>
      <fieldset className="kolon-secici-sira">
        <legend>{siraBasligi}</legend>
        {secili.length === 0 ? (
          <div className="kolon-secici-not">{cevir('indeks.kolon-secilmedi')}</div>
        ) : (
          <ol>
            {secili.map((k, i) => (
              <li key={k} data-sira-kolon={k}>
                <span>{k}</span>
                <button type="button" className="kolon-yukari" aria-label={cevir('indeks.yukari')} title={cevir('indeks.yukari')}
                  disabled={devreDisi || i === 0} onClick={() => degisti(siraDegistir(secili, i, -1))}>
                  ↑
                </button>
                <button type="button" className="kolon-asagi" aria-label={cevir('indeks.asagi')} title={cevir('indeks.asagi')}
                  disabled={devreDisi || i === secili.length - 1} onClick={() => degisti(siraDegistir(secili, i, 1))}>
                  ↓
                </button>
              </li>
            ))}
          </ol>
        )}
      </fieldset>
    </div>
  );
}
