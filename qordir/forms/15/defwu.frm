# The working units: how the design file's UORs relate to the primary
# coordinate system. The z part is shown in a 3-D design file.
qorform 1 100 "Working Units"
9 text ""
21 list "Master Unit" chars=15
49 text "" hidden
20 field "X/Y Resolution (UORs per Master Unit)" chars=40
28 field "Minimum X" chars=40
31 field "Minimum Y" chars=40
17 field "Origin X" chars=40
18 field "Origin Y" chars=40
29 field "Maximum X" chars=40
30 field "Maximum Y" chars=40
11 text "A 2-D design file has no z axis."
42 text "Z Axis" hidden
12 list "Z Unit" chars=15 hidden
22 field "Z Resolution (UORs per Z Unit)" chars=40 hidden
48 text "Z Range: Minimum, Origin, Maximum" hidden
34 field "Minimum Z" chars=40 hidden
23 field "Origin Z" chars=40 hidden
32 field "Maximum Z" chars=40 hidden
56 text "Heights stored in the design file:" hidden
43 group "Height Storage" hidden
44 radio "Orthometric" group=43 hidden
55 radio "Ellipsoidal" group=43 hidden
57 text "Orthometric heights are above the geoid," hidden
58 text "ellipsoidal heights above the ellipsoid." hidden
63 text "The z range follows the z resolution" hidden
64 text "and the global origin's z." hidden
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
