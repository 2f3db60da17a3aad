// The run logic's outside world in the real window: the back end's commands, the window's
// messages and Output list, the settings, the clock.
import { indeksObjeTazele, wsCommit, wsDevam, wsIptal, wsRollback, olcumKaydet, type WsSonucu } from '../api/komutlar';
import { komut } from '../api/komutlar';
import { ayarlar } from '../ayarlar/depo';
import { mesajEkle } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { bostaDenetciOlustur, type BostaDenetci } from './bostaDenetci';
import { ciktiEkle } from './cikti';
import { wsCalistir, type Degiskenler } from './hazirlik';
import type { IslemCevabi, KosuOrtami } from './kosucu';
import { SON_ACILANLAR_ANAHTARI, sonAcilanlaraEkle, sonAcilanlariOku } from './kosuMantigi';
import { sonSurumu } from '../solpanel/agacCagrilari';
import { bellegiTopla } from '../ortak/bellek';

const ISLEM_SORUSU_MS = 3000;

function metinler(v: unknown): string[] {
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
}

/**
 * Which sessions hold a transaction, and which were lost; null when the answer failed or came
 * later than 3 s. Unlike the bridge's `islemDurumu`, no news stays distinguishable from "none".
 */
export function islemDurumuKesin(onek: string, sureMs = ISLEM_SORUSU_MS): Promise<IslemCevabi | null> {
  return new Promise((coz) => {
    const zaman = setTimeout(() => coz(null), sureMs);
    komut<'islemli_oturumlar', unknown>('islemli_oturumlar', { onek }).then(
      (s) => {
        clearTimeout(zaman);
        const o = (typeof s === 'object' && s !== null ? s : {}) as Record<string, unknown>;
        coz({ islemli: metinler(o.islemli), kopuk: metinler(o.kopuk) });
      },
      () => {
        clearTimeout(zaman);
        coz(null);
      },
    );
  });
}

export function gercekKosuOrtami(): KosuOrtami {
  return {
    calistir: (baglanti, no, sql, degiskenler, onayli, gecmis) => wsCalistir<WsSonucu>(baglanti, no, sql, degiskenler as Degiskenler, onayli, gecmis),
    devam: (baglanti, no, adet) => wsDevam(baglanti, no, adet),
    iptal: wsIptal,
    commit: wsCommit,
    rollback: wsRollback,
    islemDurumu: (onek) => islemDurumuKesin(onek),
    indeksTazele: indeksObjeTazele,
    sonAcilanEkle: (giris) => {
      const depo = globalThis.localStorage;
      depo.setItem(SON_ACILANLAR_ANAHTARI, JSON.stringify(sonAcilanlaraEkle(sonAcilanlariOku(depo), giris)));
      // the Recent box reads its list again
      sonSurumu.ayarla(sonSurumu.al() + 1);
    },
    mesaj: mesajEkle,
    cikti: ciktiEkle,
    olcum: (olay, ms, detay) => void olcumKaydet(olay, ms, detay).catch(() => undefined),
    otomatikCommit: () => ayarlar().otomatikCommit,
    hataMetni,
    simdi: () => Date.now(),
    aralik: (fn, ms) => {
      const k = setInterval(fn, ms);
      return () => clearInterval(k);
    },
    // The script engine is started with its collector callable (the window's flags): once the
    // grid has let go of the rows (React renders the new state after this call returns), one full
    // collection gives their memory back, instead of the idle page's next one a minute on.
    bellekBirak: () => void setTimeout(bellegiTopla, 200),
  };
}

let sayfaDenetcisi: BostaDenetci | null = null;

/** The window's idle checker, on the real clock and the settings. */
export function bostaDenetcisi(): BostaDenetci {
  sayfaDenetcisi ??= bostaDenetciOlustur({
    dakika: () => ayarlar().bostaOturumDk,
    simdi: () => Date.now(),
    aralik: (f, ms) => {
      const k = setInterval(f, ms);
      return () => clearInterval(k);
    },
  });
  return sayfaDenetcisi;
}
