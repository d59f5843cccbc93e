# Projection parameters of the Gauss-Krueger: the zone defines the rest. Format: platform/forms/forms_file.h.
qorform 1 124 "Gauss-Krueger Parameters"
9 text ""
12 field "Zone" chars=4
51 field "Central Meridian" chars=40 review
52 field "Latitude of Origin" chars=40 review
55 field "False Easting" chars=40 review
56 field "False Northing" chars=40 review
57 field "Scale Factor" chars=40 review
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
