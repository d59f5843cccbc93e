# Projection parameters of the space oblique Mercator defined by its orbit;
# also the read-only review of a satellite's orbit.
qorform 1 118 "Space Oblique Mercator Orbit"
9 text ""
40 group "Hemisphere"
11 radio "North" group=40
58 radio "South" group=40
51 field "Longitude of Ascending Node" chars=40
52 field "Latitude of Origin" chars=40 review
100 field "Orbit Offset" chars=6
101 field "Earth Rotation Period (min)" chars=24
102 field "Satellite Period (min)" chars=24
103 field "Period Ratio" chars=24
104 field "Inclination" chars=40
105 field "Semi-major Axis of Orbit" chars=40
106 field "Eccentricity of Orbit" chars=24
107 field "Argument of Perigee" chars=40
108 field "Fourier Terms" chars=4
109 field "Simpson Intervals" chars=4
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
