# The display units: units and decimals of distances, angles, areas and
# volumes of the primary coordinate system. Format: platform/forms/forms_file.h.
qorform 1 601 "Display Units"
9 text ""
83 list "Distance Unit" chars=15
82 field "Distance Decimals" chars=4
81 list "Angle Unit" chars=15
80 field "Angle Decimals" chars=4
25 list "Area Unit" chars=15
24 field "Area Decimals" chars=4
20 list "Volume Unit" chars=15
19 field "Volume Decimals" chars=4
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
