// One settings field of the DDL, Data and Output steps, drawn from its descriptor: label, hint,
// control, the changed mark with its reset button, and the faded row while its condition fails.
import { type ReactNode, useState } from 'react';
import { cevir, mesajVarMi } from '../dil/cevir';
import { type Alan, type Bolum, type BolumAdi, SAYI_SINIRLARI, sayiAlani } from './ayarlar';

export interface AyarSatiriOzellikleri {
  bolum: BolumAdi;
  alan: Alan;
  degerler: Bolum;
  varsayilan: Bolum;
  ayarla: (uye: string, deger: unknown) => void;
  /** Drawn right after the control (the Folder field's Choose… button). */
  ek?: ReactNode;
}

export function AyarSatiri({ bolum, alan, degerler, varsayilan, ayarla, ek }: AyarSatiriOzellikleri) {
  const { uye, kontrol } = alan;
  const kimlik = `export-${bolum}-${uye}`;
  const deger = degerler[uye];
  const degismis = JSON.stringify(deger) !== JSON.stringify(varsayilan[uye]);
  const etkin = alan.etkin ? alan.etkin(degerler) : true;
  const etiket = `exp.${bolum}.${uye}`;
  const sinif = ['export-satir', degismis ? 'degismis' : '', etkin ? '' : 'pasif'].filter(Boolean).join(' ');
  return (
    <div className={sinif} data-testid={`${kimlik}-satir`}>
      <div className="export-satir-etiket">
        <label htmlFor={kimlik}>{cevir(etiket)}</label>
        {alan.ipucu && mesajVarMi(`${etiket}-ip`) && <div className="export-ipucu">{cevir(`${etiket}-ip`)}</div>}
      </div>
      <div className="export-satir-kontrol">
        <Kontrol kimlik={kimlik} bolum={bolum} alan={alan} deger={deger} etkin={etkin} ayarla={(d) => ayarla(uye, d)} />
        {kontrol.tur === 'sayi' && <span className="export-birim">{cevir(`exp.birim.${kontrol.birim}`)}</span>}
        {ek}
        {degismis && (
          <button
            type="button"
            className="dugme kucuk export-geri"
            data-testid={`${kimlik}-geri`}
            title={cevir('ayar.geri-varsayilan')}
            aria-label={cevir('ayar.geri-varsayilan')}
            onClick={() => ayarla(uye, varsayilan[uye])}
          >
            ↺
          </button>
        )}
      </div>
    </div>
  );
}

interface KontrolOzellikleri {
  kimlik: string;
  bolum: BolumAdi;
  alan: Alan;
  deger: unknown;
  etkin: boolean;
  ayarla: (d: unknown) => void;
}

function Kontrol({ kimlik, bolum, alan, deger, etkin, ayarla }: KontrolOzellikleri) {
  const k = alan.kontrol;
  switch (k.tur) {
    case 'anahtar':
      return <input id={kimlik} type="checkbox" data-testid={kimlik} checked={deger === true} disabled={!etkin} onChange={(e) => ayarla(e.target.checked)} />;
    case 'bolmeli':
      return (
        <div role="radiogroup" id={kimlik} data-testid={kimlik} className="export-bolmeli">
          {k.degerler.map((d) => (
            <button
              key={d}
              type="button"
              role="radio"
              aria-checked={deger === d}
              className={`dugme kucuk${deger === d ? ' secili' : ''}`}
              data-testid={`${kimlik}-${d}`}
              disabled={!etkin}
              onClick={() => ayarla(d)}
            >
              {cevir(`exp.sec.${alan.uye}.${d}`)}
            </button>
          ))}
        </div>
      );
    case 'secim':
      return (
        <select id={kimlik} data-testid={kimlik} value={String(deger)} disabled={!etkin} onChange={(e) => ayarla(e.target.value)}>
          {k.degerler.map((d) => (
            <option key={d} value={d}>
              {d}
            </option>
          ))}
        </select>
      );
    case 'metin':
      return (
        <input
          id={kimlik}
          type="text"
          data-testid={kimlik}
          className={k.mono ? 'mono' : undefined}
          value={String(deger ?? '')}
          title={String(deger ?? '')}
          disabled={!etkin}
          spellCheck={false}
          onChange={(e) => ayarla(e.target.value)}
        />
      );
    case 'sayi': {
      const s = SAYI_SINIRLARI[`${bolum}.${alan.uye}`];
      return <SayiAlani kimlik={kimlik} deger={Number(deger)} en={s.en} enCok={s.enCok} etkin={etkin} ayarla={ayarla} />;
    }
  }
}

/**
 * Holds the typed text while the field has the focus; the value is kept in range on every change.
 * A value changed from elsewhere meanwhile (a profile loaded) replaces the typed text.
 */
function SayiAlani({ kimlik, deger, en, enCok, etkin, ayarla }: { kimlik: string; deger: number; en: number; enCok: number; etkin: boolean; ayarla: (d: number) => void }) {
  const [metin, metinAyarla] = useState<string | null>(null);
  return (
    <input
      id={kimlik}
      type="text"
      inputMode="decimal"
      data-testid={kimlik}
      className="export-sayi"
      value={metin !== null && sayiAlani(metin, en, enCok) === deger ? metin : String(deger)}
      disabled={!etkin}
      onChange={(e) => {
        metinAyarla(e.target.value);
        ayarla(sayiAlani(e.target.value, en, enCok));
      }}
      onBlur={() => metinAyarla(null)}
    />
  );
}
