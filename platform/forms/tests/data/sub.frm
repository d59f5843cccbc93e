qorform 1 901 "Sub-form"
1 button "Accept"
4 button "Cancel"
10 text ""
