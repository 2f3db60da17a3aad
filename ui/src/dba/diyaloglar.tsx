// The kill dialog: the SID typed again, the IMMEDIATE box, and on production the box that takes
// the responsibility.
import { useState } from 'react';
import type { SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import { hucre, killEtkin } from './mantik';

export function KillDiyalogu({ satir, prod, kapat, onayla }: { satir: SozlukSatiri; prod: boolean; kapat: () => void; onayla: (hemen: boolean) => void }) {
  const [yazilan, yazilanAyarla] = useState('');
  const [prodKabul, prodKabulAyarla] = useState(false);
  const [hemen, hemenAyarla] = useState(true);
  const sid = hucre(satir, 'SID');
  const etkin = killEtkin(yazilan, sid, prod, prodKabul);
  const alt = [hucre(satir, 'PROGRAM'), hucre(satir, 'EVENT')].filter((x) => x !== '').join(' · ');
  return (
    <Diyalog
      baslik={cevir('dba.kill-baslik')}
      kapat={kapat}
      sinif="dba-kill-diyalog"
      altlik={
        <>
          <button type="button" className="tehlike" data-eylem="kill-onayla" disabled={!etkin} onClick={() => onayla(hemen)}>
            {cevir('dba.kill-onayla')}
          </button>
          <button type="button" data-eylem="kill-vazgec" onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
        </>
      }
    >
      <p className="dba-kill-oturum">
        <b>{`${sid},${hucre(satir, 'SERIAL_NO')}`}</b>
        {` · ${hucre(satir, 'USERNAME')} @ ${hucre(satir, 'MACHINE')}`}
      </p>
      {alt && <p className="soluk">{alt}</p>}
      {prod && (
        <label className="dba-onay-kutusu">
          <input type="checkbox" data-alan="kill-prod" checked={prodKabul} onChange={(e) => prodKabulAyarla(e.target.checked)} />
          {cevir('dba.kill-prod')}
        </label>
      )}
      <label className="dba-kill-sid">
        {cevir('dba.kill-sid-yaz', sid)}
        <input data-alan="kill-sid" autoFocus value={yazilan} onChange={(e) => yazilanAyarla(e.target.value)} spellCheck={false} />
      </label>
      <label className="dba-onay-kutusu">
        <input type="checkbox" data-alan="kill-hemen" checked={hemen} onChange={(e) => hemenAyarla(e.target.checked)} />
        IMMEDIATE
      </label>
    </Diyalog>
  );
}

/**
 * The action confirmation: a title, what will happen, and on production the box that takes the
 * responsibility; Confirm closes the dialog and hands the action over.
 */
export function OnayDiyalogu({ baslik, detay, prod, kapat, onayla }: { baslik: string; detay: string; prod: boolean; kapat: () => void; onayla: () => void }) {
  const [prodKabul, prodKabulAyarla] = useState(false);
  return (
    <Diyalog
      baslik={baslik}
      kapat={kapat}
      sinif="dba-onay-diyalog"
      altlik={
        <>
          <button type="button" className="tehlike" data-eylem="onay-onayla" disabled={prod && !prodKabul} onClick={onayla}>
            {cevir('ortak.onayla')}
          </button>
          <button type="button" data-eylem="onay-vazgec" onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
        </>
      }
    >
      <p className="dba-onay-detay">{detay}</p>
      {prod && (
        <label className="dba-onay-kutusu">
          <input type="checkbox" data-alan="onay-prod" checked={prodKabul} onChange={(e) => prodKabulAyarla(e.target.checked)} />
          {cevir('dba.prod-kabul')}
        </label>
      )}
    </Diyalog>
  );
}
