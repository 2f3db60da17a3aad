import { kopruAl, slotCagir } from './kopru';

/** Ends the program with this exit code. */
export async function cikis(kod: number): Promise<void> {
  (await kopruAl()).cikis(kod);
}

export async function yenidenBaslat(): Promise<void> {
  (await kopruAl()).yenidenBaslat();
}

/**
 * Whether this page was just loaded again because the process behind it ended (the back end
 * reloads a page that dies). True once per such reload: the back end forgets it once asked.
 */
export async function cokmedenSonraYuklendi(): Promise<boolean> {
  const kopru = await kopruAl();
  if (typeof kopru.sayfaCokmesi !== 'function') return false;
  return (await slotCagir<string>((k, donus) => k.sayfaCokmesi?.(donus))) === 'yeniden-yuklendi';
}
