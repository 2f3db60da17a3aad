// The toolbar's schema choice: the schemas of the connection's catalogue, and the session's
// current schema switched with ALTER SESSION through the worksheet's own session.
import { useEffect, useState } from 'react';
import { komut } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { mesajEkle } from '../durum/mesajlar';
import { hataMetni } from '../hata/hataMetni';
import { wsCalistir } from './hazirlik';

/**
 * The statement that makes a schema current. Double quotes are removed from the name, so the
 * quoted identifier cannot be closed early whatever the catalogue holds.
 */
export function semaDeyimi(sema: string): string {
  return `ALTER SESSION SET CURRENT_SCHEMA = "${sema.replace(/"/g, '')}"`;
}

export interface SemaOrtami {
  semalar(baglanti: string): Promise<string[]>;
  calistir(baglanti: string, ws: number, sql: string): Promise<unknown>;
  mesaj(metin: string, seviye: 'bilgi' | 'hata'): void;
}

const gercekOrtam: SemaOrtami = {
  semalar: (baglanti) =>
    komut<'agac_ownerlar', { owner: string }[]>('agac_ownerlar', { baglanti }).then((l) => (Array.isArray(l) ? l.map((o) => o.owner) : [])),
  calistir: (baglanti, ws, sql) => wsCalistir(baglanti, ws, sql, {}, false, false),
  mesaj: (metin, seviye) => mesajEkle(metin, seviye),
};

export interface SemaSecimiOzellikleri {
  baglanti: string | null;
  ws: number;
  /** The user of the connection's definition; the default schema is that user's. */
  kullanici: string | null;
  /** Awaited before the statement goes to the session, whose open cursor it closes. */
  oturumaGidecek?: () => Promise<void>;
  ortam?: SemaOrtami;
}

export function SemaSecimi({ baglanti, ws, kullanici, oturumaGidecek, ortam = gercekOrtam }: SemaSecimiOzellikleri) {
  const [semalar, semalarAyarla] = useState<string[]>([]);
  const [secili, seciliAyarla] = useState<string | null>(null);
  useEffect(() => {
    seciliAyarla(null);
    semalarAyarla([]);
    if (!baglanti) return undefined;
    let iptal = false;
    ortam.semalar(baglanti).then(
      (l) => !iptal && semalarAyarla(l),
      () => undefined,
    );
    return () => {
      iptal = true;
    };
  }, [baglanti, ortam]);
  // A catalogue that knows no schema yet (not synchronised) offers nothing to switch to.
  if (!baglanti || semalar.length === 0) return null;
  const sec = async (sema: string | null) => {
    const hedef = sema ?? (kullanici && kullanici.trim() !== '' ? kullanici.toUpperCase() : null);
    try {
      if (hedef !== null) {
        await oturumaGidecek?.();
        await ortam.calistir(baglanti, ws, semaDeyimi(hedef));
      }
      seciliAyarla(sema);
      if (sema !== null) ortam.mesaj(cevir('ws.sema-degisti', sema, baglanti), 'bilgi');
    } catch (e) {
      ortam.mesaj(hataMetni(e), 'hata');
    }
  };
  return (
    <select
      className="ws-sema"
      data-eylem="ws-sema"
      aria-label={cevir('ws.sema-ipucu')}
      title={cevir('ws.sema-ipucu')}
      value={secili ?? ''}
      onChange={(e) => void sec(e.target.value === '' ? null : e.target.value)}
    >
      <option value="">{cevir('ws.sema-varsayilan')}</option>
      {semalar.map((s) => (
        <option key={s} value={s}>
          {s}
        </option>
      ))}
    </select>
  );
}
