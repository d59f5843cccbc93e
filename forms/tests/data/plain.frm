# A form without title and message line.
qorform 1 902 "Without message line"
20 field "Value"
1 button "Accept"
