// One row of the settings window: its label, hint and badge, its control and its way back to
// the default.
import type { ReactNode } from 'react';
import { VARSAYILAN, type ArayuzAyarlari } from '../ayarlar/varsayilan';
import { cevir } from '../dil/cevir';
import { temaModuAyarla, type TemaModu } from '../tema/mod';
import { degismisMi, zoomSecenekleri } from './mantik';
import { SayiAlani } from './SayiAlani';
import { VURGULAR, type Kategori, type Satir, type Secenek } from './satirlar';
import { olayGonder, satirIpucu, yazi } from './yardimcilar';

export function BolumBasligi({ kategori }: { kategori: Kategori }) {
  return (
    <header className="ayar-bolum-basligi">
      <h2>{cevir(kategori.baslik)}</h2>
      <p className="soluk">{cevir(kategori.aciklama)}</p>
      {kategori.not && (
        <p className="ayar-notu" data-testid={`ayar-${kategori.kimlik}-not`}>
          {cevir(kategori.not)}
        </p>
      )}
    </header>
  );
}

interface AyarSatiriOzellikleri {
  satir: Satir;
  kayit: ArayuzAyarlari;
  guncelle: (kismi: Partial<ArayuzAyarlari>) => void;
  vurgulu: (metin: string) => ReactNode;
  mod: TemaModu;
  zoom: number;
  zoomSec: (yuzde: number) => void;
  aktifBaglanti: string | null;
}

export function AyarSatiri({ satir, kayit, guncelle, vurgulu, mod, zoom, zoomSec, aktifBaglanti }: AyarSatiriOzellikleri) {
  const { uye } = satir;
  const degismis = uye !== undefined && degismisMi(kayit, uye);
  const etiket = yazi(satir.etiket, satir.etiketArgumanlari);
  const ipucu = satirIpucu(satir, aktifBaglanti, kayit);
  const kimlik = `ayar-${satir.kimlik}`;

  return (
    <div className={degismis ? 'ayar-satiri degismis' : 'ayar-satiri'} data-ayar={satir.kimlik}>
      <div className="ayar-etiketi">
        <label htmlFor={kimlik}>{vurgulu(etiket)}</label>
        {satir.rozet && <span className={satir.rozet.uyari ? 'rozet rozet-uyari' : 'rozet'}>{cevir(satir.rozet.metin)}</span>}
        {ipucu && <span className="ayar-ipucu">{vurgulu(ipucu)}</span>}
      </div>
      <div className="ayar-kontrolu">
        <AyarKontrolu
          satir={satir}
          kimlik={kimlik}
          etiket={etiket}
          kayit={kayit}
          guncelle={guncelle}
          mod={mod}
          zoom={zoom}
          zoomSec={zoomSec}
          aktifBaglanti={aktifBaglanti}
        />
        {degismis && uye && (
          <button
            type="button"
            className="ikon-dugme geri-al"
            title={cevir('ayar.geri-varsayilan')}
            onClick={() => guncelle({ [uye]: VARSAYILAN[uye] } as Partial<ArayuzAyarlari>)}
          >
            ↺
          </button>
        )}
      </div>
    </div>
  );
}

function SecimListesi({
  kimlik,
  secenekler,
  deger,
  sec,
}: {
  kimlik: string;
  secenekler: readonly Secenek[];
  deger: string | number;
  sec: (deger: string | number) => void;
}) {
  const secili = secenekler.find((s) => s.deger === deger);
  return (
    <select
      id={kimlik}
      value={String(deger)}
      title={secili ? yazi(secili.etiket, secili.argumanlar) : undefined}
      onChange={(e) => {
        const bulunan = secenekler.find((s) => String(s.deger) === e.target.value);
        if (bulunan) sec(bulunan.deger);
      }}
    >
      {secenekler.map((s) => (
        <option key={String(s.deger)} value={String(s.deger)}>
          {yazi(s.etiket, s.argumanlar)}
        </option>
      ))}
    </select>
  );
}

function AyarKontrolu({
  satir,
  kimlik,
  etiket,
  kayit,
  guncelle,
  mod,
  zoom,
  zoomSec,
  aktifBaglanti,
}: Omit<AyarSatiriOzellikleri, 'vurgulu'> & { kimlik: string; etiket: string }) {
  const { kontrol, uye } = satir;
  const deger = uye ? kayit[uye] : undefined;
  const ata = (v: unknown) => uye && guncelle({ [uye]: v } as Partial<ArayuzAyarlari>);

  switch (kontrol.tur) {
    case 'onay':
      return (
        <input id={kimlik} data-testid={satir.testid} type="checkbox" className="anahtar" checked={deger === true} onChange={(e) => ata(e.target.checked)} />
      );
    case 'secim':
      return <SecimListesi kimlik={kimlik} secenekler={kontrol.secenekler} deger={deger as string | number} sec={ata} />;
    case 'metin':
      return (
        <input
          id={kimlik}
          type="text"
          className={kontrol.mono ? 'mono' : undefined}
          value={String(deger ?? '')}
          onChange={(e) => ata(e.target.value)}
        />
      );
    case 'sayi':
      return (
        <>
          <SayiAlani
            kimlik={kimlik}
            {...(satir.testid ? { testid: satir.testid } : {})}
            etiket={etiket}
            deger={deger as number}
            min={kontrol.min}
            max={kontrol.max}
            adim={kontrol.adim}
            yedek={kontrol.yedek}
            tamsayi={kontrol.tamsayi}
            kaydet={ata}
          />
          {kontrol.birim && <span className="birim">{yazi(kontrol.birim)}</span>}
        </>
      );
    case 'ozel':
      switch (kontrol.ne) {
        case 'vurgu':
          return (
            <span className="vurgu-secici" role="radiogroup" aria-label={etiket}>
              {VURGULAR.map((v) => (
                <button
                  key={v.deger}
                  type="button"
                  role="radio"
                  aria-checked={kayit.vurguRengi === v.deger}
                  aria-label={cevir(v.etiket)}
                  title={cevir(v.etiket)}
                  className="vurgu-ornegi"
                  data-vurgu={v.deger}
                  style={{ background: v.renk }}
                  onClick={() => guncelle({ vurguRengi: v.deger })}
                />
              ))}
            </span>
          );
        case 'tema':
          return (
            <SecimListesi
              kimlik={kimlik}
              secenekler={[
                { deger: 'sistem', etiket: 'ayar.tema-sistem' },
                { deger: 'acik', etiket: 'ayar.tema-acik' },
                { deger: 'koyu', etiket: 'ayar.tema-koyu' },
              ]}
              deger={mod}
              sec={(m) => temaModuAyarla(m as TemaModu)}
            />
          );
        case 'zoom':
          return (
            <SecimListesi
              kimlik={kimlik}
              secenekler={zoomSecenekleri(zoom).map((z) => ({ deger: z, etiket: `%${z}` }))}
              deger={zoom}
              sec={(z) => zoomSec(Number(z))}
            />
          );
        case 'metadata':
          return (
            <button id={kimlik} type="button" className="dugme" disabled={!aktifBaglanti} onClick={() => olayGonder('ay-metadata')}>
              {cevir('ayar.metadata-senkronla')}
            </button>
          );
        case 'olcum':
          return <span className="mono soluk">olcum.log · 5 MB × 4</span>;
      }
  }
  return null;
}

