import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';

// Node's modules, without Node's types in the UI's type check (the config runs in Node).
const dugum = (globalThis as unknown as {
  process: {
    getBuiltinModule(ad: 'node:fs'): { readFileSync(yol: URL, kodlama: 'utf8'): string };
    getBuiltinModule(ad: 'node:crypto'): { createHash(tur: 'sha256'): { update(m: string): { digest(k: 'hex'): string } } };
  };
}).process;

/**
 * The service worker and its list: the entry, the editor's chunk and the editor's worker, whose
 * names carry their contents' hashes; the version is a hash of those names, so that any change
 * of them is a new worker.
 */
function betikIscisi(): Plugin {
  return {
    name: 'tsvdl-betik-iscisi',
    apply: 'build',
    enforce: 'post',
    generateBundle(_secenekler, paket) {
      let giris: string | null = null;
      let editor: string | null = null;
      let isci: string | null = null;
      for (const [ad, o] of Object.entries(paket)) {
        if (o.type === 'chunk' && o.isEntry) giris = ad;
        else if (o.type === 'chunk' && o.name === 'editorHazirla') editor = ad;
        else if (/^assets\/editor\.worker-[^/]*\.js$/.test(ad)) isci = ad;
      }
      if (!giris || !editor || !isci) this.error(`betik işçisi: giriş ${giris}, editör ${editor}, işçi ${isci}`);
      const betikler = [giris, editor, isci].map((ad) => `/${ad}`);
      const surum = dugum.getBuiltinModule('node:crypto').createHash('sha256').update(betikler.join('\n')).digest('hex').slice(0, 16);
      const kaynak = dugum.getBuiltinModule('node:fs').readFileSync(new URL('./sw/betikIscisi.js', import.meta.url), 'utf8');
      const yer = '/* betik listesi */ [];';
      if (!kaynak.includes(yer)) this.error('betik işçisi: liste yeri yok');
      this.emitFile({ type: 'asset', fileName: 'sw.js', source: kaynak.replace(yer, `${JSON.stringify(betikler)};`) });
      this.emitFile({ type: 'asset', fileName: 'betikler.json', source: JSON.stringify({ surum, betikler }) });
    },
  };
}

// The pages run in the Chromium of Qt WebEngine 6.4 and are served from the
// program's own embedded assets, so everything must be in the bundle.
// That engine keeps no compiled code for scripts of the program's scheme between starts, but it
// does for scripts a service worker put into Cache Storage while installing: the build writes
// that worker (sw/betikIscisi.js, with the scripts every start loads named in it) and a list the
// page reads to hand it those scripts (cerceve/betikOnbellegi.ts). What the first view does not
// need still belongs in a later chunk.
export default defineConfig({
  base: '/',
  plugins: [react(), betikIscisi()],
  build: {
    target: 'chrome102',
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    // The editor alone is several megabytes; the page is loaded from disk, not a network.
    chunkSizeWarningLimit: 6000,
    rolldownOptions: {
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
        // One character above U+00FF anywhere in a script makes the renderer hold its whole
        // source two bytes a character; with such characters escaped, the editor's and the page's
        // bundles are held one byte a character (about 5 MB less in the renderer).
        charset: 'ascii',
      },
    },
  },
  // The editor's worker is bundled on its own; the same holds for its source.
  worker: {
    rolldownOptions: { output: { charset: 'ascii' } },
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'node',
    // A file's first test also pays for loading its modules, which a loaded machine (the whole
    // suite runs beside the C++ tests) can stretch past the default 5 s.
    testTimeout: 30000,
    hookTimeout: 30000,
  },
});
