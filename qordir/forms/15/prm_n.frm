# Projection parameters of the bipolar oblique conic conformal: fixed by the projection, shown only. Format: platform/forms/forms_file.h.
qorform 1 119 "Bipolar Oblique Parameters"
9 text ""
51 field "Longitude of Origin" chars=40 review
52 field "Latitude of Origin" chars=40 review
55 field "False Easting" chars=40 review
56 field "False Northing" chars=40 review
64 field "Longitude of Pole A" chars=40 review
65 field "Latitude of Pole A" chars=40 review
66 field "Longitude of Pole B" chars=40 review
67 field "Latitude of Pole B" chars=40 review
53 field "First Standard Parallel" chars=40 review
54 field "Second Standard Parallel" chars=40 review
57 field "Scale Factor" chars=40 review
10 text ""
1 button "Accept"
4 button "Cancel" disabled
6 button "Help"
