// A render error anywhere in the main application shows a card instead of a blank window.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { cevir } from '../dil/cevir';
import { HataBildirDugmesi } from '../ortak/HataBildirDugmesi';

interface Durum {
  hata: Error | null;
  bilesenYigini: string;
}

function hataOlarak(deger: unknown): Error {
  return deger instanceof Error ? deger : new Error(String(deger));
}

export class HataSiniri extends Component<{ children: ReactNode }, Durum> {
  state: Durum = { hata: null, bilesenYigini: '' };

  static getDerivedStateFromError(hata: unknown): Partial<Durum> {
    return { hata: hataOlarak(hata) };
  }

  componentDidCatch(hata: unknown, bilgi: ErrorInfo): void {
    const yigin = bilgi.componentStack ?? '';
    console.error('[HataSiniri]', hata, yigin);
    this.setState({ bilesenYigini: yigin });
  }

  render(): ReactNode {
    const { hata, bilesenYigini } = this.state;
    if (!hata) return this.props.children;
    const ozet = `${hata.name}: ${hata.message}`;
    const baglam = `${ozet}\n${hata.stack ?? ''}\n--- component stack ---\n${bilesenYigini}`;
    return (
      <div className="cokme">
        <div className="cokme-karti" role="alert">
          <h1>{cevir('hatarapor.cokme-baslik')}</h1>
          <p className="soluk">{cevir('hatarapor.cokme-metin')}</p>
          <pre>{ozet}</pre>
          <div className="cokme-dugmeler">
            {/* The card replaced whatever had the focus: Enter reloads at once. */}
            <button type="button" className="dugme birincil" onClick={() => location.reload()} autoFocus>
              {cevir('hatarapor.cokme-yenile')}
            </button>
            <HataBildirDugmesi baglam={baglam} buyuk />
          </div>
        </div>
      </div>
    );
  }
}
