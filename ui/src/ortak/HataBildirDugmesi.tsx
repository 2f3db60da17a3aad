import { cevir } from '../dil/cevir';
import { hataBildirAc } from './hataBildir';

/** The "Report" button beside an error; `buyuk` is the full-size form of the crash screen. */
export function HataBildirDugmesi({ baglam, buyuk = false }: { baglam: string; buyuk?: boolean }) {
  return (
    <button
      type="button"
      className={buyuk ? 'dugme hata-bildir-dugmesi' : 'dugme kucuk hata-bildir-dugmesi'}
      title={cevir('hatarapor.bildir-ipucu')}
      onClick={(e) => {
        e.stopPropagation();
        void hataBildirAc(baglam);
      }}
    >
      {cevir('hatarapor.bildir')}
    </button>
  );
}
