// Serves the built front end on 127.0.0.1 and drives it in Debian's headless Chromium.
import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import {
  chercherMessage,
  lireEvenements,
  premierRendu,
  tenirJournal,
  versAttendu,
  type Evenement,
  type Message,
} from '../journal';

/** The built front end: $QUOREL_DIST when set (a private build), else the repository's dist/. */
export function distFolder(): string {
  return process.env.QUOREL_DIST ?? resolve(__dirname, '../../../dist');
}

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
};

/** The built front end served on 127.0.0.1, and the one headless Chromium of this test file that
 *  visits it (started with the first page, ended by `close()`). */
export interface Site {
  url: string;
  navigateur(): Promise<Browser>;
  close(): Promise<void>;
}

export async function serveDist(): Promise<Site> {
  const root = distFolder();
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
    navigateur: async () => {
      const actuel = await browser;
      if (actuel?.isConnected()) return actuel;
      browser = lancerChromium();
      return browser;
    },
    close: async () => {
      await (await browser)?.close();
      await new Promise<void>((done) => server.close(() => done()));
    },
  };
}

function lancerChromium(): Promise<Browser> {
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

export interface Navigateur {
  context: BrowserContext;
  page: Page;
  close(): Promise<void>;
}

/** A fresh browser context (empty storage) on the site's Chromium; `stockage` is put into local
 *  storage before any script runs, and every page keeps its journal (../journal.ts) from its first
 *  script on. */
export async function ouvrirNavigateur(site: Site, stockage: Record<string, string> = {}): Promise<Navigateur> {
  const context = await (await site.navigateur()).newContext({ viewport: { width: 1440, height: 900 } });
  await context.addInitScript(tenirJournal);
  if (Object.keys(stockage).length > 0) {
    await context.addInitScript((entries: Record<string, string>) => {
      if (sessionStorage.getItem('__quorel_seeded__')) return;
      sessionStorage.setItem('__quorel_seeded__', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, stockage);
  }
  const page = await context.newPage();
  await page.goto(site.url);
  return { context, page, close: () => context.close() };
}

/** Every key of the page's local storage, as its stored text. */
export function lireStockage(page: Page): Promise<Record<string, string>> {
  return page.evaluate(() => {
    const copie: Record<string, string> = {};
    for (let i = 0; i < localStorage.length; i += 1) {
      const cle = localStorage.key(i);
      if (cle !== null) copie[cle] = localStorage.getItem(cle) ?? '';
    }
    return copie;
  });
}

/** Makes the page's local storage refuse writes to one key, as a full storage would. */
export function refuserEcriture(page: Page, cle: string): Promise<void> {
  return page.evaluate((refusee) => {
    const ecrire = Storage.prototype.setItem;
    Storage.prototype.setItem = function (this: Storage, nom: string, valeur: string) {
      if (nom === refusee) throw new DOMException('quota', 'QuotaExceededError');
      ecrire.call(this, nom, valeur);
    };
  }, cle);
}

/** Clicks the sidebar's button for the module named `libelle`. */
export async function ouvrirModule(page: Page, libelle: string): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button')
    .filter({ has: page.locator(`strong:text-is("${libelle}")`) })
    .click();
}

/** Everything the page has recorded since it loaded. */
export function lireJournal(page: Page): Promise<Evenement[]> {
  return page.evaluate(lireEvenements);
}

/** Every toast or status text the page has shown since it loaded, in order. */
export async function textesAffiches(page: Page): Promise<string[]> {
  return (await lireJournal(page)).flatMap((e) => (e.type === 'message' ? [e.texte] : []));
}

/** When the root view's first frame was in place, on the page's clock (its own performance mark). */
export async function lirePremierRendu(page: Page): Promise<number> {
  const premier = await page.evaluate(premierRendu);
  if (premier === null) throw new Error('The root view has not marked its first frame');
  return premier;
}

/** Waits until the page has shown, at any moment since it loaded, a toast or status text that is
 *  `texte` (or matches it), and gives that message, whether or not it is still on screen. */
export function attendreMessage(page: Page, texte: string | RegExp): Promise<Message> {
  return attendreDepuis(page, 0, texte);
}

/** Runs `action`, then waits for the first message since it began that is `texte` (or matches it;
 *  any message when `texte` is left out). */
export async function messageApres(
  page: Page,
  action: () => Promise<unknown>,
  texte?: string | RegExp,
): Promise<Message> {
  const depuis = (await lireJournal(page)).length;
  await action();
  return attendreDepuis(page, depuis, texte);
}

async function attendreDepuis(page: Page, depuis: number, texte?: string | RegExp): Promise<Message> {
  const trouve = await page.waitForFunction(chercherMessage, { depuis, attendu: versAttendu(texte) });
  return (await trouve.jsonValue()) as Message;
}
