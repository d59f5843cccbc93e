# Projection parameters of the oblique Lambert conformal conic, by the
# azimuth of its oblique meridian or by a point on it.
qorform 1 121 "Oblique Lambert Parameters"
9 text ""
40 group "Definition"
12 radio "Point" group=40
61 radio "Azimuth" group=40
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
53 field "First Standard Parallel" chars=40
54 field "Second Standard Parallel" chars=40
63 field "Azimuth" chars=40
64 field "Longitude of Point" chars=40
65 field "Latitude of Point" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
