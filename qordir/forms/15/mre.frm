# Multiple regression equations: the model of "mre.pf" (one a row) and the
# direction.
qorform 1 303 "Multiple Regression Equations"
9 text ""
20 field "Regression Model" chars=40
13 group "Direction"
11 radio "Reverse model" group=13
12 radio "Forward model" group=13
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
