#!/usr/bin/env bash
# Formats every C++ source of the tree with the project's .clang-format.
# With --check it changes nothing and fails, naming the places, when a source
# differs from its formatted form.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${sources[@]}"
else
  clang-format -i "${sources[@]}"
fi
