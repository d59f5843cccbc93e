#!/bin/sh
# Records reference values for the grid models of the coordinate-geometry
# library from PROJ's cct with Debian proj-data's real grids (the tests that
# read them are skipped where the grid files are absent). Each row is
#   grid file|input|output|command
# Run from the repository root: tools/refdata/grid.sh
set -eu
out=platform/cg/grid/testdata
mkdir -p "$out"

# The small grids committed beside the rows (written by make_small_grids.py).
python3 tools/refdata/make_small_grids.py "$out"

row() {  # row <grid> <command> <input>
  res=$(echo "$3" | sh -c "$2" | awk '{print $1, $2, $3}')
  printf '%s|%s|%s|%s\n' "$1" "$3" "$res" "$2"
}

{
  echo "# cct vgridshift +multiplier=1: lon lat H -> lon lat H + N (the geoid height N added)"
  cmd="cct -d 9 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1"
  for pts in "0 0 0" "2.35 48.85 100" "-74.01 40.71 -30" "139.69 35.68 5" "179.9 -16.5 0" \
             "-179.95 65.1 0" "180 10 0" "-0.125 -89.9 0" "12.3456 89.95 10" "77.1 28.6 200" \
             "-60.07 -32.88 0"; do
    row egm96_15.gtx "$cmd" "$pts"
  done
} > "$out/egm96_15.txt"

{
  echo "# cct hgridshift: lon lat -> lon lat (degrees)"
  for g in ntf_r93.gsb nzgd2kgrid0005.gsb BETA2007.gsb CHENYX06a.gsb; do
    cmd="cct -d 12 +proj=hgridshift +grids=$g"
    case $g in
      ntf_r93.gsb) pts_list="2.35 48.85 0|-4.48 48.39 0|7.75 48.58 0|5.37 43.30 0|9.45 42.70 0|-1.5 46.0 0" ;;
      nzgd2kgrid0005.gsb) pts_list="174.76 -36.85 0|172.64 -43.53 0|168.35 -46.41 0|176.17 -37.69 0|174.78 -41.29 0|166.5 -45.9 0" ;;
      BETA2007.gsb) pts_list="13.40 52.52 0|11.58 48.14 0|6.96 50.94 0|9.99 53.55 0|8.68 50.11 0|12.37 51.34 0" ;;
      CHENYX06a.gsb) pts_list="7.44 46.95 0|8.54 47.37 0|6.14 46.20 0|8.95 46.00 0|9.53 46.85 0|7.60 47.56 0" ;;
    esac
    echo "$pts_list" | tr '|' '\n' | while read -r p; do row "$g" "$cmd" "$p"; done
  done
} > "$out/ntv2_real.txt"

{
  echo "# cct on the small grids of make_small_grids.py: lon lat h -> lon lat h"
  g=$out/ntv2/small.gsb
  cmd="cct -d 12 +proj=hgridshift +grids=$g"
  for p in "-75.9 45.1 0" "-74.5 46.5 0" "-74.3 45.7 0" "-74.0 45.5 0" "-74.75 46 0" \
           "-73.01 46.99 0" "-75.2 45.55 0" "-74.6 45.8 0"; do
    row ntv2/small.gsb "$cmd" "$p"
  done
  g=$out/gtx/small.gtx
  cmd="cct -d 9 +proj=vgridshift +grids=$g +multiplier=1"
  for p in "5 44 0" "5.3 44.1 10" "7.77 45.01 -5" "10 46 0" "6.25 45.5 100" "9.9 44.05 0"; do
    row gtx/small.gtx "$cmd" "$p"
  done
} > "$out/small_grids.txt"
