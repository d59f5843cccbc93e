#!/bin/sh
# Reference values for the systems the console transcripts
# shell/tests/transcripts/define_projections.script (the rows before
# intl_tm) and define_details.script (intl_tm) define in the
# projection-parameter and detail forms (checked by forms/tests/pforms_values_test.cpp),
# from PROJ's invproj. Every system reads out the design point 1234567,
# 2345678 of samples/sample_2d.dgn (10000 design units a metre, global origin
# at 0): easting 123.4567 m, northing 234.5678 m.
# Each row is
#   case|input|output|command
# where command, fed the input on standard input, prints the output (lon lat).
# Run from the repository root: tools/refdata/pforms.sh
set -eu
out=forms/tests/data/pforms_ref.txt
en="123.4567 234.5678"

row() {  # row <case> <proj string>
  res=$(echo "$en" | invproj -f %.12f $2 | awk '{$1=$1; print}')
  printf '%s|%s|%s|invproj -f %%.12f %s\n' "$1" "$en" "$res" "$2"
}

{
  echo "# case|input|output|command (the command reads the input on standard input)"
  row lambert "+proj=lcc +lat_0=40 +lon_0=-100 +lat_1=33 +lat_2=45 +x_0=500000 +y_0=200000 +ellps=WGS84"
  row utm "+proj=utm +zone=33 +ellps=WGS84"
  row mercator "+proj=merc +lon_0=10 +lat_ts=30 +x_0=100000 +ellps=WGS84"
  row spcs83_5001 "+proj=omerc +no_uoff +lat_0=57 +lonc=-133.6666666666667 +alpha=323.1301023611111 +gamma=323.1301023611111 +k=0.9999 +x_0=5000000 +y_0=-5000000 +ellps=GRS80"
  row omerc "+proj=omerc +no_uoff +lat_0=45 +lonc=10 +alpha=30 +gamma=30 +k=1 +ellps=WGS84"
  row landsat5_path30 "+proj=lsat +lsat=5 +path=30 +ellps=WGS84"
  row intl_tm "+proj=tmerc +lon_0=-3 +k=0.9996 +x_0=500000 +a=6378388 +rf=297"
} > "$out"
