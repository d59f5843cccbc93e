# The prime-meridian offset of a coordinate system (a detail sub-form of
# defcs.frm).
qorform 1 103 "Prime Meridian"
9 text ""
69 field "Offset East of Greenwich" chars=40
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
