qorform 1 999 "Another label"
