# 2-D conformal polynomial: units of the two datums, origin, scales and the
# six coefficients.
qorform 1 306 "2-D Conformal Polynomial"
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
65 field "B0"
68 field "B1"
71 field "B2"
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
