#!/usr/bin/env bash
# Builds what is needed, then opens the application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Aucun affichage graphique disponible : lancez depuis une session de bureau, ou sous Xvfb avec « xvfb-run -s '-screen 0 1600x1000x24' scripts/run.sh »." >&2
  exit 1
fi
exec build/src/app/tivoro-quorel
