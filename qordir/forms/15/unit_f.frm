# The display units and precisions of a coordinate system (a detail
# sub-form of defcs.frm). The choice lists' rows come from the program.
qorform 1 105 "Display Units"
9 text ""
94 list "Geographic Unit" chars=15
92 field "Geographic Decimals" chars=4
75 choice "Geographic Order" chars=40
26 choice "Angle Style" chars=40
91 list "Projection Unit" chars=15
89 field "Projection Decimals" chars=4
44 choice "Projected Order" chars=40
88 list "Height Unit" chars=15
87 toggle "Show Heights"
86 field "Height Decimals" chars=4
85 list "Geocentric Unit" chars=15
84 field "Geocentric Decimals" chars=4
83 list "Distance Unit" chars=15
82 field "Distance Decimals" chars=4
81 list "Angle Unit" chars=15
80 field "Angle Decimals" chars=4
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
