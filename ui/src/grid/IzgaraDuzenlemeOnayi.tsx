// The confirmation of grid edits ("guncelleme-onay"): the statements to run, the production tick,
// and the run itself, which stops at the first failure and shows it here.
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';

export interface IzgaraDuzenlemeOnayiOzellikleri {
  baglanti: string;
  ifadeler: readonly string[];
  uretim: boolean;
  /** Runs one statement; a rejection stops the run. */
  calistir: (ifade: string) => Promise<unknown>;
  /** After every statement ran. */
  bitti: () => void;
  kapat: () => void;
}

export function IzgaraDuzenlemeOnayi({ baglanti, ifadeler, uretim, calistir, bitti, kapat }: IzgaraDuzenlemeOnayiOzellikleri) {
  const [kabul, setKabul] = useState(false);
  const [calisiyor, setCalisiyor] = useState(false);
  const [hata, setHata] = useState<string | null>(null);
  const [yapilan, setYapilan] = useState(0);
  const silmeDisi = ifadeler.some((i) => !/^\s*DELETE\b/i.test(i));
  const kos = async () => {
    setCalisiyor(true);
    setHata(null);
    // Statements that already ran stay done in the open transaction: a second try starts after them.
    for (let i = yapilan; i < ifadeler.length; i++) {
      try {
        await calistir(ifadeler[i]);
        setYapilan(i + 1);
      } catch (e) {
        setHata(hataMetni(e));
        setCalisiyor(false);
        return;
      }
    }
    setCalisiyor(false);
    bitti();
  };
  return (
    <Diyalog
      baslik={cevir('ws.guncelle-baslik', baglanti)}
      kapat={kapat}
      kilitli={calisiyor}
      sinif="guncelleme-onay"
      altlik={
        <>
          <button type="button" className="birincil" data-eylem="guncelle-calistir" disabled={calisiyor || (uretim && !kabul)} onClick={() => void kos()}>
            {cevir(calisiyor ? 'sema.calisiyor' : 'sema.calistir')}
          </button>
          <button type="button" data-eylem="guncelle-vazgec" disabled={calisiyor} onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
        </>
      }
    >
      <div className="sema-onizleme" aria-label={cevir('sema.onizleme')}>
        <pre data-alan="guncelle-ifadeler">{ifadeler.map((i) => `${i};`).join('\n\n')}</pre>
      </div>
      <p>
        {cevir('ws.guncelle-ipucu')}
        {silmeDisi && <> {cevir('ws.guncelle-null')}</>}
      </p>
      {uretim && (
        <label className="uretim-kabul">
          <input type="checkbox" data-alan="guncelle-uretim" checked={kabul} disabled={calisiyor} onChange={(e) => setKabul(e.target.checked)} />
          {cevir('sema.prod-kabul')}
        </label>
      )}
      {hata && (
        <p role="alert" className="hata" data-alan="guncelle-hata">
          {hata}
        </p>
      )}
    </Diyalog>
  );
}
