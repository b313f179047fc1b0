#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Tilora needs to build, test and run, and only those that are missing.
# Safe to run again: on a ready machine it checks and returns without touching apt.
#   tools/setup.sh          what make run and make test need
#   tools/setup.sh fuzz     also clang and its fuzzer runtime, for make fuzz
#   tools/setup.sh package  also the tools that build and check the Debian package (make package)
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth
  fonts-dejavu-core
  xdg-utils
)
if [[ "${1:-}" == "fuzz" ]]; then
  packages+=(clang libclang-rt-dev)
fi
if [[ "${1:-}" == "package" ]]; then
  packages+=(dpkg-dev file lintian desktop-file-utils appstream)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "tilora: installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "tilora: these packages are missing and I cannot install them (not root, no sudo): ${missing[*]}" >&2
  echo "tilora: install them with your package manager, then run the command again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${run[@]}" apt-get update -qq || ! "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "tilora: installing ${missing[*]} failed; install them by hand and run the command again." >&2
  exit 1
fi
