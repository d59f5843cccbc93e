#!/bin/sh
# Reference values for the datum transformation defined in its forms (the
# define commands' test forms/tests/define_dt_test.cpp and the console
# transcript shell/tests/transcripts/define_datum.script), from PROJ's cct.
# The systems are those of samples/utm15_2d.dgn:
#   primary   UTM zone 15 north on GRS 80
#   secondary UTM zone 15 north on Clarke 1866
# and the transformation keyed in the Bursa-Wolf form, primary to secondary,
# position-vector rotations (as cct +convention=position_vector):
#   dx dy dz -100 50 120 m, rx ry rz 1.5 -0.8 2.1 arc seconds, 3.2 ppm.
# Each row is
#   case|input|output|command
# where command, fed the input on standard input, prints the output.
# Run from the repository root: tools/refdata/define_dt.sh
set -eu
out=forms/tests/data/define_dt_ref.txt

BW="+proj=pipeline +step +inv +proj=utm +zone=15 +ellps=GRS80 +step +proj=cart +ellps=GRS80 +step +proj=helmert +x=-100 +y=50 +z=120 +rx=1.5 +ry=-0.8 +rz=2.1 +s=3.2 +convention=position_vector +step +inv +proj=cart +ellps=clrk66"

row() {  # row <case> <command> <input>
  res=$(echo "$3" | sh -c "$2" | awk '{$1=$1; print}')
  printf '%s|%s|%s|%s\n' "$1" "$3" "$res" "$2"
}

{
  echo "# case|input|output|command (the command reads the input on standard input)"
  for en in "500000 4500000" "412345.67 4321987.65"; do
    row sll "cct -d 12 $BW | awk '{print \$1, \$2}'" "$en 0"
    row sen "cct -d 6 $BW +step +proj=utm +zone=15 +ellps=clrk66 | awk '{print \$1, \$2}'" "$en 0"
  done
} > "$out"
