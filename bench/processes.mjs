// What the benchmarks of the real window measure of its processes, from /proc: resident memory,
// the memory of a whole process tree, and when a process started.
import { readFileSync, readdirSync } from 'node:fs';

export const delay = (ms) => new Promise((done) => setTimeout(done, ms));

/** pid → its children, as /proc shows them now. */
function childrenByParent() {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!parents.has(ppid)) parents.set(ppid, []);
      parents.get(ppid).push(Number(entry));
    } catch {
      // The process ended while the list was read.
    }
  }
  return parents;
}

/** A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"), 0 once the process is gone. */
export function memoryKiB(pid, field = 'VmRSS') {
  try {
    const line = readFileSync(`/proc/${pid}/status`, 'utf8').match(new RegExp(`^${field}:\\s+(\\d+)`, 'm'));
    return line ? Number(line[1]) : 0;
  } catch {
    return 0;
  }
}

/** The resident memory of every process that `pid` started, and theirs, in KiB (not `pid`'s own). */
export function descendantsMemoryKiB(pid) {
  const parents = childrenByParent();
  const stack = [...(parents.get(pid) ?? [])];
  let total = 0;
  while (stack.length) {
    const next = stack.pop();
    total += memoryKiB(next);
    stack.push(...(parents.get(next) ?? []));
  }
  return total;
}

const TICKS_PER_SECOND = 100; // USER_HZ, the unit of /proc/PID/stat start times on Linux
const bootTime = Number(readFileSync('/proc/stat', 'utf8').match(/^btime (\d+)/m)[1]);
const ticksAfterBoot = (pid) => {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
};
// The boot time is given to the second only: this process's own start, which Node knows to the
// millisecond, sets the clock right.
const correction = performance.timeOrigin - (bootTime + ticksAfterBoot(process.pid) / TICKS_PER_SECOND) * 1000;

/** When the process started, in epoch milliseconds (to a tick, 10 ms). */
export function startedAt(pid) {
  return (bootTime + ticksAfterBoot(pid) / TICKS_PER_SECOND) * 1000 + correction;
}
