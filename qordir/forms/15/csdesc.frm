# The description of a coordinate system (a detail sub-form of defcs.frm):
# two rows of 39 characters.
qorform 1 202 "Description"
9 text ""
5 text "A free text stored with the definition"
20 field "Description" rows=2 chars=39
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
