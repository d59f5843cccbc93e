#!/bin/sh
# Records the standard Molodensky shift from which the example coefficients
# of multiple-regression model 1 of "mre.pf" were fitted (NAD27 to WGS 84,
# conterminous US: DMA NAS-C, Clarke 1866), from PROJ's cct. Each row is
#   parameters|input|output|command
# lon lat h (degrees, m) in and out.
# Run from the repository root: tools/refdata/mre_example.sh
set -eu
out=storage/tests/data
mkdir -p "$out"
cmd="cct -d 12 +proj=molodensky +a=6378206.4 +rf=294.9786982 +da=-69.4 +df=-0.37264639e-4 +dx=-8 +dy=160 +dz=176"
{
  echo "# cct +proj=molodensky (NAS-C): a rf da df dx dy dz|lon lat h|lon lat h"
  for pts in "-100 40 0" "-85 30 0" "-120 45 0" "-75 42 0" "-110 25 0"; do
    res=$(echo "$pts" | sh -c "$cmd" | awk '{print $1, $2, $3}')
    printf '%s|%s|%s|%s\n' "6378206.4 294.9786982 -69.4 -0.37264639e-4 -8 160 176" "$pts" "$res" "$cmd"
  done
} > "$out/mre_example.txt"
