#!/bin/sh
# Reference values for the readouts and coordinate key-ins of the command
# tests (shell/tests/commands_test.cpp), from PROJ's cs2cs and proj and
# GeographicLib's GeodSolve. The systems of the tests:
#   primary   UTM zone 15 north on GRS 80 (the datum's hub: no shift)
#   secondary UTM zone 15 north on Clarke 1866, geocentric translation
#             -8 160 176 m to the hub (so the program's Bursa-Wolf forward,
#             primary to secondary, is +8 -160 -176)
# Each row is
#   case|input|output|command
# where command, fed the input on standard input, prints the output.
# Run from the repository root: tools/refdata/commands.sh
set -eu
out=shell/tests/data/commands_ref.txt

P="+proj=utm +zone=15 +ellps=GRS80 +towgs84=0,0,0"
PLL="+proj=longlat +ellps=GRS80 +towgs84=0,0,0"
PXYZ="+proj=geocent +ellps=GRS80 +towgs84=0,0,0"

# Between the two datums the rows go through explicit cct pipelines: cs2cs
# treats the UTM and longlat strings as 2-D systems and drops the height
# that the geocentric translation gives the point on the way, which moves the
# latitude by about 0.1 mm and a geocentric point by metres.
TO_S="+proj=pipeline +step +inv +proj=utm +zone=15 +ellps=GRS80 +step +proj=cart +ellps=GRS80 +step +proj=helmert +x=8 +y=-160 +z=-176"
FROM_S_TAIL="+step +proj=helmert +x=-8 +y=160 +z=176 +step +inv +proj=cart +ellps=GRS80 +step +proj=utm +zone=15 +ellps=GRS80"

row() {  # row <case> <command> <input>
  res=$(echo "$3" | sh -c "$2" | awk '{$1=$1; print}')
  printf '%s|%s|%s|%s\n' "$1" "$3" "$res" "$2"
}

{
  echo "# case|input|output|command (the command reads the input on standard input)"
  # Readouts of three design points, given by their primary easting and
  # northing (design units: 100 per metre, so these are whole UORs).
  for en in "500000 4500000" "412345.67 4321987.65" "612000.01 3987654.32"; do
    row ll "cs2cs -f %.12f $P +to $PLL" "$en 0"
    row xyz "cs2cs -f %.6f $P +to $PXYZ" "$en 0"
    row sll "cct -d 12 $TO_S +step +inv +proj=cart +ellps=clrk66 | awk '{print \$1, \$2, \$3}'" "$en 0"
    row sen "cct -d 6 $TO_S +step +inv +proj=cart +ellps=clrk66 +step +proj=utm +zone=15 +ellps=clrk66 | awk '{print \$1, \$2, \$3}'" "$en 0"
    row sxyz "cct -d 6 $TO_S | awk '{print \$1, \$2, \$3}'" "$en 0"
  done
  # Scale factors (h, k, s) at the second point: its longitude and latitude
  # from the ll row above.
  ll=$(echo "412345.67 4321987.65 0" | cs2cs -f %.12f $P +to $PLL | awk '{print $1, $2}')
  row scales "proj -V $P | awk '/Meridian scale/ {h=\$5} /Parallel scale/ {k=\$5} /Areal scale/ {s=\$4} END {print h, k, s}'" "$ll"
  # Geodesics between the points (latitude longitude pairs from the ll rows);
  # GeodSolve prints azi1 azi2 s12.
  lat_lon() { echo "$1 0" | cs2cs -f %.12f $P +to $PLL | awk '{print $2, $1}'; }
  a=$(lat_lon "500000 4500000"); b=$(lat_lon "412345.67 4321987.65"); c=$(lat_lon "612000.01 3987654.32")
  row geodesic "GeodSolve -i -E -e 6378137 1/298.257222101 -p 9" "$a $b"
  row geodesic "GeodSolve -i -E -e 6378137 1/298.257222101 -p 9" "$b $c"
  # "gda=": from the first point, distance 1234.5 m at azimuth 33.3 degrees;
  # GeodSolve prints lat2 lon2 azi2, then cs2cs the end point's E N.
  row gda_end "GeodSolve -E -e 6378137 1/298.257222101 -p 9" "$a 33.3 1234.5"
  end=$(echo "$a 33.3 1234.5" | GeodSolve -E -e 6378137 1/298.257222101 -p 9 | awk '{print $2, $1}')
  row gda_en "cs2cs -f %.6f $PLL +to $P" "$end 0"
  # Coordinate key-ins: the keyed coordinates to the primary's E N.
  row key_ll "cs2cs -f %.6f $PLL +to $P" "-92.75 40.5 0"
  row key_sll "cct -d 6 +proj=pipeline +step +proj=cart +ellps=clrk66 $FROM_S_TAIL | awk '{print \$1, \$2, \$3}'" "-92.75 40.5 0"
  row key_sen "cct -d 6 +proj=pipeline +step +inv +proj=utm +zone=15 +ellps=clrk66 +step +proj=cart +ellps=clrk66 $FROM_S_TAIL | awk '{print \$1, \$2, \$3}'" "455000 4480000 0"
  row key_xyz "cct -d 6 +proj=pipeline +step +inv +proj=cart +ellps=GRS80 +step +proj=utm +zone=15 +ellps=GRS80 | awk '{print \$1, \$2, \$3}'" "-237617.4 -4838766.3 4118522.8"
  row key_sxyz "cct -d 6 +proj=pipeline $FROM_S_TAIL | awk '{print \$1, \$2, \$3}'" "-237617.4 -4838766.3 4118522.8"
} > "$out"
