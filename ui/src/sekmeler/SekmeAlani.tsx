// The middle of the main window: the tab strip, and the active tab's content with, in split
// view, the partner tab beside it. Every worksheet stays mounted while its tab is open, so that
// switching keeps its editor, results and session state; its editor is made when the tab is
// first shown.
import './sekmeler.css';
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ComponentType, type KeyboardEvent as TusOlayi, type ReactNode } from 'react';
import type { BaglantiDurumu } from '../baglanti/anaDurum';
import { sayfaOlayiYay } from '../cerceve/sayfaOlayi';
import { cevir } from '../dil/cevir';
import type { KodEditoruOzellikleri } from '../editor/KodEditoru';
import { yerImiSayisi, yerImleriDinle } from '../editor/yerImleri';
import { useDepo } from '../ortak/depo';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { noktaCapasi, usePencereIcinde } from '../ortak/pencereIcinde';
import { Worksheet } from '../worksheet/Worksheet';
import type { TanimIstegi } from '../worksheet/tanimGit';
import { testBloguIste } from '../kaynak';
import type { Sekme } from './model';
import type { SekmeYoneticisi } from './yonetici';

export interface SekmeAlaniOzellikleri {
  yonetici: SekmeYoneticisi;
  tema: 'acik' | 'koyu';
  baglantilar: BaglantiDurumu;
  Editor: ComponentType<KodEditoruOzellikleri>;
  onImlec?: (satir: number, kolon: number) => void;
  /** The Connect suggestion of a worksheet whose connection is closed. */
  baglan: (ad: string) => void;
  /** Go to definition from a worksheet. */
  onTanimGit?: (baglanti: string | null, istek: TanimIstegi) => void;
  /** Opens an object's source at a line (the call-stack browser's "open in tab"). */
  onKaynakAc?: (owner: string, tip: string, ad: string, satir: number, baglanti: string | null) => void;
  /** The view of a tab of another kind (source, description…), from the window that owns them; null: none. */
  gorunum?: (sekme: Sekme, aktif: boolean) => ReactNode;
}

interface Menu {
  id: string;
  x: number;
  y: number;
}

/** How long a tab just hidden keeps its boxes live (see SekmeAlani). */
const SOGUMA_MS = 400;

function useYerImiSurumu(): number {
  const [surum, surumAyarla] = useState(0);
  useEffect(() => yerImleriDinle(() => surumAyarla((s) => s + 1)), []);
  return surum;
}

export function SekmeAlani({ yonetici, tema, baglantilar, Editor, onImlec, baglan, onTanimGit, onKaynakAc, gorunum }: SekmeAlaniOzellikleri) {
  const durum = useDepo(yonetici.depo);
  const { sekmeler, aktif, ortak, ortakOdakta } = durum;
  const [menu, menuAyarla] = useState<Menu | null>(null);
  const [adlandirilan, adlandirilanAyarla] = useState<string | null>(null);
  const suruklenen = useRef<string | null>(null);
  const seritRef = useRef<HTMLDivElement | null>(null);
  // The tabs shown at least once: hidden again, they keep their drawn state (see sekmeler.css).
  const gosterilmis = useRef(new Set<string>());
  useYerImiSurumu();

  // A tab just hidden keeps its boxes live a little longer: its editor still draws its loss of
  // focus on the next frame and measures its line widths 200 ms later, and each of those
  // measurements in a tab whose rendering is already skipped would lay out all of it again.
  // Each tab has its own time, also when the next switch comes sooner.
  const govdeRef = useRef<HTMLDivElement | null>(null);
  const oncekiGosterilen = useRef<(string | null)[]>([]);
  const soguyanlar = useRef(new Map<Element, ReturnType<typeof setTimeout>>());
  useLayoutEffect(() => {
    const simdi = [aktif, ortak];
    const gizlenen = oncekiGosterilen.current.filter((id) => id !== null && !simdi.includes(id));
    oncekiGosterilen.current = simdi;
    for (const b of govdeRef.current?.children ?? []) {
      if (!gizlenen.includes((b as HTMLElement).dataset.sekmeIcerik ?? null)) continue;
      clearTimeout(soguyanlar.current.get(b));
      b.setAttribute('data-soguyor', '');
      soguyanlar.current.set(
        b,
        setTimeout(() => {
          b.removeAttribute('data-soguyor');
          soguyanlar.current.delete(b);
        }, SOGUMA_MS),
      );
    }
  }, [aktif, ortak]);
  useEffect(() => {
    const zamanlayicilar = soguyanlar.current;
    return () => {
      for (const z of zamanlayicilar.values()) clearTimeout(z);
    };
  }, []);

  // The selected tab stays in view. A selection made in the strip (by the keys or a click) keeps
  // the keyboard there, on the selected tab, so that the strip's keys go on working: the
  // worksheet that became active takes the focus for its editor on the next animation frame,
  // so the tab takes it back on that same frame, after it (frames run their callbacks in the
  // order they were asked for, and the editor's effect runs before this one).
  const tusIleGecildi = useRef(false);
  useEffect(() => {
    const serit = seritRef.current;
    const sekme = [...(serit?.children ?? [])].find((e) => (e as HTMLElement).dataset.sekmeId === aktif);
    const dugme = sekme?.querySelector<HTMLElement>('[role="tab"]');
    dugme?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
    const seritte = tusIleGecildi.current || (serit?.contains(document.activeElement) ?? false);
    tusIleGecildi.current = false;
    if (!seritte || !dugme) return undefined;
    dugme.focus();
    const kare = requestAnimationFrame(() => {
      if (dugme.isConnected && !document.querySelector(`.${MODAL_PERDE_SINIFI}`)) dugme.focus();
    });
    return () => cancelAnimationFrame(kare);
  }, [aktif]);

  const seritTusu = (e: TusOlayi<HTMLDivElement>) => {
    if (adlandirilan !== null) return;
    const i = sekmeler.findIndex((s) => s.id === aktif);
    let j: number | null = null;
    if (e.key === 'ArrowLeft') j = Math.max(0, i - 1);
    else if (e.key === 'ArrowRight') j = Math.min(sekmeler.length - 1, i + 1);
    else if (e.key === 'Home') j = 0;
    else if (e.key === 'End') j = sekmeler.length - 1;
    if (j === null) return;
    e.preventDefault();
    tusIleGecildi.current = true;
    yonetici.etkinlestir(sekmeler[j].id);
  };

  useEffect(() => {
    if (!menu) return;
    const kapat = () => menuAyarla(null);
    const tus = (e: KeyboardEvent) => e.key === 'Escape' && kapat();
    window.addEventListener('mousedown', kapat);
    window.addEventListener('keydown', tus);
    return () => {
      window.removeEventListener('mousedown', kapat);
      window.removeEventListener('keydown', tus);
    };
  }, [menu]);

  const menuSekmesi = menu ? sekmeler.find((s) => s.id === menu.id) : undefined;
  // A closed tab's id may come back with a new tab, which is then not drawn yet.
  const acikKimlikler = new Set(sekmeler.map((s) => s.id));
  for (const id of gosterilmis.current) if (!acikKimlikler.has(id)) gosterilmis.current.delete(id);

  return (
    <div className="sekme-alani">
      <div className="sekme-ust">
        <div
          className="sekme-serit"
          role="tablist"
          aria-label={cevir('sekme.tablist')}
          ref={seritRef}
          onKeyDown={seritTusu}
        >
          {sekmeler.map((s) => (
            <SekmeDugmesi
              key={s.id}
              sekme={s}
              secili={s.id === aktif}
              ortak={s.id === ortak}
              adlandiriliyor={adlandirilan === s.id}
              yerImi={s.wsId && s.tur === 'worksheet' ? yerImiSayisi(`ws:${s.wsId}`) : 0}
              sec={() => yonetici.etkinlestir(s.id)}
              kapat={() => void yonetici.kapat(s.id)}
              menuAc={(x, y) => menuAyarla({ id: s.id, x, y })}
              adlandirBasla={() => s.tur === 'worksheet' && adlandirilanAyarla(s.id)}
              adlandirBitir={(ad) => {
                if (ad !== null) yonetici.yenidenAdlandir(s.id, ad);
                adlandirilanAyarla(null);
              }}
              surukleBasla={() => (suruklenen.current = s.id)}
              birak={() => {
                if (suruklenen.current) yonetici.tasi(suruklenen.current, s.id);
                suruklenen.current = null;
              }}
            />
          ))}
        </div>
        <button type="button" className="ikon-dugme sekme-yeni" data-eylem="ws-yeni" title={cevir('ws.yeni')} aria-label={cevir('ws.yeni')} onClick={() => yonetici.yeni()}>
          +
        </button>
        <button
          type="button"
          className="ikon-dugme sekme-bol"
          data-eylem="ws-bol"
          title={cevir('ws.bol')}
          aria-label={cevir('ws.bol')}
          aria-pressed={ortak !== null}
          disabled={sekmeler.length < 2}
          onClick={() => yonetici.bolDegistir()}
        >
          ◫
        </button>
      </div>
      <div className="sekme-govde" ref={govdeRef}>
        {sekmeler.map((s) => {
          const solda = s.id === aktif;
          const sagda = s.id === ortak;
          if (solda || sagda) gosterilmis.current.add(s.id);
          return (
            <div
              key={s.id}
              className={`sekme-bolmesi${sagda ? ' ortak' : ''}${gosterilmis.current.has(s.id) ? ' cizili' : ''}`}
              data-sekme-icerik={s.id}
              hidden={!solda && !sagda}
              style={{ order: sagda ? 2 : 0 }}
              onFocusCapture={(e) => {
                // The split's own header (the partner selector and ✕) is not the partner's
                // worksheet: counting it would make the partner the focused worksheet on the
                // press, and the strips that follow the focused worksheet (the production strip
                // above) would move the header from under the pointer before the click lands.
                if ((solda || sagda) && !(e.target as Element).closest?.('.bolme-baslik')) yonetici.odakBildir(sagda);
              }}
            >
              {sagda && (
                <div className="bolme-baslik">
                  <select
                    aria-label={cevir('bolme.ortak')}
                    data-eylem="bolme-sec"
                    value={s.id}
                    onChange={(e) => yonetici.bolmedeAc(e.target.value)}
                  >
                    {sekmeler
                      .filter((t) => t.id !== aktif)
                      .map((t) => (
                        <option key={t.id} value={t.id}>
                          {t.baslik}
                        </option>
                      ))}
                  </select>
                  <button type="button" className="ikon-dugme" data-eylem="bolme-kapat" title={cevir('bolme.kapat')} aria-label={cevir('bolme.kapat')} onClick={() => yonetici.bolmeKapat()}>
                    ✕
                  </button>
                </div>
              )}
              <SekmeIcerigi
                sekme={s}
                yonetici={yonetici}
                aktif={(solda && !(ortak !== null && ortakOdakta)) || (sagda && ortakOdakta)}
                gosterildi={gosterilmis.current.has(s.id)}
                tema={tema}
                baglantilar={baglantilar}
                Editor={Editor}
                onImlec={onImlec}
                baglan={baglan}
                onTanimGit={onTanimGit}
                onKaynakAc={onKaynakAc}
                gorunum={gorunum}
              />
            </div>
          );
        })}
      </div>
      {menu && menuSekmesi && (
        <SekmeMenusu
          sekme={menuSekmesi}
          x={menu.x}
          y={menu.y}
          cokSekme={sekmeler.length > 1}
          ortakMi={menuSekmesi.id === ortak}
          yonetici={yonetici}
          adlandir={() => adlandirilanAyarla(menuSekmesi.id)}
          kapat={() => menuAyarla(null)}
        />
      )}
    </div>
  );
}

interface SekmeDugmesiOzellikleri {
  sekme: Sekme;
  secili: boolean;
  ortak: boolean;
  adlandiriliyor: boolean;
  yerImi: number;
  sec: () => void;
  kapat: () => void;
  menuAc: (x: number, y: number) => void;
  adlandirBasla: () => void;
  adlandirBitir: (ad: string | null) => void;
  surukleBasla: () => void;
  birak: () => void;
}

function SekmeDugmesi({ sekme: s, secili, ortak, adlandiriliyor, yerImi, sec, kapat, menuAc, adlandirBasla, adlandirBitir, surukleBasla, birak }: SekmeDugmesiOzellikleri) {
  // Escape ends the field; the loss of focus that follows must not take the text.
  const vazgecildi = useRef(false);
  return (
    <div
      className={`sekme${secili ? ' secili' : ''}${ortak ? ' ortak' : ''}${s.sabit ? ' sabit' : ''}`}
      data-sekme-id={s.id}
      data-tur={s.tur}
      draggable={!s.sabit && !adlandiriliyor}
      onDragStart={(e) => {
        e.dataTransfer.effectAllowed = 'move';
        surukleBasla();
      }}
      onDragOver={(e) => e.preventDefault()}
      onDrop={(e) => {
        e.preventDefault();
        birak();
      }}
      onMouseDown={(e) => {
        if (e.button === 1) e.preventDefault();
      }}
      onAuxClick={(e) => {
        if (e.button === 1) kapat();
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        menuAc(e.clientX, e.clientY);
      }}
    >
      {adlandiriliyor ? (
        <input
          className="sekme-ad-alani"
          aria-label={cevir('sekme.yeniden-adlandir')}
          defaultValue={s.baslik}
          autoFocus
          onFocus={(e) => e.currentTarget.select()}
          onKeyDown={(e) => {
            e.stopPropagation();
            if (e.key === 'Enter') adlandirBitir(e.currentTarget.value);
            else if (e.key === 'Escape') {
              vazgecildi.current = true;
              adlandirBitir(null);
            }
          }}
          onBlur={(e) => {
            if (!vazgecildi.current) adlandirBitir(e.currentTarget.value);
            vazgecildi.current = false;
          }}
        />
      ) : (
        <button
          type="button"
          role="tab"
          aria-selected={secili}
          tabIndex={secili ? 0 : -1}
          className="sekme-etiket"
          title={s.baslik}
          onClick={sec}
          onDoubleClick={adlandirBasla}
        >
          {s.sabit && <span className="sekme-sabit">📌</span>}
          <span className="sekme-baslik">{s.baslik}</span>
          {s.kirli && <span className="sekme-kirli">●</span>}
          {yerImi > 0 && (
            <span className="sekme-yer-imi" title={cevir('sekme.yer-imi-sayisi', yerImi)}>
              {yerImi}
            </span>
          )}
        </button>
      )}
      <button type="button" className="sekme-kapat" tabIndex={-1} aria-label={cevir('sekme.kapat-ipucu', s.baslik)} title={cevir('sekme.kapat')} onClick={kapat}>
        ×
      </button>
    </div>
  );
}

function SekmeMenusu({
  sekme: s,
  x,
  y,
  cokSekme,
  ortakMi,
  yonetici,
  adlandir,
  kapat,
}: {
  sekme: Sekme;
  x: number;
  y: number;
  cokSekme: boolean;
  ortakMi: boolean;
  yonetici: SekmeYoneticisi;
  adlandir: () => void;
  kapat: () => void;
}) {
  const ilkRef = useRef<HTMLButtonElement | null>(null);
  useEffect(() => ilkRef.current?.focus(), []);
  const kutu = useRef<HTMLDivElement>(null);
  usePencereIcinde(kutu, noktaCapasi(x, y));
  const maddeler: { kimlik: string; etiket: string; yap: () => void }[] = [];
  if (s.tur === 'worksheet') {
    maddeler.push(
      { kimlik: 'yeniden-adlandir', etiket: cevir('sekme.yeniden-adlandir'), yap: adlandir },
      { kimlik: 'sabit', etiket: cevir(s.sabit ? 'sekme.sabiti-kaldir' : 'sekme.sabitle'), yap: () => yonetici.sabitDegistir(s.id) },
      { kimlik: 'cogalt', etiket: cevir('sekme.cogalt'), yap: () => yonetici.cogalt(s.id) },
      { kimlik: 'ayir', etiket: cevir('wsp.ayir'), yap: () => void yonetici.ayir(s.id) },
    );
    const yol = s.yol;
    if (yol)
      maddeler.push({
        kimlik: 'panelde-goster',
        etiket: cevir('sekme.panelde-goster'),
        // The box opens first; the panel inside it hears the request once it is drawn.
        yap: () => {
          sayfaOlayiYay('tsvdl-solpanel-kutu-ac', 'git');
          requestAnimationFrame(() => sayfaOlayiYay('tsvdl-git-panelde-goster', { yol }));
        },
      });
  }
  if (cokSekme) {
    maddeler.push(
      ortakMi
        ? { kimlik: 'bolme-kapat', etiket: cevir('bolme.kapat'), yap: () => yonetici.bolmeKapat() }
        : { kimlik: 'bolmede-ac', etiket: cevir('sekme.bolmede-ac'), yap: () => yonetici.bolmedeAc(s.id) },
    );
  }
  maddeler.push({ kimlik: 'kapat', etiket: cevir('sekme.kapat'), yap: () => void yonetici.kapat(s.id) });
  maddeler.push(
    { kimlik: 'digerleri', etiket: cevir('sekme.digerlerini'), yap: () => void yonetici.topluKapat('digerleri', s.id) },
    { kimlik: 'sagdakiler', etiket: cevir('sekme.sagdakileri'), yap: () => void yonetici.topluKapat('sagdakiler', s.id) },
    { kimlik: 'tumu', etiket: cevir('sekme.tumunu'), yap: () => void yonetici.topluKapat('tumu', null) },
  );
  return (
    <div
      ref={kutu}
      className="sekme-menusu"
      role="menu"
      style={{ left: x, top: y }}
      onMouseDown={(e) => e.stopPropagation()}
      onKeyDown={(e) => {
        if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return;
        e.preventDefault();
        const dugmeler = [...e.currentTarget.querySelectorAll<HTMLButtonElement>('[role="menuitem"]')];
        const i = dugmeler.indexOf(document.activeElement as HTMLButtonElement);
        dugmeler[(i + (e.key === 'ArrowDown' ? 1 : dugmeler.length - 1)) % dugmeler.length]?.focus();
      }}
    >
      {maddeler.map((m, i) => (
        <button
          key={m.kimlik}
          ref={i === 0 ? ilkRef : undefined}
          type="button"
          role="menuitem"
          data-menu={m.kimlik}
          onClick={() => {
            kapat();
            m.yap();
          }}
        >
          {m.etiket}
        </button>
      ))}
    </div>
  );
}

interface SekmeIcerigiOzellikleri {
  sekme: Sekme;
  yonetici: SekmeYoneticisi;
  aktif: boolean;
  /** Shown at least once: a worksheet makes its editor then, not while it was never seen. */
  gosterildi: boolean;
  tema: 'acik' | 'koyu';
  baglantilar: BaglantiDurumu;
  Editor: ComponentType<KodEditoruOzellikleri>;
  onImlec?: (satir: number, kolon: number) => void;
  baglan: (ad: string) => void;
  onTanimGit?: (baglanti: string | null, istek: TanimIstegi) => void;
  onKaynakAc?: (owner: string, tip: string, ad: string, satir: number, baglanti: string | null) => void;
  gorunum?: (sekme: Sekme, aktif: boolean) => ReactNode;
}

// The main window opens a worksheet's test block in a new worksheet beside it.
const testBlogu = (kelime: string, onek: string, baglanti: string | null) => testBloguIste(baglanti, kelime, onek);

// Every prop is compared as it is: the window keeps its callbacks and the view function stable,
// so a switch renders only the tabs whose own props changed (the one shown and the one hidden).
const SekmeIcerigi = memo(function SekmeIcerigi({ sekme: s, yonetici, aktif, gosterildi, tema, baglantilar, Editor, onImlec, baglan, onTanimGit, onKaynakAc, gorunum }: SekmeIcerigiOzellikleri) {
  const id = s.id;
  const geri = useMemo(
    () => ({
      kirli: (k: boolean) => yonetici.guncelle(id, { kirli: k }),
      baslik: (baslik: string, yol: string | null) => yonetici.guncelle(id, { baslik, yol, kirli: false }),
      kosuyor: (k: boolean) => yonetici.kosuyorBildir(id, k),
      kaydet: (f: () => Promise<string | null>) => yonetici.kaydetmeKaydet(id, f),
      icerik: (m: string) => yonetici.metinBildir(id, m),
      baglanti: (b: string | null, o: string | null) => yonetici.guncelle(id, { baglanti: b, oneri: o }),
      sqlAc: (sql: string, baslik: string, b: string | null) => void yonetici.worksheetAc({ metin: sql, baslik, baglanti: b }),
    }),
    [yonetici, id],
  );
  // The editor takes its text once, when it is made; later texts come from the editor itself.
  const [ilkMetin] = useState(() => yonetici.metin(id));
  const imlec = useCallback((satir: number, kolon: number) => aktif && onImlec?.(satir, kolon), [aktif, onImlec]);
  const tanimGit = useMemo(() => onTanimGit && ((i: TanimIstegi, b: string | null) => onTanimGit(b, i)), [onTanimGit]);
  if (s.tur === 'hosgeldin') {
    return (
      <div className="sekme-hosgeldin">
        <p>{cevir('sekme.hosgeldin-metin')}</p>
        <button type="button" className="dugme" data-eylem="hosgeldin-yeni" onClick={() => yonetici.yeni()}>
          {cevir('ws.yeni')}
        </button>
      </div>
    );
  }
  const ozel = s.tur !== 'worksheet' ? gorunum?.(s, aktif) : null;
  if (ozel) return <>{ozel}</>;
  if (s.tur !== 'worksheet' || !s.wsId) return <div className="sekme-hosgeldin">{cevir('uygulama.gorunum-yok', s.baslik)}</div>;
  return (
    <Worksheet
      no={s.wsId}
      baslik={s.baslik}
      tema={tema}
      baglantilar={baglantilar}
      Editor={Editor}
      aktif={aktif}
      editorHazir={gosterildi}
      icerik={ilkMetin}
      ilkBaglanti={s.baglanti ?? null}
      ilkOneri={s.oneri ?? null}
      ilkYol={s.yol ?? null}
      ilkKirli={s.kirli === true}
      onImlec={imlec}
      onKosuyor={geri.kosuyor}
      onKirli={geri.kirli}
      onBaslik={geri.baslik}
      kaydetKaydet={geri.kaydet}
      onIcerik={geri.icerik}
      onBaglanti={geri.baglanti}
      onOneriBaglan={baglan}
      onTestBlogu={testBlogu}
      onSqlAc={geri.sqlAc}
      onTanimGit={tanimGit}
      onKaynakAc={onKaynakAc}
      islemYokla={s.tasindi === true}
      otoKos={s.otoKos}
      otoEylem={s.otoEylem}
    />
  );
});
