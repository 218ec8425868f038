// Starts a program through WebKitWebDriver several times and prints, for each run, the time from
// the program's exec (its start time in /proc) to the page's first contentful paint, and the resident memory of the program and its
// web processes once idle. Usage: node measure_startup.mjs PROGRAM RUNS
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [program, runsText = '5'] = process.argv.slice(2);
const delay = (ms) => new Promise((done) => setTimeout(done, ms));

function freePort() {
  return new Promise((done) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

async function request(method, url, body) {
  const response = await fetch(url, {
    method,
    headers: body ? { 'content-type': 'application/json' } : undefined,
    body: body ? JSON.stringify(body) : undefined,
  });
  const reply = await response.json();
  if (!response.ok) throw new Error(JSON.stringify(reply.value));
  return reply.value;
}

function children() {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!parents.has(ppid)) parents.set(ppid, []);
      parents.get(ppid).push(Number(entry));
    } catch {}
  }
  return parents;
}

function residentKiB(pid) {
  try {
    const line = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+)/m);
    return line ? Number(line[1]) : 0;
  } catch {
    return 0;
  }
}

// The program is the driver's child; its web and network processes are its own children.
function memoryOfTree(driverPid) {
  const parents = children();
  const stack = [...(parents.get(driverPid) ?? [])];
  let total = 0;
  while (stack.length) {
    const pid = stack.pop();
    total += residentKiB(pid);
    stack.push(...(parents.get(pid) ?? []));
  }
  return total;
}

const ticksPerSecond = 100; // USER_HZ, the unit of /proc/<pid>/stat start times on Linux
const bootTime = Number(readFileSync('/proc/stat', 'utf8').match(/^btime (\d+)/m)[1]);

function ticksAfterBoot(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
}
// The boot time is given to the second only: this process's own start, which Node knows to the
// millisecond, sets the clock right.
const correction = performance.timeOrigin - (bootTime + ticksAfterBoot(process.pid) / ticksPerSecond) * 1000;

// When the process started, in epoch milliseconds (to a tick, 10 ms).
function startedAt(pid) {
  return (bootTime + ticksAfterBoot(pid) / ticksPerSecond) * 1000 + correction;
}

async function once() {
  const home = mkdtempSync(join(tmpdir(), 'quorel-bench-'));
  const port = await freePort();
  const env = { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    try {
      await request('GET', `${base}/status`);
      break;
    } catch {
      if (i > 150) throw new Error('no driver');
      await delay(50);
    }
  }
  const { sessionId } = await request('POST', `${base}/session`, {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args: ['--automation'] } } },
  });
  const session = `${base}/session/${sessionId}`;
  let rendered = null;
  for (let i = 0; i < 200 && rendered === null; i++) {
    rendered = await request('POST', `${session}/execute/sync`, {
      script: `const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
               return paint ? performance.timeOrigin + paint.startTime : null;`,
      args: [],
    }).catch(() => null);
    if (rendered === null) await delay(25);
  }
  const [pid] = children().get(driver.pid) ?? [];
  const launched = pid ? startedAt(pid) : NaN;
  await delay(3000);
  const memory = memoryOfTree(driver.pid);
  await request('DELETE', session).catch(() => {});
  await delay(300);
  driver.kill('SIGTERM');
  await new Promise((done) => driver.once('exit', done));
  rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  return { firstRenderMs: rendered === null ? NaN : rendered - launched, memoryKiB: memory };
}

const results = [];
for (let i = 0; i < Number(runsText); i++) results.push(await once());
console.log(JSON.stringify(results));
