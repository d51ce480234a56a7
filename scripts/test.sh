#!/bin/sh
# Installs what is missing, builds everything and runs every test:
# the unit tests, the same unit tests and the accessibility end-to-end test
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, and the
# end-to-end tests under a virtual X server.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh --test
jobs="$(nproc)"
log="$(mktemp)"
# The program keeps which font file each face came to in the user's cache;
# the tests keep theirs apart from the user's.
XDG_CACHE_HOME="$(mktemp -d)"
export XDG_CACHE_HOME
trap 'rm -rf "$log" "$XDG_CACHE_HOME"' EXIT
passed=0
failed=0
skipped=0

# Runs ctest with the given arguments and adds its counts to the totals.
# ctest counts a skipped test among those that passed and lists it under
# "did not run" as "(Skipped)": it is counted apart here.
run_ctest() {
  status=0
  ctest "$@" >"$log" 2>&1 || status=$?
  cat "$log"
  summary="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)"
  total="$(echo "$summary" | sed -E 's/.*out of ([0-9]+).*/\1/')"
  bad="$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed.*/\1/')"
  missed="$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log" || true)"
  if [ -n "$summary" ]; then
    passed=$((passed + total - bad - missed))
    failed=$((failed + bad))
    skipped=$((skipped + missed))
  fi
  if [ "$status" -ne 0 ]; then
    echo "total: $passed passed, $((failed > 0 ? failed : 1)) failed, $skipped skipped"
    exit "$status"
  fi
}

echo "== build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
echo "== tests"
run_ctest --test-dir build --output-on-failure -j"$jobs" -LE 'fuzz|e2e'
# Real windows, key presses and a window manager on a loaded machine: a few
# at a time, so that none waits out its time for a busy X server.
run_ctest --test-dir build --output-on-failure -j4 -L e2e

echo "== windows"
# The same tree cross-built for Windows, its tests under Wine in a prefix of
# the build's own (made by the first test).
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-win -j"$jobs"
run_ctest --test-dir build-win --output-on-failure -j"$jobs"

echo "== sanitizers"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DCALC_SANITIZE=ON >/dev/null
cmake --build build-san -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
run_ctest --test-dir build-san --output-on-failure -j"$jobs" -L unit
# The one end-to-end test whose program takes outside input (the
# accessibility bus's calls), against the sanitizers' program.
run_ctest --test-dir build-san --output-on-failure -L sanitized

echo "== fuzz"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALC_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build build-fuzz -j"$jobs"
run_ctest --test-dir build-fuzz --output-on-failure -j2 -L fuzz

echo "total: $passed passed, $failed failed, $skipped skipped"
