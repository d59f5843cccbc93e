# Projection parameters of the state plane coordinate systems (1927 and
# 1983): the zone by number, by name or from the list of the edition's
# zones, the projection that computes it, and a review of its parameters.
qorform 1 109 "State Plane Zone"
9 text ""
12 field "Zone" chars=6
13 field "Zone Name" chars=41
15 field "Projection" chars=40 review
17 field "Zones" rows=1 columns=2 chars=41 visible=8 review
22 button "Zone Parameters..."
10 text ""
1 button "Accept"
4 button "Cancel"
6 button "Help"
