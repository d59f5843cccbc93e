# Projection parameters of the local space rectangular system, by the
# azimuth of its x axis or by two points that the x axis joins.
qorform 1 114 "Local Space Rectangular Parameters"
9 text ""
40 group "Definition"
12 radio "Azimuth" group=40
61 radio "Two points" group=40
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
110 field "Height of Origin" chars=40
63 field "Azimuth of X Axis" chars=40
29 text "The x axis points from point 1 towards point 2"
26 text "Point 1"
64 field "Longitude of Point 1" chars=40
65 field "Latitude of Point 1" chars=40
111 field "Height of Point 1" chars=40
28 text "Point 2"
66 field "Longitude of Point 2" chars=40
67 field "Latitude of Point 2" chars=40
112 field "Height of Point 2" chars=40
22 text "Heights are ellipsoidal"
30 text "The azimuth follows from the two points"
32 text ""
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
