#!/usr/bin/env bash
# Formats the sources (clang-format for C and C++, Prettier for TypeScript, CSS and scripts);
# with --check, changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t native < <(git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
prettier=frontend/node_modules/.bin/prettier
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${native[@]}"
  "$prettier" --check --log-level warn frontend bench
else
  clang-format -i "${native[@]}"
  "$prettier" --write --log-level warn frontend bench
fi
