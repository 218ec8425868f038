#!/usr/bin/env bash
# Cross-compiles the commands, the gateway and the Windows platform layer with mingw-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "(compilation croisée à venir)"
