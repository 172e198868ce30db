#!/usr/bin/env bash
# Builds everything and runs every test, from a fresh machine: installs the Debian packages
# that are missing, configures, builds and runs CTest. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default -- -j"$(nproc)"
ctest --preset default -j"$(nproc)" "$@"
