# A sub-form of the framework tests.
qorform 1 901 "Test sub-form"
9 text ""
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
