// The debugger's dialogs: the start form with its compile question, and the offer to compile
// the units back after a run. The offer comes before the form it may interrupt (a start that
// failed after compiling), which shows its error once the offer is answered.
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import { useDepo } from '../ortak/depo';
import { debugDenetcisi, type DebugDenetcisi } from './denetci';
import { baskaBaglantidakiler, birimAnahtari, zamanAsimiOku } from './mantik';

export function DebugDiyaloglari({ d = debugDenetcisi() }: { d?: DebugDenetcisi }) {
  const durum = useDepo(d.depo);
  const f = durum.form;
  const t = durum.teklif;
  if (f?.derleme) {
    const soru = f.derleme;
    const baskaVar = soru.birimler.some((b) => b.baskaSema);
    return (
      <Diyalog baslik={cevir('debug.derleme-baslik')} kapat={() => d.formKapat()} kilitli={f.gonderiliyor} sinif="debug-derleme">
        <p>{cevir('debug.derleme-aciklama')}</p>
        <ul className="debug-birimler">
          {soru.birimler.map((b) => {
            const a = birimAnahtari(b);
            const kilitli = b.baskaSema && !soru.semaKabul;
            return (
              <li key={a} data-birim={a}>
                <label>
                  <input
                    type="checkbox"
                    data-eylem="debug-derleme-birim"
                    checked={soru.kararlar[a] === 'onay' && !kilitli}
                    disabled={kilitli}
                    onChange={(e) => d.derlemeKarari(a, e.target.checked ? 'onay' : 'red')}
                  />
                  <span className="debug-birim-ad">
                    {b.owner}.{b.ad} ({b.tip})
                  </span>
                </label>
                <span className="debug-birim-ayar">{cevir('debug.derleme-simdiki', b.plsqlDebug ? 'TRUE' : 'FALSE', b.opt)}</span>
                {b.baskaSema && <span className="debug-birim-sema">{cevir('debug.derleme-baska-sema', b.owner)}</span>}
              </li>
            );
          })}
        </ul>
        <p className="debug-uyari">{cevir('debug.derleme-uyari')}</p>
        {baskaVar && (
          <label className="debug-sema-kabul">
            <input type="checkbox" data-eylem="debug-sema-kabul" checked={soru.semaKabul} onChange={(e) => d.semaKabul(e.target.checked)} />
            {cevir('debug.derleme-sema-kabul')}
          </label>
        )}
        <div className="diyalog-dugmeler">
          <button type="button" className="dugme birincil" data-eylem="debug-derleme-tamam" disabled={f.gonderiliyor} onClick={() => void d.derlemeyleBaslat()}>
            {cevir('debug.derleme-tamam')}
          </button>
          <button type="button" className="dugme" data-eylem="debug-derlemeden" disabled={f.gonderiliyor} onClick={() => void d.derlemeyleBaslat(true)}>
            {cevir('debug.derlemeden-baslat')}
          </button>
        </div>
      </Diyalog>
    );
  }
  if (t) {
    return (
      <Diyalog baslik={cevir('debug.geri-derle-baslik')} kapat={() => d.teklifKapat()} kilitli={t.calisiyor} sinif="debug-geri-derle">
        <p>{t.metin}</p>
        <ul className="debug-birimler">
          {t.birimler.map((b) => (
            <li key={birimAnahtari(b)}>
              {b.owner}.{b.ad} ({b.tip}) — {cevir('debug.derleme-simdiki', b.plsqlDebug ? 'TRUE' : 'FALSE', b.opt)}
            </li>
          ))}
        </ul>
        {t.hatalar && (
          <ul className="debug-hatalar" role="alert">
            {t.hatalar.map((h, i) => (
              <li key={i}>{cevir('debug.geri-derle-hata', h)}</li>
            ))}
          </ul>
        )}
        <div className="diyalog-dugmeler">
          <button type="button" className="dugme birincil" data-eylem="debug-geri-derle" disabled={t.calisiyor} onClick={() => void d.geriDerle()}>
            {cevir('debug.geri-derle')}
          </button>
          <button type="button" className="dugme" data-eylem="debug-geri-derle-birak" disabled={t.calisiyor} onClick={() => d.teklifKapat()}>
            {cevir('debug.geri-derle-birak')}
          </button>
        </div>
      </Diyalog>
    );
  }
  if (f) {
    const sayi = d.kesmeNoktalari.gonderilecekler(f.baglanti).length;
    const baskalari = baskaBaglantidakiler(d.kesmeNoktalari.hepsi(), f.baglanti, f.blok);
    const zaman = zamanAsimiOku(f.zamanAsimi);
    return (
      <Diyalog baslik={cevir('debug.baslat-baslik')} kapat={() => d.formKapat()} kilitli={f.gonderiliyor} sinif="debug-baslat">
        <p>{cevir('debug.baslat-aciklama', f.baglanti)}</p>
        <pre className="debug-blok" data-debug-blok>
          {f.blok}
        </pre>
        <label className="debug-alan">
          <input type="checkbox" data-eylem="debug-ilk-satir" checked={f.ilkSatirdaDur} onChange={(e) => d.formAyarla({ ilkSatirdaDur: e.target.checked })} />
          {cevir('debug.ilk-satirda-dur')}
        </label>
        <label className="debug-alan">
          {cevir('debug.zaman-asimi')}
          <input
            type="text"
            inputMode="numeric"
            data-eylem="debug-zaman-asimi"
            className={zaman.gecerli ? undefined : 'gecersiz'}
            value={f.zamanAsimi}
            placeholder="60"
            size={4}
            onChange={(e) => d.formAyarla({ zamanAsimi: e.target.value })}
          />
        </label>
        <p className="debug-bp-sayisi" data-bp-sayisi={sayi}>
          {cevir('debug.breakpoint-sayisi', sayi)}
        </p>
        {baskalari.length > 0 && (
          <ul className="debug-bp-baska">
            {baskalari.map((b) => (
              <li key={`${b.baglanti}:${b.owner}.${b.ad}`} data-baglanti={b.baglanti} data-birim={`${b.owner}.${b.ad}`}>
                {cevir('debug.baska-baglanti-bp', b.sayi, `${b.owner}.${b.ad}`, b.baglanti, f.baglanti)}
              </li>
            ))}
          </ul>
        )}
        {f.hata && (
          <p className="debug-hata" role="alert">
            {f.hata}
          </p>
        )}
        <div className="diyalog-dugmeler">
          <button type="button" className="dugme birincil" data-eylem="debug-baslat" disabled={f.gonderiliyor || !zaman.gecerli} onClick={() => void d.baslat()}>
            {f.gonderiliyor ? cevir('debug.kosuyor') : cevir('debug.baslat')}
          </button>
        </div>
      </Diyalog>
    );
  }
  return null;
}
