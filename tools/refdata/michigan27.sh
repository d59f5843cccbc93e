#!/usr/bin/env bash
# Reference points of the 1927 Michigan Lambert zones (2111-2113), whose EPSG
# method ("Lambert Conic Conformal (2SP Michigan)") enlarges Clarke 1866 by
# 1.0000382. spcs.pf carries that factor as the zones' scale factor, which is
# the same because the scale radius is srf times a. Each row: zone, EPSG CRS,
# latitude and longitude (degrees, NAD27), and the easting and northing
# (US survey feet) of
#   echo "<lat> <lon>" | cs2cs -f %.4f EPSG:4267 EPSG:<crs>
# Run from the repository root: tools/refdata/michigan27.sh > tools/refdata/michigan27.tsv
set -euo pipefail
printf 'zone\tepsg_crs\tlat_deg\tlon_deg\teasting_ftUS\tnorthing_ftUS\tcommand\n'
while read -r zone crs lat lon; do
  cmd="echo \"$lat $lon\" | cs2cs -f %.4f EPSG:4267 EPSG:$crs"
  read -r e n _ < <(echo "$lat $lon" | cs2cs -f %.4f EPSG:4267 "EPSG:$crs")
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$zone" "$crs" "$lat" "$lon" "$e" "$n" "$cmd"
done <<'POINTS'
2111 6966 46.5 -87.5
2111 6966 45.2 -84.0
2112 6201 44.5 -84.5
2112 6201 43.5 -86.0
2113 6202 42.0 -84.0
2113 6202 43.0 -86.2
POINTS
