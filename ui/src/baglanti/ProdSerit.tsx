// The strip under the top bar while the connection in view is a production one, with the open
// transactions of its worksheets.
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { useAcikIslemOzeti } from './acikIslemler';
import { prodMu, type BaglantiTanim } from './tanim';

export interface ProdSeritOzellikleri {
  baglanti: string | null;
  tanimlar: readonly BaglantiTanim[];
  commit?: () => void;
  rollback?: () => void;
}

export function ProdSerit({ baglanti, tanimlar, commit, rollback }: ProdSeritOzellikleri) {
  const ozet = useAcikIslemOzeti(baglanti);
  if (!baglanti || !prodMu(tanimlar.find((t) => t.ad === baglanti))) return null;
  let metin = cevir('ustbar.prod-serit');
  if (ozet.adet > 0) {
    metin += ` · ${cevir('ustbar.prod-islem', ozet.adet)}`;
    if (ozet.satir > 0) metin += ` · ${cevir('ustbar.prod-bekleyen-satir', sayiYaz(ozet.satir))}`;
  }
  return (
    <div className={`prod-serit${ozet.adet > 0 ? ' islemli' : ''}`} role="status">
      <span>{metin}</span>
      {ozet.aktifte && commit && rollback && (
        <>
          <button type="button" className="dugme kucuk" onClick={commit}>
            {cevir('ws.etiket.commit')}
          </button>
          <button type="button" className="dugme kucuk" onClick={rollback}>
            {cevir('ws.etiket.rollback')}
          </button>
        </>
      )}
    </div>
  );
}
