import { useEffect, useLayoutEffect, useRef } from 'react';
import { dinle } from './olay';

/**
 * Keeps a subscription for the component's lifetime. It re-subscribes only
 * when the event name or `acik` changes; the handler called is always the one
 * of the latest render.
 */
export function useOlay<T = unknown>(ad: string, isleyici: (yuk: T) => void, acik = true): void {
  const sonIsleyici = useRef(isleyici);
  useLayoutEffect(() => {
    sonIsleyici.current = isleyici;
  });
  useEffect(() => {
    if (!acik) return undefined;
    return dinle<T>(ad, (yuk) => sonIsleyici.current(yuk));
  }, [ad, acik]);
}
