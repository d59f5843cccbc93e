# Projection parameters of the Mercator and the polar stereographic projections: the scale factor and the latitude of true scale follow each other. Format: platform/forms/forms_file.h.
qorform 1 110 "Projection Parameters"
9 text ""
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
12 text "The latitude of true scale sets the scale factor at the pole"
30 text "The latitude of true scale sets the scale factor at the equator"
60 field "Latitude of True Scale" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
57 field "Scale Factor" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
