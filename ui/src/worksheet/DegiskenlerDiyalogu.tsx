// The one dialog of a run that asks for every bind and substitution variable at once. Fields are
// pre-filled with each name's last value; recent values are one click away; a confirmed answer
// is remembered for the next run.
import { useEffect, useRef, useState } from 'react';
import { cevir } from '../dil/cevir';
import { Diyalog } from '../ortak/Diyalog';
import type { BindTipi, DegiskenCevabi } from './hazirlik';
import { bellegeYaz, bellegiOku } from './hazirlikBellegi';
import './DegiskenlerDiyalogu.css';

export interface BindPenceresiOzellikleri {
  /** Dialog names in order: ":name" for binds, "&name" for substitution variables. */
  adlar: readonly string[];
  /** The values and types by dialog name, or null when cancelled. */
  sonuc: (cevap: DegiskenCevabi | null) => void;
}

const TIP_SECENEKLERI: readonly [BindTipi, string][] = [
  ['metin', 'ws.bind-metin'],
  ['sayi', 'ws.bind-sayi'],
  ['cursor', 'ws.bind-cursor-tip'],
];

const bindMi = (ad: string) => ad.startsWith(':');

export function BindPenceresi({ adlar, sonuc }: BindPenceresiOzellikleri) {
  const [bellek] = useState(bellegiOku);
  const [degerler, setDegerler] = useState<Record<string, string>>(() =>
    Object.fromEntries(adlar.map((ad) => [ad, bellek.gecmis[ad] ?? ''])),
  );
  const [tipler, setTipler] = useState<Record<string, BindTipi>>(() =>
    Object.fromEntries(adlar.filter(bindMi).map((ad) => [ad, bellek.tipler[ad] ?? 'metin'])),
  );
  const ilkAlan = useRef<HTMLInputElement>(null);
  const ilkTip = useRef<HTMLSelectElement>(null);
  const bitti = useRef(false);

  useEffect(() => {
    // A cursor-typed first field is disabled: its type selector takes the focus instead.
    (ilkAlan.current?.disabled ? ilkTip.current : ilkAlan.current)?.focus();
  }, []);

  const yanitla = (cevap: DegiskenCevabi | null) => {
    if (bitti.current) return;
    bitti.current = true;
    if (cevap) bellegeYaz(cevap.degerler, cevap.tipler);
    sonuc(cevap);
  };
  const onayla = () => yanitla({ degerler: { ...degerler }, tipler: { ...tipler } });

  return (
    <Diyalog
      baslik={cevir('ws.bind-baslik')}
      kapat={() => yanitla(null)}
      sinif="degiskenler-diyalogu"
      altlik={
        <>
          <button type="button" className="dugme kucuk" data-eylem="vazgec" onClick={() => yanitla(null)}>
            {cevir('ortak.vazgec')}
          </button>
          <button type="button" className="dugme birincil" data-eylem="calistir" onClick={onayla}>
            {cevir('ws.bind-calistir')}
          </button>
        </>
      }
    >
      <form
        className="degisken-listesi"
        onSubmit={(e) => {
          e.preventDefault();
          onayla();
        }}
      >
        {adlar.map((ad, i) => {
          const tip = tipler[ad];
          const cursor = tip === 'cursor';
          const sonlar = cursor ? [] : (bellek.sonDegerler[ad] ?? []);
          const kimlik = `degisken-${i}`;
          return (
            <div className="degisken-satiri" key={ad} data-ad={ad}>
              <label htmlFor={kimlik} className="degisken-adi">
                {ad}
              </label>
              <input
                id={kimlik}
                ref={i === 0 ? ilkAlan : undefined}
                className="degisken-degeri"
                type="text"
                spellCheck={false}
                autoComplete="off"
                disabled={cursor}
                placeholder={cursor ? cevir('ws.bind-cursor') : undefined}
                value={degerler[ad] ?? ''}
                onChange={(e) => setDegerler((d) => ({ ...d, [ad]: e.target.value }))}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault();
                    onayla();
                  }
                }}
              />
              {bindMi(ad) && (
                <select
                  ref={i === 0 ? ilkTip : undefined}
                  className="degisken-tipi"
                  aria-label={cevir('ws.bind-tip')}
                  title={cevir('ws.bind-tip')}
                  value={tip}
                  onChange={(e) => setTipler((t) => ({ ...t, [ad]: e.target.value as BindTipi }))}
                >
                  {TIP_SECENEKLERI.map(([deger, anahtar]) => (
                    <option key={deger} value={deger}>
                      {cevir(anahtar)}
                    </option>
                  ))}
                </select>
              )}
              {sonlar.length > 0 && (
                <span className="son-degerler" title={cevir('ws.bind-son')}>
                  {sonlar.map((d) => (
                    <button
                      key={d}
                      type="button"
                      className={d === degerler[ad] ? 'son-deger secili' : 'son-deger'}
                      aria-pressed={d === degerler[ad]}
                      title={cevir('ws.bind-son')}
                      onClick={() => setDegerler((v) => ({ ...v, [ad]: d }))}
                    >
                      {d}
                    </button>
                  ))}
                </span>
              )}
            </div>
          );
        })}
      </form>
    </Diyalog>
  );
}
