// A secondary window's request: asked for once at start, and again whenever the main window
// sends a new one to this label (if the view follows re-requests).
import { useEffect, useState } from 'react';
import { ekPencereBaslangic } from '../api/komutlar';
import { useOlay } from '../api/useOlay';

export interface IkincilIstek<T> {
  /** undefined until the first answer; then the request (or the view's default). */
  istek: T | undefined;
  /** Counts the requests, so that a new one can mount the view afresh. */
  surum: number;
}

export function useIkincilIstek<T>(etiket: string, varsayilan: T | undefined, takip: boolean): IkincilIstek<T> {
  const [durum, durumAyarla] = useState<IkincilIstek<T>>({ istek: undefined, surum: 0 });

  useEffect(() => {
    let gecerli = true;
    ekPencereBaslangic()
      .then(
        (cevap) => (cevap === null || cevap === undefined ? varsayilan : (cevap as T)),
        () => varsayilan,
      )
      .then((istek) => {
        if (gecerli) durumAyarla((d) => (d.surum === 0 ? { istek, surum: 1 } : d));
      });
    return () => {
      gecerli = false;
    };
    // The start request is asked for once per window.
  }, []);

  useOlay<{ etiket?: unknown; istek?: unknown }>(
    'ek-pencere-ac',
    (yuk) => {
      if (yuk?.etiket !== etiket) return;
      durumAyarla((d) => ({ istek: (yuk.istek ?? varsayilan) as T, surum: d.surum + 1 }));
    },
    takip,
  );

  return durum;
}
