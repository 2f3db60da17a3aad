// One progress bar per long operation of the running statement.
import type { SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';

const metin = (d: unknown) => (d === null || d === undefined ? '' : String(d));

export function UzunIslemCubugu({ satirlar }: { satirlar: readonly SozlukSatiri[] }) {
  if (satirlar.length === 0) return null;
  return (
    <div className="uzun-islemler" aria-label={cevir('sema.ilerleme')}>
      {satirlar.map((s, i) => {
        const yuzde = Number(metin(s.YUZDE) || 0);
        const dolu = Number.isFinite(yuzde) ? Math.min(100, Math.max(0, yuzde)) : 0;
        return (
          <div className="uzun-islem" key={i}>
            <div className="uzun-islem-ad">
              {metin(s.OPNAME)} — {metin(s.TARGET)}
            </div>
            <div className="uzun-islem-cubuk" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={dolu}>
              <div style={{ width: `${dolu}%` }} />
            </div>
            <div className="uzun-islem-kalan soluk">{cevir('dba.longops-kalan', metin(s.YUZDE), metin(s.TIME_REMAINING))}</div>
          </div>
        );
      })}
    </div>
  );
}
