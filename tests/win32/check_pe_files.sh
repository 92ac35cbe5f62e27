#!/usr/bin/env bash
# check_pe_files.sh OBJDUMP NM MODULE HOST ROOT: the module is a PE32 DLL
# for the i386 whose export directory names it FitsFormat.kvf and holds
# exactly _GenericProc@16 at ordinal 1 and PluginMain at ordinal 2; the
# module and the host import from Windows system DLLs only, none of a
# compiler's runtime. The module is the file that is shipped: no POSIX
# thread library inside, stripped, its debug information in MODULE.debug,
# which its .gnu_debuglink names, no time in its header and no name of the
# folder ROOT it was built in.
set -euo pipefail
objdump=$1 nm=$2 module=$3 host=$4 root=$5
failed=0
fail() { echo "$*"; failed=1; }

description=$(file -b "$module")
[[ $description == "PE32 executable (DLL)"*"Intel 80386"* ]] || fail "$module is no PE32 DLL for the i386: $description"

headers=$("$objdump" -p "$module")
name=$(awk '$1 == "Name" && NF == 3 {print $3}' <<<"$headers")
[ "$name" = FitsFormat.kvf ] || fail "the export directory names the module '$name'"
base=$(awk '$1 == "Ordinal" && $2 == "Base" {print $3}' <<<"$headers")
# "[Ordinal/Name Pointer] Table" lists each name with its ordinal less the base.
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p' |
  while read -r index symbol; do echo "$((index + base)) $symbol"; done | sort)
expected=$'1 _GenericProc@16\n2 PluginMain'
[ "$exports" = "$expected" ] || fail $'exports (ordinal, name):\n'"$exports"

system_dlls='^(kernel32|user32|version|msvcrt|advapi32|gdi32|comctl32|shell32|ole32)\.dll$'
for file in "$module" "$host"; do
  while read -r dll; do
    [[ ${dll,,} =~ $system_dlls ]] || fail "$file imports $dll, which is no Windows system DLL"
  done < <("$objdump" -p "$file" | awk '$1 == "DLL" && $2 == "Name:" {print $3}')
done
# The debug file keeps the symbols of everything linked in.
[ -f "$module.debug" ] || fail "no $module.debug"
if "$nm" "$module.debug" | grep -qi pthread; then
  fail "the module holds POSIX thread functions: $("$nm" "$module.debug" | grep -i pthread | head -3)"
fi
sections=$("$objdump" -h "$module")
grep -q '\.debug_' <<<"$sections" && fail "the module keeps debug sections"
"$nm" "$module" 2>&1 | grep -q 'no symbols' || fail "the module keeps its symbols"
# The section's text column: the file's name, its terminator shown as a dot.
link=$("$objdump" -s -j .gnu_debuglink "$module" | awk 'NR > 4 {printf "%s", substr($0, 48)}')
[[ $link == "$(basename "$module").debug."* ]] || fail "the module's .gnu_debuglink holds '$link'"
# The COFF header's TimeDateStamp, 8 bytes past the PE signature.
pe=$(od -An -tu4 -j 60 -N 4 "$module" | tr -d ' ')
stamp=$(od -An -tu4 -j $((pe + 8)) -N 4 "$module" | tr -d ' ')
[ "$stamp" = 0 ] || fail "the module's header holds the time $stamp"
grep -qaF "$root" "$module" && fail "the module names its build folder $root"
exit $failed
