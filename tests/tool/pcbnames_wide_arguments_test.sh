#!/usr/bin/env bash
# pcbnames.exe under Wine at code page 936 takes its arguments exactly: a path
# with a character that the code page lacks opens no look-alike decoy, and a
# Chinese path reaches its file.
set -euo pipefail
exe=$1
wine_run=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf '{"3": {"cn": "诱饵", "en": "Decoy"}}' >cfg-x.json
printf '{"3": {"cn": "短路", "en": "Short"}}' >缺陷.json

# A soft hyphen, U+00AD, which code page 936 writes best-fit as "-".
soft_hyphen_path=$(printf 'cfg\xc2\xadx.json')
status=0
output=$("$wine_run" "$exe" defect "$soft_hyphen_path" 3 2>&1) || status=$?
expected="pcbnames: cannot open $soft_hyphen_path: No such file or directory"
if [ "$status" -ne 2 ] || [ "$output" != "$expected" ]; then
  echo "soft hyphen: exit $status, output: $output"
  exit 1
fi

output=$("$wine_run" "$exe" defect 缺陷.json 3)
if [ "$output" != "$(printf '3\tShort\t短路')" ]; then
  echo "Chinese path: $output"
  exit 1
fi
echo "pcbnames.exe: no best-fit decoy opens; a Chinese path reaches its file"
