#!/usr/bin/env bash
# Checks the manual page against the program: every option `yoink --help` lists
# is described in the page, the page describes no option the program lacks, and
# its version is the program's.
#   scripts/check_manpage.sh build/release/yoink packaging/yoink.6
set -euo pipefail
program="$1"
page="$2"

from_help=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
# Options as the page writes them (\-\-name, with \- for every dash), in the
# OPTIONS section's items only (.TP), so prose and examples do not count.
from_page=$(awk '/^\.SH /{opts = ($2 == "OPTIONS")} opts && /^\.TP/{getline; print}' "$page" | sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u)

status=0
missing=$(comm -23 <(echo "$from_help") <(echo "$from_page"))
extra=$(comm -13 <(echo "$from_help") <(echo "$from_page"))
if [ -n "$missing" ]; then echo "$page: options of --help not described: $(echo $missing)"; status=1; fi
if [ -n "$extra" ]; then echo "$page: options the program does not have: $(echo $extra)"; status=1; fi

version=$("$program" --version | awk '{print $2}')
if ! grep -q "^\.TH YOINK 6 .*\"yoink $version\"" "$page"; then
  echo "$page: the .TH line does not name yoink $version"
  status=1
fi
exit $status
