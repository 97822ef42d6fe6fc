#!/usr/bin/env bash
# Builds the Debian package of the game (release build) and checks it with
# lintian: build/release/package/yoink_<version>_<arch>.deb. Its dependencies
# come from the libraries the program links (dpkg-shlibdeps) plus its fonts.
#   deb=$(./scripts/package.sh)   # prints the package's path
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything but the package's path goes to stderr, so callers can take the path.
exec 3>&1 1>&2
./scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"${YOINK_JOBS:-4}" --target yoink desktop_files
out=build/release/package
rm -f "$out"/yoink_*.deb
(cd build/release && cpack -G DEB -B package >/dev/null)
deb=$(ls "$out"/yoink_*.deb)
# Errors fail the package; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb" >&3
