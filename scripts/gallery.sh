#!/usr/bin/env bash
# Renders every screen of the game and every level template to PNG files, in every language
# of the language table, for looking at them side by side:
#   build/gallery/<lang>/<screen>.png         loading, consent, main road, the dialogs, settings
#   build/gallery/<lang>/level-<id>.png       each template of assets/levels
#   build/gallery/<lang>-sheet.png            all of one language on one contact sheet
#                                             (when ImageMagick's montage is installed)
# Builds the release binary first when it is missing or older than the sources.
#
#   scripts/gallery.sh [-j JOBS] [-o DIR] [--only NAME] [LANG...]
#
# -j: screenshots taken at once (default 2); -o: the output folder (default build/gallery);
# --only: the screens and templates whose name contains NAME (e.g. --only level-112);
# LANG: the languages to render (default: every language of the table).
# Each picture runs the game offscreen with its own fresh data folder, scripted input and a
# fixed seed, so a picture comes out the same on every run. The taps below are positions on
# the 1080 x 1920 design screen, y up (docs/input-scripts.md).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=2
out="$root/build/gallery"
only=""
langs=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -o) out="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    -*) echo "gallery: unknown option $1" >&2; exit 2 ;;
    *) langs+=("$1"); shift ;;
  esac
done

build="$root/build/release"
bin="$build/app/brainteaser"
newest_source=$(find "$root/app" "$root/platform" "$root/framework" "$root/game" "$root/levels" "$root/economy" \
  "$root/sdk" -newer "$bin" -name '*.cpp' -o -newer "$bin" -name '*.h' 2>/dev/null | head -1 || true)
if [ ! -x "$bin" ] || [ -n "$newest_source" ]; then
  echo "gallery: building the release binary"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBT_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target brainteaser >/dev/null
fi

if [ ${#langs[@]} -eq 0 ]; then
  mapfile -t langs < <(python3 -c '
import json, sys
rows = json.load(open(sys.argv[1]))
print("\n".join(k for k in rows[0] if k != "textKey"))' "$root/assets/config/language_config.json")
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Input scripts of the screens. The main scene is up by about 6.5 s; the taps come after it.
script() { printf '%s\n' "$2" > "$scratch/$1.txt"; }
script idle "# nothing: the consent box comes ticked"
script consent "1.0 down 120 210
1.1 up 120 210"
script hint "8.0 down 800 1745
8.1 up 800 1745"
script settings "8.0 down 100 1830
8.1 up 100 1830"
script languages "8.0 down 100 1830
8.1 up 100 1830
9.0 down 750 1045
9.1 up 750 1045"
script queue "8.0 key Space"
# Level 1 solved (the carrot), the reward dialog left open.
script solve "6.0 down 281 960
6.1 up 281 960"

# name | frames | script | extra options
shots=(
  "loading|90|idle|"
  "consent|330|consent|"
  "main-road|480|idle|"
  "right-answer|385|solve|"
  "level-reward|540|solve|"
  "hint|560|hint|"
  "settings|560|settings|"
  "settings-languages|620|languages|"
  "queue|560|queue|--test-mode"
  "unsaved-folder|480|idle|--unsaved"
)
for f in "$root"/assets/levels/KorvelLevel_*.json; do
  id=${f##*_}
  id=${id%.json}
  shots+=("level-$id|480|idle|--level $id")
done

jobfile="$scratch/jobs"
: > "$jobfile"
for lang in "${langs[@]}"; do
  mkdir -p "$out/$lang"
  for shot in "${shots[@]}"; do
    IFS='|' read -r name frames input extra <<< "$shot"
    if [ -n "$only" ] && [[ "$name" != *"$only"* ]]; then continue; fi
    echo "$lang $name $frames $input $extra" >> "$jobfile"
  done
done

take() {
  local lang=$1 name=$2 frames=$3 input=$4
  shift 4
  local data="$scratch/data-$lang-$name"
  local extra=()
  for a in "$@"; do
    # A data folder that cannot be made: the game runs unsaved and tells the player so.
    if [ "$a" = "--unsaved" ]; then : > "$scratch/file-$lang"; data="$scratch/file-$lang/data"; else extra+=("$a"); fi
  done
  if ! "$bin" --screenshot "$out/$lang/$name.png" --frames "$frames" --input "$scratch/$input.txt" \
      --data-dir "$data" --language "$lang" "${extra[@]}" > "$scratch/log-$lang-$name" 2>&1; then
    # The unsaved session ends with its own exit code; the picture is there all the same.
    [ -s "$out/$lang/$name.png" ] || { echo "gallery: $lang/$name failed:"; cat "$scratch/log-$lang-$name"; }
  fi
}
export -f take
export bin out scratch
count=$(wc -l < "$jobfile")
echo "gallery: $count pictures into $out"
# One job a line; its words are take's arguments.
xargs -d '\n' -n 1 -P "$jobs" bash -c 'take $1' _ < "$jobfile"

if command -v montage >/dev/null; then
  # The captions' font: ImageMagick's default one is often not installed.
  font=()
  if command -v fc-match >/dev/null; then font=(-font "$(fc-match -f '%{file}' sans)"); fi
  for lang in "${langs[@]}"; do
    mapfile -t pics < <(ls "$out/$lang"/*.png 2>/dev/null | sort -V)
    [ ${#pics[@]} -gt 0 ] || continue
    # Read each at the sheet's size: the whole pictures would pass ImageMagick's memory limits.
    pics=("${pics[@]/%/[270x480]}")
    montage -label '%t' "${pics[@]}" -geometry 270x480+6+6 -tile 10x -background '#222' -fill '#eee' "${font[@]}" \
      "$out/$lang-sheet.png"
    echo "gallery: $out/$lang-sheet.png"
  done
else
  echo "gallery: no montage (ImageMagick): no contact sheets"
fi
