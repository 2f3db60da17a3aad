// Export of all rows of a worksheet query: the statement runs again on the back end and every
// block of rows streams into an XLSX file, with the running count and a cancel that takes effect
// after the block in progress.
import { useEffect, useRef, useState } from 'react';
import { komut } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { sayiYaz } from '../dil/bicim';
import { hataMetni } from '../hata/hataMetni';
import { Diyalog } from '../ortak/Diyalog';
import { ikiliHex, type IkiliOkuyucu } from './disaAktar';
import { ikiliMi, type Satir } from './hucre';

export type TumunuAktarDurumu =
  | { tur: 'yol-seciliyor' }
  | { tur: 'yaziliyor'; yazilan: number; ayniOturum: boolean | null }
  | { tur: 'bitti'; sayi: number; yol: string; ayniOturum: boolean }
  | { tur: 'iptal'; ayniOturum: boolean | null }
  | { tur: 'hata'; metin: string; ayniOturum: boolean | null }
  | { tur: 'kapandi' };

interface Blok {
  kolonlar?: string[];
  tipler?: string[];
  satirlar?: Satir[];
  bitti?: boolean;
  ayniOturum?: boolean;
}

export interface TumunuAktarGirdisi {
  baglanti: string;
  sql: string;
  /** The worksheet's last bind values the query names: the query runs again with them. */
  degiskenler?: Record<string, unknown>;
  oturum: string;
  onerilenAd: string;
  /** Asked between blocks; true stops the loop and discards the file. */
  iptalMi: () => boolean;
  bildir: (d: TumunuAktarDurumu) => void;
  oku?: IkiliOkuyucu;
}

/** Binary cells as their full upper-case hex, as the grid's exports write them. */
async function ikilileriCoz(satirlar: readonly Satir[], oku?: IkiliOkuyucu): Promise<Satir[]> {
  const sonuc: Satir[] = [];
  for (const s of satirlar) {
    let yeni: Satir | null = null;
    for (const [k, d] of Object.entries(s)) {
      if (!ikiliMi(d)) continue;
      yeni ??= { ...s };
      yeni[k] = await ikiliHex(d, oku);
    }
    sonuc.push(yeni ?? s);
  }
  return sonuc;
}

/** The whole run; the states go to bildir, the last one is bitti, iptal, hata or kapandi. */
export async function tumunuAktar(g: TumunuAktarGirdisi): Promise<void> {
  g.bildir({ tur: 'yol-seciliyor' });
  const yol = await komut<'dosya_yolu_sor', string | null>('dosya_yolu_sor', { onerilenAd: g.onerilenAd });
  if (!yol) {
    g.bildir({ tur: 'kapandi' });
    return;
  }
  let ayni: boolean | null = null;
  g.bildir({ tur: 'yaziliyor', yazilan: 0, ayniOturum: null });
  let akisAcik = false;
  let dosyaAcik = false;
  let oturum: string | null = g.oturum;
  try {
    let blok = await komut<'disa_aktar_sorgu_baslat', Blok>('disa_aktar_sorgu_baslat', { baglanti: g.baglanti, sql: g.sql, oturum: g.oturum, ...(g.degiskenler ? { degiskenler: g.degiskenler } : {}) });
    akisAcik = true;
    ayni = blok.ayniOturum === true;
    if (!ayni) oturum = null;
    g.bildir({ tur: 'yaziliyor', yazilan: 0, ayniOturum: ayni });
    await komut<'disa_aktar_baslat', null>('disa_aktar_baslat', { yol, kolonlar: blok.kolonlar ?? [], tipler: blok.tipler ?? null });
    dosyaAcik = true;
    for (;;) {
      const satirlar = blok.satirlar ?? [];
      if (satirlar.length > 0) {
        const yazilan = await komut<'disa_aktar_parca', number>('disa_aktar_parca', { satirlar: await ikilileriCoz(satirlar, g.oku) });
        g.bildir({ tur: 'yaziliyor', yazilan, ayniOturum: ayni });
      }
      if (g.iptalMi() || blok.bitti !== false) break;
      blok = await komut<'disa_aktar_sorgu_devam', Blok>('disa_aktar_sorgu_devam', { baglanti: g.baglanti, oturum });
    }
    if (g.iptalMi()) {
      dosyaAcik = false;
      await komut<'disa_aktar_iptal', null>('disa_aktar_iptal');
      g.bildir({ tur: 'iptal', ayniOturum: ayni });
    } else {
      const s = await komut<'disa_aktar_bitir', { yol: string; satirSayisi: number }>('disa_aktar_bitir');
      dosyaAcik = false;
      g.bildir({ tur: 'bitti', sayi: s.satirSayisi, yol: s.yol, ayniOturum: ayni });
    }
  } catch (e) {
    if (dosyaAcik) await komut<'disa_aktar_iptal', null>('disa_aktar_iptal').catch(() => undefined);
    g.bildir({ tur: 'hata', metin: hataMetni(e), ayniOturum: ayni });
  } finally {
    if (akisAcik) await komut<'disa_aktar_sorgu_kapat', null>('disa_aktar_sorgu_kapat', { baglanti: g.baglanti, oturum }).catch(() => undefined);
  }
}

export interface TumunuAktarDiyaloguOzellikleri {
  baglanti: string;
  sql: string;
  degiskenler?: Record<string, unknown>;
  oturum: string;
  onerilenAd: string;
  kapat: () => void;
}

export function TumunuAktarDiyalogu({ baglanti, sql, degiskenler, oturum, onerilenAd, kapat }: TumunuAktarDiyaloguOzellikleri) {
  const [durum, setDurum] = useState<TumunuAktarDurumu>({ tur: 'yol-seciliyor' });
  const iptal = useRef(false);
  const kapatRef = useRef(kapat);
  kapatRef.current = kapat;
  useEffect(() => {
    let canli = true;
    void tumunuAktar({
      baglanti,
      sql,
      degiskenler,
      oturum,
      onerilenAd,
      // A dialog that went away (its worksheet closed) stops at the next step.
      iptalMi: () => iptal.current || !canli,
      bildir: (d) => {
        if (!canli) return;
        if (d.tur === 'kapandi') kapatRef.current();
        else setDurum(d);
      },
    });
    return () => {
      canli = false;
    };
  }, [baglanti, sql, degiskenler, oturum, onerilenAd]);

  if (durum.tur === 'kapandi') return null;
  const suruyor = durum.tur === 'yol-seciliyor' || durum.tur === 'yaziliyor';
  const ayni = 'ayniOturum' in durum ? durum.ayniOturum : null;
  return (
    <Diyalog
      baslik={cevir('grid.aktar-tumu-baslik')}
      kapat={kapat}
      kilitli={suruyor}
      sinif="tumunu-aktar-diyalogu"
      altlik={
        suruyor ? (
          <button type="button" className="tehlikeli" data-eylem="tumu-vazgec" disabled={durum.tur !== 'yaziliyor'} onClick={() => (iptal.current = true)}>
            {cevir('ortak.vazgec')}
          </button>
        ) : (
          <button type="button" data-eylem="tumu-tamam" autoFocus onClick={kapat}>
            {cevir('grid.aktar-tumu-tamam')}
          </button>
        )
      }
    >
      {ayni === true && <p data-alan="tumu-oturum">{cevir('grid.aktar-tumu-ayni-oturum')}</p>}
      {ayni === false && (
        <p data-alan="tumu-oturum" className="uyari">
          {cevir('grid.aktar-tumu-ayri-oturum')}
        </p>
      )}
      <p data-alan="tumu-durum" role={durum.tur === 'hata' ? 'alert' : 'status'}>
        {durum.tur === 'yol-seciliyor' && cevir('grid.aktar-tumu-yol-seciliyor')}
        {durum.tur === 'yaziliyor' && cevir('grid.aktar-tumu-yaziliyor', sayiYaz(durum.yazilan))}
        {durum.tur === 'bitti' && cevir('grid.aktar-tumu-bitti', sayiYaz(durum.sayi), durum.yol)}
        {durum.tur === 'iptal' && cevir('grid.aktar-tumu-iptal-edildi')}
        {durum.tur === 'hata' && durum.metin}
      </p>
    </Diyalog>
  );
}
