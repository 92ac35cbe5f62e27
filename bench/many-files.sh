#!/usr/bin/env bash
# many-files.sh [TREE [COUNT [SIZE]]]: a night's frames converted to PNG
# three ways, timed with hyperfine: one batch command, a shell loop over
# single imports, and xargs -P over single imports (each import then with
# its default threads, one per processor, and with one). The frames
# (default 300 of 1024 x 1024, 16 bits) are written once into
# build/TREE/bench-data/ (default tree x86-64).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$root/build/${1:-x86-64}
count=${2:-300}
size=${3:-1024}
host=$tree/bin/tessary-host
frames=$tree/bench-data/frames-$count-$size
out=$tree/bench-data/frames-$count-$size-png
[ -e "$frames/frame-$(printf %04d "$count").fits" ] || "$tree/bin/fits-samples" --frames "$count" "$size" "$frames"
mkdir -p "$out"
jobs=$(nproc)
single="$host -q import \"\$1\" -o $out/\$(basename \"\$1\" .fits).png"
hyperfine --warmup 1 --runs 5 --prepare "rm -f $out/*.png" --export-markdown "$out.md" \
  -n "one command (-d)" "$host -q import $frames/*.fits -d $out" \
  -n "shell loop" "for f in $frames/*.fits; do set -- \"\$f\"; $single; done" \
  -n "xargs -P $jobs" "ls $frames/*.fits | xargs -P $jobs -I{} sh -c '$single' _ {}" \
  -n "xargs -P $jobs, --threads 1" "ls $frames/*.fits | xargs -P $jobs -I{} sh -c '${single/-q/-q --threads 1}' _ {}"
cat "$out.md"
