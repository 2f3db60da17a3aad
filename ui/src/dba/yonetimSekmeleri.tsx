// The administration tabs of the DBA panel: users with their profiles' limits, the backup
// history, the Resource Manager's plans and the audit trail. Each is a row of the panel's tab
// host: how it loads, what of its state reloads it, and how it draws.
import {
  aqKuyruklar, dbaAudit, dbaKullanicilar, dbaResourceManager, dbaRman, invalidListesi, parametreler, topluDerle,
  type DenetimIzi, type DenetimKayitlari, type Kullanicilar, type ResourceManager, type RmanGecmisi, type SozlukSatiri,
} from '../api/komutlar';
import { useState } from 'react';
import { cevir, objeTipiEtiketi } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import { OnayDiyalogu } from './diyaloglar';
import { HesapDiyalogu, type HesapEylemi } from './HesapDiyalogu';
import { sayiYaz } from '../dil/bicim';
import { Ikon } from '../ortak/Ikon';
import { hucre, type DbaSekmesi } from './mantik';
import type { SekmeBaglami, SekmeSatiri } from './sekmeSatiri';
import {
  AUDIT_SATIRLARI, AUDIT_VARSAYILAN, cpuPayi, denetimObjesi, denetimSorunlu, derlemeKapsami, derlemeMesajlari, invalidSemalari, invalidSuz,
  istisnaKuyrugu, kilitliMi, kuyrukSorunlu, parametreSuz, rmanSorunlu, yedekBozuk,
} from './yonetimMantik';

const liste = (v: unknown): SozlukSatiri[] => (Array.isArray(v) ? (v as SozlukSatiri[]) : []);
const sayi = (v: string) => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};
const boyut = (r: SozlukSatiri, ad: string) => `${sayiYaz(sayi(hucre(r, ad)))} MB`;

function Basliklar({ anahtarlar }: { anahtarlar: readonly string[] }) {
  return (
    <thead>
      <tr>
        {anahtarlar.map((k, i) => (
          <th key={`${k}-${i}`}>{k === '' ? '' : cevir(k)}</th>
        ))}
      </tr>
    </thead>
  );
}

function Kesik({ metin, sinif = '' }: { metin: string; sinif?: string }) {
  return (
    <td className={`kesik ${sinif}`.trim()} title={metin}>
      {metin}
    </td>
  );
}

function KullanicilarSekmesi({ veri, baglanti, prod, mesaj, yenile }: SekmeBaglami) {
  const [eylem, eylemAyarla] = useState<HesapEylemi | null>(null);
  const v = veri as Partial<Kullanicilar> | null | undefined;
  const kullanicilar = liste(v?.kullanicilar);
  const profiller = liste(v?.profiller);
  return (
    <div className="dba-kullanicilar">
      <section>
        <h3>{cevir('dba.k-baslik')}</h3>
        <table className="dba-tablo" data-alan="kullanicilar">
          <Basliklar
            anahtarlar={['ortak.owner', 'dba.k-durum', 'dba.k-profil', 'dba.k-varsayilan-ts', 'dba.k-temp-ts', 'dba.k-olusturma', 'dba.k-sifre-bitis', 'dba.k-kilit-tarihi', 'dba.k-eylem']}
          />
          <tbody>
            {kullanicilar.map((r, n) => {
              const kilitli = kilitliMi(r);
              return (
                <tr key={n} className={kilitli ? 'sorun' : ''} data-kullanici={hucre(r, 'USERNAME')}>
                  <td>{hucre(r, 'USERNAME')}</td>
                  <td className={kilitli ? 'sorun-deger' : 'soluk'}>{hucre(r, 'ACCOUNT_STATUS')}</td>
                  <td>{hucre(r, 'PROFILE')}</td>
                  <td className="soluk">{hucre(r, 'DEFAULT_TABLESPACE')}</td>
                  <td className="soluk">{hucre(r, 'TEMPORARY_TABLESPACE')}</td>
                  <td className="soluk">{hucre(r, 'OLUSTURULMA')}</td>
                  <td className="soluk">{hucre(r, 'SIFRE_BITIS')}</td>
                  <td className="soluk">{hucre(r, 'KILIT_TARIHI')}</td>
                  <td>
                    {kilitli && (
                      <button type="button" className="ikon-dugme" data-eylem="k-unlock" title={cevir('dba.k-unlock')} aria-label={cevir('dba.k-unlock')} onClick={() => eylemAyarla({ tur: 'kilit', kullanici: hucre(r, 'USERNAME') })}>
                        <Ikon ad="kilit-acik" boyut={14} />
                      </button>
                    )}
                    <button type="button" className="ikon-dugme" data-eylem="k-sifre" title={cevir('dba.k-sifre-degistir')} aria-label={cevir('dba.k-sifre-degistir')} onClick={() => eylemAyarla({ tur: 'sifre', kullanici: hucre(r, 'USERNAME') })}>
                      <Ikon ad="anahtar" boyut={14} />
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </section>
      <section>
        <h3>{cevir('dba.profil-baslik')}</h3>
        <table className="dba-tablo" data-alan="profiller">
          <Basliklar anahtarlar={['dba.k-profil', 'dba.profil-kaynak', 'dba.profil-tip', 'dba.profil-limit']} />
          <tbody>
            {profiller.map((r, n) => (
              <tr key={n}>
                <td>{hucre(r, 'PROFILE')}</td>
                <td>{hucre(r, 'RESOURCE_NAME')}</td>
                <td className="soluk">{hucre(r, 'RESOURCE_TYPE')}</td>
                <td>
                  <b>{hucre(r, 'LIMIT')}</b>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      {eylem && (
        <HesapDiyalogu
          eylem={eylem}
          baglanti={baglanti}
          prod={prod}
          kapat={() => eylemAyarla(null)}
          tamam={(sonuc) => {
            eylemAyarla(null);
            mesaj(sonuc);
            yenile();
          }}
        />
      )}
    </div>
  );
}

function RmanSekmesi({ veri }: SekmeBaglami) {
  const v = veri as Partial<RmanGecmisi> | null | undefined;
  const joblar = liste(v?.joblar);
  const dosyalar = liste(v?.datafileler);
  return (
    <div className="dba-rman">
      <section>
        <h3>{cevir('dba.rman-job-baslik')}</h3>
        {joblar.length === 0 ? (
          <p className="soluk">{cevir('dba.rman-job-yok')}</p>
        ) : (
          <table className="dba-tablo" data-alan="rman-joblar">
            <Basliklar
              anahtarlar={['dba.rman-oturum', 'dba.rman-baslangic', 'dba.rman-bitis', 'ortak.durum', 'dba.rman-tip', 'dba.rman-girdi', 'dba.rman-cikti', 'dba.rman-sure']}
            />
            <tbody>
              {joblar.map((r, n) => {
                const sorun = rmanSorunlu(r);
                return (
                  <tr key={n} className={sorun ? 'sorun' : ''}>
                    <td>{hucre(r, 'SESSION_KEY')}</td>
                    <td className="soluk">{hucre(r, 'BASLANGIC')}</td>
                    <td className="soluk">{hucre(r, 'BITIS')}</td>
                    <td className={sorun ? 'sorun-deger' : ''}>{hucre(r, 'STATUS')}</td>
                    <td>{hucre(r, 'INPUT_TYPE')}</td>
                    <td>{boyut(r, 'INPUT_MB')}</td>
                    <td>{boyut(r, 'OUTPUT_MB')}</td>
                    <td>{hucre(r, 'DAKIKA')}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
      </section>
      <section>
        <h3>{cevir('dba.rman-datafile-baslik')}</h3>
        {dosyalar.length === 0 ? (
          <p className="soluk">{cevir('dba.rman-datafile-yok')}</p>
        ) : (
          <table className="dba-tablo" data-alan="rman-datafile">
            <Basliklar anahtarlar={['dba.rman-dosya', 'dba.rman-tamamlanma', 'dba.ts-toplam', 'dba.rman-seviye', 'ortak.durum']} />
            <tbody>
              {dosyalar.map((r, n) => (
                <tr key={n}>
                  <td>{hucre(r, 'FILE#')}</td>
                  <td className="soluk">{hucre(r, 'TAMAMLANMA')}</td>
                  <td>{boyut(r, 'MB')}</td>
                  <td>{hucre(r, 'INCREMENTAL_LEVEL')}</td>
                  {yedekBozuk(r) ? <td className="sorun-deger">CORRUPT</td> : <td className="soluk">OK</td>}
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}

function ResourceManagerSekmesi({ veri }: SekmeBaglami) {
  const v = veri as Partial<ResourceManager> | null | undefined;
  const aktif = liste(v?.aktifPlan);
  const planlar = liste(v?.planlar);
  const directifler = liste(v?.directifler);
  return (
    <div className="dba-rm">
      <section>
        <h3>{cevir('dba.rm-aktif-plan-baslik')}</h3>
        {aktif.length === 0 ? (
          <p className="soluk">{cevir('dba.rm-aktif-plan-yok')}</p>
        ) : (
          aktif.map((r, n) => (
            <div key={n} data-alan="rm-aktif">
              <b>{hucre(r, 'NAME')}</b>
              {hucre(r, 'IS_TOP_PLAN') === 'TRUE' && <span className="soluk">{` (${cevir('dba.rm-top-plan')})`}</span>}
            </div>
          ))
        )}
      </section>
      <section>
        <h3>{cevir('dba.rm-planlar-baslik')}</h3>
        {planlar.length === 0 ? (
          <p className="soluk">{cevir('dba.rm-planlar-yok')}</p>
        ) : (
          <table className="dba-tablo dba-rm-planlar" data-alan="rm-planlar">
            <Basliklar anahtarlar={['dba.rm-plan', 'dba.rm-zorunlu', 'ortak.aciklama']} />
            <tbody>
              {planlar.map((r, n) => (
                <tr key={n}>
                  <td title={hucre(r, 'PLAN')}>{hucre(r, 'PLAN')}</td>
                  <td>{hucre(r, 'MANDATORY')}</td>
                  <Kesik metin={hucre(r, 'COMMENTS')} sinif="soluk" />
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
      <section>
        <h3>{cevir('dba.rm-directif-baslik')}</h3>
        {directifler.length === 0 ? (
          <p className="soluk">{cevir('dba.rm-directif-yok')}</p>
        ) : (
          <table className="dba-tablo dba-rm-directifler" data-alan="rm-directifler">
            <Basliklar anahtarlar={['dba.rm-plan', 'dba.rm-grup', 'dba.rm-cpu-p1', 'dba.rm-paralel-limit', 'ortak.aciklama']} />
            <tbody>
              {directifler.map((r, n) => (
                <tr key={n}>
                  <td title={hucre(r, 'PLAN')}>{hucre(r, 'PLAN')}</td>
                  <td title={hucre(r, 'GROUP_OR_SUBPLAN')}>{hucre(r, 'GROUP_OR_SUBPLAN')}</td>
                  <td>{cpuPayi(r)}</td>
                  <td>{hucre(r, 'PARALLEL_DEGREE_LIMIT_P1')}</td>
                  <Kesik metin={hucre(r, 'COMMENTS')} sinif="soluk" />
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}

const auditSatir = (d: Readonly<Record<string, unknown>>): number => (typeof d.auditSatir === 'number' ? d.auditSatir : AUDIT_VARSAYILAN);
const auditArama = (d: Readonly<Record<string, unknown>>): string => (typeof d.auditArama === 'string' ? d.auditArama : '');
/** The trail the user chose; none leaves it to the database (the unified one where it has records). */
const auditIzi = (d: Readonly<Record<string, unknown>>): DenetimIzi | null =>
  d.auditIz === 'unified' || d.auditIz === 'geleneksel' ? d.auditIz : null;

function AuditSekmesi({ veri, durum, durumAyarla, yenile }: SekmeBaglami) {
  const v = veri as Partial<DenetimKayitlari> | null | undefined;
  const satirlar = liste(v?.satirlar);
  const gosterilen = v?.iz === 'unified' || v?.iz === 'geleneksel' ? v.iz : null;
  const yazilan = typeof durum.auditYazilan === 'string' ? durum.auditYazilan : '';
  // applying the text already applied loads again: the button is also the tab's refresh
  const uygula = () => (yazilan === auditArama(durum) ? yenile() : durumAyarla('auditArama', yazilan));
  return (
    <div className="dba-audit">
      <div className="dba-arac-satiri">
        <input
          data-alan="audit-ara"
          placeholder={cevir('dba.audit-ara')}
          aria-label={cevir('dba.audit-ara')}
          value={yazilan}
          onChange={(e) => durumAyarla('auditYazilan', e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') uygula();
          }}
        />
        <select data-alan="audit-satir" value={auditSatir(durum)} onChange={(e) => durumAyarla('auditSatir', Number(e.target.value))}>
          {AUDIT_SATIRLARI.map((n) => (
            <option key={n} value={n}>{`${n} ${cevir('dba.alert-satir')}`}</option>
          ))}
        </select>
        <button type="button" data-eylem="audit-ara" title={cevir('dba.alert-yenile')} aria-label={cevir('dba.alert-yenile')} onClick={uygula}>
          <Ikon ad="bul" boyut={14} />
        </button>
        <select
          data-alan="audit-iz"
          aria-label={cevir('dba.audit-iz-secimi')}
          value={auditIzi(durum) ?? ''}
          onChange={(e) => durumAyarla('auditIz', e.target.value === '' ? null : e.target.value)}
        >
          <option value="">{cevir('dba.audit-iz-otomatik')}</option>
          <option value="unified">{cevir('dba.audit-iz-unified')}</option>
          <option value="geleneksel">{cevir('dba.audit-iz-geleneksel')}</option>
        </select>
        {gosterilen && (
          <span className="soluk" data-alan="audit-gosterilen" data-iz={gosterilen}>
            {cevir(gosterilen === 'unified' ? 'dba.audit-gosterilen-unified' : 'dba.audit-gosterilen-geleneksel')}
          </span>
        )}
      </div>
      {satirlar.length === 0 ? (
        <p className="soluk">{cevir(gosterilen === 'unified' ? 'dba.audit-bos-unified' : 'dba.audit-bos')}</p>
      ) : (
        <table className="dba-tablo" data-alan="audit-tablo">
          <Basliklar
            anahtarlar={['dba.audit-zaman', 'dba.o-kullanici', 'dba.audit-eylem', 'dba.audit-obje', 'dba.audit-sonuc', 'dba.audit-os-kullanici', 'dba.audit-terminal']}
          />
          <tbody>
            {satirlar.map((r, n) => {
              const sorun = denetimSorunlu(r);
              return (
                <tr key={n} className={sorun ? 'sorun' : ''}>
                  <td className="soluk">{hucre(r, 'ZAMAN')}</td>
                  <td>{hucre(r, 'USERNAME')}</td>
                  <td>{hucre(r, 'ACTION_NAME')}</td>
                  <td>{denetimObjesi(r)}</td>
                  <td className={sorun ? 'sorun-deger' : ''}>{hucre(r, 'RETURNCODE')}</td>
                  <td className="soluk">{hucre(r, 'OS_USERNAME')}</td>
                  <td className="soluk">{hucre(r, 'TERMINAL')}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}

function AqSekmesi({ veri }: SekmeBaglami) {
  const satirlar = liste(veri);
  if (satirlar.length === 0) return <p className="soluk">{cevir('dba.aq-bos')}</p>;
  return (
    <table className="dba-tablo" data-alan="aq-tablo">
      <Basliklar anahtarlar={['ortak.owner', 'dba.aq-kuyruk', 'ortak.tip', 'dba.aq-hazir', 'dba.aq-bekleyen', 'dba.aq-gecmis', '']} />
      <tbody>
        {satirlar.map((r, n) => {
          const hazir = sayi(hucre(r, 'HAZIR'));
          const gecmis = sayi(hucre(r, 'SURESI_GECMIS'));
          return (
            <tr key={n} className={kuyrukSorunlu(r) ? 'sorun' : ''}>
              <td>{hucre(r, 'OWNER')}</td>
              <td>
                {hucre(r, 'KUYRUK')}
                {istisnaKuyrugu(r) && <span className="dba-etiket">EXCEPTION</span>}
              </td>
              <td className="soluk">{hucre(r, 'QUEUE_TYPE')}</td>
              <td>{hazir > 0 ? <b>{sayiYaz(hazir)}</b> : sayiYaz(hazir)}</td>
              <td>{sayiYaz(sayi(hucre(r, 'BEKLEYEN')))}</td>
              <td className={gecmis > 0 ? 'sorun-deger' : ''}>{sayiYaz(gecmis)}</td>
              <td className="soluk">{`${hucre(r, 'ENQUEUE_ENABLED')}/${hucre(r, 'DEQUEUE_ENABLED')}`}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function ParametreSekmesi({ veri, durum, durumAyarla }: SekmeBaglami) {
  const sapanlar = durum.paramSapan !== false;
  const arama = typeof durum.paramArama === 'string' ? durum.paramArama : '';
  const satirlar = parametreSuz(liste(veri), sapanlar, arama);
  return (
    <div className="dba-parametre">
      <div className="dba-arac-satiri">
        <label className="dba-onay-kutusu">
          <input type="checkbox" data-alan="param-sapan" checked={sapanlar} onChange={(e) => durumAyarla('paramSapan', e.target.checked)} />
          {cevir('dba.param-sapan')}
        </label>
        <input data-alan="param-ara" placeholder={cevir('dba.param-ara')} aria-label={cevir('dba.param-ara')} value={arama} onChange={(e) => durumAyarla('paramArama', e.target.value)} />
      </div>
      <table className="dba-tablo" data-alan="param-tablo">
        <Basliklar anahtarlar={['dba.param-ad', 'dba.param-deger', 'dba.param-varsayilan', 'dba.param-aciklama']} />
        <tbody>
          {satirlar.map((r, n) => {
            const deger = hucre(r, 'DISPLAY_VALUE') || hucre(r, 'VALUE');
            const degisik = hucre(r, 'ISDEFAULT') === 'FALSE';
            return (
              <tr key={n} className={degisik ? 'degisik' : ''}>
                <td title={hucre(r, 'NAME')}>{hucre(r, 'NAME')}</td>
                <td title={deger}>
                  <b>{deger}</b>
                </td>
                <td className="soluk">{cevir(degisik ? 'dba.param-hayir' : 'dba.param-evet')}</td>
                <Kesik metin={hucre(r, 'DESCRIPTION')} sinif="soluk" />
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

function InvalidSekmesi({ veri, durum, durumAyarla, baglanti, prod, mesaj, yenile }: SekmeBaglami) {
  const [onay, onayAyarla] = useState(false);
  const [derleniyor, derleniyorAyarla] = useState(false);
  const hepsi = liste(veri);
  const sema = typeof durum.invalidSema === 'string' ? durum.invalidSema : '';
  const semalar = invalidSemalari(hepsi);
  const satirlar = invalidSuz(hepsi, sema);
  const derle = () => {
    onayAyarla(false);
    derleniyorAyarla(true);
    const objeler = satirlar.map((r) => ({ owner: hucre(r, 'OWNER'), ad: hucre(r, 'OBJECT_NAME'), tip: hucre(r, 'OBJECT_TYPE') }));
    topluDerle(baglanti, objeler).then(
      (s) => {
        const m = derlemeMesajlari(s, (k, ...a) => cevir(k, ...a), objeTipiEtiketi);
        for (const h of m.hatalar) mesaj(h, true);
        mesaj(m.ozet);
        derleniyorAyarla(false);
        yenile();
      },
      (e: unknown) => {
        mesaj(cevir('dba.eylem-hatasi', cevir('dba.toplu-derle-baslik'), hataMetni(e)), true);
        derleniyorAyarla(false);
      },
    );
  };
  return (
    <div className="dba-invalid">
      <div className="dba-arac-satiri">
        <span className="soluk" data-alan="invalid-sayi">
          {cevir('dba.invalid-sayi', sayiYaz(satirlar.length))}
        </span>
        <select data-alan="invalid-sema" value={sema} onChange={(e) => durumAyarla('invalidSema', e.target.value)}>
          <option value="">{cevir('dba.invalid-tum-semalar', sayiYaz(semalar.length))}</option>
          {semalar.map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
        <button
          type="button"
          data-eylem="hepsini-derle"
          title={cevir(derleniyor ? 'dba.derleniyor' : 'dba.hepsini-derle')}
          disabled={derleniyor || satirlar.length === 0}
          onClick={() => onayAyarla(true)}
        >
          {cevir(derleniyor ? 'dba.derleniyor' : 'dba.hepsini-derle')}
        </button>
      </div>
      {hepsi.length === 0 ? (
        <p className="soluk">{cevir('dba.invalid-yok')}</p>
      ) : (
        <table className="dba-tablo" data-alan="invalid-tablo">
          <Basliklar anahtarlar={['ortak.owner', 'dba.obje', 'ortak.tip', 'dba.son-ddl']} />
          <tbody>
            {satirlar.map((r, n) => (
              <tr key={n} className="sorun">
                <td>{hucre(r, 'OWNER')}</td>
                <td>{hucre(r, 'OBJECT_NAME')}</td>
                <td>{objeTipiEtiketi(hucre(r, 'OBJECT_TYPE'))}</td>
                <td className="soluk">{hucre(r, 'SON_DDL')}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {onay && (
        <OnayDiyalogu
          baslik={cevir('dba.toplu-derle-baslik')}
          detay={cevir('dba.toplu-derle-detay', sayiYaz(satirlar.length), derlemeKapsami(satirlar))}
          prod={prod}
          kapat={() => onayAyarla(false)}
          onayla={derle}
        />
      )}
    </div>
  );
}

/** The tabs this module draws; the panel's host takes a tab from here when it has no view of its own for it. */
export const YONETIM_SEKMELERI: Partial<Record<DbaSekmesi, SekmeSatiri>> = {
  aq: { yukle: (b) => aqKuyruklar(b), Gorunum: AqSekmesi },
  parametre: { yukle: (b) => parametreler(b), Gorunum: ParametreSekmesi },
  invalid: { yukle: (b) => invalidListesi(b, null), Gorunum: InvalidSekmesi },
  kullanicilar: { yukle: (b) => dbaKullanicilar(b), Gorunum: KullanicilarSekmesi },
  rman: { yukle: (b) => dbaRman(b), Gorunum: RmanSekmesi },
  resourceManager: { yukle: (b) => dbaResourceManager(b), Gorunum: ResourceManagerSekmesi },
  audit: {
    yukle: (b, d) => dbaAudit(b, auditArama(d), auditSatir(d), auditIzi(d)),
    anahtar: (d) => `${auditArama(d)}\n${auditSatir(d)}\n${auditIzi(d) ?? ''}`,
    Gorunum: AuditSekmesi,
  },
};
