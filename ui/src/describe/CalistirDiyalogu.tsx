// The run dialog of the description's row actions: the statement first, then, only when the
// user confirms (and on a production connection ticks the acceptance), one call.
import { useState } from 'react';
import { dbaEylem, ddlCalistir } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { SemaCercevesi } from '../sema/SemaCercevesi';
import type { Saat, UzunIslemKaynagi } from '../sema/uzunIslem';
import type { Eylem } from './eylemler';

export interface CalistirDiyaloguOzellikleri {
  eylem: Eylem;
  baglanti: string | null;
  prodMu: boolean;
  kapat: () => void;
  /** The command's result text, and what the input held (a rename's new name). */
  tamam: (sonuc: string, girdi: string) => void;
  saat?: Saat;
  kaynak?: UzunIslemKaynagi;
}

export function CalistirDiyalogu({ eylem, baglanti, prodMu, kapat, tamam, saat, kaynak }: CalistirDiyaloguOzellikleri) {
  const [secenek, setSecenek] = useState(false);
  const [girdi, setGirdi] = useState('');
  const ifade = eylem.ifade({ secenek, girdi });
  const hazir = !eylem.girdiAnahtari || girdi.trim() !== '';
  return (
    <SemaCercevesi
      baslik={cevir(eylem.baslikAnahtari)}
      baglanti={baglanti}
      prodMu={prodMu}
      ifade={ifade}
      hazir={hazir}
      tehlikeli={eylem.tehlikeli}
      calistir={(b, sql) => (eylem.dbaKanali ? dbaEylem(b, sql) : ddlCalistir(b, sql))}
      tamam={(s) => tamam(s, girdi)}
      kapat={kapat}
      saat={saat}
      kaynak={kaynak}
      sinif="calistir-diyalogu"
    >
      {eylem.girdiAnahtari && (
        <label className="calistir-girdi">
          {cevir(eylem.girdiAnahtari)}
          <input
            autoFocus
            value={girdi}
            onChange={(e) => setGirdi(eylem.girdiNormali ? eylem.girdiNormali(e.target.value) : e.target.value)}
          />
        </label>
      )}
      {eylem.uyariAnahtari && <p className="calistir-uyari uyari">{cevir(eylem.uyariAnahtari)}</p>}
      {eylem.secenekAnahtari && (
        <label className="calistir-secenek">
          <input type="checkbox" checked={secenek} onChange={(e) => setSecenek(e.target.checked)} />
          {cevir(eylem.secenekAnahtari)}
        </label>
      )}
    </SemaCercevesi>
  );
}
