# HARN grid model: the direction only.
qorform 1 309 "HARN"
9 text ""
13 group "Direction"
11 radio "NAD 83 to HARN" group=13
12 radio "HARN to NAD 83" group=13
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
