import { kopruAl } from './kopru';

/** Ends the program with this exit code. */
export async function cikis(kod: number): Promise<void> {
  (await kopruAl()).cikis(kod);
}

export async function yenidenBaslat(): Promise<void> {
  (await kopruAl()).yenidenBaslat();
}
