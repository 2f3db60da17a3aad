// The Instance Viewer: one connection live, drawn from the viewer's state: the toolbar, the
// status row, the card grid, the bottom bar, the context menu and the details dialog.
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type MouseEvent, type ReactNode } from 'react';
import { cevir } from '../dil/cevir';
import { ondalikIsaretiyle, sayiYaz, sureYaz, yuzdeParcalari, yuzdeYaz } from '../dil/bicim';
import { ayarlar, ayarDinle } from '../ayarlar/depo';
import { useEscKapat } from '../ortak/escYigini';
import { esikSinifi, gibMetni, goreliZaman, kisaSayi, sinifRengi, sonDeger, type ZamanEtiketleri } from './grafik';
import { AlanGrafigi, CubukListesi, Kivilcim } from './grafikler';
import {
  hucreMetni, IzlemeDenetcisi, PENCERELER, YENILEMELER, type IzlemeKomutlari, type IzlemeVerisi, type SqlEylemi, type TopSql,
} from './denetci';
import {
  ashVerisi, beklemeSerileri, bellek, cpuSayisi, dikkatOgeleri, havuzlar, hostCpuYuzdesi, oturumSayilari, pencereEtiketi,
  satirSayisi, topSqlCubuklari, topSqlListesi,
} from './turetilen';
import './izleme.css';

// Figures as the UI language writes them: its decimal mark, its unit of seconds and days.
const kisaYaz = (x: number) => ondalikIsaretiyle(kisaSayi(x));
const gib = (x: number | null | undefined) => ondalikIsaretiyle(gibMetni(x));
const sabit = (x: number, hane: number) => sayiYaz(x, { minimumFractionDigits: hane, maximumFractionDigits: hane, useGrouping: false });
const IKI_HANE: Intl.NumberFormatOptions = { minimumFractionDigits: 2, maximumFractionDigits: 2 };
/** A number of seconds the database wrote as text ("2", "0.1", ".1"). */
const saniye = (metin: string) => {
  const n = Number(metin);
  return `${Number.isFinite(n) && metin.trim() !== '' ? sayiYaz(n, { maximumFractionDigits: 2 }) : metin} ${cevir('ortak.sn')}`;
};
const sayiSa = (metin: string) => {
  const n = Number(metin);
  return Number.isFinite(n) ? sayiYaz(n) : metin;
};

export interface IzlemeGoruntusuOzellikleri {
  aktifBaglanti: string | null;
  prodMu: boolean;
  onMesaj: (metin: string) => void;
  onGorunum?: (sayfa: string) => void;
  onSqlAc?: (metin: string, baslik: string, eylem?: SqlEylemi) => void;
  /** Stand-ins of the commands, for the unit tests. */
  komutlar?: IzlemeKomutlari;
}

type Hedef = 'oturumlar' | 'sql' | null;
interface Menu {
  x: number;
  y: number;
  hedef: Hedef;
  deger: string | null;
  sql?: { id: string; kisa: string };
}

const ETIKETLER = (): ZamanEtiketleri => ({ simdi: cevir('iv.zaman-simdi'), sn: cevir('ortak.sn'), dk: cevir('ortak.dk'), sa: cevir('iv.zaman-sa') });

export function IzlemeGoruntusu(p: IzlemeGoruntusuOzellikleri) {
  const [den] = useState(() => new IzlemeDenetcisi({ onMesaj: p.onMesaj, onSqlAc: p.onSqlAc }, p.komutlar));
  den.evsahibiAyarla({ onMesaj: p.onMesaj, onSqlAc: p.onSqlAc });
  const v = useSyncExternalStore(den.abone, den.al);
  useEffect(() => {
    den.baglantiAyarla(p.aktifBaglanti);
  }, [den, p.aktifBaglanti]);
  useEffect(() => () => den.kapat(), [den]);
  // the recording note follows the setting at once
  const [ayarSurum, ayarSurumu] = useState(0);
  useEffect(() => ayarDinle(() => ayarSurumu((n) => n + 1)), []);
  const kok = useRef<HTMLDivElement>(null);
  // the draw time ends with the new series laid out: the layout is asked for here, before paint
  useLayoutEffect(() => den.cizildi(() => void kok.current?.getBoundingClientRect()), [den, v.seri]);

  const [menu, menuAyarla] = useState<Menu | null>(null);
  const [ayrinti, ayrintiAyarla] = useState<Hedef>(null);
  const hepsiniKapat = () => {
    menuAyarla(null);
    ayrintiAyarla(null);
  };
  useEscKapat(menu !== null || ayrinti !== null, hepsiniKapat);
  const menuRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!menu) return undefined;
    const disari = (e: globalThis.MouseEvent) => {
      if (menuRef.current && e.target instanceof Node && menuRef.current.contains(e.target)) return;
      menuAyarla(null);
    };
    window.addEventListener('mousedown', disari, true);
    return () => window.removeEventListener('mousedown', disari, true);
  }, [menu]);

  const menuAc = useCallback((e: MouseEvent, hedef: Hedef, deger: string | null, sql?: Menu['sql']) => {
    e.preventDefault();
    e.stopPropagation();
    const ust = sql ? 220 : 120;
    menuAyarla({ x: Math.min(e.clientX, window.innerWidth - 230), y: Math.min(e.clientY, window.innerHeight - ust), hedef, deger, ...(sql ? { sql } : {}) });
  }, []);

  const simdi = Math.floor(Date.now() / 1000);
  const etiketler = useMemo(ETIKETLER, []);
  const kova = v.seri?.zaman?.length ?? 0;
  const canli = (
    <span className="iv-canli" data-testid="iv-canli">
      <span className="iv-nabiz" />
      {cevir('iv.canli')}
    </span>
  );
  const olcumMetni = cevir(
    'iv.olcum',
    v.sonSureMs === null ? '—' : sabit(v.sonSureMs, 0),
    v.cizimMs === null ? '—' : sabit(v.cizimMs, 1),
    v.aralikSn === null ? '—' : String(v.aralikSn),
  );

  return (
    <div ref={kok} className="dba-icerik iv" data-testid="iv-panel">
      <div className="iv-arac">
        {canli}
        <span className="iv-dugmeler" data-testid="iv-aralik">
          {PENCERELER.map((n) => (
            <button key={n} type="button" data-testid={`iv-aralik-${n}`} className={v.pencere === n ? 'secili' : ''} onClick={() => den.pencereSec(n)}>
              {pencereEtiketi(n)}
            </button>
          ))}
        </span>
        <span className="soluk">{cevir('iv.yenile')}</span>
        <span className="iv-dugmeler" data-testid="iv-yenile">
          {YENILEMELER.map((n) => (
            <button key={n} type="button" data-testid={`iv-yenile-${n}`} className={v.yenileme === n ? 'secili' : ''} onClick={() => den.yenilemeSec(n)}>
              {sureYaz(n)}
            </button>
          ))}
        </span>
        <span className="esnek" />
        <span className="soluk iv-kayit-not" data-testid="iv-kayit-not">
          {cevir('iv.kayit-not', ayarlar().izlemeAralikSn)}
        </span>
        <span className="iv-lisans" data-testid="iv-lisans" title={cevir('ayar.izleme-lisans')}>
          {v.lisans === null ? '' : cevir('iv.lisans', cevir(v.lisans ? 'iv.acik' : 'iv.kapali'))}
        </span>
      </div>
      {v.hata && (
        <div className="form-hata" data-testid="iv-hata">
          {v.hata}
        </div>
      )}
      {v.yazmaHatasi !== null && (
        <div className="form-hata" data-testid="iv-yazma-hatasi">
          {cevir('iv.yazma-hatasi', v.yazmaHatasi || '—')}
        </div>
      )}
      <DurumSatiri v={v} baglanti={p.aktifBaglanti ?? ''} menuAc={menuAc} surum={ayarSurum} />
      <div className="iv-izgara">
        <Kartlar v={v} simdi={simdi} etiketler={etiketler} den={den} menuAc={menuAc} sqlAcilir={p.onSqlAc !== undefined} surum={ayarSurum} />
      </div>
      <div className="iv-altbar" data-testid="iv-olcum">
        <span className="iv-canli">
          <span className="iv-nabiz" />
          {p.prodMu ? `PROD · ${cevir('iv.canli')}` : cevir('iv.canli')}
        </span>
        <span>{olcumMetni}</span>
        {kova > 0 && <span>{cevir('iv.kova', kova, v.seri?.kovaSn ?? 0)}</span>}
      </div>
      {menu && (
        <div
          ref={menuRef}
          className="baglam-menu iv-menu"
          role="menu"
          data-testid="iv-menu"
          style={{ left: menu.x, top: menu.y }}
          onContextMenu={(e) => e.preventDefault()}
        >
          <button
            type="button"
            role="menuitem"
            className="kalin"
            data-testid="iv-menu-ayrinti"
            disabled={menu.hedef === null}
            onClick={() => {
              ayrintiAyarla(menu.hedef);
              menuAyarla(null);
            }}
          >
            {cevir('iv.menu-ayrinti')}
          </button>
          <button
            type="button"
            role="menuitem"
            data-testid="iv-menu-kopyala"
            disabled={menu.deger === null}
            onClick={() => {
              if (menu.deger !== null) den.degerKopyala(menu.deger);
              menuAyarla(null);
            }}
          >
            {cevir('iv.menu-kopyala')}
          </button>
          {menu.sql && p.onSqlAc && (
            <>
              <hr />
              {(
                [
                  ['iv-menu-sql-ac', 'iv.menu-sql-ac', () => den.sqlAc(menu.sql!.id, menu.sql!.kisa)],
                  ['iv-menu-sql-kopyala', 'iv.menu-sql-kopyala', () => den.sqlKopyala(menu.sql!.id, menu.sql!.kisa)],
                  ['iv-menu-sql-plan', 'iv.menu-sql-plan', () => den.sqlAc(menu.sql!.id, menu.sql!.kisa, 'plan')],
                  ['iv-menu-sql-tuning', 'iv.menu-sql-tuning', () => den.sqlAc(menu.sql!.id, menu.sql!.kisa, 'tuning')],
                ] as const
              ).map(([testid, anahtar, yap]) => (
                <button
                  key={testid}
                  type="button"
                  role="menuitem"
                  data-testid={testid}
                  onClick={() => {
                    menuAyarla(null);
                    void yap();
                  }}
                >
                  {cevir(anahtar)}
                </button>
              ))}
            </>
          )}
        </div>
      )}
      {ayrinti && (
        <AyrintiDiyalogu
          hedef={ayrinti}
          v={v}
          prod={p.prodMu}
          kapat={() => ayrintiAyarla(null)}
          onGorunum={p.onGorunum}
        />
      )}
    </div>
  );
}

type MenuAc = (e: MouseEvent, hedef: Hedef, deger: string | null, sql?: Menu['sql']) => void;

function Kart(p: { testid: string; sinif: string; baslik: ReactNode; sag?: ReactNode; hedef: Hedef; deger: string | null; menuAc: MenuAc; children: ReactNode }) {
  return (
    <div className={`iv-kart ${p.sinif}`} data-testid={p.testid} onContextMenu={(e) => p.menuAc(e, p.hedef, p.deger)}>
      <div className="iv-kart-baslik">
        <span>{p.baslik}</span>
        {p.sag}
      </div>
      {p.children}
    </div>
  );
}

function Stat(p: { testid: string; sinif?: string | null; baslik: ReactNode; deger: ReactNode; alt: ReactNode; ek?: ReactNode; hedef: Hedef; kopya: string | null; menuAc: MenuAc; degerId?: string }) {
  return (
    <div className={['iv-kart', 'iv-stat', p.sinif ?? ''].filter(Boolean).join(' ')} data-testid={p.testid} onContextMenu={(e) => p.menuAc(e, p.hedef, p.kopya)}>
      <div className="iv-stat-baslik">{p.baslik}</div>
      <div className="iv-stat-deger" data-testid={p.degerId}>
        {p.deger}
      </div>
      <div className="iv-stat-alt soluk">{p.alt}</div>
      {p.ek}
    </div>
  );
}

/**
 * Whether a part of the viewer drawn from `v` would draw the same: the fields it reads are the
 * same objects and its other inputs are equal. A tick updates the state several times (its
 * answers, the long operations, the SQL texts, the draw time); each part is drawn again only for
 * the updates that change what it shows.
 */
function ayniGirdiler<T extends { v: IzlemeVerisi }>(alanlar: readonly (keyof IzlemeVerisi)[]) {
  return (a: T, b: T): boolean => {
    for (const k of Object.keys(a) as (keyof T)[]) if (k !== 'v' && !Object.is(a[k], b[k])) return false;
    for (const k of alanlar) if (!Object.is(a.v[k], b.v[k])) return false;
    return true;
  };
}

/** `surum` counts the settings' changes: the language of the texts comes from them. */
type DurumSatiriOzellikleri = { v: IzlemeVerisi; baglanti: string; menuAc: MenuAc; surum: number };
const DurumSatiri = memo(function DurumSatiri({ v, baglanti, menuAc }: DurumSatiriOzellikleri) {
  const cpu = cpuSayisi(v.seri);
  const yuzde = hostCpuYuzdesi(v.seri);
  const o = oturumSayilari(v.seri);
  const { sga, pga } = bellek(v.seri);
  const i = v.instance;
  const olaylar = v.seri?.anlik?.olaylar ?? [];
  // the same arrays until a new series comes, so the other updates of a tick leave the sparklines be
  const aktifSeri = useMemo(() => (v.seri?.aktif ?? []).slice(-40), [v.seri]);
  const busy = useMemo(() => (v.seri?.metrik?.os_busy ?? []).slice(-40), [v.seri]);
  const ts = satirSayisi(v.sayac, 'EN_DOLU_TS');
  const job = satirSayisi(v.sayac, 'BOZUK_JOB');
  const inv = satirSayisi(v.sayac, 'INVALID');
  const ad = hucreMetni(i, 'INSTANCE_NAME') || baglanti;
  const rol = hucreMetni(i, 'DATABASE_ROLE');
  const gun = hucreMetni(i, 'GUN');
  const ilkSatir = [hucreMetni(i, 'VERSION'), cpu > 0 ? cevir('iv.cpu-cekirdek', cpu) : '', gun ? `${sayiSa(gun)} ${cevir('ortak.gun-kisa')}` : '']
    .filter(Boolean)
    .join(' · ');
  const kucuk = (m: string) => <small>{m}</small>;
  // a percentage with its sign small, on the side the language writes it
  const yuzdeli = (x: number) => yuzdeParcalari(x).map((p, n) => (p.isaret ? <small key={n}>{p.metin}</small> : p.metin));
  return (
    <div className="iv-durum" data-testid="iv-durum">
      <div className="iv-kart iv-db" data-testid="iv-kart-instance" onContextMenu={(e) => menuAc(e, 'oturumlar', null)}>
        <div className="iv-stat-baslik">⚡</div>
        <div className="iv-stat-deger">{rol ? `${ad} · ${rol}` : ad}</div>
        <div className="iv-stat-alt soluk">{ilkSatir}</div>
        <div className="iv-stat-alt soluk">{hucreMetni(i, 'HOST_NAME')}</div>
      </div>
      <Stat
        testid="iv-kart-aktif" baslik={cevir('iv.aktif-oturum')} hedef="oturumlar" kopya={String(o.aktif)} menuAc={menuAc} degerId="iv-deger-aktif"
        deger={<>{o.aktif}{o.hepsi > 0 && kucuk(` / ${o.hepsi}`)}</>}
        alt={olaylar.length ? olaylar.slice(0, 2).map((e) => `${e.adet} ${e.olay}`).join(' · ') : '—'}
        ek={aktifSeri.length > 1 && <Kivilcim degerler={aktifSeri} renk="var(--wc-cpu)" yukseklik={26} />}
      />
      <Stat
        testid="iv-kart-bloklu" sinif={o.bloklu > 0 ? 'kritik' : null} baslik={cevir('iv.bloklu')} hedef="oturumlar" kopya={String(o.bloklu)} menuAc={menuAc}
        degerId="iv-deger-bloklu" deger={o.bloklu} alt={o.bloklu > 0 ? cevir('iv.bloklu-var', o.bloklu) : cevir('iv.bloklu-yok')}
      />
      <Stat
        testid="iv-kart-cpu" sinif={esikSinifi(yuzde, 70, 85)} baslik={cevir('iv.host-cpu')} hedef={null} kopya={yuzde === null ? null : yuzdeYaz(yuzde)} menuAc={menuAc}
        deger={yuzde === null ? '—' : <>{yuzdeli(yuzde)}</>} alt={cpu > 0 ? cevir('iv.cpu-cekirdek', cpu) : '—'}
        ek={busy.length > 1 && <Kivilcim degerler={busy} renk="var(--wc-uio)" yukseklik={26} />}
      />
      <Stat
        testid="iv-kart-bellek" baslik={cevir('iv.bellek')} hedef={null} kopya={sga === null ? null : `${gib(sga)} GB`} menuAc={menuAc}
        deger={sga === null ? '—' : <>{gib(sga + (pga ?? 0))}{kucuk('GB')}</>}
        alt={sga === null ? '—' : `SGA ${gib(sga)} · PGA ${gib(pga)}`}
      />
      <Stat
        testid="iv-kart-ts" sinif={esikSinifi(ts, 80, 90)} baslik={cevir('iv.en-dolu-ts')} hedef={null} kopya={Number.isNaN(ts) ? null : yuzdeYaz(ts, 1)} menuAc={menuAc}
        deger={Number.isNaN(ts) ? '—' : <>{yuzdeli(ts)}</>} alt="—"
      />
      <Stat
        testid="iv-kart-job" sinif={job > 0 ? 'kritik' : null} baslik={cevir('iv.joblar')} hedef={null} kopya={Number.isNaN(job) ? null : String(job)} menuAc={menuAc}
        deger={Number.isNaN(job) ? '—' : job} alt={Number.isNaN(inv) ? '—' : cevir('iv.joblar-alt', kisaYaz(inv))}
      />
    </div>
  );
}, ayniGirdiler<DurumSatiriOzellikleri>(['seri', 'instance', 'sayac']));

function Lejant({ ogeler, cpu }: { ogeler: { ad: string; renk: string }[]; cpu?: number }) {
  return (
    <div className="iv-lejant">
      {ogeler.map((o) => (
        <span key={o.ad}>
          <i style={{ background: o.renk }} />
          {o.ad}
        </span>
      ))}
      {cpu !== undefined && cpu > 0 && <span>{`- - ${cevir('iv.cpu-cekirdek', cpu)}`}</span>}
    </div>
  );
}

const HIZLAR = [
  { id: 'exec', baslik: 'iv.exec', seri: 'exec', renk: '--wc-cpu', olcek: 1, deger: (x: number) => kisaYaz(x) },
  { id: 'parse', baslik: 'iv.parse', seri: 'parse', renk: '--wc-uio', olcek: 1, deger: (x: number) => kisaYaz(x) },
  { id: 'cursor', baslik: 'iv.cursor', seri: 'cursors', renk: '--wc-net', olcek: 1, deger: (x: number) => kisaYaz(x) },
  { id: 'commit', baslik: 'iv.commit', seri: 'commit', renk: '--wc-commit', olcek: 1, deger: (x: number) => sabit(x, 1) },
  { id: 'okuma', baslik: 'iv.okuma', seri: 'phys_read_bytes', renk: '--wc-sio', olcek: 1048576, deger: (x: number) => sabit(x, 1) },
  { id: 'redo', baslik: 'iv.redo', seri: 'redo_bytes', renk: '--wc-other', olcek: 1048576, deger: (x: number) => sabit(x, 2) },
] as const;

type KartlarOzellikleri = {
  v: IzlemeVerisi; simdi: number; etiketler: ZamanEtiketleri; den: IzlemeDenetcisi; menuAc: MenuAc; sqlAcilir: boolean; surum: number;
};
const Kartlar = memo(function Kartlar({ v, simdi, etiketler, den, menuAc, sqlAcilir, surum }: KartlarOzellikleri) {
  // what the charts are handed stays the same object until a new series arrives, so the other
  // updates of a tick (texts, long operations, the draw time) do not redraw them
  const zaman = useMemo(() => v.seri?.zaman ?? [], [v.seri]);
  const cok = zaman.length > 1;
  const cpu = cpuSayisi(v.seri);
  const seriler = useMemo(() => beklemeSerileri(v.seri), [v.seri]);
  const referans = useMemo(() => (cpu > 0 ? { deger: cpu, etiket: cevir('iv.cpu-cekirdek', cpu) } : undefined), [cpu]);
  const dilimSec = useCallback((d: [number, number] | null) => den.dilimSec(d), [den]);
  const o = oturumSayilari(v.seri);
  const bosMetin = cevir(cok ? 'iv.sakin' : 'iv.bos');
  const pEtiket = pencereEtiketi(v.pencere);
  const liste = topSqlListesi(v);
  const olaylar = v.seri?.anlik?.olaylar ?? [];
  const metrik = useMemo(() => v.seri?.metrik ?? {}, [v.seri]);
  const { sga, pga } = bellek(v.seri);
  const pools = havuzlar(v.seri);
  const dikkat = dikkatOgeleri(v);
  const ornek = v.top?.ornek ?? 0;
  const oturumSerileri = useMemo(
    () => [
      { ad: cevir('iv.aktif-oturum'), renk: 'var(--wc-cpu)', degerler: v.seri?.aktif ?? [] },
      { ad: cevir('iv.bloklu'), renk: 'var(--wc-conc)', degerler: v.seri?.bloklu ?? [] },
    ],
    [v.seri],
  );
  const hizSerileri = useMemo(() => HIZLAR.map((h) => (metrik[h.seri] ?? []).map((x) => x / h.olcek).slice(-120)), [metrik]);
  return (
    <>
      <Kart
        testid="iv-kart-aas" sinif="iv-genis" baslik={cevir('iv.top-activity')} hedef="oturumlar" deger={null} menuAc={menuAc}
        sag={
          <span className="soluk" data-testid="iv-dilim-bilgi">
            {v.dilim
              ? cevir('iv.dilim-secili', goreliZaman(simdi - v.dilim[0], etiketler), goreliZaman(simdi - v.dilim[1], etiketler))
              : cevir('iv.dilim-ipucu', pEtiket)}
          </span>
        }
      >
        {cok ? (
          <AlanGrafigi
            testid="iv-aas" yukseklik={180} zaman={zaman} seriler={seriler} secim={v.dilim} onSecim={dilimSec} simdi={simdi} etiketler={etiketler}
            {...(referans ? { referans } : {})}
          />
        ) : (
          <div className="iv-bos soluk" data-testid="iv-bos">{cevir('iv.bos')}</div>
        )}
        <Lejant ogeler={seriler} cpu={cpu} />
      </Kart>
      <Kart
        testid="iv-kart-oturum" sinif="iv-dar" baslik={cevir('iv.oturumlar')} hedef="oturumlar" deger={null} menuAc={menuAc}
        sag={o.hepsi > 0 ? <span className="soluk">{cevir('iv.oturumlar-alt', o.hepsi, o.bosta)}</span> : undefined}
      >
        {cok ? (
          <AlanGrafigi testid="iv-oturum" yukseklik={180} zaman={zaman} seriler={oturumSerileri} simdi={simdi} etiketler={etiketler} />
        ) : (
          <div className="iv-bos soluk">{cevir('iv.bos')}</div>
        )}
        <Lejant ogeler={oturumSerileri} />
      </Kart>
      <Kart
        testid="iv-kart-topsql" sinif="iv-genis" baslik={cevir('iv.top-sql')} hedef="sql" deger={null} menuAc={menuAc}
        sag={
          <span className="soluk" data-testid="iv-topsql-bilgi">
            {v.dilim && v.top
              ? cevir('iv.top-sql-dilim', goreliZaman(simdi - (v.top.bas ?? simdi), etiketler), goreliZaman(simdi - (v.top.son ?? simdi), etiketler), ornek)
              : cevir('iv.top-sql-alt', pEtiket)}
          </span>
        }
      >
        <TopSqlTablosu liste={liste} ornek={ornek} sira={v.sira} metinler={v.metinler} den={den} menuAc={menuAc} sqlAcilir={sqlAcilir} bosMetin={bosMetin} surum={surum} />
      </Kart>
      <Kart
        testid="iv-kart-bekleme" sinif="iv-dar" baslik={cevir('iv.bekleme')} sag={<span className="soluk">{cevir('iv.bekleme-alt')}</span>} hedef="oturumlar" deger={null}
        menuAc={menuAc}
      >
        {olaylar.length ? (
          <CubukListesi
            testid="iv-bekleme"
            satirlar={olaylar.map((e) => ({ ad: e.olay, deger: e.adet, renk: sinifRengi(e.sinif), ipucu: `${e.olay} · ${e.sinif}` }))}
            bicim={(x) => String(x)}
          />
        ) : (
          <div className="iv-bos soluk" data-testid="iv-bekleme-bos">{bosMetin}</div>
        )}
      </Kart>
      {v.seri &&
        HIZLAR.map((h, k) => {
          const seri = hizSerileri[k];
          const son = sonDeger(seri);
          const hp = sonDeger(metrik.hard_parse);
          const p = sonDeger(metrik.parse);
          const deger = h.deger(son);
          return (
            <div key={h.id} className="iv-kart iv-hiz" data-testid={`iv-hiz-${h.id}`} onContextMenu={(e) => menuAc(e, null, deger)}>
              <div className="iv-kart-baslik">
                <span>{cevir(h.baslik)}</span>
                {h.id === 'parse' && p > 0 && <span className="soluk">{cevir('iv.hard', Math.round((hp / p) * 100))}</span>}
              </div>
              <div className="iv-hiz-deger">{deger}</div>
              {seri.length > 1 ? <Kivilcim degerler={seri} renk={`var(${h.renk})`} yukseklik={46} /> : <div style={{ height: 46 }} />}
            </div>
          );
        })}
      <Kart
        testid="iv-kart-bellek-havuz" sinif="iv-yarim" baslik={cevir('iv.bellek-havuzlari')} hedef={null} deger={sga === null ? null : `${gib(sga)} GB`} menuAc={menuAc}
        sag={sga !== null ? <span className="soluk">{`SGA ${gib(sga)} · PGA ${gib(pga)} GB`}</span> : undefined}
      >
        {pools.length ? (
          <CubukListesi testid="iv-havuz" satirlar={pools} {...(sga !== null ? { maks: sga } : {})} bicim={(x) => `${gib(x)}G`} />
        ) : (
          <div className="iv-bos soluk">{cevir('iv.bos')}</div>
        )}
      </Kart>
      <Kart
        testid="iv-kart-depolama" sinif="iv-yarim" baslik={cevir('iv.depolama')} hedef={null} deger={null} menuAc={menuAc}
        sag={v.tablespace.length ? <span className="soluk">{cevir('iv.depolama-alt', v.tablespace.length)}</span> : undefined}
      >
        {v.tablespace.length ? (
          <CubukListesi
            testid="iv-ts"
            maks={100}
            satirlar={v.tablespace.slice(0, 6).map((r) => {
              const d = Number(hucreMetni(r, 'DOLULUK'));
              const deger = Number.isFinite(d) ? d : 0;
              return {
                ad: hucreMetni(r, 'TABLESPACE_NAME'),
                deger,
                durum: esikSinifi(deger, 80, 90),
                ipucu: `${hucreMetni(r, 'TABLESPACE_NAME')} · ${hucreMetni(r, 'KULLANILAN_MB')} / ${hucreMetni(r, 'TOPLAM_MB')} MB`,
              };
            })}
            bicim={(x) => yuzdeYaz(x)}
          />
        ) : (
          <div className="iv-bos soluk">{cevir('iv.bos')}</div>
        )}
      </Kart>
      <Kart
        testid="iv-kart-dikkat" sinif="iv-tam" baslik={cevir('iv.dikkat')} hedef="oturumlar" deger={null} menuAc={menuAc}
        sag={dikkat.length ? <span className="soluk">{dikkat.length}</span> : undefined}
      >
        {dikkat.length ? (
          <div className="iv-dikkat">
            {dikkat.map((d, n) => (
              <div key={n} className={`iv-dikkat-oge ${d.sinif}`} data-testid={`iv-dikkat-${d.tur.toLowerCase().replace('-', '')}`} title={d.metin}>
                <b>{d.tur}</b>
                <span className="iv-dikkat-metin">{d.metin}</span>
                {d.yuzde !== undefined && (
                  <>
                    <span className="iv-ilerleme">
                      <span style={{ width: `${Math.min(100, d.yuzde)}%` }} />
                    </span>
                    <span>{yuzdeYaz(d.yuzde)}</span>
                  </>
                )}
              </div>
            ))}
          </div>
        ) : (
          <div className="iv-bos soluk">{cevir('iv.dikkat-bos')}</div>
        )}
      </Kart>
      {v.lisans === true && <PaketKartlari v={v} simdi={simdi} etiketler={etiketler} cpu={cpu} menuAc={menuAc} />}
    </>
  );
}, ayniGirdiler<KartlarOzellikleri>([
  'seri', 'dilim', 'pencere', 'top', 'metinler', 'sira', 'ozet', 'sayac', 'tablespace', 'joblar', 'alert', 'longops', 'lisans', 'ash', 'sqlmon', 'paketHata',
]));

type TopSqlTablosuOzellikleri = {
  liste: readonly TopSql[];
  ornek: number;
  sira: IzlemeVerisi['sira'];
  metinler: IzlemeVerisi['metinler'];
  den: IzlemeDenetcisi;
  menuAc: MenuAc;
  sqlAcilir: boolean;
  bosMetin: string;
  /** The settings' changes: the language of the texts comes from them. */
  surum: number;
};

/** The same rows in the same order, figure for figure. */
function ayniSatirlar(a: readonly TopSql[], b: readonly TopSql[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i];
    const y = b[i];
    if (x.sqlId !== y.sqlId || x.adet !== y.adet || x.cpu !== y.cpu || x.oturum !== y.oturum || x.kullanici !== y.kullanici) return false;
  }
  return true;
}

/**
 * The Top SQL table. Every tick answers with a new list, mostly of the same rows: compared row by
 * row, an unchanged list leaves the table as it is.
 */
const TopSqlTablosu = memo(
  function TopSqlTablosu({ liste, ornek, sira, metinler, den, menuAc, sqlAcilir, bosMetin }: TopSqlTablosuOzellikleri) {
    return liste.length ? (
      <table className="iv-tablo" data-testid="iv-topsql">
        <thead>
          <tr>
            <th>#</th>
            <th>{cevir('iv.kolon-sql')}</th>
            <th className={sira === 'cpu' ? 'aktif' : ''} data-testid="iv-sira-cpu" title={cevir('iv.sirala', 'CPU')} onClick={() => den.siraSec('cpu')}>
              {cevir('iv.kolon-cpu')}
              {sira === 'cpu' && ' ▾'}
            </th>
            <th className={sira === 'adet' ? 'aktif' : ''} data-testid="iv-sira-adet" title={cevir('iv.sirala', cevir('iv.kolon-ornek'))} onClick={() => den.siraSec('adet')}>
              {cevir('iv.kolon-ornek')}
              {sira === 'adet' && ' ▾'}
            </th>
            <th>{cevir('iv.kolon-aas')}</th>
            <th>{cevir('iv.kolon-calistirma')}</th>
            <th>{cevir('iv.kolon-sure')}</th>
            <th>{cevir('iv.kolon-modul')}</th>
          </tr>
        </thead>
        <tbody>
          {liste.map((s, n) => {
            const m = metinler[s.sqlId];
            const kisa = hucreMetni(m, 'METIN');
            const c = topSqlCubuklari(s, liste[0]);
            const cal = Number(hucreMetni(m, 'CALISTIRMA'));
            const sure = Number(hucreMetni(m, 'SURE_SN'));
            return (
              <tr
                key={s.sqlId}
                data-testid="iv-topsql-satir"
                data-sql-id={s.sqlId}
                title={kisa || s.sqlId}
                onDoubleClick={() => sqlAcilir && void den.sqlAc(s.sqlId, kisa)}
                onContextMenu={(e) => menuAc(e, 'sql', s.sqlId, { id: s.sqlId, kisa })}
              >
                <td>{n + 1}</td>
                <td className="iv-sql-hucre">
                  {sqlAcilir && (
                    <button type="button" data-testid="iv-sql-worksheet" title={cevir('iv.sql-worksheet')} aria-label={cevir('iv.sql-worksheet')} onClick={() => void den.sqlAc(s.sqlId, kisa)}>
                      ↗
                    </button>
                  )}
                  <code>{s.sqlId}</code>
                  {kisa && <span className="iv-sql-metin soluk" data-testid="iv-sql-metin">{kisa}</span>}
                </td>
                <td>
                  <span className="iv-bar" style={{ width: c.cpuPx }} />
                  {yuzdeYaz(c.cpuYuzde)}
                </td>
                <td>
                  <span className="iv-bar io" style={{ width: c.adetPx }} />
                  {s.adet}
                </td>
                <td>{ornek > 0 ? sayiYaz(s.adet / ornek, IKI_HANE) : '—'}</td>
                <td>{cal > 0 ? kisaYaz(cal) : '—'}</td>
                <td>{sure > 0 ? saniye(hucreMetni(m, 'SURE_SN')) : '—'}</td>
                <td>{hucreMetni(m, 'MODUL') || s.kullanici}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    ) : (
      <div className="iv-bos soluk" data-testid="iv-topsql-bos">{bosMetin}</div>
    );
  },
  (a, b) => {
    for (const k of Object.keys(a) as (keyof TopSqlTablosuOzellikleri)[]) if (k !== 'liste' && !Object.is(a[k], b[k])) return false;
    return ayniSatirlar(a.liste, b.liste);
  },
);

function PaketKartlari({ v, simdi, etiketler, cpu, menuAc }: { v: IzlemeVerisi; simdi: number; etiketler: ZamanEtiketleri; cpu: number; menuAc: MenuAc }) {
  const ash = v.ash && v.ash.length ? ashVerisi(v.ash, simdi) : null;
  return (
    <>
      <Kart
        testid="iv-kart-ash" sinif="iv-genis" baslik={cevir('iv.ash')} sag={<span className="soluk">{cevir('iv.ash-alt')}</span>} hedef="oturumlar" deger={null}
        menuAc={menuAc}
      >
        {v.paketHata ? (
          <div className="form-hata">{cevir('iv.lisans-hata', v.paketHata)}</div>
        ) : ash ? (
          <AlanGrafigi testid="iv-ash" yukseklik={150} zaman={ash.zaman} seriler={ash.seriler} simdi={simdi} etiketler={etiketler} {...(cpu > 0 ? { referans: { deger: cpu } } : {})} />
        ) : (
          <div className="iv-bos soluk">{cevir('iv.bos')}</div>
        )}
      </Kart>
      <Kart testid="iv-kart-sqlmon" sinif="iv-dar" baslik={cevir('iv.sqlmon')} hedef="sql" deger={null} menuAc={menuAc}>
        {v.sqlmon && v.sqlmon.length ? (
          <table className="iv-tablo">
            <thead>
              <tr>
                <th>{cevir('iv.kolon-durum')}</th>
                <th>{cevir('iv.kolon-sql')}</th>
                <th>{cevir('iv.kolon-sure')}</th>
                <th>{cevir('iv.kolon-baslangic')}</th>
              </tr>
            </thead>
            <tbody>
              {v.sqlmon.slice(0, 8).map((r, n) => {
                const durum = hucreMetni(r, 'STATUS');
                return (
                  <tr key={n} data-testid="iv-sqlmon-satir" title={hucreMetni(r, 'METIN')}>
                    <td className={durum === 'EXECUTING' ? 'iv-kosuyor' : 'soluk'}>{durum.replace(' (ALL ROWS)', '')}</td>
                    <td>{hucreMetni(r, 'METIN') || hucreMetni(r, 'SQL_ID')}</td>
                    <td>{saniye(hucreMetni(r, 'SURE_SN'))}</td>
                    <td>{hucreMetni(r, 'BASLANGIC')}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        ) : (
          <div className="iv-bos soluk">{v.paketHata ? cevir('iv.lisans-hata', v.paketHata) : cevir('iv.bos')}</div>
        )}
      </Kart>
    </>
  );
}

function AyrintiDiyalogu({ hedef, v, prod, kapat, onGorunum }: { hedef: 'oturumlar' | 'sql'; v: IzlemeVerisi; prod: boolean; kapat: () => void; onGorunum?: (s: string) => void }) {
  const liste = topSqlListesi(v);
  return (
    <div className="palet-fon" data-testid="iv-ayrinti" onMouseDown={(e) => e.target === e.currentTarget && kapat()}>
      <div className="yonetici iv-modal" role="dialog" aria-modal="true">
        <div className="iv-modal-baslik">
          <b>{hedef === 'sql' ? cevir('iv.ayrinti-sql', pencereEtiketi(v.pencere)) : cevir('iv.ayrinti-oturumlar')}</b>
          <span className="esnek" />
          <button type="button" data-testid="iv-ayrinti-kapat" aria-label={cevir('ortak.kapat')} title={cevir('ortak.kapat')} onClick={kapat}>
            ✕
          </button>
        </div>
        <div className="iv-modal-govde">
          {hedef === 'sql' ? (
            <table className="iv-tablo">
              <thead>
                <tr>
                  {['#', cevir('iv.kolon-sql-id'), cevir('iv.kolon-sql'), cevir('iv.kolon-ornek'), cevir('iv.kolon-cpu'), cevir('iv.kolon-oturum'),
                    cevir('iv.kolon-calistirma'), cevir('iv.kolon-sure'), cevir('iv.kolon-modul')].map((b) => <th key={b}>{b}</th>)}
                </tr>
              </thead>
              <tbody>
                {liste.map((s, n) => {
                  const m = v.metinler[s.sqlId];
                  const sure = Number(hucreMetni(m, 'SURE_SN'));
                  return (
                    <tr key={s.sqlId} data-testid="iv-ayrinti-satir" title={hucreMetni(m, 'METIN')}>
                      <td>{n + 1}</td>
                      <td><code>{s.sqlId}</code></td>
                      <td>{hucreMetni(m, 'METIN')}</td>
                      <td>{s.adet}</td>
                      <td>{s.cpu}</td>
                      <td>{s.oturum}</td>
                      <td>{hucreMetni(m, 'CALISTIRMA') || '—'}</td>
                      <td>{sure > 0 ? saniye(hucreMetni(m, 'SURE_SN')) : '—'}</td>
                      <td>{hucreMetni(m, 'MODUL') || s.kullanici}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          ) : (
            <table className="iv-tablo">
              <thead>
                <tr>
                  {['SID', cevir('iv.kolon-kullanici'), cevir('iv.kolon-program'), cevir('iv.kolon-modul'), cevir('iv.kolon-sinif'), cevir('iv.kolon-olay'), 'SQL_ID',
                    cevir('iv.kolon-bloklayan')].map((b) => <th key={b}>{b}</th>)}
                </tr>
              </thead>
              <tbody>
                {(v.ozet?.canli ?? []).map((o, n) => (
                  <tr key={`${o.sid}-${n}`} data-testid="iv-ayrinti-satir">
                    <td>{o.sid}</td>
                    <td>{o.kullanici}</td>
                    <td>{o.program}</td>
                    <td>{o.modul}</td>
                    <td>{o.sinif}</td>
                    <td>{o.olay ?? ''}</td>
                    <td>{o.sqlId}</td>
                    <td>{o.bloklayan ?? ''}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
        <div className="iv-modal-alt">
          <span className="soluk">{cevir(prod ? 'iv.ayrinti-not' : 'iv.ayrinti-not-test')}</span>
          <span className="esnek" />
          {hedef === 'oturumlar' && onGorunum && (
            <button
              type="button"
              data-testid="iv-tam-sayfa"
              onClick={() => {
                kapat();
                onGorunum('oturumlar');
              }}
            >
              {cevir('iv.tam-sayfa')}
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
