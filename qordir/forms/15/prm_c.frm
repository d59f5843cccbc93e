# Projection parameters of the projections defined by origin, false origin and scale factor; also the review of a state plane zone's transverse Mercator. Format: platform/forms/forms_file.h.
qorform 1 108 "Projection Parameters"
9 text ""
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
57 field "Scale Factor" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
