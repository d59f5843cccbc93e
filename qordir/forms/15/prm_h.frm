# Projection parameters of the stereographic projection, polar or oblique by the latitude of origin. Format: platform/forms/forms_file.h.
qorform 1 113 "Stereographic Parameters"
9 text ""
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
18 text "Oblique aspect: the angular radius of the standard circle"
24 text "Polar aspect: the latitude of true scale"
60 field "Latitude of True Scale" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
57 field "Scale Factor" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
