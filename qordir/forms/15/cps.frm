# The control-point form: the primary fitted to control points by least
# squares, its report and its review. Format: platform/forms/forms_file.h.
qorform 1 200 "Control Points"
9 text ""
17 button "Compute..."
18 button "Coordinate System..."
13 field "Report File" chars=260 width=40
14 button "Browse..."
15 button "Write Report"
16 button "Review..."
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
