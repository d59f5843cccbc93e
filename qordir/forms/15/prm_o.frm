# Projection parameters of the IMW modified polyconic: the sheet's true-scale meridians and edge parallels follow the origin. Format: platform/forms/forms_file.h.
qorform 1 120 "IMW Polyconic Parameters"
9 text ""
51 field "Longitude of Origin" chars=40
52 field "Latitude of Origin" chars=40
55 field "False Easting" chars=40
56 field "False Northing" chars=40
15 field "True-scale Meridian West" chars=40 review
16 field "True-scale Meridian East" chars=40 review
53 field "Southern Edge" chars=40 review
54 field "Northern Edge" chars=40 review
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
