# Projection parameters of the New Zealand map grid: fixed by the grid, shown only. Format: platform/forms/forms_file.h.
qorform 1 112 "NZ Map Grid Parameters"
9 text ""
51 field "Longitude of Origin" chars=40 review
52 field "Latitude of Origin" chars=40 review
55 field "False Easting" chars=40 review
56 field "False Northing" chars=40 review
10 text ""
1 button "Accept" disabled
4 button "Cancel"
6 button "Help"
