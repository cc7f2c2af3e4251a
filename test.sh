#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

# Warnings are errors here (DOVRIN_WERROR), unlike a packager's build.
build=${DOVRIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOVRIN_WERROR=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600

# The programs alone in Release (-O3), where some warnings show only; the tests are not built.
release=${DOVRIN_RELEASE_BUILD_DIR:-build-release}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOVRIN_WERROR=ON >/dev/null
cmake --build "$release" --target dovrin fotavel dovrinctl -j "$(nproc)"

tools/run-fuzzers.sh
