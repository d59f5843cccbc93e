#!/bin/sh
# Reference data for the zone, radius and parameter family (platform/cg/zone).
#
# Writes platform/cg/zone/tests/data/:
#   radii.tsv     sphere radii from PROJ's `proj`: an equidistant cylindrical
#                 projection on the sphere that +R_A (equal surface), +R_V
#                 (equal volume) or +R_lat_g=<lat> (Gaussian sphere, the
#                 geometric mean sqrt(M N) at <lat>) puts in place of the
#                 ellipsoid; at longitude 180/pi degrees x is R itself.
#   laborde.tsv   the Madagascar Laborde grid as the EPSG dataset in PROJ's
#                 proj.db publishes it (conversion 8440, Greenwich form;
#                 angles in EPSG's sexagesimal DDD.MMSSsss, unit 9110).
#   bipolar.tsv   the bipolar oblique conic of North America on the unit
#                 sphere with GeographicLib's GeodSolve: the distance of the
#                 poles and the point halfway between them.
#   zone_systems.tsv, national_grids.tsv: copies of the shared geodetic
#                 reference tables (UTM, UPS, Gauss-Kruger; UK, New Zealand).
# Each generated row ends with the exact command that produced it.
#
# Usage: tools/refdata/zones.sh   (from the repository root; needs proj-bin,
# geographiclib-tools, sqlite3 and proj-data)
set -eu
OUT=platform/cg/zone/tests/data
SHARED=${SHARED:-../shared/data}
[ -d "$SHARED" ] || SHARED=/work/shared/data
mkdir -p "$OUT"

# ellipsoid name, a, 1/f
ELLPS="WGS84 6378137 298.257223563
GRS80 6378137 298.257222101
clrk66 6378206.4 294.9786982138982
intl 6378388 297
airy 6377563.396 299.3249646
bessel 6377397.155 299.1528128"

{
  printf 'ellipsoid\ta_m\tinv_f\tsphere\tlat_deg\tR_m\tcommand\n'
  echo "$ELLPS" | while read -r name a rf; do
    for opt in R_A R_V; do
      cmd="echo 57.29577951308232 0 | proj -f %.6f +proj=eqc +a=$a +rf=$rf +$opt"
      r=$(sh -c "$cmd" | cut -f1)
      printf '%s\t%s\t%s\t%s\t\t%s\t%s\n' "$name" "$a" "$rf" "$opt" "$r" "$cmd"
    done
    for lat in -90 -60 -38.54 0 17.5 45 60 89.5 90; do
      cmd="echo 57.29577951308232 0 | proj -f %.6f +proj=eqc +a=$a +rf=$rf +R_lat_g=$lat"
      r=$(sh -c "$cmd" | cut -f1)
      printf '%s\t%s\t%s\tR_lat_g\t%s\t%s\t%s\n' "$name" "$a" "$rf" "$lat" "$r" "$cmd"
    done
  done
} > "$OUT/radii.tsv"

DB=$(dpkg -L proj-data | grep '/proj.db$')
Q="SELECT param1_value, param2_value, param3_value, param4_value, param5_value, param6_value FROM conversion WHERE auth_name='EPSG' AND code='8440'"
{
  printf 'lat0_sexa\tlon0_sexa\tazimuth_sexa\tk0\tfalse_east_m\tfalse_north_m\tcommand\n'
  printf '%s\t%s\n' "$(sqlite3 -separator '	' "$DB" "$Q")" "sqlite3 proj.db \"$Q\""
} > "$OUT/laborde.tsv"

# Poles A (20 S, 110 W) and B (45 N, 19 59 36 W) of the bipolar oblique conic.
LONB=-19.99333333333333
inv="echo -20 -110 45 $LONB | GeodSolve -i -e 1 0 -p 12"
set -- $(sh -c "$inv")
AZI=$1
DIST=$3
half=$(python3 -c "print(repr($DIST / 2))")
dir="echo -20 -110 $AZI $half | GeodSolve -e 1 0 -p 12"
set -- $(sh -c "$dir")
{
  printf 'quantity\tvalue\tcommand\n'
  printf 'pole_distance_rad\t%s\t%s\n' "$DIST" "$inv"
  printf 'centre_lat_deg\t%s\t%s\n' "$1" "$dir"
  printf 'centre_lon_deg\t%s\t%s\n' "$2" "$dir"
} > "$OUT/bipolar.tsv"

cp "$SHARED/zone_systems.tsv" "$SHARED/national_grids.tsv" "$OUT/"
