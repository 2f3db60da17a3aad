// A worksheet's tuning state: the readiness of its connection, whether its current statement is
// a query, the run under way and its result. Nothing of it is stored.
import { useCallback, useEffect, useRef, useState } from 'react';
import { tuningKos, tuningYetenek, type TuningSonucu, type TuningYetenek } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { mesajEkle } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { gecerliIfade, gonderilecek, sonucDuzelt, sorguMu, type EditorKopyasi } from './mantik';

/** Texts longer than this are looked at 150 ms after they stop changing. */
const BUYUK_METIN = 200_000;
const BUYUK_METIN_GECIKMESI_MS = 150;

export interface TuningOrtami {
  /** The worksheet's open connection. */
  baglanti: string | null;
  /** The editor's text, cursor and selection, read afresh. */
  anlik: () => EditorKopyasi;
  /** A statement of the worksheet runs. */
  kosuyor: boolean;
  /** The worksheet's prompt to choose a connection. */
  baglantisiz: (eylemAnahtari: string) => void;
}

export interface TuningDurumu {
  yetenek: TuningYetenek | null;
  sorgu: boolean;
  calisiyor: boolean;
  sonuc: TuningSonucu | null;
  raporAcik: boolean;
  /** The toolbar button. */
  kapali: boolean;
  ipucu: string;
  eylem: () => void;
  kos: () => void;
  kapat: () => void;
  raporDegistir: () => void;
  /** Every change of the editor's copy. */
  degisti: (an: EditorKopyasi) => void;
}

/** Readiness of the connection: asked and not answered yet, not to be had, or the answer. */
type Hazirlik = { tur: 'yok' } | { tur: 'bekliyor' } | { tur: 'hata'; metin: string } | { tur: 'cevap'; yetenek: TuningYetenek };

export function useTuning(o: TuningOrtami, ilkMetin: string): TuningDurumu {
  const [hazirlik, hazirlikAyarla] = useState<Hazirlik>({ tur: 'yok' });
  const [sorgu, sorguAyarla] = useState(() => sorguMu(gecerliIfade({ metin: ilkMetin, imlec: 0, secim: null })));
  const [calisiyor, calisiyorAyarla] = useState(false);
  const [sonuc, sonucAyarla] = useState<TuningSonucu | null>(null);
  const [raporAcik, raporAcikAyarla] = useState(false);
  const guncel = useRef(o);
  guncel.current = o;
  const calisiyorRef = useRef(false);
  // The advisor is a licensed feature: nothing runs it before its readiness answered yes. An
  // action asked for while the answer is pending waits for it.
  const hazirlikRef = useRef<Hazirlik>(hazirlik);
  hazirlikRef.current = hazirlik;
  const bekleyenEylem = useRef(false);

  // Readiness follows the connection: asked on every change to one, kept until the next answer.
  useEffect(() => {
    const b = o.baglanti;
    bekleyenEylem.current = false;
    if (b === null) {
      hazirlikAyarla({ tur: 'yok' });
      return;
    }
    let gecerli = true;
    hazirlikAyarla({ tur: 'bekliyor' });
    tuningYetenek(b).then(
      (y) => {
        // an answer of another shape is no readiness
        if (!gecerli) return;
        if (y && typeof y === 'object' && Array.isArray(y.eksikler)) hazirlikAyarla({ tur: 'cevap', yetenek: y });
        else hazirlikAyarla({ tur: 'hata', metin: cevir('tuning.yetenek-anlasilmadi') });
      },
      (e: unknown) => {
        if (gecerli) hazirlikAyarla({ tur: 'hata', metin: hataMetni(e) });
      },
    );
    return () => {
      gecerli = false;
    };
  }, [o.baglanti]);

  const zaman = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (zaman.current) clearTimeout(zaman.current);
  }, []);
  const degisti = useCallback((an: EditorKopyasi) => {
    if (zaman.current) clearTimeout(zaman.current);
    zaman.current = null;
    const bak = () => sorguAyarla(sorguMu(gecerliIfade(an)));
    if (an.metin.length > BUYUK_METIN) zaman.current = setTimeout(bak, BUYUK_METIN_GECIKMESI_MS);
    else bak();
  }, []);

  const kos = useCallback(() => {
    const { baglanti, anlik } = guncel.current;
    const h = hazirlikRef.current;
    if (h.tur !== 'cevap' || h.yetenek.eksikler.length > 0) return;
    const sql = gonderilecek(gecerliIfade(anlik()));
    if (!sorguMu(sql) || baglanti === null) return;
    calisiyorRef.current = true;
    calisiyorAyarla(true);
    raporAcikAyarla(false);
    sonucAyarla(null);
    tuningKos(baglanti, sql)
      .then(
        (s) => sonucAyarla(sonucDuzelt(s)),
        (e: unknown) => mesajEkle(hataMetni(e), 'hata'),
      )
      .finally(() => {
        calisiyorRef.current = false;
        calisiyorAyarla(false);
      });
  }, []);

  const yetenek = hazirlik.tur === 'cevap' ? hazirlik.yetenek : null;
  const hazir = yetenek !== null && yetenek.eksikler.length === 0;
  const yokMetni = yetenek && yetenek.eksikler.length > 0 ? cevir('tuning.yetenek-yok', yetenek.eksikler.join(', ')) : null;
  const engelMetni =
    hazirlik.tur === 'bekliyor'
      ? cevir('tuning.yetenek-bekleniyor')
      : hazirlik.tur === 'hata'
        ? cevir('tuning.yetenek-okunamadi', hazirlik.metin)
        : yokMetni;

  const eylem = useCallback(() => {
    const { baglanti, anlik, kosuyor, baglantisiz } = guncel.current;
    if (baglanti === null) return baglantisiz('ws.eylem-sorgu');
    const h = hazirlikRef.current;
    if (h.tur === 'bekliyor' || h.tur === 'yok') {
      bekleyenEylem.current = true;
      return mesajEkle(cevir('tuning.yetenek-bekleniyor'), 'bilgi');
    }
    if (h.tur === 'hata') return mesajEkle(cevir('tuning.yetenek-okunamadi', h.metin), 'uyari');
    if (h.yetenek.eksikler.length > 0) return mesajEkle(cevir('tuning.yetenek-yok', h.yetenek.eksikler.join(', ')), 'uyari');
    if (!sorguMu(gecerliIfade(anlik()))) return mesajEkle(cevir('tuning.yalniz-select'), 'uyari');
    if (!kosuyor && !calisiyorRef.current) kos();
  }, [kos]);

  // The action that waited for readiness goes on once it is answered, whatever the answer.
  useEffect(() => {
    if (hazirlik.tur === 'bekliyor' || hazirlik.tur === 'yok' || !bekleyenEylem.current) return;
    bekleyenEylem.current = false;
    eylem();
  }, [hazirlik, eylem]);

  const kapat = useCallback(() => {
    sonucAyarla(null);
    calisiyorRef.current = false;
    calisiyorAyarla(false);
  }, []);

  return {
    yetenek,
    sorgu,
    calisiyor,
    sonuc,
    raporAcik,
    kapali: o.kosuyor || calisiyor || o.baglanti === null || !hazir || !sorgu,
    ipucu: engelMetni ?? cevir(sorgu ? 'ws.tuning' : 'tuning.yalniz-select'),
    eylem,
    kos,
    kapat,
    raporDegistir: useCallback(() => raporAcikAyarla((a) => !a), []),
    degisti,
  };
}
