// The browser half of the end-to-end toolkit: serves the built front end on 127.0.0.1 and drives it
// in Debian's headless Chromium. A suite calls `browserSuite()` once; each test opens the
// application on the storage it needs (`suite.open`), and the application is closed after the test.
// The benchmarks of bench/ use the same server and browser (`serveDist`).
import type { BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll } from 'vitest';
import {
  findMessage,
  firstRenderMark,
  keepJournal,
  readEvents,
  toExpected,
  type JournalEvent,
  type Message,
} from '../journal';
import { ERROR_PANEL_TEXT, screenHeading, type ModuleLabel } from '../screens';
import { readAllStorage, storedTexts } from '../stored';
import { recordContext } from './recording';
import { serveDist, type Site } from './site';

export { distFolder, serveDist, type Site } from './site';
export { storedTexts } from '../stored';

/** One browser context on the application: its page, and `close()`. */
export interface App {
  context: BrowserContext;
  page: Page;
  close(): Promise<void>;
}

export interface OpenOptions {
  /** More options of the browser context (time zone, …) beside its 1440 × 900 viewport. */
  context?: BrowserContextOptions;
  /** Runs on the new page before it loads the application (routes, a fixed clock, …). */
  beforeLoad?: (page: Page, context: BrowserContext) => Promise<unknown>;
  /** How far the load is awaited; "load" by default. */
  waitUntil?: 'commit' | 'load';
  /** Accepts every confirmation the page asks, as the user would. */
  acceptDialogs?: boolean;
}

/** Opens the application in a fresh browser context (empty storage) on the site's Chromium;
 *  `storage` (see `storedTexts`) is put into local storage before any script runs, and the page
 *  keeps its journal (../journal.ts) from its first script on. */
export async function openApp(
  site: Site,
  storage: Record<string, unknown> = {},
  options: OpenOptions = {},
): Promise<App> {
  const context = await (
    await site.browser()
  ).newContext({ viewport: { width: 1440, height: 900 }, ...options.context });
  await context.addInitScript(keepJournal);
  const texts = storedTexts(storage);
  if (Object.keys(texts).length > 0) {
    // Once per tab: a reload finds what the page itself stored since, not the seed again.
    await context.addInitScript((entries: Record<string, string>) => {
      if (sessionStorage.getItem('__quorel_seeded__')) return;
      sessionStorage.setItem('__quorel_seeded__', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, texts);
  }
  const page = await context.newPage();
  if (options.acceptDialogs) page.on('dialog', (dialog) => void dialog.accept());
  await options.beforeLoad?.(page, context);
  await page.goto(site.url, { waitUntil: options.waitUntil ?? 'load' });
  return {
    context,
    page,
    close: async () => {
      await recordContext(context);
      await context.close();
    },
  };
}

export interface BrowserSuite {
  /** The site of this test file (from its `beforeAll` on). */
  readonly site: Site;
  /** Opens the application (`openApp`); it is closed once the test has ended. */
  open(storage?: Record<string, unknown>, options?: OpenOptions): Promise<App>;
}

/** The set-up of a browser test file: the built front end served for the whole file, and every
 *  application a test opened closed after it. */
export function browserSuite(): BrowserSuite {
  let site: Site | undefined;
  const opened: App[] = [];
  beforeAll(async () => {
    site = await serveDist();
  });
  afterEach(async () => {
    for (const app of opened.splice(0)) await app.close();
  });
  afterAll(async () => {
    await site?.close();
  });
  const suite: BrowserSuite = {
    get site() {
      if (!site) throw new Error('The site is served from the test file’s beforeAll on');
      return site;
    },
    open: async (storage = {}, options = {}) => {
      const app = await openApp(suite.site, storage, options);
      opened.push(app);
      return app;
    },
  };
  return suite;
}

/** Every key of the page's local storage, as its stored text. */
export function readStorage(page: Page): Promise<Record<string, string>> {
  return page.evaluate(readAllStorage);
}

/** One key's stored text, or null when it is absent. */
export function readStored(page: Page, key: string): Promise<string | null> {
  return page.evaluate((name) => localStorage.getItem(name), key);
}

/** One key's stored JSON, parsed, or null when it is absent. */
export async function readStoredJson(page: Page, key: string): Promise<unknown> {
  const text = await readStored(page, key);
  return text === null ? null : JSON.parse(text);
}

/** Makes the page's local storage refuse writes to one key, as a full storage would. */
export function refuseWrites(page: Page, key: string): Promise<void> {
  return page.evaluate((refused) => {
    const write = Storage.prototype.setItem;
    Storage.prototype.setItem = function (this: Storage, name: string, value: string) {
      if (name === refused) throw new DOMException('quota', 'QuotaExceededError');
      write.call(this, name, value);
    };
  }, key);
}

/** Clicks the sidebar's button of the module labelled `label`. */
export async function clickModule(page: Page, label: string): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Modules TIVORO' })
    .getByRole('button')
    .filter({ has: page.locator(`strong:text-is("${label}")`) })
    .click();
}

/** Opens a module from the sidebar and waits for its screen: the screen's own heading, or the
 *  panel that the module guard shows in place of a screen that failed to draw. */
export async function openModule(page: Page, label: ModuleLabel | string): Promise<void> {
  const { text, level } = screenHeading(label);
  await clickModule(page, label);
  const main = page.locator('main');
  await main
    .getByRole('heading', { name: text, exact: true, level })
    .or(main.getByRole('alert').filter({ hasText: ERROR_PANEL_TEXT }))
    .first()
    .waitFor();
}

/** Everything the page has recorded since it loaded. */
export function readJournal(page: Page): Promise<JournalEvent[]> {
  return page.evaluate(readEvents);
}

/** Every toast or status text the page has shown since it loaded, in order. */
export async function shownTexts(page: Page): Promise<string[]> {
  return (await readJournal(page)).flatMap((e) => (e.type === 'message' ? [e.texte] : []));
}

/** When the root view's first frame was in place, on the page's clock (its own performance mark). */
export async function readFirstRender(page: Page): Promise<number> {
  const first = await page.evaluate(firstRenderMark);
  if (first === null) throw new Error('The root view has not marked its first frame');
  return first;
}

/** Waits until the page has shown, at any moment since it loaded, a toast or status text that is
 *  `text` (or matches it), and gives that message, whether or not it is still on screen. */
export function waitForMessage(page: Page, text: string | RegExp): Promise<Message> {
  return waitForMessageFrom(page, 0, text);
}

/** Runs `action`, then waits for the first message since it began that is `text` (or matches it;
 *  any message when `text` is left out). */
export async function messageAfter(
  page: Page,
  action: () => Promise<unknown>,
  text?: string | RegExp,
): Promise<Message> {
  const from = (await readJournal(page)).length;
  await action();
  return waitForMessageFrom(page, from, text);
}

async function waitForMessageFrom(page: Page, from: number, text?: string | RegExp): Promise<Message> {
  const found = await page.waitForFunction(findMessage, { from, expected: toExpected(text) });
  return (await found.jsonValue()) as Message;
}
