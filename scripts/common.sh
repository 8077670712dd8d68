# Shared by scripts/run and scripts/test: install what is missing; kaltor_build
# configures and builds a tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KALTOR_BUILD_DIR:-$root/build}"
"$root/scripts/bootstrap"
jobs="$(nproc 2>/dev/null || echo 2)"

# kaltor_build <folder> [cmake options...]
kaltor_build() {
  local dir="$1"
  shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${KALTOR_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
}
