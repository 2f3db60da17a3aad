// A fill bar of 180 pixels with its percentage; 85 % and more is drawn as a problem.
import { yuzdeYaz } from '../dil/bicim';

export function DolumCubugu({ deger }: { deger: number }) {
  const dolu = deger >= 85;
  return (
    <span className="dolum">
      <span className="dolum-cubugu" style={{ width: 180 }}>
        <span className={dolu ? 'dolu' : ''} style={{ width: `${Math.min(100, Math.max(0, deger))}%` }} />
      </span>
      <span className={dolu ? 'hata-renk' : 'soluk'}>{yuzdeYaz(deger)}</span>
    </span>
  );
}
