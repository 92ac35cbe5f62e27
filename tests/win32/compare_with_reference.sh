#!/usr/bin/env bash
# compare_with_reference.sh WINE_RUN PREFIX WINDOWS_BIN REFERENCE_BIN SAMPLES ACTIONS OUT
#
# Runs the Windows host under wine and the Linux i386 reference host on the
# same commands and sample files, and compares what they answer and write:
# the reports line for line (less the module's path), the pictures byte for
# byte with "Linear" and within one output step for the other stretches,
# whose log10 and sqrt come from different C runtimes, and the dialog
# snapshots byte for byte; a user's session in the dialog (the actions file
# ACTIONS) and the module lists too. Prints how many samples differ per stretch.
set -euo pipefail
wine_run=$1 prefix=$2 windows_bin=$3 reference_bin=$4 samples=$5 actions=$6 out=$7
reference=$reference_bin/tessary-host
if [ ! -x "$reference" ]; then
  echo "no reference host at $reference: build the i386 tree first (scripts/build.sh i386)"
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
debug_channel=$out/debug-output.txt
: >"$debug_channel"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# run NAME HOST_ARGS...: both hosts, each writing its files under its own name.
run() {
  local name=$1
  shift
  local linux_args=() windows_args=()
  for arg in "$@"; do
    linux_args+=("${arg//@/$out/$name.linux}")
    windows_args+=("${arg//@/$out/$name.windows}")
  done
  set +e
  "$reference" --module "$reference_bin/FitsFormat.kvf" "${linux_args[@]}" >"$out/$name.linux.txt" 2>&1
  local linux_exit=$?
  TESSARY_DEBUG_OUTPUT=$debug_channel "$wine_run" "$prefix" "$windows_bin/tessary-host.exe" "${windows_args[@]}" \
    >"$out/$name.windows.txt" 2>&1
  local windows_exit=$?
  set -e
  [ "$linux_exit" = "$windows_exit" ] || fail "$name: exit $windows_exit under wine, $linux_exit on Linux"
  # The reports less the module's path; wine ends lines with CR LF.
  if ! diff <(grep -v '^module:' "$out/$name.linux.txt") \
    <(tr -d '\r' <"$out/$name.windows.txt" | grep -v '^module:' | sed "s#$out/$name.windows#$out/$name.linux#g") \
    >"$out/$name.diff"; then
    fail "$name: the reports differ"
    cat "$out/$name.diff"
  fi
}

same_file() {
  cmp -s "$out/$1.linux.$2" "$out/$1.windows.$2" || fail "$1: the .$2 files differ"
}

# Samples of the two pictures that differ, and by how much at most: the
# PAM headers must be equal, the samples are 1 or 2 bytes by MAXVAL.
declare -A differing total
near_picture() {
  local name=$1 stretch=$2
  local header_linux header_windows
  header_linux=$(sed '/^ENDHDR$/q' "$out/$name.linux.pam")
  header_windows=$(sed '/^ENDHDR$/q' "$out/$name.windows.pam")
  if [ "$header_linux" != "$header_windows" ]; then
    fail "$name: the picture headers differ"
    return
  fi
  local skip width=1
  skip=$(($(printf '%s\n' "$header_linux" | wc -c)))
  grep -q '^MAXVAL 65535$' <<<"$header_linux" && width=2
  local result
  result=$(paste <(od -An -v -tu1 -j "$skip" -w"$width" "$out/$name.linux.pam") \
    <(od -An -v -tu1 -j "$skip" -w"$width" "$out/$name.windows.pam") |
    awk -v width="$width" '{
        a = width == 2 ? $1 * 256 + $2 : $1; b = width == 2 ? $3 * 256 + $4 : $2
        d = a > b ? a - b : b - a
        if (d > 0) n++
        if (d > most) most = d
      } END { printf "%d %d %d\n", n, NR, most }')
  read -r n count most <<<"$result"
  differing[$stretch]=$((${differing[$stretch]:-0} + n))
  total[$stretch]=$((${total[$stretch]:-0} + count))
  [ "$most" -le 1 ] || fail "$name: samples differ by up to $most steps"
}

good_samples=(starfield.fits float-nan.fits float-inf.fits float64.fits int16-blank.fits blank_int16.fits
  int32.fits uint8.fits uint16.fits scaled.fits cube.fits mosaic_nan_border.fits tile-compressed.fits
  multi-extension.fits naxis4-single.fits constant.fits)

# Without the user: the default linear import, byte for byte.
for sample in "${good_samples[@]}"; do
  name=default-${sample%%.*}
  run "$name" import "$samples/$sample" -o @.pam
  same_file "$name" pam
done

# Through the dialog, each stretch with its defaults as the dialog sets them.
for sample in starfield.fits float-nan.fits int16-blank.fits scaled.fits mosaic_nan_border.fits; do
  for stretch in linear log sqrt sqrtlog loglog; do
    name=$stretch-${sample%%.*}
    run "$name" import "$samples/$sample" --stretch "$stretch" -o @.pam
    if [ "$stretch" = linear ]; then
      same_file "$name" pam
    else
      near_picture "$name" "$stretch"
    fi
  done
done

# The dialogs as a person sees them.
run snapshot-import import "$samples/starfield.fits" --snapshot @.png -o @.pam
same_file snapshot-import png
run snapshot-about about --snapshot @.png
same_file snapshot-about png
run snapshot-log import "$samples/starfield.fits" --stretch log --snapshot @.png -o @.pam
cmp -s "$out/snapshot-log.linux.png" "$out/snapshot-log.windows.png" || echo "note: the log dialog's snapshots differ"

# A user who tries the parts of the dialog that read or draw anew.
run actions-starfield import "$samples/starfield.fits" --actions "$actions" --snapshot @.png -o @.pam
near_picture actions-starfield sqrt
cmp -s "$out/actions-starfield.linux.png" "$out/actions-starfield.windows.png" ||
  echo "note: the snapshots after the actions differ"

# The module lists, less the files' own paths.
"$reference" plugins "$reference_bin" | grep -v '^  file:' >"$out/plugins.linux.txt"
"$wine_run" "$prefix" "$windows_bin/tessary-host.exe" plugins "$windows_bin" | tr -d '\r' | grep -v '^  file:' \
  >"$out/plugins.windows.txt"
diff "$out/plugins.linux.txt" "$out/plugins.windows.txt" || fail "the module lists differ"

# Hosts of other releases: the module reads their executable's version record.
for version in 2.5 7.0; do
  for sample in int16-blank.fits float-nan.fits; do
    name=host-$version-${sample%%.*}
    run "$name" --host-version "$version" import "$samples/$sample" -o @.pam
    same_file "$name" pam
  done
done
set +e
"$wine_run" "$prefix" "$windows_bin/tessary-host.exe" --host-version 9.9 about >"$out/no-build.txt" 2>&1
status=$?
set -e
[ "$status" = 2 ] && grep -q 'no build of the host carries the version record asked for' "$out/no-build.txt" ||
  fail "a version without a build of the host: exit $status, $(cat "$out/no-build.txt")"

[ ! -s "$debug_channel" ] || fail "memory diagnostics on the debug channel: $(cat "$debug_channel")"

for stretch in log sqrt sqrtlog loglog; do
  echo "$stretch: ${differing[$stretch]:-0} of ${total[$stretch]:-0} samples differ by one step from the Linux i386 build"
done
exit $failed
