#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own. Layers, from
# the bottom: platform/, link/common/, services/, link/, then the windows
# (frontpanel/, menus/, automation/), of which frontpanel/ reaches
# automation/ only through an interface of its own; app/ (the program's
# entry) on top. Echobench sits on link/common/, services/ and platform/
# only.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# folder | pattern of the include paths it may not use
rules=(
  'platform|^(link|services|frontpanel|menus|automation|app|echobench|tests|bench)/'
  'link/common|^(link/[^c]|link/c[^o]|services|frontpanel|menus|automation|app|echobench|tests|bench)/?'
  'services|^(link/[^c]|link/c[^o]|frontpanel|menus|automation|app|echobench|tests|bench)/?'
  'link|^(frontpanel|menus|automation|app|echobench|tests|bench)/'
  'frontpanel|^(automation|app|echobench|tests|bench)/'
  'echobench|^(link/[^c]|link/c[^o]|frontpanel|menus|automation|app|tests|bench)/?'
  'help|^(link|frontpanel|menus|automation|app|echobench|tests|bench)/'
)

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%|*}
  forbidden=${rule#*|}
  while IFS= read -r hit; do
    file=${hit%%:*}
    # link/common is its own layer, checked by its own rule.
    if [ "$folder" = link ] && [[ $file == link/common/* ]]; then continue; fi
    # Bash's own matching: one process per include line is slow on a
    # loaded machine.
    [[ ${hit#*:} =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    path=${BASH_REMATCH[1]}
    if [[ $path =~ $forbidden ]]; then
      echo "layer violation: $file includes $path"
      status=1
    fi
  done < <(grep -rHE '^\s*#\s*include "' --include='*.h' --include='*.cpp' "$folder" 2>/dev/null)
done
# Nor may the front panel's library link the measurement windows.
if tr '\n' ' ' < frontpanel/CMakeLists.txt | grep -qE 'target_link_libraries\(frontpanel[^)]*[[:space:]]automation[[:space:])]'; then
  echo "layer violation: frontpanel/CMakeLists.txt links automation"
  status=1
fi
[ $status -eq 0 ] && echo "layers: no include or link points upwards"
exit $status
