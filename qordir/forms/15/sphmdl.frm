# The sphere model of a coordinate system (a detail sub-form of defcs.frm).
# Format: platform/forms/forms_file.h.
qorform 1 203 "Sphere Model"
9 text ""
5 text "The sphere stands in for the ellipsoid where a projection needs one"
40 group "Sphere"
76 radio "Radius = semi-major axis" group=40
75 radio "Equal surface" group=40
74 radio "Equal volume" group=40
73 radio "Gaussian sphere" group=40
72 radio "Radius as keyed" group=40
28 text "Latitude of the Gaussian sphere"
70 field "Gaussian Latitude" chars=40
71 field "Sphere Radius" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
