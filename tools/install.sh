#!/usr/bin/env bash
# Installs a build under a prefix and records what it created, for tools/uninstall.sh: CMake's
# manifest (BUILD/install_manifest.txt) lists the files, BUILD/install_folders.txt the folders
# that did not exist before, deepest first. The folders are found by installing into a scratch
# folder first.
#
#   tools/install.sh BUILD PREFIX
set -euo pipefail
build=${1:?usage: tools/install.sh BUILD PREFIX}
prefix=${2:?usage: tools/install.sh BUILD PREFIX}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
created=()
while IFS= read -r -d '' dir; do
  folder=${dir#"$stage"}
  [[ -n "$folder" && ! -d "$folder" ]] && created+=("$folder")
done < <(find "$stage" -mindepth 1 -type d -print0)

cmake --install "$build" --prefix "$prefix"
# Keep the folders made by an earlier install that is still in place.
if [[ -f "$build/install_folders.txt" ]]; then
  while IFS= read -r folder; do created+=("$folder"); done < "$build/install_folders.txt"
fi
if [[ ${#created[@]} -gt 0 ]]; then
  printf '%s\n' "${created[@]}" | sort -u | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- \
    > "$build/install_folders.txt"
else
  : > "$build/install_folders.txt"
fi
