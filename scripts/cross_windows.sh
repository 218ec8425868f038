#!/usr/bin/env bash
# Cross-compiles with mingw-w64 everything of the Windows program that can be built without the
# WebView2 window (the commands, the gateway, the platform layer, the updater and the executable's
# resources) into their test executables (build-windows/), then runs those tests under wine.
# nlohmann-json (header-only) and GoogleTest come from Debian's own files; libsodium is built here
# from Debian's source package, fetched through apt with a state of its own. What is built once
# (build-windows/deps/) is kept for the next runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages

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

# libsodium, as Debian ships it, for mingw-w64: the source package is fetched with apt, its lists,
# cache and sources in a folder of their own, so that nothing of the machine's own apt state
# changes. The deb-src entries are made from the machine's own deb entries; apt checks what it
# fetches against their signing keys.
# A run stopped half-way leaves no stamp, and the next one starts again from nothing.
SODIUM=$DEPS/sodium
if [ ! -f "$SODIUM/built" ]; then
  echo "libsodium pour Windows (paquet source Debian)"
  apt_dir=$DEPS/apt
  rm -rf "$apt_dir" "$DEPS/sodium-source" "$SODIUM"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
    "$DEPS/sodium-source"
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
  done >"$apt_dir/sources.list.d/machine.list"
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
  done
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update >/dev/null
  (cd "$DEPS/sodium-source" && apt-get "${apt_options[@]}" source libsodium >/dev/null)
  source_dir=$(find "$DEPS/sodium-source" -mindepth 1 -maxdepth 1 -type d -name 'libsodium-*' | head -n1)
  # The build's own warnings go to its log, which is shown if the build fails.
  log=$DEPS/sodium-build.log
  (
    cd "$source_dir" && autoreconf -fi &&
      ./configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix --prefix="$SODIUM" \
        --disable-shared --enable-static --disable-dependency-tracking &&
      make -j"$JOBS" && make install
  ) >"$log" 2>&1 || { tail -n 40 "$log"; exit 1; }
  touch "$SODIUM/built"
fi
mkdir -p "$SODIUM/lib/cmake/sodium"
cat >"$SODIUM/lib/cmake/sodium/sodiumConfig.cmake" <<'CONFIG'
if(NOT TARGET sodium::sodium)
  add_library(sodium::sodium STATIC IMPORTED)
  set_target_properties(sodium::sodium PROPERTIES
    IMPORTED_LOCATION "${CMAKE_CURRENT_LIST_DIR}/../../libsodium.a"
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include"
    INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC
    INTERFACE_LINK_LIBRARIES advapi32)
endif()
CONFIG

cmake -S . -B "$OUT/main" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUOREL_NO_WINDOW=ON -DGTest_DIR="$DEPS/lib/cmake/GTest" \
  -Dnlohmann_json_DIR="$DEPS/share/nlohmann_json" -Dsodium_DIR="$SODIUM/lib/cmake/sodium" >/dev/null
cmake --build "$OUT/main" -j"$JOBS"

echo "Tests Windows sous wine"
export WINEPREFIX=$PWD/$OUT/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# The updater's tests fetch from two loopback servers, https (a certificate of the test CA) and
# plain http, over one folder in which every test's temporary folder lies.
material=$PWD/$OUT/main/updater-test
export QUOREL_TEST_SERVED=$PWD/$OUT/served
rm -rf "$QUOREL_TEST_SERVED"
mkdir -p "$QUOREL_TEST_SERVED"
servers=()
stop_all() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$WINESERVER" -k 2>/dev/null || true
}
trap stop_all EXIT
# A server is waited for as long as it lives: on a loaded machine its start may take long, so
# the bound, ten minutes, is far above any start; one that ends first shows its own error.
wait_ready() {
  local kind=$1 pid=$2 deadline=$((SECONDS + 600))
  until grep -q '^READY ' "$OUT/server-$kind"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "Le serveur de test $kind s'est arrêté avant d'être prêt :" >&2
      cat "$OUT/server-$kind.err" >&2
      exit 1
    fi
    if ((SECONDS >= deadline)); then
      echo "Le serveur de test $kind n'est pas prêt après 10 minutes :" >&2
      cat "$OUT/server-$kind.err" >&2
      exit 1
    fi
    sleep 0.1
  done
}
for kind in https http; do
  options=(--cert "$material/server.pem" --key "$material/server.key")
  [ "$kind" = http ] && options=(--plain)
  python3 src/updater/testing/serve_updates.py --root "$QUOREL_TEST_SERVED" "${options[@]}" \
    >"$OUT/server-$kind" 2>"$OUT/server-$kind.err" &
  servers+=($!)
done
wait_ready https "${servers[0]}"
wait_ready http "${servers[1]}"
QUOREL_TEST_HTTPS_PORT=$(sed -n 's/^READY //p' "$OUT/server-https")
QUOREL_TEST_HTTP_PORT=$(sed -n 's/^READY //p' "$OUT/server-http")
export QUOREL_TEST_HTTPS_PORT QUOREL_TEST_HTTP_PORT
# The server and the services it starts with the first program must not hold ctest's pipes:
# start them beforehand, with their output elsewhere, and keep them for the whole run.
"$WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
"$WINESERVER" -w
"$WINESERVER" -p
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$OUT/main" --output-on-failure -j"$JOBS"
