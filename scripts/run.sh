#!/usr/bin/env bash
# Sets up and builds, starts Echobench (when it is built) in the background,
# then runs Panelcast in the foreground.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
# Only what the run needs: the two programs and the demo trace file.
BUILD_DIR=$build bash "$root/scripts/build.sh" panelcast echobench tracedat
echobench="$build/bin/Echobench/echobench"
if [ -x "$echobench" ]; then
  (cd "$build/bin/Echobench" && "$echobench" &)
fi
cd "$build/bin"
exec "$build/bin/panelcast" "$@"
