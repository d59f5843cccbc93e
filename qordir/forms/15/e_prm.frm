# The ellipsoid parameters of a coordinate system (a detail sub-form of
# defcs.frm); editable for the user-defined ellipsoid only.
qorform 1 102 "Ellipsoid Parameters"
9 text ""
99 field "Semi-major Axis" chars=40
98 field "Semi-minor Axis" chars=40
97 field "Eccentricity" chars=40
96 field "Flattening" chars=40
95 field "Inverse Flattening" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
