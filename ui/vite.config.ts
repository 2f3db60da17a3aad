import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// The pages run in the Chromium of Qt WebEngine 6.4 and are served from the
// program's own embedded assets, so everything must be in the bundle.
// That engine parses scripts of the program's scheme on the page's main thread and keeps no
// compiled code for them between starts. A service worker cannot keep it either: with the scheme
// allowed service workers one registers and controls the page, but Cache Storage refuses every
// request of the scheme ("Request scheme 'tsvdl' is unsupported") and fetch() of the scheme fails
// in the page and in the worker alike, so the worker can neither store nor serve the scripts.
// Every start parses what it loads, and what the first view does not need belongs in a later chunk.
export default defineConfig({
  base: '/',
  plugins: [react()],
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
