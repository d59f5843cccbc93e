# Projection parameters of the equirectangular projection with a standard parallel. Format: platform/forms/forms_file.h.
qorform 1 123 "Projection Parameters"
9 text ""
5 text "The standard parallel takes the hemisphere of the latitude of origin"
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
53 field "Standard Parallel" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
