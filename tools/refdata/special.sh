#!/bin/sh
# Reference rows for the special projection families, recorded from PROJ's
# command-line tools into platform/cg/special/tests/data/. Each row is
#   kind|input numbers|output numbers|the command that produced the output
# Run from the repository root: sh tools/refdata/special.sh
set -eu
OUT=platform/cg/special/tests/data
mkdir -p "$OUT"

# row KIND "INPUT" COMMAND...: feeds INPUT to COMMAND and records one row.
row() {
  kind=$1; input=$2; shift 2
  output=$(echo "$input" | "$@" | tr '\t' ' ' | tr -s ' ')
  echo "$kind|$input|$output|echo $input | $*"
}

# Krovak (S-JTSK), east/north axes: lon lat (deg) -> E N (m).
{
  echo "# Krovak on the Bessel ellipsoid, origin 49.5N 24d50'E, k 0.9999: lon lat -> E N"
  for p in "14.4 50.08" "12.1 50.2" "18.85 49.55" "16.6 49.2" "22.56 48.38" "15.0 51.06" \
           "17.0 47.5" "24.833333333333 49.5" "10.0 55.0"; do
    row krovak "$p" proj -f %.6f +proj=krovak +ellps=bessel +lat_0=49.5 +lon_0=24.83333333333333 \
      +alpha=30.28813975277778 +k=0.9999 +x_0=0 +y_0=0 +axis=enu
  done
} > "$OUT/krovak.txt"

# Lambert conformal conic on the unit sphere: the normal aspect of the
# oblique Lambert (azimuth 0, spherical earth). Head: lon0 lat0 lat1 lat2.
{
  echo "# Spherical Lambert conic, R = 1: head lon0 lat0 lat1 lat2 (deg); lon lat -> x y"
  for p in "-90 45" "-80 50" "-100 30" "-60 70" "-130 10" "-90 89.9" "-20 45"; do
    echo "-90 45 45 45 $(row lcc "$p" proj -f %.12f +proj=lcc +R=1 +lon_0=-90 +lat_0=45 +lat_1=45 +lat_2=45)"
  done
  for p in "15 52" "5 40" "30 60" "15 75" "-10 35"; do
    echo "15 50 45 55 $(row lcc "$p" proj -f %.12f +proj=lcc +R=1 +lon_0=15 +lat_0=50 +lat_1=45 +lat_2=55)"
  done
  for p in "-60 -30" "-50 -45" "-80 -10"; do
    echo "-60 -30 -20 -40 $(row lcc "$p" proj -f %.12f +proj=lcc +R=1 +lon_0=-60 +lat_0=-30 +lat_1=-20 +lat_2=-40)"
  done
} > "$OUT/lcc_sphere.txt"
