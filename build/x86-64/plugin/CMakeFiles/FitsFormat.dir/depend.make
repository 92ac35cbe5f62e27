# Empty dependencies file for FitsFormat.
# This may be replaced when dependencies are built.
