# The paper units of the printed map: the paper unit, its resolution and the
# map scale, with the design plane's extent on paper.
qorform 1 400 "Paper Units"
9 text ""
21 list "Paper Unit" chars=15
20 field "Resolution (UORs per Paper Unit)" chars=40
15 field "Map Scale 1:" chars=40
28 field "Minimum X" review
31 field "Minimum Y" review
17 field "Centre X" review
18 field "Centre Y" review
29 field "Maximum X" review
30 field "Maximum Y" review
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
