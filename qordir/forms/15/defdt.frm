# The datum-transformation form: the model of the transformation from the
# primary to the secondary system, its description and, through the
# button, the model's parameters. Format: platform/forms/forms_file.h.
qorform 1 300 "Datum Transformation"
9 text ""
13 list "Transformation Model" chars=40
14 button "Model Parameters..."
16 field "Description" rows=2 chars=40
10 text ""
1 button "Accept"
3 button "Reset"
4 button "Cancel"
6 button "Help"
