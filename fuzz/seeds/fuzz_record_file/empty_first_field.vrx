;x;y
