#!/usr/bin/env bash
# Builds the game and starts it, from a fresh machine: installs the Debian packages that are
# missing, configures and builds, then runs `nubo` with the given arguments (see docs/runner.md).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target nubo -- -j"$(nproc)"
exec build/app/nubo "$@"
