
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/plugin/BrokerErrorMap.cpp" "plugin/CMakeFiles/fitsformat_core.dir/BrokerErrorMap.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/BrokerErrorMap.cpp.o.d"
  "/work/main/plugin/DllMain.cpp" "plugin/CMakeFiles/fitsformat_core.dir/DllMain.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/DllMain.cpp.o.d"
  "/work/main/plugin/FitsFormatPlugin.cpp" "plugin/CMakeFiles/fitsformat_core.dir/FitsFormatPlugin.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/FitsFormatPlugin.cpp.o.d"
  "/work/main/plugin/FormatPlugin.cpp" "plugin/CMakeFiles/fitsformat_core.dir/FormatPlugin.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/FormatPlugin.cpp.o.d"
  "/work/main/plugin/ModuleState.cpp" "plugin/CMakeFiles/fitsformat_core.dir/ModuleState.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/ModuleState.cpp.o.d"
  "/work/main/plugin/Plugin.cpp" "plugin/CMakeFiles/fitsformat_core.dir/Plugin.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/Plugin.cpp.o.d"
  "/work/main/plugin/PluginMain.cpp" "plugin/CMakeFiles/fitsformat_core.dir/PluginMain.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/PluginMain.cpp.o.d"
  "/work/main/plugin/SuiteRef.cpp" "plugin/CMakeFiles/fitsformat_core.dir/SuiteRef.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/SuiteRef.cpp.o.d"
  "/work/main/support/Platform.cpp" "plugin/CMakeFiles/fitsformat_core.dir/__/support/Platform.cpp.o" "gcc" "plugin/CMakeFiles/fitsformat_core.dir/__/support/Platform.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
