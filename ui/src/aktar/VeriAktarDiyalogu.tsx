// The data import dialog: the user picks a CSV or XLSX file, sees a preview, maps the table's
// columns to the file's and imports. Nothing reaches the database before Import is pressed;
// every row checked here goes in one transaction there, or none does.
import { useEffect, useMemo, useState } from 'react';
import { komut, veriDosyasiAc, veriIceAktar } from '../api/komutlar';
import { useAyarlar } from '../ayarlar/useAyarlar';
import { etkinDil } from '../ayarlar/etkinDil';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import {
  aktarEtkinMi,
  ekleIfadesi,
  gonderilecekSatirlar,
  hedefKolonlari,
  kaynakTablo,
  ondalikAlgila,
  otomatikEsleme,
  satirSorunlari,
  zorunluEslenmemis,
  type Ayirac,
  type HedefKolon,
  type HucreSorunu,
} from './aktarMantigi';
import { csvCoz } from './csvOku';
import { xlsxOku } from './xlsxOku';
import './veriAktar.css';

export interface VeriAktarOzellikleri {
  baglanti: string;
  owner: string;
  tablo: string;
  /** A production connection: Import waits for the explicit confirmation. */
  prod: boolean;
  kapat(): void;
  /** Called with the completion text after a successful import, before the dialog closes. */
  bitti(metin: string): void;
}

function baytlar(b64: string): Uint8Array {
  const ikili = atob(b64);
  const sonuc = new Uint8Array(ikili.length);
  for (let i = 0; i < ikili.length; i++) sonuc[i] = ikili.charCodeAt(i);
  return sonuc;
}

/** The encoding a byte-order mark names, undefined without one. */
export function bomKodlamasi(b: Uint8Array): string | undefined {
  if (b[0] === 0xef && b[1] === 0xbb && b[2] === 0xbf) return 'utf-8';
  if (b[0] === 0xff && b[1] === 0xfe) return 'utf-16le';
  if (b[0] === 0xfe && b[1] === 0xff) return 'utf-16be';
  return undefined;
}

/** The text of the bytes: in the encoding their byte-order mark names, else the chosen one. */
export function metneCevir(b: Uint8Array, kodlama: string): string {
  let cozucu: TextDecoder;
  try {
    cozucu = new TextDecoder(bomKodlamasi(b) ?? kodlama);
  } catch {
    cozucu = new TextDecoder('utf-8');
  }
  return cozucu.decode(b);
}

export interface DosyaIcerigi {
  satirlar: string[][];
  /** A CSV whose text ended inside a quoted field. */
  acikTirnak: boolean;
}

/** Rows of the file: XLSX by its name, anything else as CSV text in the chosen encoding. */
export async function dosyaSatirlari(ad: string, b64: string, kodlama: string): Promise<DosyaIcerigi> {
  const b = baytlar(b64);
  if (ad.toLowerCase().endsWith('.xlsx')) return { satirlar: await xlsxOku(b), acikTirnak: false };
  return csvCoz(metneCevir(b, kodlama));
}

/** The characters of a cell or title the preview shows: a cell of megabytes is not laid out whole. */
export const ONIZLEME_HUCRE_SINIRI = 500;
export function onizlemeMetni(h: string): string {
  return h.length > ONIZLEME_HUCRE_SINIRI ? `${h.slice(0, ONIZLEME_HUCRE_SINIRI)}…` : h;
}

function sorunMetni(s: HucreSorunu): string {
  return s.anahtar === 'import.sorun-uzun' ? cevir(s.anahtar, s.uzunluk) : cevir(s.anahtar);
}

export function VeriAktarDiyalogu({ baglanti, owner, tablo, prod, kapat, bitti }: VeriAktarOzellikleri) {
  const ayar = useAyarlar();
  const [dosya, setDosya] = useState<{ ad: string; satirlar: string[][]; acikTirnak: boolean } | null>(null);
  const [baslikSatiri, setBaslikSatiri] = useState(true);
  const [hedefler, setHedefler] = useState<HedefKolon[] | null>(null);
  const [esleme, setEsleme] = useState<Record<string, number>>({});
  const [ondalik, setOndalik] = useState<'otomatik' | Ayirac>(ayar.iceAktarOndalik);
  const [hatalilariAtla, setHatalilariAtla] = useState(false);
  const [prodOnay, setProdOnay] = useState(false);
  const [mesgul, setMesgul] = useState(false);
  const [hata, setHata] = useState<string | null>(null);
  const tamAd = `${owner}.${tablo}`;

  useEffect(() => {
    let gecerli = true;
    komut<'describe_getir', { kolonlar?: Record<string, unknown>[] }>('describe_getir', { baglanti, owner, ad: tablo }).then(
      (d) => gecerli && setHedefler(hedefKolonlari(Array.isArray(d?.kolonlar) ? d.kolonlar : [])),
      (e: unknown) => gecerli && setHata(hataMetni(e)),
    );
    return () => {
      gecerli = false;
    };
  }, [baglanti, owner, tablo]);

  const kaynak = useMemo(
    () => kaynakTablo(dosya?.satirlar ?? [], baslikSatiri, (n) => cevir('import.kolon-n', n)),
    [dosya, baslikSatiri],
  );
  const basliklarAnahtari = kaynak.basliklar.join('\u0000');
  useEffect(() => {
    if (hedefler) setEsleme(otomatikEsleme(kaynak.basliklar, hedefler));
    // The titles' text, not the array's identity, decides whether the mapping starts over.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [basliklarAnahtari, hedefler]);

  const hedef = hedefler ?? [];
  const algilanan = useMemo(() => ondalikAlgila(kaynak.veri, esleme, hedef, etkinDil() === 'en'), [kaynak, esleme, hedef]);
  const ayirac: Ayirac = ondalik === 'otomatik' ? algilanan : ondalik;
  const sorunlar = useMemo(() => satirSorunlari(kaynak.veri, esleme, hedef, ayirac), [kaynak, esleme, hedef, ayirac]);
  const ifade = ekleIfadesi(owner, tablo, hedef, esleme);
  const eksikZorunlu = zorunluEslenmemis(hedef, esleme);
  const etkin = aktarEtkinMi({
    mesgul,
    hedefler: hedef,
    esleme,
    veriSatiri: kaynak.veri.length,
    hataliSatir: sorunlar.size,
    hatalilariAtla,
    prod,
    prodOnay,
  });
  const onizlemeSayisi = Math.max(1, ayar.iceAktarOnizlemeSatir);

  const dosyaSec = async () => {
    let secilen: Awaited<ReturnType<typeof veriDosyasiAc>>;
    try {
      secilen = await veriDosyasiAc();
    } catch (e) {
      setHata(hataMetni(e));
      return;
    }
    if (!secilen) return;
    try {
      const { satirlar, acikTirnak } = await dosyaSatirlari(secilen.ad, secilen.icerikB64, ayar.iceAktarKodlama);
      if (satirlar.length === 0) {
        setHata(cevir('import.dosya-bos'));
        return;
      }
      setHata(null);
      setDosya({ ad: secilen.ad, satirlar, acikTirnak });
    } catch (e) {
      setHata(cevir('import.cozum-hata', e instanceof Error ? e.message : String(e)));
    }
  };

  const aktar = async () => {
    if (!etkin || !ifade) return;
    setMesgul(true);
    setHata(null);
    try {
      const yanit = await veriIceAktar(baglanti, ifade, gonderilecekSatirlar(kaynak.veri, esleme, hedef, ayirac, sorunlar, hatalilariAtla));
      bitti(cevir('import.tamam', sayiYaz(yanit?.eklenen ?? 0), tamAd, yanit?.sureMs ?? 0));
      kapat();
    } catch (e) {
      setHata(hataMetni(e));
      setMesgul(false);
    }
  };

  // Source column → the problems of the target columns mapped to it, for one preview row.
  const hucreSorunlari = (satir: number, kolon: number): string | undefined => {
    const m = sorunlar.get(satir);
    if (!m) return undefined;
    const metinler = hedef.filter((h) => esleme[h.ad] === kolon && m.has(h.ad)).map((h) => `${h.ad}: ${sorunMetni(m.get(h.ad)!)}`);
    return metinler.length > 0 ? metinler.join('\n') : undefined;
  };

  return (
    <Diyalog
      baslik={cevir('import.baslik', tamAd)}
      kapat={kapat}
      kilitli={mesgul}
      sinif="veri-aktar"
      altlik={
        <>
          <button type="button" className="dugme kucuk" data-eylem="vazgec" disabled={mesgul} onClick={kapat}>
            {cevir('ortak.vazgec')}
          </button>
          <button type="button" className="dugme birincil" data-eylem="aktar" disabled={!etkin} onClick={() => void aktar()}>
            {cevir(mesgul ? 'import.calisiyor' : 'import.calistir')}
          </button>
        </>
      }
    >
      <div className="veri-aktar-dosya">
        <button type="button" className="dugme kucuk" data-eylem="dosya-sec" disabled={mesgul} onClick={() => void dosyaSec()}>
          {cevir('import.dosya-sec')}
        </button>
        <span className="veri-aktar-dosya-adi">{dosya ? dosya.ad : cevir('import.dosya-yok')}</span>
        <label>
          <input type="checkbox" data-alan="baslik-satiri" checked={baslikSatiri} onChange={(e) => setBaslikSatiri(e.target.checked)} />
          {cevir('import.baslik-satiri')}
        </label>
      </div>
      {hata && (
        <p className="veri-aktar-hata" role="alert">
          {hata}
        </p>
      )}
      {dosya?.acikTirnak && (
        <p className="veri-aktar-uyari" data-alan="acik-tirnak">
          {cevir('import.acik-tirnak')}
        </p>
      )}
      {dosya && (
        <section className="veri-aktar-onizleme">
          <h3>{cevir('import.kaynak-onizleme', onizlemeSayisi)}</h3>
          <div className="veri-aktar-tablo-kutusu">
            <table>
              <thead>
                <tr>
                  {kaynak.basliklar.map((b, i) => (
                    <th key={i}>{onizlemeMetni(b)}</th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {kaynak.veri.slice(0, onizlemeSayisi).map((satir, n) => (
                  <tr key={n}>
                    {kaynak.basliklar.map((_, i) => {
                      const sorun = hucreSorunlari(n, i);
                      return (
                        <td key={i} className={sorun ? 'hatali' : undefined} title={sorun}>
                          {onizlemeMetni(satir[i] ?? '')}
                        </td>
                      );
                    })}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </section>
      )}
      <section className="veri-aktar-esleme">
        <h3>{cevir('import.esleme')}</h3>
        {hedefler && (
          <div className="veri-aktar-esleme-listesi">
            {hedefler.map((h) => (
              <label key={h.ad} className="veri-aktar-esleme-satiri" data-kolon={h.ad}>
                <span className="veri-aktar-kolon">
                  {h.ad}
                  {h.zorunlu ? ' *' : ''}
                </span>
                <span className="veri-aktar-tip">{h.tip}</span>
                <select value={esleme[h.ad] ?? -1} disabled={mesgul} onChange={(e) => setEsleme({ ...esleme, [h.ad]: Number(e.target.value) })}>
                  <option value={-1}>{cevir('import.atla')}</option>
                  {kaynak.basliklar.map((b, i) => (
                    <option key={i} value={i}>
                      {onizlemeMetni(b)}
                    </option>
                  ))}
                </select>
              </label>
            ))}
          </div>
        )}
        {eksikZorunlu.length > 0 && <p className="veri-aktar-uyari">{cevir('import.zorunlu-uyari', eksikZorunlu.join(', '))}</p>}
        {ifade ? (
          <pre className="veri-aktar-ifade">{ifade}</pre>
        ) : (
          <p className="veri-aktar-bilgi">{cevir(hedefler ? 'import.esleme-yok' : 'import.hedef-yukleniyor')}</p>
        )}
      </section>
      <label className="veri-aktar-ondalik">
        {cevir('import.ondalik')}
        <select value={ondalik} disabled={mesgul} data-alan="ondalik" onChange={(e) => setOndalik(e.target.value as 'otomatik' | Ayirac)}>
          <option value="otomatik">{ondalik === 'otomatik' ? cevir('import.ondalik-otomatik-algilanan', algilanan) : cevir('import.ondalik-otomatik')}</option>
          <option value=",">{cevir('import.ondalik-virgul')}</option>
          <option value=".">{cevir('import.ondalik-nokta')}</option>
        </select>
      </label>
      {dosya && <p className="veri-aktar-sayi">{cevir('import.satir-sayisi', sayiYaz(kaynak.veri.length))}</p>}
      {sorunlar.size > 0 && (
        <div className="veri-aktar-hatali">
          <p>{cevir('import.hatali-satir', sayiYaz(sorunlar.size))}</p>
          <label>
            <input type="checkbox" data-alan="hatalilari-atla" checked={hatalilariAtla} disabled={mesgul} onChange={(e) => setHatalilariAtla(e.target.checked)} />
            {cevir('import.hatalilari-atla')}
          </label>
        </div>
      )}
      {prod && (
        <label className="veri-aktar-prod">
          <input type="checkbox" data-alan="prod-onay" checked={prodOnay} disabled={mesgul} onChange={(e) => setProdOnay(e.target.checked)} />
          {cevir('sema.prod-kabul')}
        </label>
      )}
    </Diyalog>
  );
}
