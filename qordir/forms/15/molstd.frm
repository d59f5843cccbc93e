# Standard Molodensky model: the other datum's ellipsoid, translations and
# the differences of axis and flattening.
qorform 1 304 "Standard Molodensky"
9 text ""
34 list "Ellipsoid" chars=40
16 field "Delta X"
17 field "Delta Y"
18 field "Delta Z"
24 field "Delta A"
25 field "Delta F"
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
