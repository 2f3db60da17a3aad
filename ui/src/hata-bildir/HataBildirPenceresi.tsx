// The error-report window: the form, the collected attachments with their tick boxes and one
// preview at a time, sending (and, when that fails, saving the report as a ZIP), closing.
import { useEffect, useMemo, useRef, useState } from 'react';
import { hataRaporuGonder, hataRaporuKaydet, hataRaporuTopla, type RaporFormu, type RaporParcasi } from '../api/komutlar';
import { gecerliPencere } from '../cerceve/pencere';
import { cevir } from '../dil/cevir';
import { useEscKapat } from '../ortak/escYigini';
import { useIkincilIstek } from '../ortak/ikincilIstek';
import { boyamadanSonra, pencereyiAc } from '../ortak/pencereyiGoster';
import { bosIstek, type HataBildirPencereIstegi } from './girdi';
import {
  BASLIK_SINIRI,
  BOYUT_UYARISI,
  EPOSTA_SINIRI,
  ONEMLER,
  boyutMetni,
  ekAdi,
  ekEtiketi,
  ilkBaslik,
  onizlemeMetni,
  raporHataMetni,
  secilenler,
  toplamBoyut,
} from './model';
import './hataBildir.css';

export function HataBildirPenceresi() {
  // Later requests to an open report window are not followed: it keeps its first report.
  const { istek } = useIkincilIstek<HataBildirPencereIstegi | null>('hata-bildir', null, false);
  const [hazir, hazirAyarla] = useState<HataBildirPencereIstegi | null>(null);
  const gosterildi = useRef(false);

  useEffect(() => {
    if (hazir !== null) return;
    // undefined until the back end answered; then the request, or null for none
    if (istek === undefined) return;
    hazirAyarla(istekMi(istek) ? istek : bosIstek());
  }, [istek, hazir]);

  useEffect(() => {
    if (hazir === null || gosterildi.current) return undefined;
    return boyamadanSonra(() => {
      gosterildi.current = true;
      void pencereyiAc(cevir('hatarapor.baslik'));
    });
  }, [hazir]);

  if (hazir === null) return null;
  return <RaporGorunumu istek={hazir} />;
}

function istekMi(x: unknown): x is HataBildirPencereIstegi {
  return typeof x === 'object' && x !== null && typeof (x as { girdi?: unknown }).girdi === 'object';
}

function kapat() {
  void gecerliPencere().yokEt().catch(() => undefined);
}

function RaporGorunumu({ istek }: { istek: HataBildirPencereIstegi }) {
  const baglam = typeof istek.olay?.baglam === 'string' ? istek.olay.baglam : null;
  const [form, formAyarla] = useState<RaporFormu>(() => ({
    baslik: ilkBaslik(baglam),
    aciklama: '',
    adimlar: '',
    beklenen: '',
    gerceklesen: baglam ?? '',
    onem: 'orta',
    e_posta: typeof istek.ePosta === 'string' ? istek.ePosta.slice(0, EPOSTA_SINIRI) : '',
  }));
  const [parcalar, parcalarAyarla] = useState<RaporParcasi[] | null>(null);
  const [cikarilan, cikarilanAyarla] = useState<ReadonlySet<string>>(new Set());
  const [onizlenen, onizlenenAyarla] = useState<string | null>(null);
  const [mesgul, mesgulAyarla] = useState(false);
  const [hata, hataAyarla] = useState<string | null>(null);
  const [cevrimdisi, cevrimdisiAyarla] = useState(false);
  const [kaydedilen, kaydedilenAyarla] = useState<string | null>(null);
  const [gonderilen, gonderilenAyarla] = useState<number | null>(null);

  useEffect(() => {
    let gecerli = true;
    hataRaporuTopla(istek.girdi).then(
      (p) => gecerli && parcalarAyarla(Array.isArray(p) ? p : []),
      (e: unknown) => {
        if (!gecerli) return;
        parcalarAyarla([]);
        hataAyarla(raporHataMetni(e));
      },
    );
    return () => {
      gecerli = false;
    };
  }, [istek]);

  useEscKapat(true, () => {
    if (!mesgul) kapat();
  });

  const secili = useMemo(() => secilenler(parcalar ?? [], cikarilan), [parcalar, cikarilan]);
  const toplam = toplamBoyut(secili);
  const toplandi = parcalar !== null;
  const alan = (ad: keyof RaporFormu) => (e: { target: { value: string } }) => formAyarla((f) => ({ ...f, [ad]: e.target.value }));

  const gonder = async () => {
    hataAyarla(null);
    kaydedilenAyarla(null);
    mesgulAyarla(true);
    try {
      const s = await hataRaporuGonder(form, secili);
      gonderilenAyarla(s.id);
    } catch (e) {
      hataAyarla(raporHataMetni(e));
      cevrimdisiAyarla(true);
    } finally {
      mesgulAyarla(false);
    }
  };

  const kaydet = async () => {
    hataAyarla(null);
    mesgulAyarla(true);
    try {
      const yol = await hataRaporuKaydet(form, secili);
      if (yol !== null) kaydedilenAyarla(yol);
    } catch (e) {
      hataAyarla(raporHataMetni(e));
    } finally {
      mesgulAyarla(false);
    }
  };

  if (gonderilen !== null) {
    return (
      <div className="hata-bildir hata-bildir-basarili">
        <p className="hata-bildir-gonderildi">{cevir('hatarapor.gonderildi', gonderilen)}</p>
        <p>{cevir('hatarapor.gonderildi-ek')}</p>
        <div className="hata-bildir-dugmeler">
          <button type="button" className="dugme birincil" data-eylem="kapat" autoFocus disabled={mesgul} onClick={kapat}>
            {cevir('ortak.kapat')}
          </button>
        </div>
      </div>
    );
  }

  const onizlenenParca = parcalar?.find((p) => p.kimlik === onizlenen) ?? null;
  return (
    <div className="hata-bildir">
      <h1 className="hata-bildir-baslik">{cevir('hatarapor.baslik')}</h1>
      <div className="hata-bildir-govde">
        <div className="hata-bildir-form">
          <label className="hata-bildir-alan">
            <span>{cevir('hatarapor.alan-baslik')} *</span>
            <input id="hr-baslik" autoFocus maxLength={BASLIK_SINIRI} placeholder={cevir('hatarapor.alan-baslik-ipucu')} value={form.baslik} onChange={alan('baslik')} />
          </label>
          <label className="hata-bildir-alan">
            <span>{cevir('hatarapor.alan-aciklama')}</span>
            <textarea id="hr-aciklama" rows={3} value={form.aciklama} onChange={alan('aciklama')} />
          </label>
          <label className="hata-bildir-alan">
            <span>{cevir('hatarapor.alan-adimlar')}</span>
            <textarea id="hr-adimlar" rows={3} placeholder={cevir('hatarapor.alan-adimlar-ipucu')} value={form.adimlar} onChange={alan('adimlar')} />
          </label>
          <div className="hata-bildir-yanyana">
            <label className="hata-bildir-alan">
              <span>{cevir('hatarapor.alan-beklenen')}</span>
              <textarea id="hr-beklenen" rows={2} value={form.beklenen} onChange={alan('beklenen')} />
            </label>
            <label className="hata-bildir-alan">
              <span>{cevir('hatarapor.alan-gerceklesen')}</span>
              <textarea id="hr-gerceklesen" rows={2} value={form.gerceklesen} onChange={alan('gerceklesen')} />
            </label>
          </div>
          <div className="hata-bildir-yanyana">
            <label className="hata-bildir-alan">
              <span>{cevir('hatarapor.alan-onem')}</span>
              <select id="hr-onem" value={form.onem} onChange={alan('onem')}>
                {ONEMLER.map((o) => (
                  <option key={o} value={o}>
                    {cevir(`hatarapor.onem-${o}`)}
                  </option>
                ))}
              </select>
            </label>
            <label className="hata-bildir-alan">
              <span>{cevir('hatarapor.alan-eposta')}</span>
              <input id="hr-eposta" type="email" maxLength={EPOSTA_SINIRI} value={form.e_posta} onChange={alan('e_posta')} />
            </label>
          </div>
        </div>

        <section className="hata-bildir-ekler">
          <h2>{cevir('hatarapor.ekler')}</h2>
          {!toplandi ? (
            <p className="hata-bildir-toplaniyor">{cevir('hatarapor.ekler-toplaniyor')}</p>
          ) : (
            <>
              <p className={toplam > BOYUT_UYARISI ? 'hata-bildir-ozet uyari' : 'hata-bildir-ozet'}>
                {cevir('hatarapor.ekler-toplam', secili.length, parcalar.length, boyutMetni(toplam))}
              </p>
              <ul className="hata-bildir-liste">
                {parcalar.map((p) => {
                  const cikti = cikarilan.has(p.kimlik);
                  return (
                    <li key={p.kimlik} className={cikti ? 'hata-bildir-ek cikarildi' : 'hata-bildir-ek'} data-kimlik={p.kimlik}>
                      <label>
                        <input
                          type="checkbox"
                          checked={!cikti}
                          onChange={() =>
                            cikarilanAyarla((c) => {
                              const y = new Set(c);
                              if (y.has(p.kimlik)) y.delete(p.kimlik);
                              else y.add(p.kimlik);
                              return y;
                            })
                          }
                        />
                        <span className="hata-bildir-ek-etiket">{ekEtiketi(p)}</span>
                        {ekAdi(p) !== '' && <span className="hata-bildir-ek-ad">{ekAdi(p)}</span>}
                        <span className="hata-bildir-ek-boyut">{boyutMetni(p.boyut)}</span>
                      </label>
                      <button type="button" className="dugme kucuk hata-bildir-onizle" onClick={() => onizlenenAyarla((o) => (o === p.kimlik ? null : p.kimlik))}>
                        {cevir(onizlenen === p.kimlik ? 'hatarapor.onizleme-kapat' : 'hatarapor.onizle')}
                      </button>
                    </li>
                  );
                })}
              </ul>
              {onizlenenParca && <Onizleme parca={onizlenenParca} />}
            </>
          )}
          <p className="hata-bildir-bilgi">{cevir('hatarapor.bilgi')}</p>
        </section>
      </div>

      {hata !== null && (
        <p className="hata-bildir-hata" role="alert">
          {hata}
        </p>
      )}
      {cevrimdisi && (
        <div className="hata-bildir-cevrimdisi">
          <p>{cevir('hatarapor.cevrimdisi-yol')}</p>
          <button type="button" className="dugme" data-eylem="zip-kaydet" disabled={mesgul || !toplandi} onClick={() => void kaydet()}>
            {cevir('hatarapor.zip-kaydet')}
          </button>
          {kaydedilen !== null && <p className="hata-bildir-kaydedildi">{cevir('hatarapor.zip-kaydedildi', kaydedilen)}</p>}
        </div>
      )}
      <div className="hata-bildir-dugmeler">
        <button type="button" className="dugme" data-eylem="vazgec" disabled={mesgul} onClick={kapat}>
          {cevir('ortak.vazgec')}
        </button>
        <button type="button" className="dugme birincil" data-eylem="gonder" disabled={mesgul || !toplandi || form.baslik.trim() === ''} onClick={() => void gonder()}>
          {cevir(mesgul ? 'hatarapor.gonderiliyor' : 'hatarapor.gonder')}
        </button>
      </div>
    </div>
  );
}

function Onizleme({ parca }: { parca: RaporParcasi }) {
  if (parca.tur === 'png') return <img className="hata-bildir-onizleme-resim" alt={ekEtiketi(parca)} src={`data:image/png;base64,${parca.icerik}`} />;
  const { metin, kesildi } = onizlemeMetni(parca.icerik);
  return <pre className="hata-bildir-onizleme">{kesildi ? `${metin}\n${cevir('hatarapor.onizleme-kesildi')}` : metin}</pre>;
}
