// What the benchmarks that run the built front end in headless Chromium share: the front end's
// folder, a static server for it on 127.0.0.1, and the browser itself (Debian's, never a
// downloaded one).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const racineDepot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(racineDepot, 'frontend', 'package.json'));
const { chromium } = require('playwright-core');

export const dist = resolve(process.env.QUOREL_DIST ?? join(racineDepot, 'dist'));

if (!existsSync(join(dist, 'index.html'))) {
  console.error(`Front end not built: ${dist}/index.html is missing`);
  process.exit(1);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
};

/** Serves `dist` on a free port; every path without an extension is the page itself. */
export async function servir() {
  const serveur = createServer(async (requete, reponse) => {
    const chemin = normalize(decodeURIComponent(new URL(requete.url ?? '/', 'http://x').pathname));
    const fichier = chemin === '/' || !extname(chemin) ? '/index.html' : chemin;
    try {
      const corps = await readFile(join(dist, fichier));
      reponse.writeHead(200, { 'content-type': TYPES[extname(fichier)] ?? 'application/octet-stream' });
      reponse.end(corps);
    } catch {
      reponse.writeHead(404).end();
    }
  });
  await new Promise((fini) => serveur.listen(0, '127.0.0.1', fini));
  return { url: `http://127.0.0.1:${serveur.address().port}/`, fermer: () => new Promise((f) => serveur.close(f)) };
}

export function lancerChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
}
