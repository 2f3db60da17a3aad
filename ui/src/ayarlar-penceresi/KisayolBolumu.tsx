// The shortcut section: every action with its combination, key capture and reset.
import { useState, type KeyboardEvent, type ReactNode } from 'react';
import { ayarlariGuncelle } from '../ayarlar/depo';
import {
  DEBUG_ADIM_EYLEMLERI,
  KISAYOL_EYLEMLERI,
  kisayolHaritasi,
  type KisayolEylemi,
} from '../ayarlar/kisayollar';
import type { ArayuzAyarlari } from '../ayarlar/varsayilan';
import { cevir } from '../dil/cevir';
import { kisayolGoster, kombinasyon, sabitKisayolGoster, yalnizDegistiriciMi } from '../kisayol/kayit';
import { macMi } from '../cerceve/platform';
import { kisayolAtamasiDenetle } from './mantik';

export const KISAYOL_GRUPLARI: readonly { baslik: string; eylemler: readonly KisayolEylemi[] }[] = [
  { baslik: 'ayar.grup-calistirma', eylemler: ['statement', 'script', 'plan', 'debug'] },
  { baslik: 'ayar.grup-debug', eylemler: DEBUG_ADIM_EYLEMLERI },
  { baslik: 'ayar.grup-worksheet', eylemler: ['yeniWorksheet', 'ac', 'kaydet', 'sekmeKapat', 'sekmeGeriAc', 'disaAktar'] },
  { baslik: 'ayar.grup-duzen', eylemler: ['bul', 'degistir', 'bicimlendir', 'yerImi', 'yerImiSonraki', 'yerImiOnceki'] },
  { baslik: 'ayar.grup-gezinme', eylemler: ['palet', 'solPanel', 'altPanel', 'buyut', 'satiraGit', 'geri', 'ileri', 'ayarlar'] },
  { baslik: 'ayar.grup-yardim', eylemler: ['hataBildir'] },
];

export const SABIT_KISAYOLLAR: readonly { metin: () => string; etiket: string }[] = [
  { metin: () => '⌘/', etiket: 'editor.yorum-satir' },
  { metin: () => (macMi() ? '⌃⇧M' : 'Ctrl+M'), etiket: 'kisayol.sabit-tab-odak' },
  { metin: () => '⌘=  ⌘−  ⌘0', etiket: 'kisayol.sabit-zoom' },
];

export function eylemEtiketi(eylem: KisayolEylemi): string {
  return cevir(KISAYOL_EYLEMLERI.find((e) => e.ad === eylem)?.etiket ?? eylem);
}

export interface KisayolSatiri {
  eylem: KisayolEylemi;
  etiket: string;
  kombo: string;
  ozel: boolean;
  profilKombosu: string;
}

export function kisayolSatirlari(kayit: ArayuzAyarlari): KisayolSatiri[] {
  const etkin = kisayolHaritasi(kayit.kisayolProfili, kayit.kisayolOzel);
  const profil = kisayolHaritasi(kayit.kisayolProfili, {});
  return KISAYOL_EYLEMLERI.map(({ ad }) => ({
    eylem: ad,
    etiket: eylemEtiketi(ad),
    kombo: etkin[ad],
    ozel: typeof kayit.kisayolOzel[ad] === 'string' && kayit.kisayolOzel[ad] !== '',
    profilKombosu: profil[ad],
  }));
}

export interface KisayolBolumuOzellikleri {
  kayit: ArayuzAyarlari;
  /** Rows shown (search); all when null. */
  gorunenler: ReadonlySet<KisayolEylemi> | null;
  yakalananDegisti: (yakalanan: boolean) => void;
  vurgulu: (metin: string) => ReactNode;
}

export function KisayolBolumu({ kayit, gorunenler, yakalananDegisti, vurgulu }: KisayolBolumuOzellikleri) {
  const [yakalanan, yakalananAyarla] = useState<KisayolEylemi | null>(null);
  // Shown at the row whose capture was refused, where the user is looking.
  const [hata, hataAyarla] = useState<{ eylem: KisayolEylemi; metin: string } | null>(null);
  const satirlar = new Map(kisayolSatirlari(kayit).map((s) => [s.eylem, s]));

  const yakala = (eylem: KisayolEylemi | null) => {
    yakalananAyarla(eylem);
    yakalananDegisti(eylem !== null);
  };

  const ozelAyarla = (eylem: KisayolEylemi, kombo: string | null) => {
    const ozel = { ...kayit.kisayolOzel };
    if (kombo === null) delete ozel[eylem];
    else ozel[eylem] = kombo;
    ayarlariGuncelle({ kisayolOzel: ozel });
  };

  const tusBasildi = (eylem: KisayolEylemi, e: KeyboardEvent<HTMLInputElement>) => {
    e.preventDefault();
    e.stopPropagation();
    if (e.key === 'Escape') {
      yakala(null);
      return;
    }
    if (yalnizDegistiriciMi(e.key)) return;
    const kombo = kombinasyon(e.nativeEvent);
    const harita = kisayolHaritasi(kayit.kisayolProfili, kayit.kisayolOzel);
    const sonuc = kisayolAtamasiDenetle(eylem, kombo, harita);
    yakala(null);
    if (sonuc.tur === 'sabit') hataAyarla({ eylem, metin: cevir('ayar.kisayol-cakisma-sabit', kisayolGoster(kombo)) });
    else if (sonuc.tur === 'cakisma') hataAyarla({ eylem, metin: cevir('ayar.kisayol-cakisma', kisayolGoster(kombo), eylemEtiketi(sonuc.eylem)) });
    else {
      hataAyarla(null);
      ozelAyarla(eylem, kombo);
    }
  };

  return (
    <>
      {KISAYOL_GRUPLARI.map((grup) => {
        const eylemler = grup.eylemler.filter((e) => !gorunenler || gorunenler.has(e));
        if (eylemler.length === 0) return null;
        return (
          <section key={grup.baslik} className="ayar-grubu">
            <h3>{cevir(grup.baslik)}</h3>
            {eylemler.map((eylem) => {
              const s = satirlar.get(eylem)!;
              const komboMetni = s.kombo ? kisayolGoster(s.kombo) : cevir('ayar.kisayol-atanmamis');
              return (
                <div key={eylem} className={['ayar-satiri', s.ozel && 'degismis', hata?.eylem === eylem && 'hatali'].filter(Boolean).join(' ')} data-kisayol={eylem}>
                  <div className="ayar-etiketi">
                    <span>{vurgulu(s.etiket)}</span>
                    {s.ozel && (
                      <span className="ayar-ipucu">{cevir('ayar.kisayol-profil-varsayilani', s.profilKombosu ? kisayolGoster(s.profilKombosu) : cevir('ayar.kisayol-atanmamis'))}</span>
                    )}
                  </div>
                  <div className="ayar-kontrolu">
                    {yakalanan === eylem ? (
                      <input
                        className="kisayol-yakalama"
                        readOnly
                        autoFocus
                        aria-label={cevir('ayar.kisayol-yakalama-adi', s.etiket)}
                        value={cevir('ayar.tusa-bas')}
                        onKeyDown={(e) => tusBasildi(eylem, e)}
                        onBlur={() => yakala(null)}
                      />
                    ) : (
                      <button
                        type="button"
                        className={s.ozel ? 'dugme kisayol-dugmesi ozel' : 'dugme kisayol-dugmesi'}
                        title={cevir('ortak.degistir')}
                        aria-label={cevir('ayar.kisayol-dugme-adi', s.etiket, komboMetni)}
                        onClick={() => yakala(eylem)}
                      >
                        {komboMetni}
                      </button>
                    )}
                    {s.ozel && (
                      <button
                        type="button"
                        className="ikon-dugme geri-al"
                        title={cevir('ayar.kisayol-varsayilan')}
                        aria-label={`${cevir('ayar.kisayol-varsayilan')}: ${s.etiket}`}
                        onClick={() => ozelAyarla(eylem, null)}
                      >
                        ↺
                      </button>
                    )}
                  </div>
                  {hata?.eylem === eylem && (
                    <p className="hata-satiri kisayol-hatasi" role="alert">
                      {hata.metin}
                    </p>
                  )}
                </div>
              );
            })}
          </section>
        );
      })}
      {!gorunenler && (
        <section className="ayar-grubu">
          <h3>{cevir('ayar.grup-sabit-kisayollar')}</h3>
          {SABIT_KISAYOLLAR.map((k) => (
            <div key={k.etiket} className="ayar-satiri">
              <div className="ayar-etiketi">{cevir(k.etiket)}</div>
              <div className="ayar-kontrolu">
                <kbd>{sabitKisayolGoster(k.metin())}</kbd>
              </div>
            </div>
          ))}
        </section>
      )}
    </>
  );
}
