#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the top) on the C++ sources changed against a base branch,
# uncommitted and new files included, with the compile commands of a configured build. A changed
# header is checked through the sources that include it.
#   scripts/tidy-changed.sh [build dir, default build/test] [base, default main]
# TIDY_JOBS sets how many run at once (default 4). Exits 1 when clang-tidy reports anything in
# the changed files, 2 when it cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
base=${2:-main}

if ! command -v clang-tidy >/dev/null; then
  echo "clang-tidy is not installed (Debian: apt-get install clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure that build first (see test.sh)" >&2
  exit 2
fi
fork=$(git merge-base "$base" HEAD)

mapfile -t changed < <({
  git diff --name-only --diff-filter=d "$fork"
  git ls-files --others --exclude-standard
} | grep -E '^(src|tests|bench|fuzz)/.*\.(cpp|h)$' | sort -u)

# Sources to check: the changed ones, and for each changed header the sources that include it.
sources=()
for f in "${changed[@]}"; do
  case "$f" in
    *.cpp) sources+=("$f") ;;
    *.h)
      name=$(basename "$f")
      mapfile -t users < <(git grep -l -F "#include \"$name\"" -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' || true)
      sources+=("${users[@]}")
      ;;
  esac
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u | while read -r s; do
  [ -n "$s" ] && grep -q "\"file\": \"$PWD/$s\"" "$build/compile_commands.json" && echo "$s"
done)

if [ ${#sources[@]} -eq 0 ]; then
  echo "tidy: nothing changed against $base that the build compiles"
  exit 0
fi
echo "tidy: ${#sources[@]} source(s) against $base"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
printf '%s\n' "${sources[@]}" \
  | xargs -P "${TIDY_JOBS:-4}" -I{} sh -c 'clang-tidy -p "$1" --quiet "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1' \
      sh "$build" {} "$logs" || status=2
# Report only what lies in the changed files, each finding once.
findings=$(cat "$logs"/*.log | grep -E ': (warning|error):' | grep -F -f <(printf "$PWD/%s:\n" "${changed[@]}") | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy: $(echo "$findings" | wc -l) finding(s)"
  exit 1
fi
[ $status -eq 2 ] && { echo "tidy: clang-tidy failed on a source" >&2; cat "$logs"/*.log | grep -E 'error:' >&2; exit 2; }
echo "tidy: clean"
