// The storage tabs of the DBA panel: every tablespace with its fill bar, sizes, files and the
// growth trend drawn from the samples kept in the connection's catalogue; the recycle bin with
// the restore of a dropped table, under a new name when its old one is taken.
import { useState } from 'react';
import { dbaGeriGetir, dbaRecyclebin, dbaTablespace, type SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { Ikon } from '../ortak/Ikon';
import { DolumCubugu } from './DolumCubugu';
import { OnayDiyalogu } from './diyaloglar';
import { adKullanimdaMi, buyumeHucresi, copBoyutu, yeniAdOnerisi } from './depolamaMantik';
import { hucre, type DbaSekmesi } from './mantik';
import type { SekmeBaglami, SekmeSatiri } from './sekmeSatiri';

const liste = (v: unknown): SozlukSatiri[] => (Array.isArray(v) ? (v as SozlukSatiri[]) : []);
const sayi = (v: string) => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};
const mb = (r: SozlukSatiri, ad: string) => `${sayiYaz(sayi(hucre(r, ad)))} MB`;

const TS_BASLIKLARI = ['dba.tablespace', 'dba.ts-doluluk', 'dba.ts-kullanilan', 'dba.ts-toplam', 'dba.ts-buyume', 'dba.ts-dosya', 'dba.ts-autoextend', 'ortak.durum'];

function TablespaceSekmesi({ veri }: SekmeBaglami) {
  return (
    <table className="dba-tablo" data-alan="tablespace">
      <thead>
        <tr>
          {TS_BASLIKLARI.map((k) => (
            <th key={k}>{cevir(k)}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {liste(veri).map((r, n) => {
          const b = buyumeHucresi(r);
          return (
            <tr key={n} data-ts={hucre(r, 'TABLESPACE_NAME')}>
              <td>{hucre(r, 'TABLESPACE_NAME')}</td>
              <td style={{ width: 180 }}>
                <DolumCubugu deger={sayi(hucre(r, 'DOLULUK'))} />
              </td>
              <td>{mb(r, 'KULLANILAN_MB')}</td>
              <td>{mb(r, 'TOPLAM_MB')}</td>
              <td className={b.yok ? 'soluk' : ''} title={b.ipucu} data-buyume>
                {b.metin}
              </td>
              <td>{hucre(r, 'DOSYA_SAYISI')}</td>
              <td>{hucre(r, 'AUTOEXTEND')}</td>
              <td>{hucre(r, 'STATUS')}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

const COP_BASLIKLARI = ['ortak.owner', 'dba.cop-orijinal', 'dba.cop-silinme', 'dba.cop-boyut', ''];

function YeniAdDiyalogu({ oneri, kapat, geriGetir }: { oneri: string; kapat: () => void; geriGetir: (ad: string) => void }) {
  const [ad, adAyarla] = useState(oneri);
  const bos = ad.trim() === '';
  return (
    <Diyalog
      baslik={cevir('dba.cop-yeni-ad-baslik')}
      kapat={kapat}
      sinif="dba-yeni-ad-diyalog"
      altlik={
        <>
          <button type="button" data-eylem="yeni-ad-vazgec" onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
          <button type="button" className="birincil" data-eylem="yeni-adla-geri" disabled={bos} onClick={() => geriGetir(ad.trim())}>
            {cevir('dba.cop-yeni-adla-geri')}
          </button>
        </>
      }
    >
      <p className="dba-hata" role="alert">{cevir('dba.cop-ad-kullanimda')}</p>
      <label className="dba-kill-sid dba-yeni-ad">
        {cevir('dba.cop-yeni-ad')}
        <input
          data-alan="yeni-ad"
          autoFocus
          spellCheck={false}
          maxLength={128}
          value={ad}
          onChange={(e) => adAyarla(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !bos) geriGetir(ad.trim());
          }}
        />
      </label>
    </Diyalog>
  );
}

function CopSekmesi({ veri, baglanti, prod, mesaj, yenile }: SekmeBaglami) {
  const [onay, onayAyarla] = useState<SozlukSatiri | null>(null);
  const [yeniAd, yeniAdAyarla] = useState<SozlukSatiri | null>(null);
  const satirlar = liste(veri);
  const baslik = cevir('dba.cop-geri-baslik');
  const calistir = (r: SozlukSatiri, ad: string | null) => {
    dbaGeriGetir(baglanti, hucre(r, 'OWNER'), hucre(r, 'ORIGINAL_NAME'), hucre(r, 'OBJECT_NAME'), ad).then(
      (m) => {
        mesaj(m);
        yenile();
      },
      (e: unknown) => {
        const metin = hataMetni(e);
        // the old name is taken: offer a new one instead of reporting the error
        if (ad === null && adKullanimdaMi(metin)) yeniAdAyarla(r);
        else mesaj(cevir('dba.eylem-hatasi', baslik, metin), true);
      },
    );
  };
  return (
    <div className="dba-cop">
      {satirlar.length === 0 ? (
        <p className="soluk">{cevir('dba.cop-bos')}</p>
      ) : (
        <table className="dba-tablo" data-alan="cop">
          <thead>
            <tr>
              {COP_BASLIKLARI.map((k, i) => (
                <th key={i}>{k === '' ? '' : cevir(k)}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {satirlar.map((r) => (
              <tr key={`${hucre(r, 'OWNER')}.${hucre(r, 'OBJECT_NAME')}`} data-cop={hucre(r, 'ORIGINAL_NAME')}>
                <td>{hucre(r, 'OWNER')}</td>
                <td title={hucre(r, 'OBJECT_NAME')}>{hucre(r, 'ORIGINAL_NAME')}</td>
                <td>{hucre(r, 'DROPTIME')}</td>
                <td>{copBoyutu(r)}</td>
                <td>
                  {hucre(r, 'CAN_UNDROP') === 'YES' && (
                    <button type="button" className="ikon-dugme" data-eylem="cop-geri" title={cevir('dba.cop-geri')} aria-label={cevir('dba.cop-geri')} onClick={() => onayAyarla(r)}>
                      <Ikon ad="gecmis" boyut={14} />
                    </button>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {onay && (
        <OnayDiyalogu
          baslik={baslik}
          detay={`FLASHBACK TABLE ${hucre(onay, 'OWNER')}.${hucre(onay, 'ORIGINAL_NAME')} TO BEFORE DROP`}
          prod={prod}
          kapat={() => onayAyarla(null)}
          onayla={() => {
            onayAyarla(null);
            calistir(onay, null);
          }}
        />
      )}
      {yeniAd && (
        <YeniAdDiyalogu
          oneri={yeniAdOnerisi(hucre(yeniAd, 'ORIGINAL_NAME'))}
          kapat={() => yeniAdAyarla(null)}
          geriGetir={(ad) => {
            yeniAdAyarla(null);
            calistir(yeniAd, ad);
          }}
        />
      )}
    </div>
  );
}

export const DEPOLAMA_SEKMELERI: Partial<Record<DbaSekmesi, SekmeSatiri>> = {
  tablespace: { yukle: (b) => dbaTablespace(b), Gorunum: TablespaceSekmesi },
  cop: { yukle: (b) => dbaRecyclebin(b), Gorunum: CopSekmesi },
};
