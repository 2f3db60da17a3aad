import { bosIseTamam, slotCagir } from './kopru';

/** Opens an http(s) or mailto address, or a file, with the system's handler. */
export async function ac(url: string): Promise<void> {
  bosIseTamam(await slotCagir<string>((k, donus) => k.ac(url, donus)));
}
