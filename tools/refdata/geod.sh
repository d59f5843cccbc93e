#!/bin/sh
# Records reference values for the geocentric and geodesic routines of the
# coordinate-geometry library from GeographicLib's GeodSolve and CartConvert
# and from PROJ's cct. Each output row is
#   a f|input|output|command
# where command, fed the input on standard input, prints the output.
# Run from the repository root: tools/refdata/geod.sh
set -eu
out=platform/cg/geod/testdata
mkdir -p "$out"

row() {  # row <a> <f> <command> <input>
  res=$(echo "$4" | sh -c "$3" | tr -s ' \t' ' ' | sed 's/^ //; s/ $//')
  printf '%s %s|%s|%s|%s\n' "$1" "$2" "$4" "$res" "$3"
}

WGS_A=6378137 WGS_F=1/298.257223563
CLK_A=6378206.4 CLK_F=1/294.978698214
FLAT_A=6400000 FLAT_F=1/150

# Inverse problem: lat1 lon1 lat2 lon2 (degrees) -> azi1 azi2 s12.
{
  echo "# GeodSolve -i: lat1 lon1 lat2 lon2 -> azi1 azi2 s12 (forward azimuths, degrees; metres)"
  for ell in "$WGS_A $WGS_F" "$CLK_A $CLK_F" "$FLAT_A $FLAT_F"; do
    set -- $ell; A=$1 F=$2
    cmd="GeodSolve -i -p 9 -e $A $F"
    for pts in \
      "-30 0 29.9 179.8" \
      "-30.12345 0 -30.12344 0.00005" \
      "40.6 -73.8 49.01666667 2.55" \
      "-41.32 174.81 40.96 -5.50" \
      "0 0 0 90" "0 0 0 179" "0 0 0 179.5" "0 0 0 180" "0 0 0.5 179.7" \
      "0 0 45 0" "-45 10 60 10" "-80 30 70 210" "30 0 -30 180" \
      "90 0 -90 0" "90 0 45 120" "-90 50 10 -170" "89.9999 0 -89.9999 180" \
      "1 0 -1 179.5" "10 0 -10 179.2" "20 0 -20.01 179.5" "45 0 -45 179.9" \
      "-30 0 29.95 179.9" "0.1 0 -0.1 180" "60 0 -59.999 179.99" \
      "12.345 67.89 12.345 67.89" "12 3 12 3.000000001" "-89 0 89 180" \
      "5 5 -5.000001 -175.0000001" "33 -117 33.0001 -116.9999" "0 0 0.000000001 0" \
      "-79.560193540553 0 79.560195027699 179.999074991317" \
      "13.878530751150 0 -13.878551415055 180.000952510211" \
      "25.004424406713 0 -25.004449927205 180.000095488931" \
      "52.988306674048 0 -52.988266875162 179.999488193021" \
      "-62.642783761109 0 62.642781553729 179.999078414514" \
      "61.194200492257 0 -61.194111556038 179.999948196675" \
      "-85.938672949994 0 85.938665289051 179.999336096758" \
      "8.899183645927 0 -8.899106969161 180.000638559676" \
      "-47.999504937445 0 47.999501929991 180.000178247007" \
      "31.716014840910 0 -31.716104042332 180.000799066020" \
      "-52.422626619690 0 52.422559080328 179.999680107304" \
      "-44.593603819726 0 44.593573297635 179.999728326879" \
      ; do
      row "$A" "$F" "$cmd" "$pts"
    done
  done
} > "$out/geodesic_inv.txt"

# Direct problem: lat1 lon1 azi1 s12 -> lat2 lon2 azi2.
{
  echo "# GeodSolve: lat1 lon1 azi1 s12 -> lat2 lon2 azi2 (degrees; metres)"
  for ell in "$WGS_A $WGS_F" "$FLAT_A $FLAT_F"; do
    set -- $ell; A=$1 F=$2
    cmd="GeodSolve -p 9 -e $A $F"
    for pts in \
      "40 0 30 10000000" "0 0 90 20003931" "0 0 0 10001965.729" "-30 0 120 19000000" \
      "89 0 0 222638.98" "90 0 180 1000000" "-90 10 30 5000000" "45 45 -45 1e-3" \
      "10 20 135 40000000" "-20 -170 -60 30000000" "60 0 90 -5000000" "0 179.9 90 50000" \
      "52.2 21.0 270 1000" "-33.9 151.2 45 16000000"; do
      row "$A" "$F" "$cmd" "$pts"
    done
  done
} > "$out/geodesic_dir.txt"

# Geographic -> geocentric: lon lat h (degrees, metres) -> X Y Z, by PROJ.
{
  echo "# cct +proj=cart: lon lat h -> X Y Z"
  for ell in "$WGS_A $WGS_F" "$CLK_A $CLK_F"; do
    set -- $ell; A=$1 F=$2
    rf=$(echo "$F" | cut -d/ -f2)
    cmd="cct -d 9 +proj=cart +a=$A +rf=$rf"
    for pts in "0 0 0" "10 20 100" "-75.5 45.25 -10000" "179.9 -89.9 40000000" "0 90 0" \
      "-120 -90 1234.5" "33.3 -12.7 20200000" "145 35.6 -432.1" "-0.0001 0.0001 8848"; do
      res=$(echo "$pts" | sh -c "$cmd" | awk '{print $1, $2, $3}')
      printf '%s %s|%s|%s|%s\n' "$A" "$F" "$pts" "$res" "$cmd"
    done
  done
} > "$out/geocentric_fwd.txt"

# Geocentric -> geographic: X Y Z -> lon lat h, by PROJ.
{
  echo "# cct -I +proj=cart: X Y Z -> lon lat h (points within 10 km of the surface)"
  for ell in "$WGS_A $WGS_F" "$CLK_A $CLK_F"; do
    set -- $ell; A=$1 F=$2
    rf=$(echo "$F" | cut -d/ -f2)
    cmd="cct -I -d 15 +proj=cart +a=$A +rf=$rf"
    # Points within 10 km of the surface, where PROJ's closed form is exact
    # to rounding (CartConvert covers the far points below).
    for pts in "6378137 0 0" "5904838.698311643 1041182.379243794 2167730.989843090" \
      "3199419.145061 3199419.145061 4494419.476678" "-1596052.293462 -2764443.663813 -5491816.879901" \
      "-1095138.830007 193102.523352 6264466.999794" "6254552.679758 1102846.389704 -551922.492800" \
      "2767959.616033 -4794246.688268 3174797.735384" "-193.957590 1099.988153 6356852.216772"; do
      res=$(echo "$pts" | sh -c "$cmd" | awk '{print $1, $2, $3}')
      printf '%s %s|%s|%s|%s\n' "$A" "$F" "$pts" "$res" "$cmd"
    done
  done
} > "$out/geocentric_inv_proj.txt"

# Geocentric -> geographic: X Y Z -> lat lon h, by GeographicLib.
{
  echo "# CartConvert -r: X Y Z -> lat lon h"
  for ell in "$WGS_A $WGS_F" "$CLK_A $CLK_F"; do
    set -- $ell; A=$1 F=$2
    cmd="CartConvert -r -p 9 -e $A $F"
    for pts in "6378137 0 0" "5904838.698311643 1041182.379243794 2167730.989843090" \
      "1000 2000 -6356752.314245" "0 0 6356752.314245" "0 0 -46356752.3" \
      "-3000000 4000000 2500000" "30000000 -25000000 20000000" "1 1 6300000" \
      "6368137 0 0" "4500000 4500000 100" "-4000000 -4000000 -2000000" "6370000 1e-3 1e-3"; do
      row "$A" "$F" "$cmd" "$pts"
    done
  done
} > "$out/geocentric_inv.txt"

# Geocentric -> geographic over the whole range of heights, -10 km to
# 40,000 km, at every kind of latitude (poles, near the poles, the equator
# and near it): X Y Z from CartConvert's forward of a grid of lat lon h,
# then the row is CartConvert -r of that X Y Z.
{
  echo "# CartConvert -r: X Y Z -> lat lon h (X Y Z from CartConvert of a lat lon h grid)"
  for ell in "$WGS_A $WGS_F" "$CLK_A $CLK_F" "$FLAT_A $FLAT_F"; do
    set -- $ell; A=$1 F=$2
    cmd="CartConvert -r -p 9 -e $A $F"
    for lat in -90 -89.9999999 -72.5 -45 -0.0000001 0 0.000001 30 45.0001 60 89.99 89.9999999 90; do
      for h in -10000 -3.5 0 0.001 8848 400000 6400000 20200000 35786000 40000000; do
        lon=$(echo "$lat $h" | awk '{printf "%.6f", (($1 * 7 + $2 / 1000) % 360 + 360) % 360 - 180}')
        xyz=$(echo "$lat $lon $h" | CartConvert -p 9 -e "$A" "$F" | tr -s ' \t' ' ')
        row "$A" "$F" "$cmd" "$xyz"
      done
    done
  done
} > "$out/geocentric_range.txt"
