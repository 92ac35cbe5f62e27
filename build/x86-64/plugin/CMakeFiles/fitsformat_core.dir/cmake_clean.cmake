file(REMOVE_RECURSE
  "CMakeFiles/fitsformat_core.dir/BrokerErrorMap.cpp.o"
  "CMakeFiles/fitsformat_core.dir/BrokerErrorMap.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/DllMain.cpp.o"
  "CMakeFiles/fitsformat_core.dir/DllMain.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/FitsFormatPlugin.cpp.o"
  "CMakeFiles/fitsformat_core.dir/FitsFormatPlugin.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/FormatPlugin.cpp.o"
  "CMakeFiles/fitsformat_core.dir/FormatPlugin.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/ModuleState.cpp.o"
  "CMakeFiles/fitsformat_core.dir/ModuleState.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/Plugin.cpp.o"
  "CMakeFiles/fitsformat_core.dir/Plugin.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/PluginMain.cpp.o"
  "CMakeFiles/fitsformat_core.dir/PluginMain.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/SuiteRef.cpp.o"
  "CMakeFiles/fitsformat_core.dir/SuiteRef.cpp.o.d"
  "CMakeFiles/fitsformat_core.dir/__/support/Platform.cpp.o"
  "CMakeFiles/fitsformat_core.dir/__/support/Platform.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/fitsformat_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
