// The cell viewer of long text and binary values, and the single-record view of one row.
import { useEffect, useRef, useState } from 'react';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata';
import { Diyalog } from '../ortak/Diyalog';
import { ikiliKaydet, ikiliTamami, metniKaydet } from './dosyalar';
import {
  DUZENLEME_TAKMA_ADI,
  RESIM_UZANTISI,
  boyutMetni,
  hexDokumu,
  hucreMetni,
  ikiliMi,
  mimeKokla,
  type IkiliDeger,
  type Satir,
} from './hucre';
import { UZUN_METIN } from './izgaraMantik';

const ONIZLEME_BAYT = 32 * 1024;
const KAYDET_HATA_MS = 4000;

function panoya(metin: string): void {
  void globalThis.navigator?.clipboard?.writeText(metin).catch(() => undefined);
}

function IkiliGovde({ deger, kolon }: { deger: IkiliDeger; kolon: string }) {
  const mime = mimeKokla(deger.hex);
  const [hex, setHex] = useState(typeof deger.metin !== 'string');
  const [durum, setDurum] = useState<'bos' | 'okunuyor' | { hata: string }>('bos');
  const zamanlayici = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(zamanlayici.current), []);
  const uzanti = mime ? RESIM_UZANTISI[mime] : typeof deger.metin === 'string' ? 'txt' : 'bin';
  const kaydet = async () => {
    setDurum('okunuyor');
    try {
      const b64 = await ikiliTamami(deger);
      await ikiliKaydet(b64, `${kolon}.${uzanti}`);
      setDurum('bos');
    } catch (e) {
      setDurum({ hata: hataMetni(e) });
      clearTimeout(zamanlayici.current);
      zamanlayici.current = setTimeout(() => setDurum('bos'), KAYDET_HATA_MS);
    }
  };
  const resim = mime && typeof deger.taban64 === 'string';
  return (
    <div className="hucre-ikili">
      <div className="hucre-gosterici-arac">
        <span className="hucre-boyut">{boyutMetni(deger.boyut)}{mime ? ` · ${mime}` : ''}</span>
        {!resim && typeof deger.metin === 'string' && (
          <>
            <button type="button" aria-pressed={hex} onClick={() => setHex(true)}>{cevir('grid.ikili-hex')}</button>
            <button type="button" aria-pressed={!hex} onClick={() => setHex(false)}>{cevir('grid.ikili-metin')}</button>
          </>
        )}
        <button type="button" className="ikili-kaydet" disabled={durum === 'okunuyor'} onClick={() => void kaydet()}>
          {durum === 'okunuyor' ? cevir('grid.ikili-kaydet-yukleniyor') : cevir('grid.ikili-kaydet')}
        </button>
        <button type="button" onClick={() => panoya(resim ? (deger.taban64 ?? '') : hex ? hexDokumu(deger.hex) : (deger.metin ?? ''))}>
          {cevir('ortak.kopyala')}
        </button>
      </div>
      {typeof durum === 'object' && <div className="hucre-hata" role="alert">{cevir('grid.ikili-kaydet-hata', durum.hata)}</div>}
      {deger.kesildi && (
        <div className="hucre-uyari">{cevir('grid.ikili-kesildi', boyutMetni(ONIZLEME_BAYT), boyutMetni(deger.boyut))}</div>
      )}
      {resim ? (
        <img className="hucre-resim" alt={kolon} src={`data:${mime};base64,${deger.taban64}`} />
      ) : (
        <pre className="hucre-metin">{hex ? hexDokumu(deger.hex) : deger.metin}</pre>
      )}
    </div>
  );
}

function MetinGovde({ metin, kolon }: { metin: string; kolon: string }) {
  const [kaydir, setKaydir] = useState(true);
  const buyuk = metin.length > UZUN_METIN || /[\r\n]/.test(metin);
  const satirSayisi = metin.split(/\r?\n/).length;
  return (
    <div className={buyuk ? 'hucre-metin-govde buyuk' : 'hucre-metin-govde'}>
      <div className="hucre-gosterici-arac">
        {buyuk && (
          <>
            <span className="hucre-boyut">{cevir('grid.metin-boyut', sayiYaz(metin.length), sayiYaz(satirSayisi))}</span>
            <label>
              <input type="checkbox" checked={kaydir} onChange={(e) => setKaydir(e.target.checked)} /> {cevir('grid.satir-kaydir')}
            </label>
          </>
        )}
        <button type="button" onClick={() => panoya(metin)}>{cevir('ortak.kopyala')}</button>
        {metin !== '' && (
          <button type="button" onClick={() => void metniKaydet(metin, `${kolon.toLowerCase()}.txt`).catch(() => undefined)}>
            {cevir('grid.metin-kaydet')}
          </button>
        )}
      </div>
      <pre className={kaydir ? 'hucre-metin kaydir' : 'hucre-metin'}>{metin}</pre>
    </div>
  );
}

/** The value of one cell, whole: text as text (never markup), images only for sniffed types. */
export function HucreDegeri({ deger, kolon }: { deger: unknown; kolon: string }) {
  if (deger === null || deger === undefined) return <span className="hucre-null">{cevir('grid.null')}</span>;
  if (ikiliMi(deger)) return <IkiliGovde deger={deger} kolon={kolon} />;
  return <MetinGovde metin={hucreMetni(deger)} kolon={kolon} />;
}

// Ctrl/Cmd+End and +Home scroll the viewer's content to its end and start.
function uclaraKaydir(e: React.KeyboardEvent<HTMLDivElement>): void {
  if (!(e.ctrlKey || e.metaKey) || (e.key !== 'End' && e.key !== 'Home')) return;
  e.preventDefault();
  const kutu = e.currentTarget.querySelector('.hucre-metin') ?? e.currentTarget;
  kutu.scrollTop = e.key === 'End' ? kutu.scrollHeight : 0;
}

export function HucreGosterici({ kolon, deger, kapat }: { kolon: string; deger: unknown; kapat: () => void }) {
  return (
    <Diyalog baslik={kolon} kapat={kapat} sinif="hucre-gosterici">
      <div className="hucre-gosterici-icerik" onKeyDown={uclaraKaydir}>
        <HucreDegeri deger={deger} kolon={kolon} />
      </div>
    </Diyalog>
  );
}

export function KayitGorunumu({
  kolonlar,
  satir,
  konum,
  adet,
  git,
  kapat,
}: {
  kolonlar: readonly string[];
  satir: Satir;
  konum: number;
  adet: number;
  git: (konum: number) => void;
  kapat: () => void;
}) {
  return (
    <Diyalog
      baslik={cevir('grid.kayit-baslik', sayiYaz(konum + 1), sayiYaz(adet))}
      kapat={kapat}
      sinif="kayit-gorunumu"
      altlik={
        <>
          <button type="button" disabled={konum <= 0} onClick={() => git(konum - 1)}>{cevir('grid.kayit-onceki')}</button>
          <button type="button" disabled={konum >= adet - 1} onClick={() => git(konum + 1)}>{cevir('grid.kayit-sonraki')}</button>
        </>
      }
    >
      <dl className="kayit-listesi">
        {kolonlar
          .filter((k) => k !== DUZENLEME_TAKMA_ADI)
          .map((k) => (
            <div key={k} className="kayit-satiri" data-kolon={k}>
              <dt>{k}</dt>
              <dd>
                <HucreDegeri deger={satir[k]} kolon={k} />
              </dd>
            </div>
          ))}
      </dl>
    </Diyalog>
  );
}
