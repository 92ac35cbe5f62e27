file(REMOVE_RECURSE
  "../bin/FitsFormat.kvf"
  "../bin/FitsFormat.pdb"
  "CMakeFiles/FitsFormat.dir/__/support/BlockRegistry.cpp.o"
  "CMakeFiles/FitsFormat.dir/__/support/BlockRegistry.cpp.o.d"
  "CMakeFiles/FitsFormat.dir/__/support/GuardedMemory.cpp.o"
  "CMakeFiles/FitsFormat.dir/__/support/GuardedMemory.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/FitsFormat.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
