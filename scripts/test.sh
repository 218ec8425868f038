#!/usr/bin/env bash
# Runs every test suite: native (ctest), front end (Vitest), browser end-to-end (headless
# Chromium), desktop end-to-end (the real window under Xvfb) and the Windows cross-build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== Mise en forme (clang-format, Prettier)"
scripts/format.sh --check

echo "== Tests natifs (ctest)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

echo "== Tests du front end (Vitest)"
npm --prefix frontend test

echo "== Bout en bout, navigateur (Chromium sans écran)"
npm --prefix frontend run e2e:browser

echo "== Bout en bout, fenêtre de bureau (Xvfb + WebKitWebDriver)"
xvfb-run -a -s '-screen 0 1600x1000x24' npm --prefix frontend run e2e:desktop

echo "== Compilation croisée Windows (mingw-w64)"
scripts/cross_windows.sh
