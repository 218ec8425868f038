// Serves the built front end on 127.0.0.1 and starts Debian's headless Chromium (never a downloaded
// one) to visit it: what the browser end-to-end tests and the benchmarks of bench/ share.
import { createServer, type Server } from 'node:http';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';

const REPOSITORY = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

/** The built front end: $QUOREL_DIST when set (a private build), else the repository's dist/. */
export function distFolder(): string {
  return resolve(process.env.QUOREL_DIST ?? join(REPOSITORY, 'dist'));
}

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
};

/** The built front end served on 127.0.0.1, and the one headless Chromium that visits it (started
 *  with the first page, ended by `close()`). */
export interface Site {
  url: string;
  browser(): Promise<Browser>;
  close(): Promise<void>;
}

/** Serves `distFolder()` on a free port; every path without an extension is the page itself. */
export async function serveDist(): Promise<Site> {
  const root = distFolder();
  if (!existsSync(join(root, 'index.html'))) throw new Error(`Front end not built: ${root}/index.html is missing`);
  const server: Server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname));
    const file = path === '/' || !extname(path) ? '/index.html' : path;
    try {
      const body = await readFile(join(root, file));
      res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  let browser: Promise<Browser> | undefined;
  return {
    url: `http://127.0.0.1:${port}/`,
    // A Chromium that has gone (crashed) is replaced, so that one loss does not fail every later test.
    browser: async () => {
      const current = await browser;
      if (current?.isConnected()) return current;
      browser = launchChromium();
      return browser;
    },
    close: async () => {
      await (await browser)?.close();
      await new Promise<void>((done) => server.close(() => done()));
    },
  };
}

export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}
