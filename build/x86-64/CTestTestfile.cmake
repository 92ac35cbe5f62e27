# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build/x86-64
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("support")
subdirs("plugin")
subdirs("fits")
subdirs("stretch")
subdirs("samples")
subdirs("host")
subdirs("tests")
