#!/usr/bin/env bash
# Builds the libFuzzer targets in a core-only clang configure (build-fuzz) and runs each one for
# a short, bounded time over its committed seed corpus. Fails on a crash, a leak or a timeout.
# New inputs go to a scratch folder; the committed corpus stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  # Under CI (CI=true) a missing tool is a fault of the set-up, not a reason to pass.
  case "${CI:-}" in
    "" | 0 | false | no)
      echo "run-fuzzers: clang is not installed; skipping the fuzzers"
      exit 0 ;;
  esac
  echo "run-fuzzers: clang is not installed, and CI is set (tools/install-deps.sh)" >&2
  exit 1
fi

build=${DOVRIN_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${DOVRIN_FUZZ_SECONDS:-20}
sanitizers="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDOVRIN_CORE_ONLY=ON -DDOVRIN_FUZZ=ON -DDOVRIN_WERROR=ON \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" --target fuzzers -j "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/fuzz-artifacts"
for fuzzer in datafile still_name archive_pack source_answers; do
  echo "run-fuzzers: $fuzzer for ${seconds}s"
  mkdir -p "$scratch/$fuzzer"
  ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/fuzz_$fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$fuzzer-" \
    "$scratch/$fuzzer" "tests/fuzz/corpus/$fuzzer" 2>"$scratch/$fuzzer.log" || {
      tail -n 40 "$scratch/$fuzzer.log"
      echo "run-fuzzers: $fuzzer failed; the input is in $build/fuzz-artifacts/"
      exit 1
    }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$scratch/$fuzzer.log" || true
done
echo "run-fuzzers: all fuzzers ran clean"
