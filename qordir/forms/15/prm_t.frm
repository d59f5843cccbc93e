# Projection parameters of the space oblique Mercator defined by a
# satellite of the catalogue, a path and a row.
qorform 1 126 "Space Oblique Mercator Satellite"
9 text ""
110 list "Satellite" chars=40
111 field "Path" chars=6
112 field "Row" chars=6
113 button "Orbit..."
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
