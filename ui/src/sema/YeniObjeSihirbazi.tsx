// The new-object wizard: a short form per kind on the common DDL frame. The statements come from
// yeniObje.ts on every change; the preview never shows a password; 300 ms after the last change
// of what names the object it asks whether the object exists, and then offers to replace it.
// The statements run one by one, the first failure stopping the rest.
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { dbaEylem, ddlCalistir, nesneVarMi } from '../api/komutlar';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { normalAd } from './adlandirma';
import { Alan } from './diyalogOrtak';
import { SemaCercevesi } from './SemaCercevesi';
import { gercekSaat, type Saat } from './uzunIslem';
import {
  acilacakKaynak, anilanAd, baslikHedefi, blokMu, DONUS_TIPLERI, formHatasi, ifadeler, ilkDurum, onizlemeMetni, ownerGosterilir,
  turBilgisi, varlikAnahtari, varlikSorusu, YETKILER, type SihirbazDurumu, type YeniObjeTuru,
} from './yeniObje';
import './yeniObje.css';

/** How long the form must stay unchanged before the existence test is asked. */
export const VARLIK_GECIKMESI_MS = 300;

/** The calls the wizard makes; the real commands unless a test gives its own. */
export interface SihirbazKomutlari {
  ddl(baglanti: string, sql: string): Promise<string>;
  dba(baglanti: string, sql: string): Promise<string>;
  varMi(baglanti: string, owner: string | null, ad: string, tip: string): Promise<boolean>;
}

export const GERCEK_KOMUTLAR: SihirbazKomutlari = { ddl: ddlCalistir, dba: dbaEylem, varMi: nesneVarMi };

export interface YeniObjeSihirbaziGirdisi {
  tur: YeniObjeTuru;
  baglanti: string | null;
  prodMu: boolean;
  ownerlar: readonly string[];
  varsayilanOwner: string;
  oturumKullanicisi: string;
  kapat(): void;
  /** After the last statement: the message to show and the source to open, if any. */
  olustu(mesaj: string, kaynak: { owner: string; tip: string; ad: string } | null): void;
  komutlar?: SihirbazKomutlari;
  saat?: Saat;
}

const tipGoster = (tip: string) => objeTipiEtiketi(tip);

export function YeniObjeSihirbazi(g: YeniObjeSihirbaziGirdisi) {
  const komutlar = g.komutlar ?? GERCEK_KOMUTLAR;
  const saat = g.saat ?? gercekSaat;
  const [d, setD] = useState<SihirbazDurumu>(() => {
    const ilk = ilkDurum(g.tur, g.varsayilanOwner);
    // a database link is always made in the session user's own schema
    return g.tur === 'dblink' ? { ...ilk, owner: g.oturumKullanicisi } : ilk;
  });
  const degis = (alanlar: Partial<SihirbazDurumu>) => setD((o) => ({ ...o, ...alanlar }));

  const liste = useMemo(() => ifadeler(d), [d]);
  const hata = formHatasi(d);
  const onizleme = hata ? cevir(hata) : onizlemeMetni(liste);

  // the existence test: an answer is kept with the form it was asked for, so a change hides it at once
  const anahtar = varlikAnahtari(d, g.baglanti);
  const soru = varlikSorusu(d);
  const guncel = useRef(anahtar);
  guncel.current = anahtar;
  const [varOlan, setVarOlan] = useState<string | null>(null);
  const soruMetni = soru ? JSON.stringify(soru) : null;
  useEffect(() => {
    if (soruMetni === null || g.baglanti === null) return undefined;
    const { owner, ad, tip } = JSON.parse(soruMetni) as { owner: string | null; ad: string; tip: string };
    const baglanti = g.baglanti;
    const sorulan = anahtar;
    return saat.sonra(VARLIK_GECIKMESI_MS, () => {
      komutlar.varMi(baglanti, owner, ad, tip).then(
        (v) => {
          if (guncel.current === sorulan) setVarOlan(v ? sorulan : null);
        },
        () => undefined,
      );
    });
    // the key holds everything the question depends on
  }, [anahtar, soruMetni, g.baglanti, saat, komutlar]);
  const varMi = soru !== null && varOlan === anahtar;

  const calistir = async (baglanti: string) => {
    for (const s of liste) {
      await (blokMu(s) ? komutlar.dba(baglanti, s) : komutlar.ddl(baglanti, s));
    }
    return '';
  };
  const tip = turBilgisi(d.tur)?.tip ?? '';
  const tamam = () => g.olustu(cevir('yeniobje.olustu', tipGoster(tip), anilanAd(d)), acilacakKaynak(d));

  return (
    <SemaCercevesi
      baslik={cevir('yeniobje.baslik', tipGoster(tip))}
      hedef={baslikHedefi(d, g.oturumKullanicisi, tipGoster)}
      baglanti={g.baglanti}
      prodMu={g.prodMu}
      ifade={onizleme}
      hazir={liste.length > 0 && hata === null}
      calistir={calistir}
      tamam={tamam}
      kapat={g.kapat}
      calistirEtiketi={cevir(varMi ? 'yeniobje.degistir' : 'yeniobje.olustur')}
      tehlikeli={varMi}
      duzHata
      sinif="yeniobje-sihirbazi"
    >
      <OwnerAlani d={d} g={g} degis={degis} />
      <Alan etiket={cevir('ortak.ad')}>
        <input autoFocus data-alan="ad" value={d.ad} onChange={(e) => degis({ ad: normalAd(e.currentTarget.value) })} />
      </Alan>
      <TurAlanlari d={d} g={g} degis={degis} />
      {varMi && (
        <div className="sema-eksik yeniobje-var" role="status">
          {cevir('yeniobje.zaten-var', anilanAd(d))}
        </div>
      )}
      {hata && (
        <div className="hata-satiri yeniobje-form-hatasi" role="alert">
          {cevir(hata)}
        </div>
      )}
    </SemaCercevesi>
  );
}

interface AlanGirdisi {
  d: SihirbazDurumu;
  g: YeniObjeSihirbaziGirdisi;
  degis(alanlar: Partial<SihirbazDurumu>): void;
}

function OwnerAlani({ d, g, degis }: AlanGirdisi) {
  if (!ownerGosterilir(d)) return null;
  if (d.tur === 'dblink') {
    return (
      <Alan etiket={cevir('ortak.owner')}>
        <select data-alan="owner" value={g.oturumKullanicisi} disabled title={cevir('yeniobje.dblink-kendi-sema')}>
          <option value={g.oturumKullanicisi}>{g.oturumKullanicisi}</option>
        </select>
      </Alan>
    );
  }
  return (
    <Alan etiket={cevir('ortak.owner')}>
      <Secim alan="owner" deger={d.owner} secenekler={g.ownerlar} degisti={(owner) => degis({ owner })} />
    </Alan>
  );
}

function Secim({ alan, deger, secenekler, degisti, etiketler }: {
  alan: string;
  deger: string;
  secenekler: readonly string[];
  degisti(v: string): void;
  etiketler?: Readonly<Record<string, string>>;
}) {
  const liste = secenekler.includes(deger) ? secenekler : [deger, ...secenekler];
  return (
    <select data-alan={alan} value={deger} onChange={(e) => degisti(e.currentTarget.value)}>
      {liste.map((s) => (
        <option key={s} value={s}>
          {etiketler?.[s] ?? s}
        </option>
      ))}
    </select>
  );
}

function Kutu({ alan, etiket, deger, degisti }: { alan: string; etiket: string; deger: boolean; degisti(v: boolean): void }) {
  return (
    <label className="yeniobje-kutu">
      <input type="checkbox" data-alan={alan} checked={deger} onChange={(e) => degisti(e.currentTarget.checked)} />
      {etiket}
    </label>
  );
}

function Metin({ alan, etiket, deger, degisti, yer, sifre, ipucu }: {
  alan: string;
  etiket: string;
  deger: string;
  degisti(v: string): void;
  yer?: string;
  sifre?: boolean;
  ipucu?: string;
}) {
  return (
    <Alan etiket={etiket}>
      <input
        data-alan={alan}
        type={sifre ? 'password' : 'text'}
        autoComplete={sifre ? 'new-password' : 'off'}
        value={deger}
        placeholder={yer}
        title={ipucu}
        onChange={(e) => degisti(e.currentTarget.value)}
      />
    </Alan>
  );
}

const Not = ({ anahtar }: { anahtar: string }) => <div className="sema-not">{cevir(anahtar)}</div>;

function Yetkiler({ d, degis }: Omit<AlanGirdisi, 'g'>) {
  return (
    <fieldset className="sema-kutular yeniobje-yetkiler">
      <legend>{cevir('yeniobje.user-yetkiler')}</legend>
      {YETKILER.map((y) => (
        <Kutu
          key={y}
          alan={`yetki-${y}`}
          etiket={y}
          deger={d.yetkiler.includes(y)}
          degisti={(v) => degis({ yetkiler: v ? [...d.yetkiler.filter((x) => x !== y), y] : d.yetkiler.filter((x) => x !== y) })}
        />
      ))}
    </fieldset>
  );
}

function Nitelikler({ d, degis }: Omit<AlanGirdisi, 'g'>) {
  const yaz = (i: number, n: Partial<{ ad: string; tip: string }>) => degis({ nitelikler: d.nitelikler.map((x, j) => (j === i ? { ...x, ...n } : x)) });
  const sil = (i: number) => {
    const kalan = d.nitelikler.filter((_, j) => j !== i);
    degis({ nitelikler: kalan.length ? kalan : [{ ad: '', tip: '' }] });
  };
  return (
    <fieldset className="yeniobje-nitelikler">
      <legend>{cevir('yeniobje.tip-nitelikler')}</legend>
      {d.nitelikler.map((n, i) => (
        <div className="sema-satir" key={i}>
          <input data-alan={`nitelik-ad-${i}`} aria-label={cevir('yeniobje.tip-nitelik-ad')} placeholder={cevir('yeniobje.tip-nitelik-ad')} value={n.ad} onChange={(e) => yaz(i, { ad: normalAd(e.currentTarget.value) })} />
          <input data-alan={`nitelik-tip-${i}`} aria-label={cevir('yeniobje.tip-nitelik-tip')} placeholder="VARCHAR2(100)" value={n.tip} onChange={(e) => yaz(i, { tip: e.currentTarget.value })} />
          <button type="button" className="dugme kucuk" data-eylem={`nitelik-sil-${i}`} onClick={() => sil(i)}>
            {cevir('ortak.sil')}
          </button>
        </div>
      ))}
      <button type="button" className="dugme kucuk" data-eylem="nitelik-ekle" onClick={() => degis({ nitelikler: [...d.nitelikler, { ad: '', tip: '' }] })}>
        {cevir('yeniobje.tip-nitelik-ekle')}
      </button>
      <Kutu alan="final-degil" etiket={cevir('yeniobje.tip-final-degil')} deger={d.finalDegil} degisti={(finalDegil) => degis({ finalDegil })} />
    </fieldset>
  );
}

function TurAlanlari({ d, g, degis }: AlanGirdisi): ReactNode {
  switch (d.tur) {
    case 'function':
      return (
        <>
          <Alan etiket={cevir('yeniobje.donus')}>
            <Secim alan="donus" deger={d.donus} secenekler={DONUS_TIPLERI} degisti={(donus) => degis({ donus })} />
          </Alan>
          <Not anahtar="yeniobje.iskelet-notu" />
        </>
      );
    case 'procedure':
    case 'package':
      return <Not anahtar="yeniobje.iskelet-notu" />;
    case 'view':
    case 'mview':
      return (
        <>
          <Alan etiket={cevir('yeniobje.sorgu')}>
            <textarea data-alan="sorgu" rows={6} placeholder="SELECT …" value={d.sorgu} onChange={(e) => degis({ sorgu: e.currentTarget.value })} />
          </Alan>
          {d.tur === 'mview' && (
            <>
              <Alan etiket={cevir('yeniobje.refresh-yontem')}>
                <Secim alan="yontem" deger={d.yontem} secenekler={['FORCE', 'COMPLETE', 'FAST']} degisti={(v) => degis({ yontem: v as SihirbazDurumu['yontem'] })} />
              </Alan>
              <Alan etiket={cevir('yeniobje.refresh-zaman')}>
                <Secim
                  alan="zaman"
                  deger={d.zaman}
                  secenekler={['DEMAND', 'COMMIT']}
                  etiketler={{ DEMAND: 'ON DEMAND', COMMIT: 'ON COMMIT' }}
                  degisti={(v) => degis({ zaman: v as SihirbazDurumu['zaman'] })}
                />
              </Alan>
            </>
          )}
        </>
      );
    case 'synonym':
      return (
        <>
          <Kutu alan="genel" etiket={cevir('yeniobje.public')} deger={d.genel} degisti={(genel) => degis({ genel })} />
          <Alan etiket={cevir('yeniobje.hedef-owner')}>
            <Secim alan="hedef-owner" deger={d.hedefOwner} secenekler={g.ownerlar} degisti={(hedefOwner) => degis({ hedefOwner })} />
          </Alan>
          <Alan etiket={cevir('yeniobje.hedef-ad')}>
            <input data-alan="hedef-ad" value={d.hedefAd} onChange={(e) => degis({ hedefAd: normalAd(e.currentTarget.value) })} />
          </Alan>
        </>
      );
    case 'type':
      return (
        <>
          <Alan etiket={cevir('yeniobje.tip-turu')}>
            <Secim
              alan="tip-turu"
              deger={d.tipTuru}
              secenekler={['object', 'varray', 'table']}
              etiketler={{ object: cevir('yeniobje.tip-object'), varray: cevir('yeniobje.tip-varray'), table: cevir('yeniobje.tip-table') }}
              degisti={(v) => degis({ tipTuru: v as SihirbazDurumu['tipTuru'] })}
            />
          </Alan>
          {d.tipTuru === 'object' ? (
            <Nitelikler d={d} degis={degis} />
          ) : (
            <>
              <Metin alan="eleman" etiket={cevir('yeniobje.tip-eleman')} yer="VARCHAR2(100)" deger={d.eleman} degisti={(eleman) => degis({ eleman })} />
              {d.tipTuru === 'varray' && (
                <Alan etiket={cevir('yeniobje.tip-varray-boyut')}>
                  <input data-alan="boyut" type="number" min={1} value={d.boyut} onChange={(e) => degis({ boyut: e.currentTarget.value })} />
                </Alan>
              )}
            </>
          )}
        </>
      );
    case 'dblink':
      return (
        <>
          <Kutu alan="link-genel" etiket={cevir('yeniobje.dblink-public')} deger={d.linkGenel} degisti={(linkGenel) => degis({ linkGenel })} />
          <Kutu alan="link-paylasimli" etiket={cevir('yeniobje.dblink-paylasimli')} deger={d.linkPaylasimli} degisti={(linkPaylasimli) => degis({ linkPaylasimli })} />
          <Kutu alan="link-mevcut" etiket={cevir('yeniobje.dblink-mevcut')} deger={d.linkMevcut} degisti={(linkMevcut) => degis({ linkMevcut })} />
          {!d.linkMevcut && (
            <>
              <Metin alan="uzak-kullanici" etiket={cevir('yeniobje.dblink-kullanici')} deger={d.uzakKullanici} degisti={(uzakKullanici) => degis({ uzakKullanici })} />
              <Metin alan="sifre" sifre etiket={cevir('yeniobje.dblink-sifre')} deger={d.sifre} degisti={(sifre) => degis({ sifre })} />
            </>
          )}
          <Metin alan="dize" etiket={cevir('yeniobje.dblink-dize')} yer={cevir('yeniobje.dblink-dize-ornek')} deger={d.dize} degisti={(dize) => degis({ dize })} />
          {!d.linkGenel && <Not anahtar="yeniobje.dblink-kendi-sema" />}
        </>
      );
    case 'job':
      return (
        <>
          <Alan etiket={cevir('yeniobje.job-turu')}>
            <Secim alan="is-turu" deger={d.isTuru} secenekler={['PLSQL_BLOCK', 'STORED_PROCEDURE']} degisti={(v) => degis({ isTuru: v as SihirbazDurumu['isTuru'] })} />
          </Alan>
          <Kutu alan="etkin" etiket={cevir('yeniobje.job-etkin')} deger={d.etkin} degisti={(etkin) => degis({ etkin })} />
          <Metin
            alan="eylem"
            etiket={cevir('yeniobje.job-eylem')}
            yer={d.isTuru === 'STORED_PROCEDURE' ? 'PKG.PROSEDUR' : 'BEGIN … END;'}
            deger={d.eylem}
            degisti={(eylem) => degis({ eylem })}
          />
          <Metin alan="baslangic" etiket={cevir('yeniobje.job-baslangic')} yer="2026-10-01 02:00:00 Europe/Istanbul" deger={d.baslangic} degisti={(baslangic) => degis({ baslangic })} />
          <Metin alan="tekrar" etiket={cevir('yeniobje.job-tekrar')} yer="FREQ=DAILY;BYHOUR=2;BYMINUTE=0" deger={d.tekrar} degisti={(tekrar) => degis({ tekrar })} />
          <Metin alan="is-aciklama" etiket={cevir('yeniobje.job-aciklama')} deger={d.isAciklama} degisti={(isAciklama) => degis({ isAciklama })} />
        </>
      );
    case 'directory':
      return (
        <>
          <Metin alan="yol" etiket={cevir('yeniobje.dir-yol')} yer="/u01/app/oracle/dosyalar" deger={d.yol} degisti={(yol) => degis({ yol })} />
          <Metin alan="yetkililer" etiket={cevir('yeniobje.dir-yetkililer')} yer="APP_USER, ETL_USER" deger={d.yetkililer} degisti={(yetkililer) => degis({ yetkililer })} />
          <Kutu alan="okuma" etiket={cevir('yeniobje.dir-okuma')} deger={d.okuma} degisti={(okuma) => degis({ okuma })} />
          <Kutu alan="yazma" etiket={cevir('yeniobje.dir-yazma')} deger={d.yazma} degisti={(yazma) => degis({ yazma })} />
          <Not anahtar="yeniobje.dba-notu" />
        </>
      );
    case 'user':
      return (
        <>
          <Metin alan="sifre" sifre etiket={cevir('yeniobje.user-sifre')} deger={d.sifre} degisti={(sifre) => degis({ sifre })} />
          <Metin alan="profil" etiket={cevir('yeniobje.user-profil')} yer="DEFAULT" deger={d.profil} degisti={(profil) => degis({ profil })} />
          <Metin alan="varsayilan-ts" etiket={cevir('yeniobje.user-varsayilan-ts')} yer="USERS" deger={d.varsayilanTs} degisti={(varsayilanTs) => degis({ varsayilanTs })} />
          <Metin alan="gecici-ts" etiket={cevir('yeniobje.user-gecici-ts')} yer="TEMP" deger={d.geciciTs} degisti={(geciciTs) => degis({ geciciTs })} />
          <Metin alan="kota" etiket={cevir('yeniobje.user-kota')} yer="UNLIMITED, 500M" ipucu="UNLIMITED, 500M, 2G" deger={d.kota} degisti={(kota) => degis({ kota })} />
          <Kutu alan="kilitli" etiket={cevir('yeniobje.user-kilitli')} deger={d.kilitli} degisti={(kilitli) => degis({ kilitli })} />
          <Yetkiler d={d} degis={degis} />
          <Not anahtar="yeniobje.dba-notu" />
        </>
      );
    case 'role':
      return (
        <>
          <Metin alan="sifre" sifre etiket={cevir('yeniobje.role-sifre')} deger={d.sifre} degisti={(sifre) => degis({ sifre })} />
          <Yetkiler d={d} degis={degis} />
          <Metin alan="yetkililer" etiket={cevir('yeniobje.role-verilecekler')} yer="APP_USER, REPORT_USER" deger={d.yetkililer} degisti={(yetkililer) => degis({ yetkililer })} />
          <Not anahtar="yeniobje.dba-notu" />
        </>
      );
    default:
      return null;
  }
}
