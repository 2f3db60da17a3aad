// The left panel's DBA box: the panel's groups and tabs; a group heading folds its tabs (kept in
// memory only), a tab opens the DBA panel on it. Without an active connection, only the hint.
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { GRUPLAR, type DbaSekmesi } from './mantik';

export function DbaKutusu({ baglanti, ac }: { baglanti: string | null; ac: (sekme: DbaSekmesi) => void }) {
  const [kapali, kapaliAyarla] = useState<ReadonlySet<string>>(new Set());
  if (!baglanti) return <p className="sp-bos">{cevir('dba.baglanti')}</p>;
  return (
    <ul className="sp-dba" role="list">
      {GRUPLAR.map((g) => (
        <li key={g.baslik}>
          <button
            type="button"
            className="sp-dba-grup"
            aria-expanded={!kapali.has(g.baslik)}
            onClick={() => kapaliAyarla((k) => { const y = new Set(k); if (!y.delete(g.baslik)) y.add(g.baslik); return y; })}
          >
            {cevir(g.baslik)}
          </button>
          {!kapali.has(g.baslik) && (
            <ul role="list">
              {g.sekmeler.map((t) => (
                <li key={t.sekme}>
                  <button type="button" className="sp-dba-sekme" data-dba-sekme={t.sekme} onClick={() => ac(t.sekme)}>
                    {cevir(t.etiket)}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </li>
      ))}
    </ul>
  );
}
