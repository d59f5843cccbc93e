# Projection parameters of the general perspective: the perspective centre
# in one of three frames, the attitude in one of two forms, the picture
# plane by focal length or by height.
qorform 1 125 "Perspective Parameters"
9 text ""
120 group "Perspective Centre"
31 radio "Geographic" group=120
57 radio "Geocentric" group=120
58 radio "Local horizontal" group=120
82 group "Geographic Centre"
79 field "Longitude" chars=40 group=82
80 field "Latitude" chars=40 group=82
81 field "Height" chars=40 group=82
17 group "Geocentric Centre"
51 field "X" chars=40 group=17
52 field "Y" chars=40 group=17
53 field "Z" chars=40 group=17
66 group "Local Horizontal Centre"
46 field "East" chars=40 group=66
47 field "North" chars=40 group=66
50 field "Up" chars=40 group=66
62 group "Origin of the Local Horizontal System"
40 field "Longitude of Origin" chars=40 group=62
41 field "Latitude of Origin" chars=40 group=62
42 field "Height of Origin" chars=40 group=62
121 group "Attitude"
109 radio "Rotations" group=121
110 radio "Tilt, swing and azimuth" group=121
83 group "Rotations"
64 field "Rotation about X" chars=40 group=83
65 field "Rotation about Y" chars=40 group=83
63 field "Rotation about Z" chars=40 group=83
78 group "Tilt, Swing and Azimuth"
84 field "Tilt" chars=40 group=78
85 field "Swing" chars=40 group=78
86 field "Azimuth of the Up Tilt" chars=40 group=78
122 group "Picture Plane"
117 radio "By focal length" group=122
116 radio "By height" group=122
67 group "Focal Length"
15 field "Focal Length" chars=40 group=67
88 group "Picture-plane Height"
87 field "Height of the Picture Plane" chars=40 group=88
55 field "False Easting" chars=40
56 field "False Northing" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
