# Projection parameters of the oblique Mercator, by the azimuth of the
# central line through a map centre or by two points; also the read-only
# review of an oblique Mercator state plane zone.
qorform 1 111 "Oblique Mercator Parameters"
9 text ""
40 group "Definition"
11 radio "Azimuth and map centre" group=40
12 radio "Two points" group=40
29 text "Map centre"
27 text "The central line runs through the map centre at the azimuth"
26 text "Point 1"
64 field "Longitude" chars=40
65 field "Latitude" chars=40
28 text "Point 2"
66 field "Longitude of Point 2" chars=40
67 field "Latitude of Point 2" chars=40
22 text "Centre of the projection"
62 field "Latitude of Centre" chars=40
30 text "The two points define the central line"
63 field "Azimuth of Central Line" chars=40
32 text "The azimuth follows from the two points"
55 field "False Easting" chars=40
56 field "False Northing" chars=40
57 field "Scale Factor" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
