// The categories on the left of the settings window, each with the count of its changed rows.
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import { cevir } from '../dil/cevir';
import { Ikon } from '../ortak/Ikon';
import { kisayolSatirlari } from './KisayolBolumu';
import { degismisMi } from './mantik';
import { KATEGORILER, type Kategori, type KategoriKimligi } from './satirlar';

function degisenSayisi(k: Kategori, kayit: ArayuzAyarlari): number {
  if (k.kimlik === 'kisayollar') return kisayolSatirlari(kayit).filter((s) => s.ozel).length;
  return k.gruplar.flatMap((g) => g.satirlar).filter((s) => s.uye && degismisMi(kayit, s.uye)).length;
}

export interface KategoriListesiOzellikleri {
  kayit: ArayuzAyarlari;
  /** The category shown, or null while a search shows them all. */
  secili: KategoriKimligi | null;
  sec: (k: KategoriKimligi) => void;
}

export function KategoriListesi({ kayit, secili, sec }: KategoriListesiOzellikleri) {
  return (
    <nav className="ayar-kategorileri" aria-label={cevir('ayar.kategoriler')}>
      {KATEGORILER.map((k) => {
        const sayi = degisenSayisi(k, kayit);
        return (
          <button
            key={k.kimlik}
            type="button"
            className={k.kimlik === secili ? 'ayar-kategorisi secili' : 'ayar-kategorisi'}
            aria-current={k.kimlik === secili ? 'page' : undefined}
            data-kategori={k.kimlik}
            onClick={() => sec(k.kimlik)}
          >
            <Ikon ad={k.ikon} />
            <span>{cevir(k.etiket)}</span>
            {sayi > 0 && (
              <span className="rozet" title={cevir('ayar.degismis-sayac', sayi)}>
                {sayi}
              </span>
            )}
          </button>
        );
      })}
    </nav>
  );
}
