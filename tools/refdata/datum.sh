#!/bin/sh
# Records reference values for the datum models of the coordinate-geometry
# library from PROJ's cct. Each output row is
#   parameters|input|output|command
# where command, fed the input on standard input, prints the output.
# Run from the repository root: tools/refdata/datum.sh
set -eu
out=platform/cg/datum/testdata
mkdir -p "$out"

row() {  # row <head> <command> <input>
  res=$(echo "$3" | sh -c "$2" | awk '{print $1, $2, $3}')
  printf '%s|%s|%s|%s\n' "$1" "$3" "$res" "$2"
}

# Bursa-Wolf: dx dy dz (m) rx ry rz (arc seconds) s (ppm); X Y Z -> X Y Z.
# "exact" rows use the orthogonal rotation, "approx" rows the small-angle
# matrix [[1,-rz,ry],[rz,1,-rx],[-ry,rx,1]]; "fwd" rows cct as given, "inv"
# rows cct -I (the reverse X1 = R^T (X2 - T) / (1 + s)).
{
  echo "# cct +proj=helmert +convention=position_vector: dx dy dz rx ry rz s kind dir|X Y Z|X Y Z"
  for prm in "-100 50 120 1.5 -0.8 2.1 3.2" "446.448 -125.157 542.06 0.15 0.247 0.842 -20.489" \
             "0 0 0 3600 -7200 1800 0" "-87 -98 -121 0 0 0 0" "1 2 3 0.01 0.02 0.03 0.5"; do
    set -- $prm
    for kind in exact approx; do
      ex=""; [ "$kind" = exact ] && ex=" +exact"
      cmd="cct -d 9 +proj=helmert +x=$1 +y=$2 +z=$3 +rx=$4 +ry=$5 +rz=$6 +s=$7 +convention=position_vector$ex"
      for pts in "4000000 3000000 4000000" "6378137 0 0" "-2000000 -5000000 -3000000" \
                 "0 0 -6356752.314" "1113194.9 -4452779.6 4487348.4" "42164000 0 0"; do
        row "$prm $kind fwd" "$cmd" "$pts"
        row "$prm $kind inv" "$(echo "$cmd" | sed 's/^cct /cct -I /')" "$pts"
      done
    done
  done
} > "$out/bursa_wolf.txt"

# Standard Molodensky: a rf da df dx dy dz; lon lat h (degrees, m) -> lon lat h.
{
  echo "# cct +proj=molodensky: a rf da df dx dy dz|lon lat h|lon lat h"
  for prm in "6378160 298.25 -23 -8.120449e-8 -134 -48 149" \
             "6378206.4 294.978698214 -69.4 -0.37264639e-4 -8 160 176" \
             "6378388 297 -251 -0.14192702e-4 -87 -98 -121"; do
    set -- $prm
    cmd="cct -d 15 +proj=molodensky +a=$1 +rf=$2 +da=$3 +df=$4 +dx=$5 +dy=$6 +dz=$7"
    for pts in "144.9667 -37.8 50" "0 0 0" "-100 45 1000" "10 -80 -50" "179.9 60 3000" \
               "-45 89.5 0" "120 -30 40000"; do
      row "$prm" "$cmd" "$pts"
    done
  done
} > "$out/molodensky.txt"
