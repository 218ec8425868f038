#!/usr/bin/env bash
# Start-up benchmark of the executable against the floor (a bare WebKitGTK window loading an almost
# empty page from a custom scheme): time from exec to the page's first contentful paint, resident memory
# once idle (the program and its web processes), executable size; medians of RUNS runs.
# Usage: bench/startup.sh [EXECUTABLE] [RUNS]. Needs a display: run under xvfb-run when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/src/app/tivoro-quorel}")
# Only the test executable accepts WebDriver control: the times and memory are measured on it (the
# release program with its test configuration), the sizes on the release executable.
driven=$(realpath "${QUOREL_TEST_EXE:-$exe-test}")
runs=${2:-5}
out=bench/out
mkdir -p "$out"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1600x1000x24' "$0" "$exe" "$runs"
fi

cc -O2 -o "$out/startup-floor" bench/startup_floor.c $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
strip -o "$out/tivoro-quorel.stripped" "$exe"

app=$(node bench/measure_startup.mjs "$driven" "$runs")
floor=$(node bench/measure_startup.mjs "$(realpath "$out/startup-floor")" "$runs")

node --input-type=module - "$app" "$floor" "$(stat -c %s "$exe")" "$(stat -c %s "$out/tivoro-quorel.stripped")" "$(stat -c %s "$out/startup-floor")" <<'JS'
const [app, floor, size, stripped, floorSize] = process.argv.slice(2);
const median = (values) => {
  const sorted = values.filter(Number.isFinite).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
const a = JSON.parse(app), f = JSON.parse(floor);
const rows = [
  ['first render (ms)', median(a.map((r) => r.firstRenderMs)), median(f.map((r) => r.firstRenderMs))],
  ['resident memory idle (MiB)', median(a.map((r) => r.memoryKiB)) / 1024, median(f.map((r) => r.memoryKiB)) / 1024],
  ['executable (KiB)', Number(size) / 1024, Number(floorSize) / 1024],
  ['executable stripped (KiB)', Number(stripped) / 1024, Number(floorSize) / 1024],
];
console.log(`runs: ${a.length}; first render per run (ms): application ${a.map((r) => Math.round(r.firstRenderMs)).join(', ')}; floor ${f.map((r) => Math.round(r.firstRenderMs)).join(', ')}`);
console.log('measure'.padEnd(30) + 'application'.padStart(14) + 'floor'.padStart(12) + 'ratio'.padStart(9));
for (const [name, value, base] of rows)
  console.log(name.padEnd(30) + value.toFixed(1).padStart(14) + base.toFixed(1).padStart(12) + (value / base).toFixed(2).padStart(9));
JS
