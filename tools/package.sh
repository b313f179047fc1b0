#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in its own build folder and checks it: the desktop entry and the
# AppStream metainfo must validate, and lintian must find no error (its warnings are shown).
#
#   tools/package.sh [BUILDDIR] [JOBS]      (BUILDDIR defaults to build-package)
#
# The programs are built with Debian's standard compiler and linker flags (dpkg-buildflags) and
# installed under /usr, the window's program in /usr/games; tests and benchmarks are left out.
# WERROR=ON in the environment makes compiler warnings errors (CI sets it), WERROR=OFF not; a
# build folder configured before follows the value given.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=${2:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [[ ! -f "$build/build.ninja" ]]; then
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -G Ninja -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
      -DTILORA_GAME_BINDIR=games -DTILORA_BENCH=OFF -DTILORA_TESTS=OFF
fi
if [[ -n "${WERROR:-}" ]]; then cmake -B "$build" -DTILORA_WERROR="$WERROR" > /dev/null; fi
cmake --build "$build" -j "$jobs"
rm -f "$build"/tilora_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/tilora_*.deb)

# The metadata as installed by the package.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
desktop-file-validate "$check/usr/share/applications/tilora.desktop"
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
# lintian exits non-zero on errors; warnings and notes are printed for the record.
lintian --fail-on error --display-info "$deb"
echo "package: $deb"
