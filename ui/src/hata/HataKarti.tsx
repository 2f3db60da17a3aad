// The error card of the DDL and new-object dialogs.
import { cevir } from '../dil/cevir';
import { HataBildirDugmesi } from '../ortak/HataBildirDugmesi';
import { hataKodu, kodAciklamasi, kodOnerisi } from './hataMetni';

export function HataKarti({ metin }: { metin: string }) {
  const kod = hataKodu(metin);
  if (!kod) {
    return (
      <div className="hata-satiri" role="alert">
        <span>{metin}</span> <HataBildirDugmesi baglam={metin} />
      </div>
    );
  }
  const aciklama = kodAciklamasi(kod);
  const oneri = kodOnerisi(kod);
  const son = ` — ${aciklama}`;
  const oracleMetni = metin.endsWith(son) ? metin.slice(0, -son.length) : metin;
  return (
    <div className="hata-karti" role="alert">
      <p className="hata-karti-aciklama">{aciklama}</p>
      {oneri && (
        <p className="hata-karti-oneri">
          <strong>{cevir('hata.ne-baslik')}:</strong> {oneri}
        </p>
      )}
      <details>
        <summary>{cevir('hata.oracle-metni', kod)}</summary>
        <pre>{oracleMetni}</pre>
      </details>
      <HataBildirDugmesi baglam={metin} />
    </div>
  );
}
