#!/bin/sh
# Records reference values for the program's datum transformations and
# geoid heights from PROJ's cct, on the grids of make_dt_grids.py. Each row is
#   parameters|direction|input|output|command
# where direction is fwd (cct as given) or inv (cct -I), and command, fed the
# input on standard input, prints the output.
# Run from the repository root: tools/refdata/datum_apply.sh
set -eu
out=engine/tests/data
python3 tools/refdata/make_dt_grids.py "$out"

row() {  # row <head> <dir> <command> <input>
  res=$(echo "$4" | sh -c "$3" | awk '{print $1, $2, $3}')
  printf '%s|%s|%s|%s|%s\n' "$1" "$2" "$4" "$res" "$3"
}
both() {  # both <head> <command> <points separated by |>
  echo "$3" | tr '|' '\n' | while read -r p; do
    row "$1" fwd "$2" "$p"
    row "$1" inv "$(echo "$2" | sed 's/^cct /cct -I /')" "$p"
  done
}

# Bursa-Wolf: dx dy dz (m) rx ry rz (arc seconds) s (ppm), position vector,
# the small-angle rotation of EPSG 9606; geocentric X Y Z.
{
  echo "# cct helmert +convention=position_vector: dx dy dz rx ry rz s|dir|X Y Z|X Y Z"
  for prm in "-100 50 120 1.5 -0.8 2.1 3.2" "446.448 -125.157 542.06 0.15 0.247 0.842 -20.489" \
             "0 0 0 3600 -7200 1800 0"; do
    set -- $prm
    both "$prm" "cct -d 9 +proj=helmert +x=$1 +y=$2 +z=$3 +rx=$4 +ry=$5 +rz=$6 +s=$7 +convention=position_vector" \
      "4000000 3000000 4000000|-2000000 -5000000 -3000000|1113194.9 -4452779.6 4487348.4"
  done
} > "$out/bursa_wolf.txt"

# EPSG seven-parameter transformations with large rotations, in both
# conventions: the helmert step of the operation's pipeline as projinfo
# prints it, applied to geocentric points of the operation's area (cct cart
# of the listed latitude and longitude on the source ellipsoid).
#   EPSG:code convention dx dy dz rx ry rz s|dir|X Y Z|X Y Z
{
  echo "# cct helmert step of projinfo -k operation EPSG:code: EPSG:code convention dx dy dz rx ry rz s|dir|X Y Z|X Y Z"
  for op in "1618 47.5 14.2 300|48.9 16.9 150|46.6 9.6 2500" \
            "1957 71.0 -8.5 10|70.8 -9.1 0|71.2 -7.9 500" \
            "1896 60.0 15.0 100|55.4 13.1 0|68.9 23.5 1200" \
            "6206 41.5 21.5 800|40.9 20.5 300|42.3 23.0 2000"; do
    code=${op%% *}
    pts=${op#* }
    pipe=$(projinfo -k operation "EPSG:$code" -o PROJ -q --single-line)
    ellps=$(echo "$pipe" | sed 's/.*+step +proj=cart +ellps=\([^ ]*\) .*/\1/')
    helm=$(echo "$pipe" | sed 's/.*+step \(+proj=helmert [^+]*\(+[a-z]*=[^ ]* \)*\)+step +inv +proj=cart.*/\1/' | sed 's/ *$//')
    conv=$(echo "$helm" | sed 's/.*+convention=//')
    prm=$(for k in x y z rx ry rz s; do echo "$helm" | tr ' ' '\n' | sed -n "s/^+$k=//p"; done | tr '\n' ' ' | sed 's/ $//')
    cmd="cct -d 9 $helm"
    echo "$pts" | tr '|' '\n' | while read -r lat lon h; do
      p=$(echo "$lon $lat $h" | cct -d 9 +proj=cart +ellps="$ellps" | awk '{print $1, $2, $3}')
      row "EPSG:$code $conv $prm" fwd "$cmd" "$p"
      row "EPSG:$code $conv $prm" inv "$(echo "$cmd" | sed 's/^cct /cct -I /')" "$p"
    done
  done
} > "$out/epsg_helmert.txt"

# Standard Molodensky: a rf (source ellipsoid) da df dx dy dz; lon lat h. Only
# the forward is recorded: PROJ's inverse is a one-step reversal, the
# program's the exact inverse of the forward, so the tests run the rows back.
{
  echo "# cct +proj=molodensky: a rf da df dx dy dz|dir|lon lat h|lon lat h"
  for prm in "6378206.4 294.978698214 -69.4 -0.37264639e-4 -8 160 176" \
             "6378388 297 -251 -0.14192702e-4 -87 -98 -121"; do
    set -- $prm
    cmd="cct -d 12 +proj=molodensky +a=$1 +rf=$2 +da=$3 +df=$4 +dx=$5 +dy=$6 +dz=$7"
    for p in "-100 45 1000" "144.9667 -37.8 50" "10 -80 -50"; do row "$prm" fwd "$cmd" "$p"; done
  done
} > "$out/molodensky.txt"

# Grid shifts: the NADCON and HARN pairs through their NTv2 twins, the
# Canadian grid file itself; lon lat (degrees).
{
  echo "# cct hgridshift: grid|dir|lon lat h|lon lat h"
  both nadcon "cct -d 12 +proj=hgridshift +grids=$out/twins/nadcon.gsb" \
    "-99.3 38.7 0|-97.01 39.99 10|-98.4375 39.0625 0"
  # The south-west corner node forward only: the point whose shift lands on
  # it lies outside the grid, where the program refuses (cct extrapolates).
  row nadcon fwd "cct -d 12 +proj=hgridshift +grids=$out/twins/nadcon.gsb" "-100 38 0"
  both harn "cct -d 12 +proj=hgridshift +grids=$out/twins/harn.gsb" \
    "-98.2 31.3 0|-96.05 30.01 0|-97.77 31.95 0"
  both canada "cct -d 12 +proj=hgridshift +grids=$out/qordir/cfg/canada/small.gsb" \
    "-75.9 45.1 0|-74.6 45.8 0|-74.3 45.7 0"
} > "$out/grids.txt"

# Geoid heights: fwd adds N (orthometric to ellipsoidal), inv subtracts it.
{
  echo "# cct vgridshift +multiplier=1: grid|dir|lon lat H|lon lat h"
  both geoid "cct -d 9 +proj=vgridshift +grids=$out/qordir/cfg/geoid93/small.gtx +multiplier=1" \
    "5.3 44.1 10|7.77 45.01 -5|6.25 45.5 100"
} > "$out/geoid.txt"

# Geoid heights of projected points, UTM zone 32 on WGS 84: the geoid height
# is taken at the point's geographic position. Inputs are cct's UTM of the
# listed longitudes and latitudes.
{
  echo "# cct pipeline inv utm 32, vgridshift +multiplier=1, utm 32: grid|dir|E N H|E N h"
  utm="+proj=utm +zone=32 +ellps=WGS84"
  cmd="cct -d 6 +proj=pipeline +step +inv $utm +step +proj=vgridshift +grids=$out/qordir/cfg/geoid93/small.gtx +multiplier=1 +step $utm"
  for ll in "5.3 44.1 10" "7.77 45.01 -5" "9.9 45.95 250"; do
    p=$(echo "$ll" | cct -d 6 $utm | awk '{print $1, $2, $3}')
    row geoid fwd "$cmd" "$p"
    row geoid inv "$(echo "$cmd" | sed 's/^cct /cct -I /')" "$p"
  done
} > "$out/geoid_utm.txt"

# The EGM96 grid of Debian's proj-data (/usr/share/proj/egm96_15.gtx; the
# program reads it from cfg/egm96): geographic points (head "geographic",
# lon lat H) and projected points of UTM zone 32 on WGS 84 (head "utm32",
# E N H; inputs are cct's UTM of the listed longitudes and latitudes).
{
  echo "# cct vgridshift +multiplier=1 on egm96_15.gtx, alone or between inv utm 32 and utm 32: kind|dir|input|output"
  both geographic "cct -d 9 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1" \
    "2.35 48.85 100|-74.01 40.71 -30|139.69 35.68 5|-179.95 65.1 0|12.3456 -89.95 10"
  utm="+proj=utm +zone=32 +ellps=WGS84"
  cmd="cct -d 6 +proj=pipeline +step +inv $utm +step +proj=vgridshift +grids=egm96_15.gtx +multiplier=1 +step $utm"
  for ll in "7.77 45.01 -5" "9.9 53.55 250" "11.2 38.1 0"; do
    p=$(echo "$ll" | cct -d 6 $utm | awk '{print $1, $2, $3}')
    row utm32 fwd "$cmd" "$p"
    row utm32 inv "$(echo "$cmd" | sed 's/^cct /cct -I /')" "$p"
  done
} > "$out/egm96.txt"
