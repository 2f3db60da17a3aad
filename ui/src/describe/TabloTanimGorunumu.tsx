// The tab of one table: its description in tabs, and row by row the actions a developer takes
// on a table, each through the run dialog. The description is loaded again after every action,
// and a catalogue notice that the table is gone leaves the details standing, marked as stale.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import {
  dbaBagimlilik, ddlAl, describeGetir, indeksObjeTazele, type Bagimliliklar, type SozlukSatiri, type TabloTanimi,
} from '../api/komutlar';
import { sayfaOlayiDinle } from '../cerceve/sayfaOlayi';
import { cevir, mesajVarMi } from '../dil/cevir';
import { hataMetni } from '../hata';
import { tabloEylemleri } from '../sema/tabloEylemleri';
import { CalistirDiyalogu } from './CalistirDiyalogu';
import { TabloVeriSekmesi, useTabloVerisi } from './TabloVeriSekmesi';
import * as E from './eylemler';
import { anahtarKisitlari, anahtarTuru, gorunenSekmeler, istatistikMetni, kontroller, referans, yokMu, type TanimSekmesi } from './tanimMantigi';
import './TabloTanimGorunumu.css';

export interface TabloTanimGorunumuOzellikleri {
  owner: string;
  ad: string;
  aktifBaglanti: string | null;
  prodMu: boolean;
  sekme?: TanimSekmesi;
  /** Raised by every request to open this table, so a second request for the same tab shows it again. */
  n?: number;
  /** The worksheet number of the view's own data session. */
  veriWsId?: number;
  onMesaj: (metin: string) => void;
  onObjeAc: (owner: string, tip: string, ad: string) => void;
}

const metin = (d: unknown) => (d === null || d === undefined ? '' : String(d));
const tipEtiketi = (tip: string) => (mesajVarMi(`obje-tip.${tip}`) ? cevir(`obje-tip.${tip}`) : tip);

interface DdlDurumu {
  ddl: string;
  ek: string;
}

function Tablo({ basliklar, satirlar, bos }: { basliklar: string[]; satirlar: ReactNode[][]; bos: string }) {
  if (satirlar.length === 0) return <p className="desc-bos soluk">{cevir(bos)}</p>;
  return (
    <table className="desc-tablo">
      <thead>
        <tr>{basliklar.map((b) => <th key={b}>{b}</th>)}</tr>
      </thead>
      <tbody>
        {satirlar.map((s, i) => (
          <tr key={i}>{s.map((h, j) => <td key={j}>{h}</td>)}</tr>
        ))}
      </tbody>
    </table>
  );
}

export function TabloTanimGorunumu({ owner, ad, aktifBaglanti, prodMu, sekme = 'kolonlar', n = 0, veriWsId, onMesaj, onObjeAc }: TabloTanimGorunumuOzellikleri) {
  const [tanim, setTanim] = useState<TabloTanimi | null>(null);
  const [hata, setHata] = useState<string | null>(null);
  const [secili, setSecili] = useState<TanimSekmesi>(sekme);
  const [sistemCheck, setSistemCheck] = useState(false);
  const [artikYok, setArtikYok] = useState(false);
  const [ddl, setDdl] = useState<DdlDurumu | 'yukleniyor' | 'hata' | null>(null);
  const [bagimli, setBagimli] = useState<Bagimliliklar | 'yukleniyor' | 'hata' | null>(null);
  const [eylem, setEylem] = useState<{ e: E.Eylem; yeniden?: boolean } | null>(null);
  const istek = useRef(0);
  const tam = `${owner}.${ad}`;
  const [eylemSayaci, setEylemSayaci] = useState(0);
  const veri = useTabloVerisi({ baglanti: aktifBaglanti, wsId: veriWsId, owner, ad, etkin: secili === 'veri', eylemSayaci, onMesaj });

  const yukle = useCallback(() => {
    if (!aktifBaglanti) return;
    const no = ++istek.current;
    setHata(null);
    describeGetir(aktifBaglanti, owner, ad).then(
      (t) => {
        if (no !== istek.current) return;
        setTanim(t);
        if (yokMu(t, null)) {
          void indeksObjeTazele(aktifBaglanti, owner, ad).catch(() => undefined);
          onMesaj(cevir('desc.nesne-yok', tam));
        }
      },
      (e: unknown) => {
        if (no !== istek.current) return;
        const m = hataMetni(e);
        setHata(m);
        if (yokMu(null, m)) {
          void indeksObjeTazele(aktifBaglanti, owner, ad).catch(() => undefined);
          onMesaj(cevir('desc.nesne-yok', tam));
        } else {
          onMesaj(cevir('desc.hata', tam, m));
        }
      },
    );
  }, [aktifBaglanti, owner, ad, tam, onMesaj]);

  useEffect(() => {
    setTanim(null);
    setDdl(null);
    setBagimli(null);
    yukle();
  }, [yukle]);

  // Each request to open the table shows the tab it names, loaded as a click on that tab would.
  const secim = useRef<(s: TanimSekmesi) => void>(setSecili);
  useEffect(() => secim.current(sekme), [sekme, n]);

  useEffect(
    () =>
      sayfaOlayiDinle('tsvdl-indeks-degisti', (d) => {
        const o = (d ?? {}) as { baglanti?: string; owner?: string; ad?: string; var?: boolean };
        if (metin(o.owner).toUpperCase() !== owner.toUpperCase() || metin(o.ad).toUpperCase() !== ad.toUpperCase()) return;
        if (o.baglanti && o.baglanti !== aktifBaglanti) return;
        if (o.var === false) setArtikYok(true);
        else if (o.var === true) setArtikYok(false);
      }),
    [owner, ad, aktifBaglanti],
  );

  const ddlGetir = () => {
    if (!aktifBaglanti || (ddl !== null && ddl !== 'hata')) return;
    setDdl('yukleniyor');
    // the catalogue's names, which the command takes exactly only in their quoted form
    ddlAl(aktifBaglanti, owner, 'TABLE', ad).then(
      (r) => setDdl({ ddl: metin(r?.ddl), ek: metin(r?.ek) }),
      (e: unknown) => {
        setDdl('hata');
        onMesaj(cevir('desc.ddl-hata', hataMetni(e)));
      },
    );
  };

  const bagimliGetir = () => {
    if (!aktifBaglanti || bagimli === 'yukleniyor') return;
    setBagimli('yukleniyor');
    dbaBagimlilik(aktifBaglanti, owner, ad).then(setBagimli, () => setBagimli('hata'));
  };

  const sec = (s: TanimSekmesi) => {
    setSecili(s);
    if (s === 'ddl') ddlGetir();
    if (s === 'bagimliliklar') bagimliGetir();
  };
  secim.current = sec;

  const eylemBitti = (sonuc: string, girdi: string, yeniden?: boolean) => {
    onMesaj(sonuc);
    setDdl(null);
    if (yeniden && girdi) onObjeAc(owner, 'TABLE', girdi);
    setEylemSayaci((s) => s + 1);
    yukle();
  };

  if (!aktifBaglanti) return <div className="desc-gorunum desc-mesaj">{cevir('desc.baglanti')}</div>;
  if (hata !== null) {
    return <div className="desc-gorunum desc-mesaj" role="alert">{yokMu(null, hata) ? cevir('desc.nesne-yok', tam) : hata}</div>;
  }
  if (tanim === null) return <div className="desc-gorunum desc-mesaj">{cevir('desc.yukleniyor')}</div>;
  if (yokMu(tanim, null) && !artikYok) return <div className="desc-gorunum desc-mesaj" role="alert">{cevir('desc.nesne-yok', tam)}</div>;

  const pasif = artikYok;
  const dugme = (anahtar: string, e: E.Eylem, devreDisi = false, yeniden = false) => (
    <button type="button" className="dugme kucuk" disabled={pasif || devreDisi} onClick={() => setEylem({ e, yeniden })}>
      {cevir(anahtar)}
    </button>
  );
  const kisitEylemleri = (k: SozlukSatiri) => {
    const n = metin(k.CONSTRAINT_NAME);
    return (
      <span className="desc-eylemler">
        {dugme('kisit.etkinlestir', E.kisitEtkinlestir(owner, ad, n), E.etkinMi(k))}
        {dugme('kisit.durdur', E.kisitDurdur(owner, ad, n), !E.etkinMi(k))}
        {dugme('ortak.sil', E.kisitSil(owner, ad, n))}
      </span>
    );
  };
  // the dialogs that add to the table, with what the description knows of it
  const dlg = tabloEylemleri({ baglanti: aktifBaglanti, owner, prodMu, tamam: (s) => eylemBitti(s, '') }, ad, tanim);
  const ekle: Partial<Record<TanimSekmesi, [string, () => void, string?]>> = {
    kolonlar: ['kolon.ekle', dlg.kolonEkle],
    anahtarlar: ['kisit.ekle-menu', () => dlg.kisitEkle('P')],
    kontroller: ['kisit.ekle-check-menu', () => dlg.kisitEkle('C')],
    indeksler: ['yeniobje.menu-ekle', dlg.indeksEkle, 'INDEX'],
    triggerlar: ['yeniobje.menu-olustur', () => dlg.tetikleyiciEkle(onObjeAc), 'TRIGGER'],
    grantlar: ['grant.ekle', dlg.grantVer],
  };
  const { gosterilen: checkler, gizliSayisi } = kontroller(tanim, sistemCheck);
  const anahtarlar = anahtarKisitlari(tanim);
  const sayilar: Partial<Record<TanimSekmesi, number>> = {
    kolonlar: tanim.kolonlar.length,
    anahtarlar: anahtarlar.length,
    kontroller: checkler.length,
    indeksler: tanim.indeksler.length,
    partitionlar: tanim.partitionlar.length,
    triggerlar: tanim.triggerlar.length,
    grantlar: tanim.grantlar.length,
  };
  if (veri.hal.sonuc) sayilar.veri = veri.hal.sonuc.satirlar.length;
  if (bagimli && typeof bagimli === 'object') sayilar.bagimliliklar = bagimli.kullananlar.length + bagimli.kullandiklari.length;

  const ist = tanim.istatistik;
  const icerik: Record<TanimSekmesi, () => ReactNode> = {
    kolonlar: () => (
      <Tablo
        bos="desc.kolon-bos"
        basliklar={[cevir('desc.sutun.kolon'), cevir('desc.sutun.veri-tipi'), cevir('desc.uzunluk'), cevir('desc.sutun.bos-olabilir'), cevir('desc.sutun.varsayilan'), '']}
        satirlar={tanim.kolonlar.map((k) => [metin(k.COLUMN_NAME), metin(k.DATA_TYPE), E.uzunlukMetni(k), metin(k.NULLABLE), metin(k.DATA_DEFAULT),
          <button type="button" className="dugme kucuk desc-kolon-degistir" key="d" disabled={pasif} onClick={() => dlg.kolonDegistir(k)}>{cevir('ortak.degistir')}</button>])}
      />
    ),
    veri: () => (
      <TabloVeriSekmesi
        veri={veri}
        baglanti={aktifBaglanti}
        owner={owner}
        ad={ad}
        prodMu={prodMu}
        duzenlenebilir={tanim.kolonlar.length > 0}
        pasif={pasif}
        onMesaj={onMesaj}
      />
    ),
    anahtarlar: () => (
      <Tablo
        bos="desc.anahtar-bos"
        basliklar={[cevir('desc.sutun.kisit'), cevir('ortak.tip'), cevir('desc.sutun.kolonlar'), cevir('desc.referans'), cevir('desc.sutun.silme-kurali'), cevir('desc.sutun.durum'), '']}
        satirlar={anahtarlar.map((k) => [metin(k.CONSTRAINT_NAME), anahtarTuru(k), metin(k.KOLONLAR), referans(k), metin(k.DELETE_RULE), metin(k.STATUS), kisitEylemleri(k)])}
      />
    ),
    kontroller: () => (
      <>
        {gizliSayisi > 0 && (
          <label className="desc-notnull">
            <input type="checkbox" checked={sistemCheck} onChange={(e) => setSistemCheck(e.target.checked)} />
            {cevir('kisit.notnull-goster', gizliSayisi)}
          </label>
        )}
        {gizliSayisi > 0 && !sistemCheck && <p className="soluk">{cevir('kisit.notnull-notu')}</p>}
        <Tablo
          bos="desc.kontrol-bos"
          basliklar={[cevir('desc.sutun.kisit'), cevir('desc.sutun.kosul'), cevir('desc.sutun.kolonlar'), cevir('desc.sutun.durum'), '']}
          satirlar={checkler.map((k) => [metin(k.CONSTRAINT_NAME), metin(k.KOSUL), metin(k.KOLONLAR), metin(k.STATUS), kisitEylemleri(k)])}
        />
      </>
    ),
    indeksler: () => (
      <Tablo
        bos="desc.indeks-bos"
        basliklar={[cevir('desc.sutun.indeks'), cevir('desc.sutun.kolonlar'), cevir('desc.sutun.teklik'), cevir('desc.sutun.tablespace'), cevir('desc.sutun.durum'), '']}
        satirlar={tanim.indeksler.map((i) => {
          const o = E.satirSahibi(i, 'INDEX_OWNER', owner);
          const n = metin(i.INDEX_NAME);
          return [n, metin(i.KOLONLAR), metin(i.UNIQUENESS), metin(i.TABLESPACE_NAME), metin(i.STATUS),
            <span className="desc-eylemler" key="e">
              {dugme('indeks.rebuild', E.indeksYenidenKur(o, n))}
              {dugme('indeks.unusable', E.indeksKullanilmaz(o, n))}
              {dugme('ortak.sil', E.indeksSil(o, n))}
            </span>];
        })}
      />
    ),
    partitionlar: () => (
      <>
        <p className="desc-ozet">
          {cevir('desc.part-ozet', metin(tanim.partitionOzet?.PARTITIONING_TYPE), metin(tanim.partitionOzet?.ANAHTAR) || '—',
            metin(tanim.partitionOzet?.PARTITION_COUNT) || tanim.partitionlar.length)}
        </p>
        <Tablo
          bos="desc.part-bos"
          basliklar={[cevir('desc.sutun.sira'), cevir('desc.sutun.partition'), cevir('desc.sutun.ust-deger'), cevir('desc.sutun.tablespace'), cevir('desc.sutun.satir-sayisi'), cevir('desc.sutun.alt-partition')]}
          satirlar={tanim.partitionlar.map((p) => [metin(p.PARTITION_POSITION), metin(p.PARTITION_NAME), metin(p.HIGH_VALUE), metin(p.TABLESPACE_NAME), metin(p.NUM_ROWS), metin(p.ALT_SAYI)])}
        />
      </>
    ),
    triggerlar: () => (
      <Tablo
        bos="desc.trigger-bos"
        basliklar={[cevir('desc.sutun.trigger'), cevir('desc.sutun.zamanlama'), cevir('desc.sutun.olay'), cevir('desc.sutun.durum'), '']}
        satirlar={tanim.triggerlar.map((t) => {
          const o = E.satirSahibi(t, 'TRIGGER_OWNER', owner);
          const n = metin(t.TRIGGER_NAME);
          return [n, metin(t.TRIGGER_TYPE), metin(t.TRIGGERING_EVENT), metin(t.STATUS),
            <span className="desc-eylemler" key="e">
              {dugme('trigger.etkinlestir', E.triggerEtkinlestir(o, n), E.etkinMi(t))}
              {dugme('trigger.durdur', E.triggerDurdur(o, n), !E.etkinMi(t))}
              {dugme('ortak.sil', E.triggerSil(o, n))}
            </span>];
        })}
      />
    ),
    grantlar: () => (
      <Tablo
        bos="desc.grant-bos"
        basliklar={[cevir('desc.sutun.yetki-alan'), cevir('desc.sutun.yetkiler'), '']}
        satirlar={tanim.grantlar.map((g) => [metin(g.GRANTEE), metin(g.YETKILER), dugme('grant.revoke', E.yetkiGeriAl(owner, ad, g))])}
      />
    ),
    bagimliliklar: () => {
      if (bagimli === 'yukleniyor' || bagimli === null) return <p className="soluk">{cevir('desc.bagimli-yukleniyor')}</p>;
      if (bagimli === 'hata') return <p className="hata-satiri">{cevir('desc.bagimli-hata')}</p>;
      const liste = (satirlar: SozlukSatiri[], baslik: string, bos: string) => (
        <section>
          <h3>{cevir(baslik)}</h3>
          <Tablo
            bos={bos}
            basliklar={[cevir('desc.sutun.sahip'), cevir('ortak.ad'), cevir('ortak.tip'), '']}
            satirlar={satirlar.map((s) => [metin(s.OWNER), metin(s.AD), tipEtiketi(metin(s.TIP)),
              <button type="button" className="dugme kucuk" key="a" onClick={() => onObjeAc(metin(s.OWNER), metin(s.TIP), metin(s.AD))}>
                {cevir('desc.ac')}
              </button>])}
          />
        </section>
      );
      return (
        <>
          {liste(bagimli.kullananlar, 'desc.bagimli-kullanan', 'desc.bagimli-kullanan-bos')}
          {liste(bagimli.kullandiklari, 'desc.bagimli-kullandigi', 'desc.bagimli-kullandigi-bos')}
        </>
      );
    },
    ddl: () => {
      if (ddl === null || ddl === 'yukleniyor') return <p className="soluk">{cevir('desc.ddl-yukleniyor')}</p>;
      if (ddl === 'hata') return <p className="soluk">{cevir('desc.ddl-yok')}</p>;
      return (
        <>
          <button
            type="button"
            className="dugme kucuk"
            onClick={() =>
              void navigator.clipboard.writeText(ddl.ek ? `${ddl.ddl}\n\n${ddl.ek}` : ddl.ddl).then(
                () => onMesaj(cevir('agac.ddl-kopyalandi', tam)),
                () => undefined,
              )
            }
          >
            {cevir('agac.ddl-kopyala')}
          </button>
          <pre className="desc-ddl">{ddl.ddl}</pre>
          {ddl.ek && (
            <>
              <h3>{cevir('desc.ddl-ek')}</h3>
              <pre className="desc-ddl">{ddl.ek}</pre>
            </>
          )}
        </>
      );
    },
  };

  return (
    <div className={pasif ? 'desc-gorunum desc-pasif' : 'desc-gorunum'}>
      {artikYok && (
        <div className="desc-artik-yok uyari" role="status">
          {cevir('desc.artik-yok', tam)}
        </div>
      )}
      <header className="desc-baslik">
        <h2>
          {tam} · {tipEtiketi('TABLE')}
        </h2>
        {ist && (
          <span className="soluk">
            {istatistikMetni(metin(ist.NUM_ROWS), metin(ist.LAST_ANALYZED))}
            {tanim.segment?.MB !== undefined && tanim.segment?.MB !== null && ` · ${cevir('desc.segment', metin(tanim.segment.MB))}`}
          </span>
        )}
        <span className="desc-eylemler">
          {dugme('desc.stats-topla', E.istatistikTopla(owner, ad))}
          {dugme('tablo.rename-menu', E.tabloYenidenAdlandir(owner, ad), false, true)}
          {dugme('tablo.truncate-menu', E.tabloBosalt(owner, ad))}
          {dugme('tablo.sil-menu', E.tabloSil(owner, ad))}
        </span>
      </header>
      <nav className="desc-sekmeler" role="tablist">
        {gorunenSekmeler(tanim, veriWsId !== undefined).map((s) => (
          <button key={s} type="button" role="tab" aria-selected={secili === s} data-sekme={s} className={secili === s ? 'secili' : ''} onClick={() => sec(s)}>
            {cevir(`desc.${s}`)}
            {sayilar[s] !== undefined && <span className="rozet">{sayilar[s]}</span>}
          </button>
        ))}
      </nav>
      <div className="desc-icerik" role="tabpanel">
        {ekle[secili] && (
          <button type="button" className="dugme kucuk desc-ekle" data-ekle={secili} disabled={pasif} onClick={ekle[secili][1]}>
            {cevir(ekle[secili][0], ekle[secili][2] === undefined ? '' : tipEtiketi(ekle[secili][2]))}
          </button>
        )}
        {icerik[secili]()}
      </div>
      {eylem && (
        <CalistirDiyalogu
          eylem={eylem.e}
          baglanti={aktifBaglanti}
          prodMu={prodMu}
          kapat={() => setEylem(null)}
          tamam={(s, g) => eylemBitti(s, g, eylem.yeniden)}
        />
      )}
    </div>
  );
}
