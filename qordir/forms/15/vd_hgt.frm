# The vertical datum, the kind of heights and the geoid undulation of a
# coordinate system (a detail sub-form of defcs.frm).
qorform 1 104 "Vertical Datum and Heights"
9 text ""
5 text "Heights are orthometric above the geoid or ellipsoidal"
21 list "Vertical Datum" chars=40
40 group "Heights"
11 radio "Orthometric" group=40
14 radio "Ellipsoidal" group=40
20 list "Undulation Model" chars=40
24 text "Constant geoid undulation"
78 field "Undulation" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
