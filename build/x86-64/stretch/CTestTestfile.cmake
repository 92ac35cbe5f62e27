# CMake generated Testfile for 
# Source directory: /work/main/stretch
# Build directory: /work/main/build/x86-64/stretch
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
