// The run panel: the run's title and percentage, its counters, the jobs, the errors, and the
// buttons that pause, resume, cancel, open the folder or go back to the wizard.
import { useState } from 'react';
import type { KosuOzeti } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { baytYaz, hizlar, kalanMs, notMetni, sureMetni, yuzde } from './kosu';

export interface KosuPaneliOzellikleri {
  ozet: KosuOzeti;
  baglanti: string;
  duraklat: (durum: boolean) => void;
  iptal: () => void;
  klasorAc: (yol: string) => void;
  yeni: () => void;
}

const NOKTA: Record<string, string> = { tamam: 'yesil', kosuyor: 'vurgu', hata: 'kirmizi' };

export function KosuPaneli({ ozet: o, baglanti, duraklat, iptal, klasorAc, yeni }: KosuPaneliOzellikleri) {
  const [hatalar, hatalarAyarla] = useState(false);
  const [soru, soruAyarla] = useState(false);
  const y = yuzde(o);
  const kalan = kalanMs(o);
  const hiz = hizlar(o);
  const iptalEdiliyor = o.iptal && !o.bitti;
  // The archive or the single file when the run left one: what was written, shown selected.
  const cikti = o.cikti || o.dizin;
  const baslik = !o.bitti
    ? cevir('exp.kosu-baslik', baglanti, o.dizin)
    : o.iptal
      ? cevir('exp.kosu-iptal')
      : o.hata
        ? cevir('exp.kosu-hata', notMetni(o.hata))
        : cevir('exp.kosu-bitti', cikti);
  const not = o.bitti ? '' : iptalEdiliyor ? cevir('exp.iptal-ediliyor') : o.duraklatildi ? cevir('exp.duraklatildi') : cevir('exp.kosu-not');
  return (
    <section className="export-kosu" data-testid="export-kosu">
      <div className="export-kosu-ust">
        <strong data-testid="export-kosu-baslik">{baslik}</strong>
        <span className="export-yuzde" data-testid="export-yuzde">
          {y}%
        </span>
      </div>
      <div className="export-cubuk">
        <div className={`export-cubuk-dolu${o.hata && !o.iptal ? ' hatali' : ''}`} style={{ width: `${y}%` }} />
      </div>
      <div className="export-sayaclar">
        <div>
          <small>{cevir('exp.sayac-objeler')}</small>
          <span data-testid="export-sayac-objeler">
            {sayiYaz(o.biten)} / {sayiYaz(o.toplam)}
          </span>
        </div>
        <div>
          <small>{cevir('exp.sayac-satir')}</small>
          <span data-testid="export-sayac-satir">{sayiYaz(o.satir)}</span>
        </div>
        <div>
          <small>{cevir('exp.sayac-yazilan')}</small>
          <span data-testid="export-sayac-yazilan">
            {baytYaz(o.bayt)} · {cevir('exp.sayac-dosya', sayiYaz(o.dosyaSayisi))}
          </span>
        </div>
        <div>
          <small>{cevir('exp.sayac-hiz')}</small>
          <span>
            {hiz.satir} {cevir('exp.birim.satir')}/s · {hiz.bayt}/s
          </span>
        </div>
        <div>
          <small>{cevir('exp.sayac-sure')}</small>
          <span>
            {sureMetni(o.sureMs)}
            {kalan !== null && (
              <span className="export-kalan" data-testid="export-kalan-sure">
                {' '}
                {cevir('exp.kalan-sure', sureMetni(kalan))}
              </span>
            )}
            {o.hatali > 0 && <span className="export-hatali"> {cevir('exp.sayac-hatali', sayiYaz(o.hatali))}</span>}
          </span>
        </div>
      </div>
      {hatalar && (
        <ul className="export-hata-listesi" data-testid="export-hata-listesi">
          {o.satirlar
            .filter((s) => s.durum === 'hata')
            .map((s) => (
              <li key={s.is}>
                {s.obje} · {cevir(`exp.asama.${s.asama}`)} — {notMetni(s.not)}
              </li>
            ))}
        </ul>
      )}
      {o.notlar.length > 0 && (
        <ul className="export-kosu-notlar" data-testid="export-kosu-notlar" aria-label={cevir('exp.kosu-notlar')}>
          {o.notlar.map((n, i) => (
            <li key={i}>{notMetni(n)}</li>
          ))}
        </ul>
      )}
      <div className="export-kosu-tablo" data-testid="export-kosu-tablo">
        <table>
          <thead>
            <tr>
              <th>{cevir('exp.kolon-durum')}</th>
              <th>{cevir('exp.kolon-obje')}</th>
              <th>{cevir('exp.kolon-asama')}</th>
              <th>{cevir('exp.kolon-satir')}</th>
              <th>{cevir('exp.kolon-boyut')}</th>
              <th>{cevir('exp.kolon-sure')}</th>
              <th>{cevir('exp.kolon-oturum')}</th>
            </tr>
          </thead>
          <tbody>
            {o.satirlar.slice(0, 200).map((s) => (
              <tr key={s.is} data-durum={s.durum}>
                <td>
                  <span className={`export-nokta ${NOKTA[s.durum] ?? 'notr'}`} />{' '}
                  {cevir(s.durum === 'atlandi' && s.not ? 'exp.durum.atlandi-not' : `exp.durum.${s.durum}`)}
                </td>
                <td className="mono">{s.obje}</td>
                <td>{cevir(`exp.asama.${s.asama}`)}</td>
                <td>{s.satir > 0 ? sayiYaz(s.satir) : '—'}</td>
                <td>{s.bayt > 0 ? baytYaz(s.bayt) : '—'}</td>
                <td>{s.sureMs > 0 ? `${(s.sureMs / 1000).toFixed(1)} s` : ''}</td>
                <td>{s.durum === 'hata' ? notMetni(s.not) : [s.oturum > 0 ? `#${s.oturum}` : '', notMetni(s.not)].filter(Boolean).join(' · ')}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <footer className="export-kosu-alt">
        <span className="export-kosu-not" data-testid="export-kosu-not">
          {not}
        </span>
        {o.hatali > 0 && (
          <button type="button" className="dugme kucuk" data-testid="export-hatalari-goster" onClick={() => hatalarAyarla((h) => !h)}>
            {cevir('exp.hatalari-goster', sayiYaz(o.hatali))}
          </button>
        )}
        {o.bitti && (
          <>
            <button
              type="button"
              className="dugme"
              data-testid="export-yeni-kosu"
              onClick={() => {
                hatalarAyarla(false);
                yeni();
              }}
            >
              {cevir('exp.yeni-kosu')}
            </button>
            {!o.iptal && (
              <button type="button" className="dugme birincil" data-testid="export-klasor-ac" onClick={() => klasorAc(cikti)}>
                {cevir('exp.klasoru-ac')}
              </button>
            )}
          </>
        )}
        {!o.bitti && !iptalEdiliyor && !soru && (
          <>
            <button type="button" className="dugme" data-testid="export-duraklat" onClick={() => duraklat(!o.duraklatildi)}>
              {o.duraklatildi ? cevir('exp.surdur') : cevir('exp.duraklat')}
            </button>
            <button type="button" className="dugme tehlikeli" data-testid="export-iptal" onClick={() => soruAyarla(true)}>
              {cevir('exp.iptal')}
            </button>
          </>
        )}
        {!o.bitti && !iptalEdiliyor && soru && (
          <span className="export-iptal-soru" data-testid="export-iptal-soru">
            {cevir('exp.iptal-soru')}
            <button
              type="button"
              className="dugme tehlikeli"
              data-testid="export-iptal-evet"
              onClick={() => {
                soruAyarla(false);
                iptal();
              }}
            >
              {cevir('exp.iptal-evet')}
            </button>
            <button type="button" className="dugme" data-testid="export-iptal-vazgec" onClick={() => soruAyarla(false)}>
              {cevir('ortak.vazgec')}
            </button>
          </span>
        )}
      </footer>
    </section>
  );
}
