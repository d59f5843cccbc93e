# Projection parameters of the Laborde oblique Mercator: the azimuth of the central line. Format: platform/forms/forms_file.h.
qorform 1 117 "Projection Parameters"
9 text ""
51 field "Longitude of Centre" chars=40
52 field "Latitude of Centre" chars=40
63 field "Azimuth of Central Line" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
57 field "Scale Factor" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
