// The question before a language change reloads every window: what that reload would cost.
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';

export function DilOnayi({ maddeler, vazgec, onayla }: { maddeler: readonly string[]; vazgec: () => void; onayla: () => void }) {
  return (
    <Diyalog
      baslik={cevir('ayar.dil-onay-baslik')}
      kapat={vazgec}
      rol="alertdialog"
      altlik={
        <>
          <button type="button" className="dugme" onClick={vazgec}>
            {cevir('ortak.vazgec')}
          </button>
          <button type="button" className="dugme tehlikeli" onClick={onayla}>
            {cevir('ayar.dil-onay-evet')}
          </button>
        </>
      }
    >
      <p className="satirli">{[cevir('ayar.dil-onay-giris'), ...maddeler.map((m) => `• ${m}`), cevir('ayar.dil-onay-korunan')].join('\n')}</p>
    </Diyalog>
  );
}
