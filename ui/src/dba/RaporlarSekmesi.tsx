// The Reports tab: the built-in reports and the user's library of read-only report queries by
// category, a form for a new one, the exchange file out and in, a report run on the active
// connection, and its result saved as CSV or PDF. A report imported from a file shows its SQL
// for confirmation before its first run.
import { useEffect, useRef, useState } from 'react';
import type { SozlukSatiri } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { dilYereli } from '../ayarlar/etkinDil';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import {
  baytKaydet, csvMetni, dbaRaporCalistir, deger, disaAktarMetni, gruplar, hazirAdi, iceAktar, kategoriAdi, kolonlar, kutuphaneOku,
  metinKaydet, onaysizlar, raporEkle, raporOnaylandi, raporPdf, raporSil, raporTanimlariDosyasiAc, raporYap, taban64,
  type RaporKaydi,
} from './raporMantik';

export interface RaporlarSekmesiOzellikleri {
  baglanti: string;
  /** Grows each time the tab loads: the library is read again from local storage. */
  yukleme: number;
}

interface Gosterilen {
  ad: string;
  baslik: string;
  sql: string;
}

export function RaporlarSekmesi({ baglanti, yukleme }: RaporlarSekmesiOzellikleri) {
  const [kutuphane, kutuphaneAyarla] = useState<RaporKaydi[]>(() => kutuphaneOku());
  const [onaysiz, onaysizAyarla] = useState<Set<string>>(() => onaysizlar());
  const [form, formAyarla] = useState(false);
  const [ad, adAyarla] = useState('');
  const [kategori, kategoriAyarla] = useState('');
  const [sql, sqlAyarla] = useState('');
  const [iceSonuc, iceSonucAyarla] = useState<string | null>(null);
  const [kayitSonuc, kayitSonucAyarla] = useState<string | null>(null);
  const [gosterilen, gosterilenAyarla] = useState<Gosterilen | null>(null);
  const [calisan, calisanAyarla] = useState(0);
  const [hata, hataAyarla] = useState<string | null>(null);
  const [sonuc, sonucAyarla] = useState<SozlukSatiri[] | null>(null);
  const [onay, onayAyarla] = useState<RaporKaydi | null>(null);
  const son = useRef(0);
  const zamanlayicilar = useRef<ReturnType<typeof setTimeout>[]>([]);
  useEffect(() => () => zamanlayicilar.current.forEach(clearTimeout), []);

  const oku = () => {
    kutuphaneAyarla(kutuphaneOku());
    onaysizAyarla(onaysizlar());
  };
  useEffect(oku, [yukleme]);

  // a line shown for a while; a newer line of the same place is not cut short by the older timer
  const sureNo = useRef(new Map<(m: string | null) => void, number>());
  const sureli = (ayarla: (m: string | null) => void, metin: string, ms: number) => {
    const no = (sureNo.current.get(ayarla) ?? 0) + 1;
    sureNo.current.set(ayarla, no);
    ayarla(metin);
    zamanlayicilar.current.push(
      setTimeout(() => {
        if (sureNo.current.get(ayarla) === no) ayarla(null);
      }, ms),
    );
  };

  const kaydetForm = () => {
    raporEkle(raporYap(ad, kategori, sql, Date.now()));
    oku();
    adAyarla('');
    kategoriAyarla('');
    sqlAyarla('');
    formAyarla(false);
  };

  const calistir = (r: { ad: string; baslik: string; sql: string }) => {
    const no = ++son.current;
    gosterilenAyarla(r);
    calisanAyarla((n) => n + 1);
    hataAyarla(null);
    sonucAyarla(null);
    dbaRaporCalistir(baglanti, r.sql).then(
      (satirlar) => {
        if (no === son.current) sonucAyarla(Array.isArray(satirlar) ? satirlar : []);
        calisanAyarla((n) => n - 1);
      },
      (e: unknown) => {
        if (no === son.current) hataAyarla(hataMetni(e));
        calisanAyarla((n) => n - 1);
      },
    );
  };

  const kayitliCalistir = (r: RaporKaydi) => {
    if (onaysiz.has(r.id)) onayAyarla(r);
    else calistir({ ad: r.ad, baslik: r.ad, sql: r.sql });
  };

  const disaAktar = () => {
    if (kutuphane.length === 0) return;
    void metinKaydet(disaAktarMetni(kutuphane), 'dba-raporlari.json').catch((e: unknown) => hataAyarla(hataMetni(e)));
  };

  const iceAl = () => {
    raporTanimlariDosyasiAc().then(
      (d) => {
        if (!d || typeof d.icerik !== 'string') return;
        const { eklenen, atlanan } = iceAktar(d.icerik, Date.now());
        oku();
        sureli(iceSonucAyarla, cevir('dba.rapor-ice-aktar-sonuc', eklenen, atlanan), 4000);
      },
      (e: unknown) => sureli(iceSonucAyarla, cevir('dba.rapor-ice-aktar-hatasi', hataMetni(e)), 4000),
    );
  };

  const kaydedildi = (r: { ad?: string } | null) => {
    if (r?.ad) sureli(kayitSonucAyarla, cevir('grid.aktar-tamam', r.ad), 3000);
  };
  const csvKaydet = () => {
    if (!gosterilen || !sonuc) return;
    metinKaydet(csvMetni(sonuc), `${gosterilen.baslik}.csv`).then(kaydedildi, (e: unknown) => hataAyarla(hataMetni(e)));
  };
  const pdfKaydet = () => {
    if (!gosterilen || !sonuc) return;
    const b = raporPdf(gosterilen.baslik, sonuc, new Date().toLocaleString(dilYereli()));
    baytKaydet(taban64(b), `${gosterilen.baslik}.pdf`).then(kaydedildi, (e: unknown) => hataAyarla(hataMetni(e)));
  };

  const adDolu = ad.trim() !== '';
  const sqlDolu = sql.trim() !== '';
  const k = sonuc ? kolonlar(sonuc) : [];
  return (
    <div className="dba-raporlar">
      <div className="dba-rapor-arac">
        <button type="button" data-eylem="rapor-yeni" title={cevir(form ? 'ortak.vazgec' : 'dba.rapor-yeni')} onClick={() => formAyarla(!form)}>
          {form ? '✕' : '+'}
        </button>
        <button type="button" data-eylem="rapor-disa-aktar" disabled={kutuphane.length === 0} onClick={disaAktar}>
          {cevir('dba.rapor-disa-aktar')}
        </button>
        <button type="button" data-eylem="rapor-ice-aktar" onClick={iceAl}>
          {cevir('dba.rapor-ice-aktar')}
        </button>
      </div>
      {iceSonuc && <p className="soluk" data-alan="rapor-ice-sonuc">{iceSonuc}</p>}
      {form && (
        <div className="dba-rapor-form">
          <label>
            {cevir('dba.rapor-ad')}
            <input data-alan="rapor-ad" value={ad} onChange={(e) => adAyarla(e.target.value)} autoFocus />
          </label>
          <label>
            {cevir('dba.rapor-kategori')}
            <input data-alan="rapor-kategori" value={kategori} onChange={(e) => kategoriAyarla(e.target.value)} />
          </label>
          <label>
            {cevir('dba.rapor-sql')}
            <textarea data-alan="rapor-sql" rows={4} value={sql} onChange={(e) => sqlAyarla(e.target.value)} spellCheck={false} />
          </label>
          <button type="button" data-eylem="rapor-kaydet" disabled={!adDolu || !sqlDolu} onClick={kaydetForm}>
            {cevir('ortak.kaydet')}
          </button>
        </div>
      )}
      {gruplar(kutuphane).map((g) => (
        <section key={g.kategori} className="dba-rapor-grup" data-kategori={g.kategori}>
          <h4>{kategoriAdi(g.kategori)}</h4>
          {g.hazirlar.map((h) => (
            <div key={`h:${h.ad}`} className="dba-rapor-satir">
              <a href="#" data-rapor={h.ad} onClick={(e) => { e.preventDefault(); calistir({ ad: h.ad, baslik: hazirAdi(h.ad), sql: h.sql }); }}>
                {hazirAdi(h.ad)}
              </a>
            </div>
          ))}
          {g.kayitlilar.map((r) => (
            <div key={r.id} className="dba-rapor-satir" data-id={r.id}>
              <a href="#" data-rapor={r.ad} onClick={(e) => { e.preventDefault(); kayitliCalistir(r); }}>
                {r.ad}
              </a>
              {onaysiz.has(r.id) && <span className="soluk dba-rapor-ice">{cevir('dba.rapor-ice-aktarilan')}</span>}
              <button
                type="button"
                className="tehlike"
                data-eylem="rapor-sil"
                title={cevir('ortak.sil')}
                aria-label={cevir('ortak.sil')}
                onClick={() => {
                  raporSil(r.id);
                  oku();
                }}
              >
                ✕
              </button>
            </div>
          ))}
        </section>
      ))}
      {calisan > 0 && <p className="soluk" data-alan="rapor-calisiyor">{cevir('dba.rapor-calisiyor')}</p>}
      {hata && <p className="dba-hata-metni" role="alert" data-alan="rapor-hata">{hata}</p>}
      {gosterilen && sonuc && (
        <section className="dba-rapor-sonuc" data-alan="rapor-sonuc">
          <h3>{gosterilen.baslik}</h3>
          <div className="dba-rapor-arac">
            <button type="button" data-eylem="rapor-csv" title={cevir('dba.rapor-kaydet-csv')} aria-label={cevir('dba.rapor-kaydet-csv')} onClick={csvKaydet}>
              CSV
            </button>
            <button type="button" data-eylem="rapor-pdf" title={cevir('dba.rapor-kaydet-pdf')} aria-label={cevir('dba.rapor-kaydet-pdf')} onClick={pdfKaydet}>
              PDF
            </button>
            {kayitSonuc && <span className="soluk" data-alan="rapor-kayit-sonuc">{kayitSonuc}</span>}
          </div>
          {sonuc.length === 0 ? (
            <p className="soluk">{cevir('dba.rapor-sonuc-bos')}</p>
          ) : (
            <table className="dba-tablo">
              <thead>
                <tr>
                  {k.map((a) => (
                    <th key={a}>{a}</th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {sonuc.map((s, i) => (
                  <tr key={i}>
                    {k.map((a) => (
                      <td key={a}>{deger(s, a)}</td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </section>
      )}
      {onay && (
        <Diyalog
          baslik={cevir('dba.rapor-onay-baslik')}
          kapat={() => onayAyarla(null)}
          sinif="dba-rapor-onay"
          altlik={
            <>
              <button
                type="button"
                data-eylem="rapor-onay-calistir"
                onClick={() => {
                  const r = onay;
                  onayAyarla(null);
                  raporOnaylandi(r.id);
                  onaysizAyarla(onaysizlar());
                  calistir({ ad: r.ad, baslik: r.ad, sql: r.sql });
                }}
              >
                {cevir('dba.rapor-onay-calistir')}
              </button>
              <button type="button" data-eylem="rapor-onay-vazgec" onClick={() => onayAyarla(null)} autoFocus>
                {cevir('ortak.vazgec')}
              </button>
            </>
          }
        >
          <p>{cevir('dba.rapor-onay-metin')}</p>
          <p>
            <b>{onay.ad}</b>
          </p>
          <pre className="dba-rapor-onay-sql" data-alan="rapor-onay-sql">{onay.sql}</pre>
        </Diyalog>
      )}
    </div>
  );
}
