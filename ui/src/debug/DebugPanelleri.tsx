// The debugger's views beside the dialogs: the step toolbar of the worksheet that runs, the
// variables and call-stack tabs of the bottom panel, and the left panel's breakpoint list.
import './debug.css';
import { useState } from 'react';
import { cevir } from '../dil/cevir';
import { eylemTusu, kisayolHaritasi, kisayolluIpucu } from '../ayarlar/kisayollar';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { useDepo } from '../ortak/depo';
import { debugDenetcisi, type DebugDenetcisi } from './denetci';
import type { Birim, KesmeNoktasi } from './kesmeNoktalari';
import { anonimMi } from './mantik';

/** The debugger's state as a hook. */
export function useDebug(d: DebugDenetcisi = debugDenetcisi()) {
  return useDepo(d.depo);
}

/**
 * The step toolbar of the window's run, above the bottom panel: it stays in reach whichever tab
 * the stop brought forward, the worksheet or a unit's source.
 */
export function DebugCubugu({ d = debugDenetcisi() }: { d?: DebugDenetcisi }) {
  const durum = useDepo(d.depo);
  const ayar = useAyarlar();
  const k = durum.kosu;
  if (!k) return null;
  const tuslar = kisayolHaritasi(ayar.kisayolProfili, ayar.kisayolOzel);
  const durdu = k.hal.durum === 'Durdu' && !k.adimda;
  const dugme = (eylem: 'devam' | 'atla' | 'gir' | 'cik', tus: 'debugDevam' | 'debugAtla' | 'debugGir' | 'debugCik') => (
    <button type="button" className="dugme kucuk" data-eylem={`debug-${eylem}`} disabled={!durdu} title={kisayolluIpucu(cevir(`debug.${eylem}`), eylemTusu(tus, tuslar))} onClick={() => void d.adim(eylem)}>
      {cevir(`debug.${eylem}`)}
    </button>
  );
  const konum = k.hal.durum === 'Durdu' ? k.hal.konum : null;
  return (
    <div className="debug-cubugu" role="toolbar" data-debug-durum={k.adimda ? 'Kosuyor' : k.hal.durum}>
      {dugme('devam', 'debugDevam')}
      {dugme('atla', 'debugAtla')}
      {dugme('gir', 'debugGir')}
      {dugme('cik', 'debugCik')}
      <button type="button" className="dugme kucuk tehlikeli" data-eylem="debug-durdur" title={kisayolluIpucu(cevir('debug.durdur'), eylemTusu('debugDurdur', tuslar))} onClick={() => void d.durdur()}>
        {cevir('debug.durdur')}
      </button>
      <span className="debug-konum" data-debug-konum>
        {konum
          ? `${anonimMi(konum) ? cevir('debug.anonim-blok') : `${konum.owner}.${konum.ad}`}:${konum.satir} · ${cevir('debug.derinlik', konum.derinlik)}`
          : cevir('debug.kosuyor')}
      </span>
    </div>
  );
}

/** The variables tab: the worksheet's watches, their values after each stop, and assignment. */
export function DegiskenlerPaneli({ d = debugDenetcisi() }: { d?: DebugDenetcisi }) {
  const durum = useDepo(d.depo);
  const [yeni, yeniAyarla] = useState('');
  const [duzenlenen, duzenlenenAyarla] = useState<{ ad: string; ifade: string } | null>(null);
  const k = durum.kosu;
  if (!k) return null;
  const izlemeler = durum.izlemeler[k.wsId] ?? [];
  return (
    <div className="debug-degiskenler" data-okuma={k.okuma}>
      <form
        className="debug-izleme-ekle"
        onSubmit={(e) => {
          e.preventDefault();
          d.izlemeEkle(k.wsId, yeni);
          yeniAyarla('');
        }}
      >
        <input type="text" data-eylem="debug-izleme-ad" value={yeni} placeholder={cevir('alt.izleme')} title={cevir('alt.izleme-ipucu')} onChange={(e) => yeniAyarla(e.target.value)} />
        <button type="submit" className="dugme kucuk" data-eylem="debug-izleme-ekle" disabled={yeni.trim() === ''}>
          +
        </button>
      </form>
      {k.degerHatasi && <div className="alt-bos hata">{k.degerHatasi}</div>}
      {izlemeler.length === 0 ? (
        <div className="alt-bos">{cevir('alt.degisken-yok')}</div>
      ) : (
        <table className="debug-degisken-tablosu">
          <tbody>
            {izlemeler.map((ad) => {
              const v = k.degerler[ad.toUpperCase()];
              const kapsamDisi = v !== undefined && v.kod !== 0;
              return (
                <tr key={ad} data-izleme={ad} className={kapsamDisi ? 'kapsam-disi' : undefined}>
                  <td className="debug-degisken-ad">{ad}</td>
                  <td className="debug-degisken-deger" data-deger>
                    {duzenlenen?.ad === ad ? (
                      <form
                        onSubmit={(e) => {
                          e.preventDefault();
                          const { ifade } = duzenlenen;
                          duzenlenenAyarla(null);
                          void d.degerAta(ad, ifade);
                        }}
                      >
                        <input
                          autoFocus
                          type="text"
                          data-eylem="debug-deger-ifade"
                          value={duzenlenen.ifade}
                          onChange={(e) => duzenlenenAyarla({ ad, ifade: e.target.value })}
                          onKeyDown={(e) => {
                            if (e.key === 'Escape') {
                              e.stopPropagation();
                              duzenlenenAyarla(null);
                            }
                          }}
                        />
                      </form>
                    ) : v === undefined ? (
                      '—'
                    ) : kapsamDisi ? (
                      cevir('alt.degisken-kapsam-disi')
                    ) : (
                      v.deger
                    )}
                  </td>
                  <td className="debug-degisken-eylem">
                    <button
                      type="button"
                      className="dugme kucuk"
                      data-eylem="debug-deger-degistir"
                      disabled={k.hal.durum !== 'Durdu' || kapsamDisi}
                      title={cevir('alt.degisken-degistir')}
                      onClick={() => duzenlenenAyarla({ ad, ifade: v && !kapsamDisi ? v.deger : '' })}
                    >
                      ✎
                    </button>
                    <button type="button" className="ikon-dugme" data-eylem="debug-izleme-sil" aria-label={cevir('ortak.sil')} onClick={() => d.izlemeSil(k.wsId, ad)}>
                      ×
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}

/** The call-stack tab: innermost frame first; a click opens the frame's place. */
export function YiginPaneli({ d = debugDenetcisi() }: { d?: DebugDenetcisi }) {
  const durum = useDepo(d.depo);
  const k = durum.kosu;
  if (!k) return null;
  if (k.yigin.length === 0) return <div className="alt-bos">{cevir('alt.yigin-yok')}</div>;
  const sirali = k.yigin.map((c, i) => ({ c, i })).reverse();
  return (
    <ol className="debug-yigin">
      {sirali.map(({ c, i }) => (
        <li key={i} className={k.yigin.length - 1 - i === k.cerceve ? 'secili' : undefined}>
          <button type="button" className="debug-cerceve" data-eylem="debug-cerceve" data-cerceve={i} title={cevir('alt.yigin-git')} onClick={() => void d.cerceveSec(i)}>
            {c.program.startsWith('.') ? cevir('debug.anonim-blok') : c.program}:{c.satir}
          </button>
        </li>
      ))}
    </ol>
  );
}

/** The breakpoints of a unit in a source view, the stop line in it, and the gutter's toggle. */
export function useKesmeNoktalari(baglanti: string | null, b: Birim | null, d: DebugDenetcisi = debugDenetcisi()) {
  const liste = useDepo(d.kesmeNoktalari.depo);
  useDepo(d.depo);
  if (baglanti === null || b === null) return { satirlar: undefined, duranSatir: null, degistir: undefined };
  const satirlar = liste.filter((k) => k.baglanti === baglanti && k.owner.toUpperCase() === b.owner.toUpperCase() && k.tip.toUpperCase() === b.tip.toUpperCase() && k.ad.toUpperCase() === b.ad.toUpperCase()).map((k) => ({ satir: k.satir, etkin: k.etkin }));
  return {
    satirlar,
    duranSatir: d.birimDuranSatir(baglanti, b),
    degistir: (satir: number) => void d.kesmeNoktalari.degistir(baglanti, b, satir),
  };
}

/** The left panel's box: every breakpoint by connection and unit, with enable, condition, remove and go to line. */
export function BreakpointKutusu({ d = debugDenetcisi(), git }: { d?: DebugDenetcisi; git: (k: KesmeNoktasi) => void }) {
  const liste = useDepo(d.kesmeNoktalari.depo);
  const [kosulu, kosuluAyarla] = useState<{ k: KesmeNoktasi; metin: string } | null>(null);
  if (liste.length === 0) return <div className="sp-bos">{cevir('solpanel.bp-yok')}</div>;
  const gruplar = new Map<string, KesmeNoktasi[]>();
  for (const k of liste) {
    const a = `${k.baglanti} · ${k.owner}.${k.ad} (${k.tip})`;
    gruplar.set(a, [...(gruplar.get(a) ?? []), k]);
  }
  return (
    <div className="debug-bp-kutusu">
      {[...gruplar].map(([a, bplar]) => (
        <div key={a} className="debug-bp-birim">
          <div className="debug-bp-birim-baslik">
            <span>{a}</span>
            <button type="button" className="ikon-dugme" data-eylem="bp-birim-sil" title={cevir('solpanel.bp-birim-sil')} aria-label={cevir('solpanel.bp-birim-sil')} onClick={() => d.kesmeNoktalari.hepsiniSil(bplar[0].baglanti, bplar[0])}>
              ×
            </button>
          </div>
          <ul>
            {[...bplar]
              .sort((x, y) => x.satir - y.satir)
              .map((k) => (
                <li key={k.satir} data-bp={`${k.owner}.${k.ad}.${k.tip}:${k.satir}`} className={k.etkin ? undefined : 'pasif'}>
                  <input type="checkbox" data-eylem="bp-etkin" checked={k.etkin} title={cevir(k.etkin ? 'solpanel.bp-devre-disi' : 'solpanel.bp-etkinlestir')} onChange={(e) => d.kesmeNoktalari.guncelle(k, { etkin: e.target.checked })} />
                  <button type="button" className="debug-bp-git" data-eylem="bp-git" title={cevir('solpanel.bp-git')} onClick={() => git(k)}>
                    {cevir('solpanel.bp-satir', k.satir)}
                  </button>
                  {kosulu?.k === k ? (
                    <form
                      onSubmit={(e) => {
                        e.preventDefault();
                        d.kesmeNoktalari.guncelle(k, { kosul: kosulu.metin.trim() });
                        kosuluAyarla(null);
                      }}
                    >
                      <input
                        autoFocus
                        type="text"
                        data-eylem="bp-kosul-metin"
                        value={kosulu.metin}
                        placeholder={cevir('solpanel.bp-kosul-sor')}
                        onChange={(e) => kosuluAyarla({ k, metin: e.target.value })}
                        onKeyDown={(e) => {
                          if (e.key === 'Escape') {
                            e.stopPropagation();
                            kosuluAyarla(null);
                          }
                        }}
                      />
                    </form>
                  ) : (
                    <button type="button" className="debug-bp-kosul" data-eylem="bp-kosul" title={cevir('solpanel.bp-kosul-ipucu')} onClick={() => kosuluAyarla({ k, metin: k.kosul })}>
                      {k.kosul === '' ? cevir('solpanel.bp-kosul') : k.kosul}
                    </button>
                  )}
                  <button type="button" className="ikon-dugme" data-eylem="bp-sil" aria-label={cevir('ortak.sil')} onClick={() => d.kesmeNoktalari.sil(k)}>
                    ×
                  </button>
                </li>
              ))}
          </ul>
        </div>
      ))}
    </div>
  );
}
