qorform 1 902 "Broken"
1 button "Accept"
2 knob "Volume"
