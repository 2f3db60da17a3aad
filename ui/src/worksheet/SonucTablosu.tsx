// The rows of a result: the window's result grid.
import type { Satir } from './kosucu';

export interface SonucTablosuOzellikleri {
  kolonlar: readonly string[];
  tipler?: readonly string[];
  satirlar: readonly Satir[];
  sureMs?: number;
  bittiMi: boolean;
  onDahaGetir?: () => void;
  onMesaj?: (metin: string, seviye?: 'bilgi' | 'uyari' | 'hata') => void;
}

function hucreMetni(v: unknown): string {
  if (v === null || v === undefined) return '';
  if (typeof v === 'object') return JSON.stringify(v);
  return String(v);
}

const SONA_YAKIN_PX = 40 * 24;

export function SonucTablosu({ kolonlar, satirlar, bittiMi, onDahaGetir }: SonucTablosuOzellikleri) {
  return (
    <div
      className="sonuc-tablosu"
      onScroll={(e) => {
        const k = e.currentTarget;
        if (!bittiMi && onDahaGetir && k.scrollHeight - k.scrollTop - k.clientHeight < SONA_YAKIN_PX) onDahaGetir();
      }}
    >
      <table>
        <thead>
          <tr>
            <th>#</th>
            {kolonlar.map((k) => (
              <th key={k}>{k}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {satirlar.map((s, i) => (
            <tr key={i}>
              <td>{i + 1}</td>
              {kolonlar.map((k) => (
                <td key={k}>{hucreMetni(s[k])}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
