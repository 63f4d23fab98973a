#!/bin/sh
# Usage: make_packages.sh CPACK FOLDER CPACK_CONFIG...
# Makes the package of each build whose cpack configuration is given, a
# .deb or the Windows .zip, into FOLDER, afresh.
set -eu
cpack=$1 folder=$2
shift 2
rm -rf "$folder"
mkdir -p "$folder"
for config; do
	"$cpack" --config "$config" -B "$folder" >"$folder/cpack.log" 2>&1 || { cat "$folder/cpack.log"; exit 1; }
done
rm -rf "$folder/_CPack_Packages" "$folder/cpack.log"
ls "$folder"
