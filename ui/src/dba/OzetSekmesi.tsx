// The overview: the instance's identity, six counters, and the waits sessions are in now.
import type { SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hucre } from './mantik';

const sayi = (v: string) => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};
const grup = (satir: SozlukSatiri | undefined, ad: string) => sayiYaz(sayi(hucre(satir, ad)));

const SAYAC_KARTLARI = [
  ['OTURUM', 'dba.sayac-oturum'], ['AKTIF', 'dba.sayac-aktif'], ['BLOKLU', 'dba.sayac-bloklu'],
  ['INVALID', 'dba.sayac-invalid'], ['BOZUK_JOB', 'dba.sayac-bozuk-job'], ['EN_DOLU_TS', 'dba.sayac-en-dolu'],
] as const;

// The point past which each counter calls for a look; sessions and invalid objects have none.
const SAYAC_ESIKLERI: Partial<Record<(typeof SAYAC_KARTLARI)[number][0], (n: number) => boolean>> = {
  BLOKLU: (n) => n > 0,
  BOZUK_JOB: (n) => n > 0,
  EN_DOLU_TS: (n) => n >= 85,
};

/** Whether a counter card is drawn as an alarm: only its own value past its own threshold. */
function sayacKritikMi(sayac: string, deger: string): boolean {
  const esik = SAYAC_ESIKLERI[sayac as keyof typeof SAYAC_ESIKLERI];
  return esik !== undefined && esik(sayi(deger));
}

export function OzetSekmesi({ veri, hata }: { veri: unknown; hata: boolean }) {
  const o = veri as { instance?: SozlukSatiri[]; sayaclar?: SozlukSatiri[]; bekleyenler?: SozlukSatiri[] } | undefined | null;
  const i = o?.instance?.[0];
  const c = o?.sayaclar?.[0];
  const bekleyenler = o?.bekleyenler ?? [];
  return (
    <div className="dba-ozet">
      {i && (
        <div className="dba-kart dba-instance">
          <div>{`${hucre(i, 'DB_NAME')} · ${hucre(i, 'INSTANCE_NAME')}`}</div>
          <div className="soluk">
            {`${hucre(i, 'HOST_NAME')} · Oracle ${hucre(i, 'VERSION')} · ${hucre(i, 'OPEN_MODE')}`}
            {hucre(i, 'DATABASE_ROLE') && ` · ${hucre(i, 'DATABASE_ROLE')}`}
          </div>
          <div className="soluk">{cevir('dba.acilis', hucre(i, 'ACILIS'), hucre(i, 'GUN'))}</div>
        </div>
      )}
      {c && (
        <div className="dba-sayaclar">
          {SAYAC_KARTLARI.map(([k, e]) => (
            <div key={k} className={sayacKritikMi(k, hucre(c, k)) ? 'dba-kart kritik' : 'dba-kart'} data-sayac={k}>
              <b>{grup(c, k)}</b>
              <span className="soluk">{cevir(e)}</span>
            </div>
          ))}
        </div>
      )}
      {o && bekleyenler.length > 0 && (
        <section>
          <h3>{cevir('dba.aktif-beklemeler')}</h3>
          <table className="dba-tablo">
            <tbody>
              {bekleyenler.map((r, n) => (
                <tr key={n}>
                  <td>{hucre(r, 'EVENT')}</td>
                  <td>{hucre(r, 'ADET')}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      )}
      {o && bekleyenler.length === 0 && <p className="soluk">{cevir('dba.bekleyen-yok')}</p>}
      {!o && hata && <p className="soluk">{cevir('dba.ozet-veri-yok')}</p>}
    </div>
  );
}
