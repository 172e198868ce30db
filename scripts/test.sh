#!/usr/bin/env bash
# Builds everything and runs every test, from a fresh machine: installs the Debian packages
# that are missing, then configures, builds and runs CTest twice, plainly and under
# AddressSanitizer and UndefinedBehaviorSanitizer. Extra arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps
jobs="$(nproc)"
for preset in default asan; do
    echo "== ${preset} build"
    cmake --preset "${preset}" >/dev/null
    cmake --build --preset "${preset}" -- -j"${jobs}"
    ctest --preset "${preset}" -j"${jobs}" "$@"
done
