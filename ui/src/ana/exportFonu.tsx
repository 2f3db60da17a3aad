// The export wizard's ways in from the main window: the menu and the tree ask for the export
// window; a request from the tree made while no connection is active waits and opens the
// wizard as a dialog over this window once one is.
import { exportPencereAc } from '../api/komutlar';
import { cevir } from '../dil/cevir';
import { ExportSihirbaz, type Onceden } from '../export';
import { hataMetni } from '../hata/hataMetni';
import { MODAL_PERDE_SINIFI } from '../ortak/Diyalog';
import { depoOlustur, useDepo } from '../ortak/depo';

const bekleyen = depoOlustur<Onceden | null>(null);

/** The preselection of a tree node: one object, or a schema with one of its types (or none). */
export function agacOncedeni(owner: string, tip: string, ad: string): Onceden {
  return ad ? { semalar: [owner], tipler: [], objeler: [{ owner, ad, tip }] } : { semalar: [owner], tipler: tip ? [tip] : [], objeler: [] };
}

export interface ExportIstemi {
  aktif: string | null;
  mesaj(metin: string, tur: 'hata' | 'uyari'): void;
  baglantilariAc(): void;
}

/** The menu's export: the window for the active connection, or the advice to connect first. */
export function menudenExport(o: ExportIstemi): void {
  if (o.aktif === null) {
    o.mesaj(cevir('exp.once-baglan'), 'uyari');
    o.baglantilariAc();
    return;
  }
  exportPencereAc(o.aktif, null).catch((e: unknown) => o.mesaj(hataMetni(e), 'hata'));
}

export function agactanExport(o: ExportIstemi, onceden: Onceden): void {
  if (o.aktif === null) {
    bekleyen.ayarla(onceden);
    return;
  }
  exportPencereAc(o.aktif, onceden).catch((e: unknown) => o.mesaj(hataMetni(e), 'hata'));
}

export function ExportFonu({ aktif, mesaj }: { aktif: string | null; mesaj(metin: string): void }) {
  const onceden = useDepo(bekleyen);
  if (onceden === null || aktif === null) return null;
  const kapat = () => bekleyen.ayarla(null);
  return (
    <div
      className={MODAL_PERDE_SINIFI}
      data-testid="export-fon"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) kapat();
      }}
    >
      <div role="dialog" aria-modal="true" aria-label={cevir('exp.baslik')}>
        <ExportSihirbaz key={aktif} baglanti={aktif} onceden={onceden} kapat={kapat} mesaj={mesaj} bagimsiz={false} />
      </div>
    </div>
  );
}
