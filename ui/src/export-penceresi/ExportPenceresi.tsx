// The separate export window: the request of the last export asked for (fetched at start, then
// each "export-ac" replaces it and starts the wizard afresh), a message strip, and the wizard.
import { useEffect, useRef, useState } from 'react';
import { OnayDiyalogu } from '../baglanti/OnayDiyalogu';
import { exportPencereBaslangic, type ExportPencereIstegi } from '../api/komutlar';
import { useOlay } from '../api/useOlay';
import { cevir } from '../dil/cevir';
import { ExportSihirbaz, type Onceden } from '../export';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';

export const MESAJ_SURESI_MS = 6000;

function istekMi(x: unknown): x is ExportPencereIstegi {
  return typeof x === 'object' && x !== null && typeof (x as { baglanti?: unknown }).baglanti === 'string';
}

export function ExportPenceresi() {
  const [istek, istekAyarla] = useState<{ istek: ExportPencereIstegi | null; surum: number } | null>(null);
  const [mesaj, mesajAyarla] = useState<string | null>(null);
  const zaman = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    let gecerli = true;
    exportPencereBaslangic()
      .then(
        (c) => (istekMi(c) ? c : null),
        () => null,
      )
      .then((c) => {
        if (!gecerli) return;
        istekAyarla((d) => d ?? { istek: c, surum: 1 });
        boyamadanSonra(() => void pencereyiAc());
      });
    return () => {
      gecerli = false;
    };
  }, []);
  useOlay<unknown>('export-ac', (yuk) => istekMi(yuk) && istekAyarla((d) => ({ istek: yuk, surum: (d?.surum ?? 0) + 1 })));
  useEffect(() => () => void (zaman.current && clearTimeout(zaman.current)), []);

  const goster = (m: string) => {
    mesajAyarla(m);
    if (zaman.current) clearTimeout(zaman.current);
    zaman.current = setTimeout(() => mesajAyarla(null), MESAJ_SURESI_MS);
  };

  const i = istek?.istek ?? null;
  return (
    <div className="export-pencere-kabuk" data-testid="export-pencere-kabuk">
      {i === null ? (
        istek !== null && (
          <div className="export-pencere-bos" data-testid="export-pencere-bos">
            {cevir('exp.once-baglan')}
          </div>
        )
      ) : (
        <>
          {mesaj !== null && (
            <div className="export-pencere-mesaj" data-testid="export-pencere-mesaj" role="status">
              {mesaj}
            </div>
          )}
          <ExportSihirbaz key={istek?.surum} baglanti={i.baglanti} onceden={(i.onceden ?? null) as Onceden | null} mesaj={goster} bagimsiz />
          <OnayDiyalogu />
        </>
      )}
    </div>
  );
}
