# Empty dependencies file for fitsformat_core.
# This may be replaced when dependencies are built.
