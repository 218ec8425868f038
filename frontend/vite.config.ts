/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// Every script and the stylesheet are named "assets/index-" + an eight-character content hash:
// the native host embeds exactly these files, keyed by absolute path.
export default defineConfig({
  plugins: [react()],
  base: '/',
  publicDir: 'public',
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash:8].js',
        chunkFileNames: 'assets/index-[hash:8].js',
        assetFileNames: 'assets/index-[hash:8][extname]',
      },
    },
  },
  // The development server also serves the host's configuration, whose version the front end takes.
  server: { host: '127.0.0.1', port: 1420, strictPort: true, fs: { allow: ['.', '../config'] } },
  test: {
    environment: 'jsdom',
    // A screen test renders the whole root view and finds its elements by role, which jsdom
    // computes over the whole page each time: about 2 s a test when idle, many times that when
    // every core is busy. The deadline is for a test that hangs, not a measure of speed.
    testTimeout: 60_000,
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'e2e/**'],
    setupFiles: ['vitest.setup.ts'],
    unstubGlobals: true,
  },
});
