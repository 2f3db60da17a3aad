// The AWR / ADDM tab: the snapshot list loaded on request, the database and instance whose
// snapshots are shown when the repository holds more than one (the connected one by default), a
// pair of snapshots (the newest two by default), the format, and the AWR or ADDM report between them, copied or saved. An HTML report
// is shown in a frame that runs no script; its "#" links scroll inside it, other links do nothing.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { dilYereli } from '../ayarlar/etkinDil';
import { hataMetni } from '../hata/hataMetni';
import { bellegiTopla } from '../ortak/bellek';
import {
  aralikGecerli, awrOrnekleri, awrSuresi, cerceveTiklamasi, dbaAddmRapor, dbaAwrRapor, dbaAwrSnapshotlar, deger, metinKaydet, ornekSatirlari,
  ornekSecimi, raporDosyaAdi, raporParcalari, varsayilanCift, type AwrBicimi,
} from './raporMantik';

interface Rapor {
  metin: string;
  tur: 'awr' | 'addm';
  bicim: AwrBicimi;
  bas: string;
  bit: string;
  zaman: number;
}

export interface AwrSekmesiOzellikleri {
  baglanti: string;
  onMesaj: (metin: string, hata?: boolean) => void;
}

/** Everything here belongs to one connection: the panel mounts it anew for another. */
export function AwrSekmesi({ baglanti, onMesaj }: AwrSekmesiOzellikleri) {
  const [satirlar, satirlarAyarla] = useState<SozlukSatiri[] | null>(null);
  const [yukleniyor, yukleniyorAyarla] = useState(false);
  const [hata, hataAyarla] = useState<string | null>(null);
  const [bas, basAyarla] = useState('');
  const [bit, bitAyarla] = useState('');
  // "" until the user picks one: the first of the list, the connected instance where it has any
  const [ornek, ornekAyarla] = useState('');
  const [bicim, bicimAyarla] = useState<AwrBicimi>('html');
  const [uretilen, uretilenAyarla] = useState<'awr' | 'addm' | null>(null);
  const [rapor, raporAyarla] = useState<Rapor | null>(null);
  const canli = useRef(true);
  useEffect(
    () => () => {
      canli.current = false;
    },
    [],
  );

  const ornekler = useMemo(() => awrOrnekleri(satirlar ?? []), [satirlar]);
  const seciliOrnek = ornekler.find((o) => o.anahtar === ornek) ?? ornekler[0];
  const liste = useMemo(() => (seciliOrnek ? ornekSatirlari(satirlar ?? [], seciliOrnek.anahtar) : []), [satirlar, seciliOrnek]);

  useEffect(() => {
    if (!satirlar || bit !== '') return;
    const c = varsayilanCift(liste);
    if (c) {
      basAyarla(c.bas);
      bitAyarla(c.bit);
    }
  }, [satirlar, bit, liste]);

  const ornekSec = (anahtar: string) => {
    ornekAyarla(anahtar);
    // the pair is chosen anew among the instance's own snapshots
    basAyarla('');
    bitAyarla('');
  };

  const yukle = () => {
    yukleniyorAyarla(true);
    dbaAwrSnapshotlar(baglanti).then(
      (r) => {
        if (!canli.current) return;
        satirlarAyarla(Array.isArray(r) ? r : []);
        yukleniyorAyarla(false);
      },
      (e: unknown) => {
        if (!canli.current) return;
        hataAyarla(cevir('dba.awr-hata', hataMetni(e)));
        yukleniyorAyarla(false);
      },
    );
  };

  const uret = (tur: 'awr' | 'addm') => {
    hataAyarla(null);
    uretilenAyarla(tur);
    // The note takes the shown report's place, and an HTML report's document goes with its frame:
    // it is collected once the note is on screen, while the database makes the next report. Left
    // to the engine, freeing it falls into the next report's first layout and holds its top back
    // by seconds.
    if (rapor?.bicim === 'html') kareninArdindan(bellegiTopla);
    const b = Number(bas);
    const e = Number(bit);
    const secim = ornekSecimi(seciliOrnek);
    const istek = tur === 'awr' ? dbaAwrRapor(baglanti, b, e, bicim, secim) : dbaAddmRapor(baglanti, b, e, secim);
    const bicimi: AwrBicimi = tur === 'awr' ? bicim : 'metin';
    istek.then(
      (metin) => {
        if (!canli.current) return;
        raporAyarla({ metin: typeof metin === 'string' ? metin : '', tur, bicim: bicimi, bas, bit, zaman: Date.now() });
        uretilenAyarla(null);
      },
      (h: unknown) => {
        if (!canli.current) return;
        hataAyarla(cevir('dba.awr-hata', hataMetni(h)));
        uretilenAyarla(null);
      },
    );
  };

  const kaydet = () => {
    if (!rapor) return;
    metinKaydet(rapor.metin, raporDosyaAdi(rapor.tur, rapor.bicim, rapor.bas, rapor.bit)).then(
      (r) => {
        if (r?.ad) onMesaj(cevir('grid.aktar-tamam', r.ad));
      },
      (e: unknown) => onMesaj(hataMetni(e), true),
    );
  };
  const kopyala = () => {
    if (!rapor) return;
    void navigator.clipboard.writeText(rapor.metin).catch((e: unknown) => onMesaj(hataMetni(e), true));
  };

  const basSatiri = liste.find((s) => deger(s, 'SNAP_ID') === bas);
  const bitSatiri = liste.find((s) => deger(s, 'SNAP_ID') === bit);
  const sure = awrSuresi(basSatiri, bitSatiri);
  const gecerli = aralikGecerli(bas, bit);
  const kapali = uretilen !== null || !gecerli;
  const secenekler = liste.map((s) => {
    const id = deger(s, 'SNAP_ID');
    return (
      <option key={id} value={id}>
        {cevir('dba.awr-snap-etiket', id, deger(s, 'BASLANGIC'), deger(s, 'DAKIKA'))}
      </option>
    );
  });

  let ana;
  if (uretilen) {
    ana = (
      <p className="soluk dba-awr-bekle" data-alan="awr-uretiliyor">
        {'⏳ '}
        {cevir(uretilen === 'awr' ? 'dba.awr-olusturuluyor' : 'dba.addm-olusturuluyor')}
      </p>
    );
  } else if (satirlar && liste.length === 0) {
    ana = <p className="soluk" data-alan="awr-snap-yok">{cevir('dba.awr-snap-yok')}</p>;
  } else if (hata && liste.length > 0) {
    ana = <div className="dba-hata" role="alert" data-alan="awr-hata">{hata}</div>;
  } else if (rapor) {
    ana = (
      <div className="dba-awr-rapor" data-tur={rapor.tur} data-bicim={rapor.bicim}>
        <div className="dba-awr-arac">
          <b>{cevir(rapor.tur === 'addm' ? 'dba.addm-rapor-baslik' : 'dba.awr-rapor-baslik')}</b>
          <span className="soluk">
            {cevir('dba.awr-araligi-etiket', rapor.bas, rapor.bit)}
            {' · '}
            {cevir('dba.awr-uretildi', new Date(rapor.zaman).toLocaleTimeString(dilYereli(), { hour12: false }))}
          </span>
          <span className="esnek" />
          <button type="button" data-eylem="awr-kopyala" onClick={kopyala}>
            {cevir('ortak.kopyala')}
          </button>
          <button type="button" data-eylem="awr-kaydet" onClick={kaydet}>
            {cevir('ortak.kaydet')}
          </button>
        </div>
        {rapor.bicim === 'html' ? <HtmlRapor html={rapor.metin} /> : <pre className="dba-awr-metin" data-alan="awr-metin">{rapor.metin}</pre>}
      </div>
    );
  } else {
    ana = (
      <p className="soluk" data-alan="awr-rapor-yok">
        {'🗄 '}
        {cevir('dba.awr-rapor-yok')}
      </p>
    );
  }

  return (
    <div className="dba-awr">
      <div className="dba-awr-ust">
        <span className="dba-awr-lisans">{`⚠ ${cevir('dba.awr-lisans-notu')}`}</span>
        {!satirlar && (
          <button
            type="button"
            data-eylem="awr-snap-yukle"
            disabled={yukleniyor}
            title={cevir(yukleniyor ? 'dba.awr-snap-yukleniyor' : 'dba.awr-snap-yukle')}
            onClick={yukle}
          >
            {cevir(yukleniyor ? 'dba.awr-snap-yukleniyor' : 'dba.awr-snap-yukle')}
          </button>
        )}
      </div>
      {liste.length > 0 && (
        <div className="dba-awr-secim">
          {ornekler.length > 1 && (
            <label>
              {cevir('dba.awr-ornek')}
              <select data-alan="awr-ornek" value={seciliOrnek?.anahtar ?? ''} onChange={(e) => ornekSec(e.target.value)}>
                {ornekler.map((o) => (
                  <option key={o.anahtar} value={o.anahtar}>
                    {cevir(o.guncel ? 'dba.awr-ornek-guncel' : 'dba.awr-ornek-etiket', o.dbid, o.instance)}
                  </option>
                ))}
              </select>
            </label>
          )}
          <label>
            {cevir('dba.awr-baslangic')}
            <select data-alan="awr-baslangic" value={bas} onChange={(e) => basAyarla(e.target.value)}>
              {secenekler}
            </select>
          </label>
          <span>→</span>
          <label>
            {cevir('dba.awr-bitis')}
            <select data-alan="awr-bitis" value={bit} onChange={(e) => bitAyarla(e.target.value)}>
              {secenekler}
            </select>
          </label>
          {sure && (
            <span className="soluk" data-alan="awr-sure">
              {cevir('dba.awr-sure', sure.saat, sure.dakika)}
            </span>
          )}
          <label>
            {cevir('dba.awr-bicim')}
            <select data-alan="awr-bicim" value={bicim} onChange={(e) => bicimAyarla(e.target.value === 'metin' ? 'metin' : 'html')}>
              <option value="html">HTML</option>
              <option value="metin">{cevir('dba.awr-bicim-metin')}</option>
            </select>
          </label>
          <button
            type="button"
            data-eylem="awr-rapor"
            disabled={kapali}
            title={cevir(uretilen === 'awr' ? 'dba.awr-olusturuluyor' : 'dba.awr-olustur')}
            onClick={() => uret('awr')}
          >
            {`▶ ${cevir('dba.awr-dugme')}`}
          </button>
          <button
            type="button"
            data-eylem="addm-rapor"
            disabled={kapali}
            title={cevir(uretilen === 'addm' ? 'dba.addm-olusturuluyor' : 'dba.addm-olustur')}
            onClick={() => uret('addm')}
          >
            {`▶ ${cevir('dba.addm-dugme')}`}
          </button>
        </div>
      )}
      {hata && liste.length === 0 && <div className="dba-hata" role="alert" data-alan="awr-hata">{hata}</div>}
      {bas !== '' && bit !== '' && !gecerli && (
        <p className="dba-uyari" data-alan="awr-aralik-gecersiz">
          {cevir('dba.awr-araligi-gecersiz')}
        </p>
      )}
      <div className="dba-awr-ana">{ana}</div>
    </div>
  );
}

/**
 * Runs `fn` once in the task after the next frame (what that frame drew is on screen), or within
 * 100 ms where no frame comes (a hidden window); the function returned cancels it.
 */
function kareninArdindan(fn: () => void): () => void {
  let bitti = false;
  const kanal = new MessageChannel();
  const iptal = () => {
    bitti = true;
    cancelAnimationFrame(kare);
    clearTimeout(zaman);
    kanal.port1.close();
  };
  const bir = () => {
    if (bitti) return;
    iptal();
    fn();
  };
  kanal.port1.onmessage = bir;
  const kare = requestAnimationFrame(() => kanal.port2.postMessage(0));
  const zaman = setTimeout(bir, 100);
  return iptal;
}

/**
 * The HTML report in an isolated frame: same origin for the link handler, and nothing else, so no
 * script of the report runs. The report is written into the frame's document piece by piece, each
 * after the frame has been drawn, so its top shows while the rest is read and the window answers
 * in between; the link handler is on the document from its first piece.
 */
function HtmlRapor({ html }: { html: string }) {
  const ref = useRef<HTMLIFrameElement>(null);
  useEffect(() => {
    const belge = ref.current?.contentDocument;
    if (!belge) return undefined;
    let bitti = false;
    const tikla = (e: MouseEvent) => cerceveTiklamasi(belge, e);
    // opening the document clears its listeners, so the handler comes after
    belge.open();
    belge.addEventListener('click', tikla);
    const sinirlar = raporParcalari(html);
    let i = 0;
    let yer = 0;
    let sonraki = () => {};
    const yaz = () => {
      if (bitti) return;
      const son = sinirlar[i++] ?? html.length;
      belge.write(html.slice(yer, son));
      yer = son;
      if (yer >= html.length) {
        bitti = true;
        belge.close();
        return;
      }
      // the next piece once this one is on screen
      sonraki = kareninArdindan(yaz);
    };
    yaz();
    return () => {
      if (!bitti) belge.close();
      bitti = true;
      sonraki();
      belge.removeEventListener('click', tikla);
    };
  }, [html]);
  return <iframe ref={ref} className="dba-awr-cerceve" data-alan="awr-cerceve" title="AWR" sandbox="allow-same-origin" />;
}
