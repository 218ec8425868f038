#!/usr/bin/env bash
# Installs everything the build and the tests need, then builds. Safe to run again: each step
# is skipped when its work is already done. With --packages, installs the Debian packages only
# (scripts/cross_windows.sh starts with that).
set -euo pipefail
cd "$(dirname "$0")/.."

# glib-networking gives the web view HTTPS (the weather services); recommended packages are not
# installed, so it is named here.
PACKAGES=(
  build-essential cmake pkg-config ca-certificates clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver glib-networking
  nlohmann-json3-dev libsodium-dev libbrotli-dev libcurl4-openssl-dev
  googletest libgtest-dev
  xvfb xauth chromium fonts-noto-color-emoji xdg-utils minisign python3 openssl poppler-utils
  g++-mingw-w64-x86-64-posix wine64
  # libsodium for mingw-w64 is built from Debian's source package (scripts/cross_windows.sh).
  autoconf automake libtool
)
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installation des paquets Debian : ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  # A mirror that does not answer for a moment is tried again rather than failing the set-up.
  $SUDO apt-get -o Acquire::Retries=5 update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o Acquire::Retries=5 install -y --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" != --packages ] || exit 0

BUILD_DIR=${BUILD_DIR:-build}
# The project's own trees fail on any warning (CMakeLists.txt says why only they do).
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
