// The storage tab of the DBA panel: every tablespace with its fill bar, sizes, files and the
// growth trend drawn from the samples kept in the connection's catalogue.
import { dbaTablespace, type SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { DolumCubugu } from './DolumCubugu';
import { buyumeHucresi } from './depolamaMantik';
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

export const DEPOLAMA_SEKMELERI: Partial<Record<DbaSekmesi, SekmeSatiri>> = {
  tablespace: { yukle: (b) => dbaTablespace(b), Gorunum: TablespaceSekmesi },
};
