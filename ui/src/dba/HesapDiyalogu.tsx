// The account actions of the Users tab on the shared statement frame: unlocking runs a fixed
// statement; a new password is typed hidden, kept exactly as typed, and shown masked in the
// preview, in what its copy button copies and in an error that would quote the statement.
import { useState } from 'react';
import { ddlCalistir } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { SemaCercevesi } from '../sema/SemaCercevesi';
import { sifreleriGizle } from '../sema/yeniObje';
import { kilidiAcIfadesi, sifreHatasi, sifreIfadesi } from './yonetimMantik';

export type HesapEylemi = { tur: 'kilit'; kullanici: string } | { tur: 'sifre'; kullanici: string };

export function HesapDiyalogu({ eylem, baglanti, prod, kapat, tamam }: {
  eylem: HesapEylemi;
  baglanti: string;
  prod: boolean;
  kapat: () => void;
  tamam: (sonuc: string) => void;
}) {
  const [sifre, sifreAyarla] = useState('');
  const sifreMi = eylem.tur === 'sifre';
  const ifade = sifreMi ? sifreIfadesi(eylem.kullanici, sifre) : kilidiAcIfadesi(eylem.kullanici);
  const hata = sifreMi && sifre !== '' ? sifreHatasi(sifre) : null;
  return (
    <SemaCercevesi
      baslik={cevir(sifreMi ? 'dba.k-sifre-baslik' : 'dba.k-unlock-baslik', eylem.kullanici)}
      baglanti={baglanti}
      prodMu={prod}
      ifade={ifade}
      onizleme={sifreMi ? sifreleriGizle(ifade) : undefined}
      hazir={!sifreMi || (sifre.trim() !== '' && hata === null)}
      calistir={(b, sql) =>
        sifreMi ? ddlCalistir(b, sql).catch((e: unknown) => Promise.reject(new Error(sifreleriGizle(hataMetni(e))))) : ddlCalistir(b, sql)
      }
      tamam={tamam}
      kapat={kapat}
      sinif="calistir-diyalogu dba-hesap-diyalogu"
    >
      {sifreMi && (
        <label className="calistir-girdi">
          {cevir('dba.k-yeni-sifre')}
          <input autoFocus type="password" autoComplete="new-password" data-alan="hesap-sifre" value={sifre} onChange={(e) => sifreAyarla(e.target.value)} />
        </label>
      )}
      {hata && (
        <p className="calistir-uyari hata-renk" role="alert" data-alan="hesap-sifre-hatasi">
          {cevir(hata)}
        </p>
      )}
    </SemaCercevesi>
  );
}
