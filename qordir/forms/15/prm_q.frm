# Projection parameters of the Chamberlin trimetric: three control points,
# and the origin and azimuth keyed or computed from them.
qorform 1 122 "Chamberlin Trimetric Parameters"
9 text ""
46 group "Origin and Azimuth"
11 radio "Keyed" group=46
12 radio "Computed" group=46
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
63 field "Azimuth" chars=40
64 field "Longitude of Point 1" chars=40
65 field "Latitude of Point 1" chars=40
40 field "Easting of Point 1" chars=40 review
41 field "Northing of Point 1" chars=40 review
66 field "Longitude of Point 2" chars=40
67 field "Latitude of Point 2" chars=40
42 field "Easting of Point 2" chars=40 review
43 field "Northing of Point 2" chars=40 review
68 field "Longitude of Point 3" chars=40
69 field "Latitude of Point 3" chars=40
44 field "Easting of Point 3" chars=40 review
45 field "Northing of Point 3" chars=40 review
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
