#!/bin/sh
# Usage: locales.sh FOLDER
# Compiles the locales that the tests run det4 in into FOLDER, for
# LOCPATH: zh_CN.GBK and zh_CN.UTF-8, and under names that give no codeset
# the same two again, zh_CN in UTF-8 and zh_SG in GBK. Needs localedef and
# the locales' sources (Debian's locales package).
set -eu
folder=$1
rm -rf "$folder"
mkdir -p "$folder"
for charmap in UTF-8 GBK; do
	localedef -i zh_CN -f "$charmap" "$folder/zh_CN.$charmap" ||
		{ echo "localedef could not compile zh_CN.$charmap (is the locales package installed?)" >&2; exit 1; }
done
cp -R "$folder/zh_CN.UTF-8" "$folder/zh_CN"
cp -R "$folder/zh_CN.GBK" "$folder/zh_SG"
echo "$folder: zh_CN.GBK zh_CN.UTF-8 zh_CN zh_SG"
