#!/bin/sh
# Reference rows for the bipolar oblique conic conformal, recorded from
# PROJ's bipc into platform/cg/special/tests/data/bipc.txt. Each row is
#   head|lon lat (deg)|x' y' (m)|the command that produced the output
# with head = R (m), the radius of the Gaussian sphere of Clarke 1866 at
# 38.54 deg. PROJ's bipc is the fixed map of the Americas (pole B 104 deg
# from A, about 19d59'36"W); its default output is the skew frame of the
# axis (pole A at x' = 0, y' = +rho_c). Only points of the map outside the
# adjustment band along the axis are recorded: in the band PROJ's adjustment
# angle uses (104 deg - z)/2 where Snyder's eq. 17-18 has its tangent, which
# makes its map jump across the axis (by 0.05 R at the centre).
# Run from the repository root: sh tools/refdata/bipocc.sh
set -eu
OUT=platform/cg/special/tests/data
mkdir -p "$OUT"
R=$(python3 -c "
import math
a=6378206.4; f=1/294.9786982; e2=f*(2-f); s=math.sin(math.radians(38.54))
print(repr(a*math.sqrt(1-e2)/(1-e2*s*s)))")
{
  echo "# PROJ bipc, skew frame, R = Gaussian radius of Clarke 1866 at 38.54 deg: head R; lon lat -> x' y'"
  for p in "-110 -20" "-70 -30" "-60 -10" "-50 -40" "-40 0" "-90 -40" "-60 -50" \
           "-19.99334892621397 45" "-100 40" "-120 50" "-90 60" "-80 50" "-130 30" "-150 60" \
           "-60 60" "-110 20" "-100 70"; do
    output=$(echo "$p" | proj -f %.6f +proj=bipc +R="$R" | tr '\t' ' ' | tr -s ' ')
    echo "$R|$p|$output|echo $p | proj -f %.6f +proj=bipc +R=$R"
  done
} > "$OUT/bipc.txt"
