// The grant dialog: object privileges on a table for a user or role.
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { normalAd } from './adlandirma';
import { Alan, varsayilanCalistir, type DiyalogGirdisi } from './diyalogOrtak';
import { grantHazir, grantKomutu, YETKILER, type GrantFormu, type Yetki } from './grantKomutu';
import { SemaCercevesi } from './SemaCercevesi';

export interface GrantDiyaloguGirdisi extends DiyalogGirdisi {
  tablo: string;
}

export function GrantDiyalogu(g: GrantDiyaloguGirdisi) {
  const [grantee, setGrantee] = useState('');
  const [yetkiler, setYetkiler] = useState<ReadonlySet<Yetki>>(new Set<Yetki>(['SELECT']));
  const [wgo, setWgo] = useState(false);
  const f: GrantFormu = { owner: g.owner, tablo: g.tablo, grantee, yetkiler, wgo };
  const yetkiDegistir = (y: Yetki, secili: boolean) => {
    const yeni = new Set(yetkiler);
    if (secili) yeni.add(y);
    else yeni.delete(y);
    setYetkiler(yeni);
  };
  return (
    <SemaCercevesi
      baslik={cevir('grant.baslik', `${g.owner}.${g.tablo}`)}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={grantKomutu(f)}
      hazir={grantHazir(f)}
      calistir={g.calistir ?? varsayilanCalistir}
      tamam={g.tamam}
      kapat={g.kapat}
      calistirEtiketi={cevir('grant.olustur')}
      duzHata
      sinif="grant-diyalogu"
    >
      <Alan etiket={cevir('grant.grantee')}>
        <input className="grant-grantee" value={grantee} onChange={(e) => setGrantee(normalAd(e.currentTarget.value))} />
      </Alan>
      <fieldset className="sema-kutular">
        <legend>{cevir('grant.yetkiler')}</legend>
        {YETKILER.map((y) => (
          <label key={y}>
            <input type="checkbox" className={`grant-${y.toLowerCase()}`} checked={yetkiler.has(y)} onChange={(e) => yetkiDegistir(y, e.currentTarget.checked)} />
            {y}
          </label>
        ))}
      </fieldset>
      <label className="sema-kutu">
        <input type="checkbox" className="grant-wgo" checked={wgo} onChange={(e) => setWgo(e.currentTarget.checked)} />
        {cevir('grant.wgo')}
      </label>
    </SemaCercevesi>
  );
}
