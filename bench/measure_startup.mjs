// Starts a program through WebKitWebDriver several times and prints, for each run, the time from
// the program's exec (its start time in /proc) to the page's first contentful paint, and the resident memory of the program and its
// web processes once idle. Usage: node measure_startup.mjs PROGRAM RUNS
// The program is the application's test executable or the floor (bench/startup_floor.c), whose page
// is "plancher://localhost/".
import { basename } from 'node:path';
import { delay, descendantsMemoryKiB, startedAt } from './processes.mjs';
import { DesktopApp, temporaryHome } from './toolkit.mjs';

const [program, runsText = '5'] = process.argv.slice(2);
const origin = basename(program) === 'startup-floor' ? 'plancher://localhost' : undefined;

async function once() {
  const home = temporaryHome();
  const app = await DesktopApp.start({ executable: program, home, origin });
  try {
    let rendered = null;
    for (let i = 0; i < 200 && rendered === null; i++) {
      rendered = await app
        .execute(
          `const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
           return paint ? performance.timeOrigin + paint.startTime : null;`,
        )
        .catch(() => null);
      if (rendered === null) await delay(25);
    }
    const pid = app.hostPid;
    const launched = pid ? startedAt(pid) : NaN;
    await delay(3000);
    const memory = descendantsMemoryKiB(app.driverPid);
    return { firstRenderMs: rendered === null ? NaN : rendered - launched, memoryKiB: memory };
  } finally {
    await app.close();
    await home.remove();
  }
}

const results = [];
for (let i = 0; i < Number(runsText); i++) results.push(await once());
console.log(JSON.stringify(results));
