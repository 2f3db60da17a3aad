// The footer of the settings window: how changes are kept, export, import, reset and close.
import { cevir } from '../dil/cevir';

export interface AyarlarAltligiOzellikleri {
  durum: 'aninda' | 'panodan';
  sifirlaSoru: boolean;
  /** Why the last export could not be copied, or null. */
  uyari: string | null;
  disaAktar: () => void;
  iceAc: () => void;
  sifirlaSor: (acik: boolean) => void;
  sifirla: () => void;
  kapat: () => void;
}

export function AyarlarAltligi({ durum, sifirlaSoru, uyari, disaAktar, iceAc, sifirlaSor, sifirla, kapat }: AyarlarAltligiOzellikleri) {
  return (
    <footer className="ayarlar-altlik">
      <span className="soluk">{cevir(durum === 'panodan' ? 'ayar.panodan' : 'ayar.aninda')}</span>
      {uyari && (
        <span className="hata-satiri" role="alert">
          {uyari}
        </span>
      )}
      <span className="esnek" />
      {sifirlaSoru ? (
        <span className="sifirla-soru">
          {cevir('ayar.sifirla-soru')}
          <button type="button" className="dugme tehlikeli" onClick={sifirla}>
            {cevir('ayar.sifirla-evet')}
          </button>
          <button type="button" className="dugme" onClick={() => sifirlaSor(false)}>
            {cevir('ortak.vazgec')}
          </button>
        </span>
      ) : (
        <>
          <button type="button" className="dugme" onClick={disaAktar}>
            {cevir('ayar.disa')}
          </button>
          <button type="button" className="dugme" onClick={iceAc}>
            {cevir('ayar.ice')}
          </button>
          <button type="button" className="dugme" onClick={() => sifirlaSor(true)}>
            {`${cevir('ayar.sifirla')}…`}
          </button>
        </>
      )}
      <button type="button" className="dugme" onClick={kapat}>
        {cevir('ayar.kapat')}
      </button>
    </footer>
  );
}
