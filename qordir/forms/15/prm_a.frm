# Projection parameters of the conic projections (Lambert conformal conic, Albers, equidistant conic); also the review of a state plane zone's Lambert projection. Format: platform/forms/forms_file.h.
qorform 1 106 "Projection Parameters"
9 text ""
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
53 field "First Standard Parallel" chars=40
54 field "Second Standard Parallel" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
