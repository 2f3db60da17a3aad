// The DDL preview box of the DDL and Summary steps: the button before the first request, then the
// text read-only with a copy button, an error box, or "nothing in scope".
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { EditorYeri } from '../editor/EditorYeri';
import type { OnizlemeDurumu } from './onizleme';

export function DdlOnizlemeKutusu({ durum, iste, tema }: { durum: OnizlemeDurumu; iste(): void; tema: 'acik' | 'koyu' }) {
  const [kopyalandi, kopyalandiAyarla] = useState(false);
  const s = durum.sonuc;
  const kopyala = () => {
    if (!s) return;
    void navigator.clipboard.writeText(s.ddl).then(
      () => {
        kopyalandiAyarla(true);
        setTimeout(() => kopyalandiAyarla(false), 1500);
      },
      () => undefined,
    );
  };
  return (
    <section className="export-ddl-onizleme" data-testid="export-ddl-onizleme-kutu">
      <div className="export-ddl-onizleme-baslik">
        <strong>
          {cevir('exp.ddl-onizleme')}
          {s?.obje ? ` · ${s.obje.owner}.${s.obje.ad}` : ''}
        </strong>
        {durum.istendi && durum.yukleniyor && <span className="export-ipucu">{cevir('ortak.yukleniyor')}</span>}
        {s?.obje && (
          <button type="button" className="dugme kucuk" data-testid="export-ddl-onizleme-kopyala" onClick={kopyala}>
            {kopyalandi ? cevir('sema.kopyalandi') : cevir('ortak.kopyala')}
          </button>
        )}
      </div>
      {!durum.istendi && (
        <button type="button" className="dugme" data-testid="export-ddl-onizle" disabled={durum.yukleniyor} onClick={iste}>
          {durum.yukleniyor ? cevir('ortak.yukleniyor') : cevir('exp.ddl-onizleme-getir')}
        </button>
      )}
      {durum.hata !== null && (
        <div className="export-hata" role="alert" data-testid="export-ddl-onizleme-hata">
          {durum.hata}
        </div>
      )}
      {s && !s.obje && <div className="export-ipucu" data-testid="export-ddl-onizleme-bos">{cevir('exp.ddl-onizleme-bos')}</div>}
      {s?.obje && (
        <div className="export-ddl-onizleme-metin" data-testid="export-ddl-onizleme-metin" data-ddl={s.ddl}>
          <EditorYeri key={durum.surum} icerik={s.ddl} saltOkunur tema={tema} />
        </div>
      )}
    </section>
  );
}
