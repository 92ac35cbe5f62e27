#!/usr/bin/env bash
# check_pe_files.sh OBJDUMP MODULE HOST: the module is a PE32 DLL for the
# i386 whose export directory names it FitsFormat.kvf and holds exactly
# _GenericProc@16 at ordinal 1 and PluginMain at ordinal 2; the module and
# the host import from Windows system DLLs only, none of a compiler's
# runtime.
set -euo pipefail
objdump=$1 module=$2 host=$3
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
exit $failed
