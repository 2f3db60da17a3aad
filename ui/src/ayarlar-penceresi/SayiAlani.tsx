// A number field: typed text is a draft until Enter or leaving the field; arrow keys store at once.
import { useState, type KeyboardEvent } from 'react';
import { sayiYaz } from '../dil/bicim';
import { cevir } from '../dil/cevir';
import { sayiAdimla, sayiGirdisiniCoz, type SayiAlaniKurali } from './mantik';

export interface SayiAlaniOzellikleri extends SayiAlaniKurali {
  deger: number;
  adim: number;
  kaydet: (yeni: number) => void;
  etiket: string;
  kimlik?: string;
  testid?: string;
}

export function SayiAlani({ deger, adim, kaydet, etiket, kimlik, testid, ...kural }: SayiAlaniOzellikleri) {
  const [taslak, taslakAyarla] = useState<string | null>(null);
  const [uyari, uyariAyarla] = useState<string | null>(null);

  const sakla = (yeni: number) => {
    if (yeni !== deger) kaydet(yeni);
  };

  const onayla = () => {
    if (taslak === null) return;
    const { deger: yeni, uyari: neden } = sayiGirdisiniCoz(taslak, kural);
    taslakAyarla(null);
    sakla(yeni);
    if (neden === null) uyariAyarla(null);
    else uyariAyarla(cevir(neden === 'tamsayi' ? 'ayar.sayi-tamsayi' : 'ayar.sayi-aralik', sayiYaz(kural.min), sayiYaz(kural.max), sayiYaz(yeni)));
  };

  const tus = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      onayla();
    } else if (e.key === 'Escape' && taslak !== null) {
      // Drops the draft; the window stays open.
      e.preventDefault();
      e.stopPropagation();
      taslakAyarla(null);
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault();
      taslakAyarla(null);
      uyariAyarla(null);
      sakla(sayiAdimla(deger, e.key === 'ArrowUp' ? adim : -adim, kural));
    }
  };

  return (
    <span className="sayi-alani">
      <input
        id={kimlik}
        data-testid={testid}
        type="text"
        inputMode="decimal"
        role="spinbutton"
        aria-label={etiket}
        aria-valuemin={kural.min}
        aria-valuemax={kural.max}
        aria-valuenow={deger}
        value={taslak ?? String(deger)}
        onChange={(e) => taslakAyarla(e.target.value)}
        onBlur={onayla}
        onKeyDown={tus}
      />
      {uyari && (
        <span className="alan-uyarisi" role="status">
          {uyari}
        </span>
      )}
    </span>
  );
}
