#!/usr/bin/env bash
# Cross-compiles the commands, the gateway and the Windows platform layer with mingw-w64 into
# their test executables (build-windows/), then runs those tests under wine when it is there.
# Only nlohmann-json (header-only) and GoogleTest (built from Debian's sources) come along:
# nothing of the window shell, libsodium, Brotli or libcurl.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=${WINDOWS_BUILD_DIR:-build-windows}
TOOLCHAIN=$PWD/cmake/mingw-w64.cmake
DEPS=$PWD/$OUT/deps
JOBS=${JOBS:-4}

if [ ! -f "$DEPS/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "GoogleTest pour Windows (depuis /usr/src/googletest)"
  cmake -S /usr/src/googletest -B "$OUT/googletest" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$OUT/googletest" -j"$JOBS" >/dev/null
  cmake --install "$OUT/googletest" >/dev/null
fi

# nlohmann-json is header-only: its headers and a package file that names them, kept apart from
# the host's /usr/include so that no Linux header reaches the Windows compiler.
if [ ! -f "$DEPS/share/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  mkdir -p "$DEPS/include" "$DEPS/share/nlohmann_json"
  ln -sfn /usr/include/nlohmann "$DEPS/include/nlohmann"
  cat >"$DEPS/share/nlohmann_json/nlohmann_jsonConfig.cmake" <<'CONFIG'
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../include")
endif()
CONFIG
fi

cmake -S . -B "$OUT/main" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUOREL_WINDOWS_COMMANDS_ONLY=ON -DGTest_DIR="$DEPS/lib/cmake/GTest" \
  -Dnlohmann_json_DIR="$DEPS/share/nlohmann_json" >/dev/null
cmake --build "$OUT/main" -j"$JOBS"

if command -v wine64 >/dev/null 2>&1 || command -v wine >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ]; then
  echo "Tests Windows sous wine"
  export WINEPREFIX=$PWD/$OUT/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
  WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  # The server and the services it starts with the first program must not hold ctest's pipes:
  # start them beforehand, with their output elsewhere, and keep them for the whole run.
  "$WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
  "$WINESERVER" -w
  "$WINESERVER" -p
  trap '"$WINESERVER" -k || true' EXIT
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
  ctest --test-dir "$OUT/main" --output-on-failure -j"$JOBS"
else
  echo "wine absent : exécutables de test Windows compilés, non lancés."
fi
