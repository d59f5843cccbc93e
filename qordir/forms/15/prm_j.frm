# Projection parameters of the Universal Polar Stereographic: the hemisphere defines the rest. Format: platform/forms/forms_file.h.
qorform 1 115 "UPS Parameters"
9 text ""
5 text "The pole of the hemisphere is the origin"
40 group "Hemisphere"
11 radio "North" group=40
58 radio "South" group=40
51 field "Longitude of Origin" chars=40 review
52 field "Latitude of Origin" chars=40 review
60 field "Latitude of True Scale" chars=40 review
55 field "False Easting" chars=40 review
56 field "False Northing" chars=40 review
57 field "Scale Factor" chars=40 review
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
