# Shared by scripts/run and scripts/test: install what is missing, configure and build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KALTOR_BUILD_DIR:-$root/build}"
"$root/scripts/bootstrap"
jobs="$(nproc 2>/dev/null || echo 2)"
# The end-to-end account test needs the test driver in app.so (on with the
# tests; named here so that a cached setting cannot turn it off).
# KALTOR_TEST_PROGRAMS=OFF leaves the test programs out (scripts/test builds
# them in its sanitizer tree).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KALTOR_BUILD_TYPE:-RelWithDebInfo}" \
  -DKALTOR_ACCOUNT_TEST_HOOK=ON -DKALTOR_TEST_PROGRAMS="${KALTOR_TEST_PROGRAMS:-ON}" >/dev/null
cmake --build "$build" --parallel "$jobs"
