// Tools outside the page for unit tests that check a written file with an independent reader
// (openpyxl from Debian's own /usr/bin/python3, pdftotext). Plain JavaScript: the UI's type set has no Node types.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serialize } from 'node:v8';

/** Writes the bytes to a temporary file, runs the program with its path last, returns stdout. */
export function dosyaylaCalistir(baytlar, ad, program, argumanlar = []) {
  const dizin = mkdtempSync(join(tmpdir(), 'tsvdl-ui-'));
  try {
    const yol = join(dizin, ad);
    writeFileSync(yol, baytlar);
    return execFileSync(program, [...argumanlar, yol], { encoding: 'utf8', maxBuffer: 512 * 1024 * 1024 });
  } finally {
    rmSync(dizin, { recursive: true, force: true });
  }
}

export const KAYNAK_KOKU = new URL('../../../', import.meta.url).pathname;

/**
 * Whether the engine holds the string at one byte a character: its serialised form says so in
 * its tag (one-byte strings are written under '"', two-byte ones under 'c').
 */
export function tekBaytliMi(metin) {
  const kalip = serialize(metin);
  return kalip[kalip.indexOf(0xff) + 2] === 0x22;
}
