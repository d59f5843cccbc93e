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

# Local space rectangular: the topocentric frame of PROJ rotated so that x
# lies at azimuth az. Head: lon0 lat0 h0 az (deg, m); lon lat h -> x y z (m).
lsr_rows() {
  lon0=$1; lat0=$2; h0=$3; az=$4; shift 4
  s=$(python3 -c "import math; print(repr(math.sin(math.radians($az))))")
  c=$(python3 -c "import math; print(repr(math.cos(math.radians($az))))")
  mc=$(python3 -c "import math; print(repr(-math.cos(math.radians($az))))")
  for p in "$@"; do
    echo "$lon0 $lat0 $h0 $az $(row lsr "$p" cct -d 6 +proj=pipeline +step +proj=cart +ellps=GRS80 \
      +step +proj=topocentric +ellps=GRS80 +lon_0=$lon0 +lat_0=$lat0 +h_0=$h0 \
      +step +proj=affine +s11=$s +s12=$c +s21=$mc +s22=$s)"
  done
}
{
  echo "# LSR on GRS80: head lon0 lat0 h0 az; lon lat h -> x y z"
  lsr_rows 10 47 500 90 "10.5 47.2 1200" "9.9 46.95 300" "10 47 500" "12 48 0" "10 47 100000"
  lsr_rows -75.5 39.8 -30 30 "-75.4 39.9 10" "-76 39 2000" "-75.5 39.8 -30"
  lsr_rows 151 -33.9 50 -120 "151.2 -33.8 60" "150 -35 800"
  lsr_rows 0 89.5 0 0 "180 89.9 0" "90 89 100"
} > "$OUT/lsr.txt"

# Space oblique Mercator of the Landsat orbits: PROJ's lsat. Head: Landsat
# number, path, a, 1/f; lon lat (deg) -> x y (m). PROJ iterates the
# transformed longitude only to 1e-7 rad and sums two Fourier terms, so these
# rows hold to a few centimetres.
{
  echo "# Landsat SOM (PROJ lsat): head lsat path a rf; lon lat -> x y"
  for p in "-100 40" "-120 10" "-90 -30" "-70 60" "-110 25"; do
    echo "5 30 6378137 298.257222101 $(row som "$p" proj -f %.4f +proj=lsat +lsat=5 +path=30 +ellps=GRS80)"
  done
  for p in "-73 40" "-80 20" "-60 50" "-75 -10"; do
    echo "1 15 6378206.4 294.9786982 $(row som "$p" proj -f %.4f +proj=lsat +lsat=1 +path=15 +ellps=clrk66)"
  done
  for p in "10 45" "20 -20" "0 0.5"; do
    echo "3 200 6378137 298.257222101 $(row som "$p" proj -f %.4f +proj=lsat +lsat=3 +path=200 +ellps=GRS80)"
  done
} > "$OUT/som.txt"

# Chamberlin trimetric on the unit sphere: PROJ's chamb. Head: the control
# points lon1 lat1 lon2 lat2 lon3 lat3 (deg); lon lat -> x y. PROJ places the
# plane otherwise; the tests compare distances between images.
{
  echo "# Chamberlin trimetric (PROJ chamb), R = 1: head lon1 lat1 lon2 lat2 lon3 lat3; lon lat -> x y"
  for p in "-92.7408915389845 10.031901145549" "-150 55" "-35 55" "-90.5 10" "-100 40" "-80 30" \
           "-120 60" "-60 20" "-75 -30" "-170 70"; do
    echo "-150 55 -35 55 -90.5 10 $(row chamb "$p" proj -f %.12f +proj=chamb +lon_1=-150 +lat_1=55 \
      +lon_2=-35 +lat_2=55 +lon_3=-90.5 +lat_3=10 +R=1)"
  done
  for p in "20 0" "10 30" "40 -20" "20 -35" "-10 10"; do
    echo "-17 15 51 12 20 -34 $(row chamb "$p" proj -f %.12f +proj=chamb +lon_1=-17 +lat_1=15 \
      +lon_2=51 +lat_2=12 +lon_3=20 +lat_3=-34 +R=1)"
  done
} > "$OUT/chamb.txt"

# The same in metres (R = 6378137, to 1e-9 m) for the tests of position and
# orientation to 1e-6 m; a third triangle over Europe.
{
  echo "# Chamberlin trimetric (PROJ chamb), R = 6378137: head lon1 lat1 lon2 lat2 lon3 lat3; lon lat -> x y (m)"
  for tri in "-150 55 -35 55 -90.5 10|-92.7408915389845 10.031901145549|-150 55|-35 55|-90.5 10|-100 40|-80 30|-120 60|-60 20|-75 -30|-170 70" \
             "-17 15 51 12 20 -34|20 0|10 30|40 -20|20 -35|-10 10|-17 15|51 12" \
             "-10 60 40 60 15 35|15 50|0 45|30 55|-20 40|25 70|15 35"; do
    head=${tri%%|*}
    set -- $head
    echo "${tri#*|}" | tr '|' '\n' | while read -r p; do
      echo "$head $(row chamb "$p" proj -f %.9f +proj=chamb +lon_1=$1 +lat_1=$2 \
        +lon_2=$3 +lat_2=$4 +lon_3=$5 +lat_3=$6 +R=6378137)"
    done
  done
} > "$OUT/chamb_m.txt"

# Vertical camera over a sphere: PROJ's near-side perspective (the tangent
# plane at the nadir seen from height h). Head: lon0 lat0 h R; lon lat -> x y.
{
  echo "# Near-side perspective (PROJ nsper): head lon0 lat0 h R; lon lat -> x y"
  for p in "-100 40" "-98 41" "-103 38.5" "-100 45" "-90 30"; do
    echo "-100 40 1000000 6371000 $(row nsper "$p" proj -f %.6f +proj=nsper +h=1000000 +lon_0=-100 +lat_0=40 +R=6371000)"
  done
  for p in "15 -33.5" "15.2 -34" "14.7 -33.9"; do
    echo "15 -34 5000 6371000 $(row nsper "$p" proj -f %.6f +proj=nsper +h=5000 +lon_0=15 +lat_0=-34 +R=6371000)"
  done
} > "$OUT/nsper.txt"

# Double stereographic: PROJ's sterea (Gauss's sphere, then the oblique
# stereographic), k 1. Head: lon0 lat0 a rf; lon lat -> x y (m).
{
  echo "# Double stereographic (PROJ sterea): head lon0 lat0 a rf; lon lat -> x y"
  for p in "5.387638889 52.156160556" "3.5 51.0" "7.2 53.5" "5.387638889 52.156160556" "-20 70" "40 10"; do
    echo "5.387638889 52.156160556 6377397.155 299.1528128 $(row sterea "$p" proj -f %.6f +proj=sterea \
      +lat_0=52.156160556 +lon_0=5.387638889 +k=1 +x_0=0 +y_0=0 +ellps=bessel)"
  done
  for p in "-66.5 46.5" "-64 45" "-68 48"; do
    echo "-66.5 46.5 6378137 298.257222101 $(row sterea "$p" proj -f %.6f +proj=sterea +lat_0=46.5 \
      +lon_0=-66.5 +k=1 +x_0=0 +y_0=0 +ellps=GRS80)"
  done
  for p in "20 -40" "25 -35"; do
    echo "20 -40 6378137 298.257222101 $(row sterea "$p" proj -f %.6f +proj=sterea +lat_0=-40 \
      +lon_0=20 +k=1 +x_0=0 +y_0=0 +ellps=GRS80)"
  done
} > "$OUT/sterea.txt"

# Laborde grid of Madagascar: PROJ's labrd (false origin and k 0.9995
# removed: x_0 = y_0 = 0, k_0 = 1). Head: lon0 lat0 az a rf; lon lat -> x y (m);
# a second column set with +proj=labrd -S gives the scale factor.
{
  echo "# Laborde (PROJ labrd, k 1, no false origin): head lon0 lat0 az a rf; lon lat -> x y"
  for p in "46.437229166667 -18.9" "44.457555555556 -16.192527777778" "47.5 -25.0" "49.3 -12.0" \
           "43.6 -22.5" "50.5 -15.5"; do
    echo "46.437229166667 -18.9 18.9 6378388 297 $(row labrd "$p" proj -f %.6f +proj=labrd \
      +lat_0=-18.9 +lon_0=46.437229166667 +azi=18.9 +k_0=1 +x_0=0 +y_0=0 +ellps=intl)"
  done
} > "$OUT/labrd.txt"
{
  for p in "46.0 -17.0" "45.5 -21.0" "47.2 -19.5"; do
    echo "46.437229166667 -18.9 18.9 6378388 297 $(row labrd "$p" proj -f %.6f +proj=labrd \
      +lat_0=-18.9 +lon_0=46.437229166667 +azi=18.9 +k_0=1 +x_0=0 +y_0=0 +ellps=intl)"
  done
} >> "$OUT/labrd.txt"

# IMW modified polyconic: PROJ's imw_p for one sheet (lat_1 = lat0, lat_2 =
# lat0 + 4, the true-scale meridian PROJ's default for the band). Head: lon0
# lat0 a rf; lon lat -> x y (m).
{
  echo "# IMW modified polyconic (PROJ imw_p): head lon0 lat0 a rf; lon lat -> x y"
  for p in "0 40" "2 44" "3 42" "-3 40.5" "1.2 43.1" "-2.5 44"; do
    echo "0 40 6378137 298.257222101 $(row imw_p "$p" proj -f %.6f +proj=imw_p +lat_1=40 +lat_2=44 +lon_0=0 +ellps=GRS80)"
  done
  for p in "30 -24" "27 -20" "33 -21.5"; do
    echo "30 -24 6378137 298.257222101 $(row imw_p "$p" proj -f %.6f +proj=imw_p +lat_1=-24 +lat_2=-20 +lon_0=30 +ellps=GRS80)"
  done
  for p in "100 64" "106 67.5" "94 66"; do
    echo "100 64 6378137 298.257222101 $(row imw_p "$p" proj -f %.6f +proj=imw_p +lat_1=64 +lat_2=68 +lon_0=100 +ellps=GRS80)"
  done
  for p in "10 0" "13 3" "7 2"; do
    echo "10 0 6378137 298.257222101 $(row imw_p "$p" proj -f %.6f +proj=imw_p +lat_1=0 +lat_2=4 +lon_0=10 +ellps=GRS80)"
  done
} > "$OUT/imw_p.txt"
