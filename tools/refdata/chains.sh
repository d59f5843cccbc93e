#!/bin/sh
# Whole chains between two projected systems, recorded from PROJ's cct on
# pipelines of the projections, the geocentric conversions and the datum
# step (helmert for the seven-parameter transformations, in the convention
# EPSG publishes them; the standard Molodensky; a grid), so that heights
# take part as in the program (cs2cs would carry them across unchanged).
# Each row is
#   case|direction|E N h of the source|E N h of the target|command
# where direction is fwd (source to target) or inv (cct -I, from the target
# back to the source: input the target's, output the source's). Inputs are
# PROJ's projections of the listed longitudes and latitudes, rounded to the
# micrometre. The systems of each case are rebuilt by
# engine/tests/chains_test.cpp.
# Run from the repository root: tools/refdata/chains.sh
set -eu
out=engine/tests/data
grid=$out/qordir/cfg/canada/small.gsb

row() {  # row <case> <dir> <command> <input>
  res=$(echo "$4" | sh -c "$3" | tr '\t' ' ' | awk '{print $1, $2, $3}')
  printf '%s|%s|%s|%s|%s\n' "$1" "$2" "$4" "$res" "$3"
}
# rows <case> <fwd|inv> <command> <projection of the inputs> <lon lat h|...>:
# one row per point, its input the point projected (cct -I for inv).
rows() {
  cmd=$3
  [ "$2" = inv ] && cmd=$(echo "$3" | sed 's/^cct /cct -I /')
  echo "$5" | tr '|' '\n' | while read -r lon lat h; do
    p=$(echo "$lon $lat" | proj -f %.6f $4 | awk -v h="$h" '{print $1, $2, h}')
    row "$1" "$2" "$cmd" "$p"
  done
}

# MGI Austria Lambert (EPSG:31287) to UTM zone 33 on WGS 84 through
# EPSG:1618 (position vector).
mgi="+proj=lcc +lat_1=49 +lat_2=46 +lat_0=47.5 +lon_0=13.333333333333333 +x_0=400000 +y_0=400000 +ellps=bessel"
utm33="+proj=utm +zone=33 +ellps=WGS84"
bw_mgi="cct -d 9 +proj=pipeline +step +inv $mgi +step +proj=cart +ellps=bessel +step +proj=helmert +x=577.326 +y=90.129 +z=463.919 +rx=5.137 +ry=1.474 +rz=5.297 +s=2.4232 +convention=position_vector +step +inv +proj=cart +ellps=WGS84 +step $utm33"
# RT90 2.5 gon V to UTM zone 33 on WGS 84 through EPSG:1896, published in
# the coordinate-frame convention.
rt90="+proj=tmerc +lat_0=0 +lon_0=15.808277777777777 +k=1 +x_0=1500000 +y_0=0 +ellps=bessel"
bw_rt90="cct -d 9 +proj=pipeline +step +inv $rt90 +step +proj=cart +ellps=bessel +step +proj=helmert +x=414.1 +y=41.3 +z=603.1 +rx=0.855 +ry=-2.141 +rz=7.023 +s=0 +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84 +step $utm33"
# NAD 27 UTM zone 14 to WGS 84 UTM zone 14, standard Molodensky (NIMA's
# mean for the conterminous US).
mol="cct -d 9 +proj=pipeline +step +inv +proj=utm +zone=14 +ellps=clrk66 +step +proj=molodensky +ellps=clrk66 +dx=-8 +dy=160 +dz=176 +da=-69.4 +df=-0.37264639e-4 +step +proj=utm +zone=14 +ellps=WGS84"
# A transverse Mercator on Clarke 1866 to UTM zone 18 on GRS 80 through the
# Canadian grid of the tests (the NTv2 file of make_dt_grids.py).
ctm="+proj=tmerc +lon_0=-75 +lat_0=0 +k=0.9999 +x_0=304800 +y_0=0 +ellps=clrk66"
cgrid="cct -d 9 +proj=pipeline +step +inv $ctm +step +proj=hgridshift +grids=$grid +step +proj=utm +zone=18 +ellps=GRS80"

{
  echo "# cct chains between projected systems: case|dir|E N h|E N h|command"
  rows bw_mgi fwd "$bw_mgi" "$mgi" "16.37 48.21 200|13.04 47.80 450|9.75 47.26 1200|14.29 46.62 500"
  rows bw_mgi inv "$bw_mgi" "$utm33" "16.37 48.21 250|10.5 47.0 900"
  rows bw_rt90 fwd "$bw_rt90" "$rt90" "18.07 59.33 30|11.97 57.71 10|20.26 67.86 500|13.0 55.6 0"
  rows bw_rt90 inv "$bw_rt90" "$utm33" "18.07 59.33 60|14.5 63.2 300"
  rows molodensky fwd "$mol" "+proj=utm +zone=14 +ellps=clrk66" "-99.5 39.0 300|-97.3 35.5 0|-101.8 44.1 1500"
  rows canada fwd "$cgrid" "$ctm" "-75.9 45.1 70|-74.6 45.8 0|-74.3 45.7 120"
  rows canada inv "$cgrid" "+proj=utm +zone=18 +ellps=GRS80" "-75.5 45.4 0|-74.9 45.2 30"
} > "$out/chains.txt"
