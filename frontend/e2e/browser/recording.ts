// The opt-in record of what every browser end-to-end test leaves in local storage, so that two runs
// of the suite (before and after a change of the front end) can be compared with `diff -r`.
//
//   QUOREL_E2E_RECORD=/some/dir npm run e2e:browser
//
// Each page is read as its context closes; once the test has ended, its file
// (DIR/<test file>/<test name>.json) holds every context's entries, keys sorted, with what changes
// from run to run put in a fixed form: UUIDs become <uuid-1>, <uuid-2>… in order of appearance (so
// that the same id in two registers still reads as one), and the time stamps near the run (ISO dates
// and times, epoch milliseconds, within 40 days) become their distance from it in days:
// <horodatage J>, <jour J-8>, <ms J+1>.
import { mkdirSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { createHash } from 'node:crypto';
import type { BrowserContext } from 'playwright-core';

const folder = process.env.QUOREL_E2E_RECORD;

/** The entries of each context closed during the current test, in order of closing. */
let closed: Record<string, string>[] = [];

export const isRecording = (): boolean => folder !== undefined && folder !== '';

/** Reads every local-storage entry of the context's first page still open (before it closes). */
export async function recordContext(context: BrowserContext): Promise<void> {
  if (!isRecording()) return;
  const page = context.pages().find((candidate) => !candidate.isClosed());
  if (!page) return;
  const entries = await page
    .evaluate(() => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key) ?? ''])))
    .catch((error: unknown) => ({ '<unreadable>': String(error) }));
  closed.push(entries);
}

/** Starts the current test's record afresh (a retried test is recorded by its last attempt). */
export function startTestRecord(): void {
  closed = [];
}

/** Writes the record of the test that has just ended, when it has one. */
export function writeTestRecord(testPath: string, testName: string): void {
  if (!isRecording() || closed.length === 0) return;
  const file = join(folder as string, basename(testPath), `${fileName(testName)}.json`);
  mkdirSync(join(file, '..'), { recursive: true });
  writeFileSync(
    file,
    `${JSON.stringify(
      closed.map((entries) => normalised(entries)),
      null,
      2,
    )}\n`,
  );
  closed = [];
}

function fileName(testName: string): string {
  const plain = testName.replace(/[/\p{Cc}]/gu, '_');
  if (Buffer.byteLength(plain) <= 180) return plain;
  const digest = createHash('sha256').update(testName).digest('hex').slice(0, 12);
  return `${Buffer.from(plain)
    .subarray(0, 160)
    .toString()
    .replace(/\uFFFD+$/, '')}…${digest}`;
}

const UUID = /[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/gi;
const DATE_TIME = /\b\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:\d{2})?/g;
const DATE = /\b\d{4}-\d{2}-\d{2}\b(?!T)/g;
const EPOCH_MS = /\b1\d{12}\b/g;
const DAY_MS = 86_400_000;
/** How far from the run a time stamp is taken as made by it (a test may store "8 days ago"). */
const NEAR_DAYS = 40;

/** "J", "J-8", "J+1": how many days `time` lies from `now`, or null when it is not near the run. */
function dayOffset(time: number, now: number): string | null {
  if (!Number.isFinite(time)) return null;
  const days = Math.round((time - now) / DAY_MS);
  if (Math.abs(days) > NEAR_DAYS) return null;
  return days === 0 ? 'J' : `J${days > 0 ? '+' : ''}${days}`;
}

/** The entries with keys sorted and what changes from run to run in its fixed form, for a run at `now`. */
export function normalised(entries: Record<string, string>, now = Date.now()): Record<string, string> {
  const uuids = new Map<string, string>();
  const today = Date.parse(new Date(now).toISOString().slice(0, 10));
  const fixed = (text: string) =>
    text
      .replace(UUID, (uuid) => {
        const known = uuids.get(uuid.toLowerCase()) ?? `<uuid-${uuids.size + 1}>`;
        uuids.set(uuid.toLowerCase(), known);
        return known;
      })
      .replace(DATE_TIME, (stamp) => {
        const offset = dayOffset(Date.parse(stamp), now);
        return offset === null ? stamp : `<horodatage ${offset}>`;
      })
      .replace(DATE, (day) => {
        const offset = dayOffset(Date.parse(day), today);
        return offset === null ? day : `<jour ${offset}>`;
      })
      .replace(EPOCH_MS, (ms) => {
        const offset = dayOffset(Number(ms), now);
        return offset === null ? ms : `<ms ${offset}>`;
      });
  return Object.fromEntries(
    Object.keys(entries)
      .sort()
      .map((key) => [fixed(key), fixed(entries[key])]),
  );
}
