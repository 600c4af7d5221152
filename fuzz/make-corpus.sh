#!/usr/bin/env bash
# Rewrites the seed corpora under fuzz/corpus with the fuzzseeds tool of a
# build folder: bash fuzz/make-corpus.sh [build]. Commit the result.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
tool="$build/tools/fuzzseeds/fuzzseeds"
[ -x "$tool" ] || { echo "make-corpus: no $tool; build the target fuzzseeds first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The tool's log and saves stay in its own folder.
(cd "$work" && "$tool" "$work/corpus")
rm -rf "$here/corpus"
mv "$work/corpus" "$here/corpus"
du -sh "$here/corpus"
