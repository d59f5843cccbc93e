# A form with one gadget of every kind (tests of the forms-library stand-in).
qorform 1 900 "Every kind"
1 button "Accept"
4 button "Cancel"
9 text "title"
10 text ""
20 field "Name" chars=10
21 list "Projection" chars=40
22 choice "Order"
23 field "Rows" rows=3 columns=2 chars=5
24 field "Review" review
30 toggle "Show heights"
40 group "Heights"
41 radio "Orthometric" group=40 on
42 radio "Ellipsoidal" group=40
43 field "Undulation" group=40
50 slider "Scale" low=0 high=10 value=5
60 button "Hidden" hidden
61 button "Disabled" disabled
