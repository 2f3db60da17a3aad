// The source view's compile: the button, the conflict check against the database version, the
// result as markers, a badge and a panel of rows below the editor. It stays mounted while the view
// reads, so the last result keeps explaining the markers after editing ends; only the button goes.
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { kaynakDerle, kaynakGetirTaze, type KaynakDerlemeSonucu } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { hataMetni } from '../hata/hataMetni';
import type { DerlemeBaglami } from '../kaynak';
import { Diyalog } from '../ortak/Diyalog';
import { cakismaVarMi, derlemeIsaretleri, derlemeMesaji, derlemeSatirlari } from './derlemeMantigi';
import './derle.css';

export interface DerleKomutlari {
  kaynakDerle: typeof kaynakDerle;
  kaynakGetirTaze: typeof kaynakGetirTaze;
}
const GERCEK: DerleKomutlari = { kaynakDerle, kaynakGetirTaze };

export interface DerleDugmesiOzellikleri {
  b: DerlemeBaglami;
  onMesaj(metin: string): void;
  komutlar?: DerleKomutlari;
}

export function DerleDugmesi({ b, onMesaj, komutlar = GERCEK }: DerleDugmesiOzellikleri) {
  const [derleniyor, derleniyorAyarla] = useState(false);
  const [sonuc, sonucAyarla] = useState<KaynakDerlemeSonucu | null>(null);
  const [cakisma, cakismaAyarla] = useState<string | null>(null);
  const [hedef, hedefAyarla] = useState<Element | null>(null);
  const kok = useRef<HTMLSpanElement | null>(null);
  const canli = useRef(true);
  const tam = `${b.owner}.${b.obje}`;

  useEffect(() => {
    canli.current = true;
    hedefAyarla(kok.current?.closest('.kaynak-sekmesi') ?? null);
    return () => {
      canli.current = false;
    };
  }, []);

  const derle = async (denetle: boolean) => {
    if (b.baglanti === null) {
      onMesaj(cevir('kaynak.derleme-baglanti'));
      return;
    }
    const baglanti = b.baglanti;
    if (denetle) {
      try {
        const db = await komutlar.kaynakGetirTaze(baglanti, b.owner, b.tip, b.obje);
        if (!canli.current) return;
        if (cakismaVarMi(db.icerik, b.taban(), b.metin())) {
          cakismaAyarla(db.icerik);
          return;
        }
      } catch {
        // the check is a courtesy: without it the compile goes on
      }
    }
    cakismaAyarla(null);
    derleniyorAyarla(true);
    try {
      const r = await komutlar.kaynakDerle(baglanti, b.owner, b.tip, b.obje, b.metin());
      if (!canli.current) return;
      sonucAyarla(r);
      b.derlendi();
      b.isaretleriAyarla(derlemeIsaretleri(derlemeSatirlari(r)));
      onMesaj(derlemeMesaji(tam, r));
    } catch (e) {
      if (canli.current) onMesaj(cevir('kaynak.derleme-hatasi', hataMetni(e)));
    } finally {
      if (canli.current) derleniyorAyarla(false);
    }
  };

  const satirlar = derlemeSatirlari(sonuc);
  return (
    <span className="derle-dugmesi" ref={kok}>
      {sonuc && (
        <span className={`derle-rozet ${sonuc.durum === 'VALID' ? 'gecerli' : 'gecersiz'}`} data-derle-durum={sonuc.durum}>
          {sonuc.durum}
        </span>
      )}
      {b.duzenleme && (
        <button type="button" className="dugme birincil" data-eylem="kaynak-derle" disabled={derleniyor} onClick={() => void derle(true)}>
          {cevir(derleniyor ? 'kaynak.derleniyor' : 'kaynak.derle')}
        </button>
      )}
      {hedef &&
        satirlar.length > 0 &&
        createPortal(
          <div className="derle-paneli" data-panel="derleme">
            {satirlar.map((s, i) => (
              <button
                type="button"
                key={i}
                className={`derle-satiri ${s.uyari ? 'uyari' : 'hata'}`}
                data-satir={s.satir}
                title={cevir('ws.hata-satirina-git')}
                onClick={() => b.satiraGit(s.satir)}
              >
                {cevir('kaynak.derleme-satir', s.satir, s.kolon)} {s.metin}
              </button>
            ))}
          </div>,
          hedef,
        )}
      {cakisma !== null && (
        <Diyalog
          baslik={cevir('kaynak.cakisma-baslik')}
          kapat={() => cakismaAyarla(null)}
          rol="alertdialog"
          altlik={
            <>
              <button
                type="button"
                className="dugme"
                data-eylem="kaynak-cakisma-yukle"
                onClick={() => {
                  const metin = cakisma;
                  cakismaAyarla(null);
                  b.degistir(metin);
                }}
              >
                {cevir('kaynak.db-surumunu-yukle')}
              </button>
              <button type="button" className="dugme birincil" data-eylem="kaynak-yine-de-derle" onClick={() => void derle(false)}>
                {cevir('kaynak.yine-de-derle')}
              </button>
            </>
          }
        >
          <p>{cevir('kaynak.cakisma-mesaj', tam)}</p>
        </Diyalog>
      )}
    </span>
  );
}
