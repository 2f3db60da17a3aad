// The floor of a JSON-lines child: answers every request line at once with an empty result.
// Used by sidecar_hiz.mjs to show what a request costs before any database work.
import readline from 'node:readline';

readline.createInterface({ input: process.stdin, crlfDelay: Infinity }).on('line', (satir) => {
  if (satir.trim() === '') return;
  let id = 0;
  try { id = JSON.parse(satir).id ?? 0; } catch { /* answered with id 0 */ }
  process.stdout.write(`${JSON.stringify({ id, sonuc: null })}\n`);
});
