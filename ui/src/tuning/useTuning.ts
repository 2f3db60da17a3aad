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

export function useTuning(o: TuningOrtami, ilkMetin: string): TuningDurumu {
  const [yetenek, yetenekAyarla] = useState<TuningYetenek | null>(null);
  const [sorgu, sorguAyarla] = useState(() => sorguMu(gecerliIfade({ metin: ilkMetin, imlec: 0, secim: null })));
  const [calisiyor, calisiyorAyarla] = useState(false);
  const [sonuc, sonucAyarla] = useState<TuningSonucu | null>(null);
  const [raporAcik, raporAcikAyarla] = useState(false);
  const guncel = useRef(o);
  guncel.current = o;
  const calisiyorRef = useRef(false);

  // Readiness follows the connection: asked on every change to one, kept until the next answer.
  useEffect(() => {
    const b = o.baglanti;
    if (b === null) return;
    let gecerli = true;
    tuningYetenek(b).then(
      (y) => {
        // an answer of another shape is no readiness
        if (gecerli) yetenekAyarla(y && typeof y === 'object' && Array.isArray(y.eksikler) ? y : null);
      },
      () => {
        if (gecerli) yetenekAyarla(null);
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

  const hazir = yetenek !== null && yetenek.eksikler.length === 0;
  const yokMetni = yetenek && yetenek.eksikler.length > 0 ? cevir('tuning.yetenek-yok', yetenek.eksikler.join(', ')) : null;

  const eylem = useCallback(() => {
    const { baglanti, anlik, kosuyor, baglantisiz } = guncel.current;
    if (baglanti === null) return baglantisiz('ws.eylem-sorgu');
    if (yokMetni) return mesajEkle(yokMetni, 'uyari');
    if (!sorguMu(gecerliIfade(anlik()))) return mesajEkle(cevir('tuning.yalniz-select'), 'uyari');
    if (!kosuyor && !calisiyorRef.current) kos();
  }, [yokMetni, kos]);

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
    ipucu: yokMetni ?? cevir(sorgu ? 'ws.tuning' : 'tuning.yalniz-select'),
    eylem,
    kos,
    kapat,
    raporDegistir: useCallback(() => raporAcikAyarla((a) => !a), []),
    degisti,
  };
}
