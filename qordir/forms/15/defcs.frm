# The coordinate-system form: one coordinate system (primary, secondary, or
# the system fitted to control points). Format: platform/forms/forms_file.h.
qorform 1 101 "Coordinate System"
9 text ""
21 list "Projection" chars=40
22 button "Projection Parameters..."
24 list "Geodetic Datum" chars=40
27 list "Ellipsoid" chars=40
28 button "Ellipsoid Parameters..."
36 button "Sphere Model..."
33 button "Prime Meridian..."
18 button "Vertical Datum and Heights..."
31 button "Display Units..."
34 button "Description..."
10 text ""
1 button "Accept"
3 button "Reset"
4 button "Cancel"
6 button "Help"
