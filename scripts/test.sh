#!/usr/bin/env bash
# Sets up, builds and runs every test under a virtual X server, then the fast
# tests once more built with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-sanitize/, or $SANITIZE_BUILD_DIR; SANITIZE=0 skips that pass).
# Arguments go to both ctest runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
# No server reset when the last client leaves: a test that connects while
# the server resets after another one ended fails to find the display.
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
bash "$root/scripts/setup.sh"
BUILD_DIR=$build bash "$root/scripts/build.sh"
(cd "$build" && "${xvfb[@]}" ctest --output-on-failure -j"$(nproc)" "$@")

if [ "${SANITIZE:-1}" != 0 ]; then
  echo "== sanitizer pass (tests not labelled slow)"
  BUILD_DIR=$sanitize_build CMAKE_OPTIONS=-DPANELCAST_SANITIZE=ON bash "$root/scripts/build.sh"
  (cd "$sanitize_build" && "${xvfb[@]}" ctest --output-on-failure -j"$(nproc)" -LE slow "$@")
fi
