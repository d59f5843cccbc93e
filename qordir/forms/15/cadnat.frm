# Canadian national grid: the datums of the grid file and the direction.
qorform 1 308 "Canadian National Grid"
9 text ""
12 text "Datums of the grid file, from and to:"
14 text ""
15 text ""
18 group "Direction"
16 radio "From datum to to datum" group=18
17 radio "To datum to from datum" group=18
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
