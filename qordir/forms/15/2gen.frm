# 2-D general polynomial: units of the two datums, origin, scales and the
# twelve coefficients.
qorform 1 307 "2-D General Polynomial"
9 text ""
202 group "Direction"
200 radio "Forward model" group=202
201 radio "Reverse model" group=202
31 list "Datum 1 Units" chars=15
39 list "Datum 2 Units" chars=15
44 field "X0"
56 field "Y0"
50 field "Scale X"
59 field "Scale Y"
47 field "A0"
53 field "A1"
62 field "A2"
83 field "A3"
86 field "A4"
89 field "A5"
65 field "B0"
68 field "B1"
71 field "B2"
74 field "B3"
77 field "B4"
80 field "B5"
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
