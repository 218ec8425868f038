#!/usr/bin/env bash
# Runs every test suite: native (ctest), the Release build, front end (Vitest), browser
# end-to-end (headless Chromium), desktop end-to-end (the real window under Xvfb) and the Windows
# cross-build. A failing suite does not stop the others; the run ends with each suite's outcome
# and time, and fails when any suite failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

results=()
failed=0
suite() {
  local title=$1
  shift
  echo "== $title"
  local start=$SECONDS status=0
  "$@" || status=$?
  local took=$((SECONDS - start))
  if [ "$status" -eq 0 ]; then
    results+=("réussi  ${took} s  $title")
  else
    results+=("ÉCHEC   ${took} s  $title (code $status)")
    failed=1
  fi
}

# Each run of the end-to-end suites keeps its temporary folders under one folder of its own, so
# that what a run leaves behind is found (and reported) at its end.
E2E_TMP=$(mktemp -d -t quorel-e2e-XXXXXX)
trap 'rm -rf "$E2E_TMP"' EXIT
e2e() {
  TMPDIR=$E2E_TMP "$@"
}

suite "Mise en forme (clang-format, Prettier)" scripts/format.sh --check
suite "Analyse statique (ESLint)" npm --prefix frontend run lint
suite "Tests natifs (ctest)" ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Release configuration, as a packager builds it: at -O3 GCC reports what it does not at -O2.
# Its tree is kept between runs, so that only what changed since the last run compiles again (its
# objects cannot be those of build/, whose flags differ); it embeds the front end that setup.sh
# has just built instead of building it again, and shows only the compiler's messages. Its tests
# are those of build/, already run.
release_build() {
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DQUOREL_FRONTEND_BUILD=OFF >/dev/null &&
    cmake --build build-release -j"$(nproc)" >/dev/null
}
suite "Compilation Release (-O3)" release_build
suite "Tests du front end (Vitest)" npm --prefix frontend test
suite "Bout en bout, navigateur (Chromium sans écran)" e2e npm --prefix frontend run e2e:browser
suite "Bout en bout, fenêtre de bureau (Xvfb + WebKitWebDriver)" \
  e2e xvfb-run -a -s '-screen 0 1600x1000x24' npm --prefix frontend run e2e:desktop
suite "Compilation croisée Windows (mingw-w64)" scripts/cross_windows.sh

if [ -n "$(ls -A "$E2E_TMP")" ]; then
  echo "Dossiers temporaires laissés par les tests de bout en bout :"
  ls -A "$E2E_TMP"
fi

echo "== Résultats"
printf '%s\n' "${results[@]}"
exit "$failed"
