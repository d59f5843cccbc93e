# Complex polynomial: the model of "cpx.pf" (one a row) and the direction.
qorform 1 305 "Complex Polynomial"
9 text ""
20 field "Polynomial Model" chars=40
17 group "Direction"
15 radio "Forward model" group=17
16 radio "Reverse model" group=17
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
