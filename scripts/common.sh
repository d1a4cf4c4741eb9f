#!/usr/bin/env bash
# Shared by run, test and bench: installs what is missing, configures and builds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RRS_BUILD_DIR:-$ROOT/build}"
PACKAGES=(cmake ninja-build g++ ccache lld pkg-config qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libsqlite3-dev unixodbc-dev odbcinst libsqliteodbc libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils fonts-dejavu-core fonts-liberation2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Configures the one build folder (the program, the tests and the benchmarks)
# on first use, then builds the targets named, or everything when none is.
configure_and_build() {
  export CCACHE_DIR="${CCACHE_DIR:-${HOME:-/root}/.cache/rrs-ccache}"
  export CCACHE_BASEDIR="$ROOT"
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_NOHASHDIR=1
  # The compiler's own dependency list serves as the cache key's include list:
  # a miss costs no extra preprocessor run.
  export CCACHE_DEPEND=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRRS_BUILD_TESTS=ON -DRRS_BUILD_BENCH=ON >/dev/null
  fi
  local targets=()
  (($#)) && targets=(--target "$@")
  cmake --build "$BUILD" -j "$(nproc)" "${targets[@]}"
}

# Qt wants a private runtime folder; CI's environment may not name one.
private_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$(mktemp -d)"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
}
