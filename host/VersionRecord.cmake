# The version record of the stand-in host's executable, and the function that
# publishes it to the module. The executables that link it must set
# ENABLE_EXPORTS so that the module finds that function at run time; the
# linker is told to keep it even when nothing in the executable calls it.
add_library(host_version_record STATIC ${CMAKE_CURRENT_LIST_DIR}/VersionRecord.cpp)
target_include_directories(host_version_record PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(host_version_record PRIVATE host_interface)
target_compile_definitions(host_version_record PRIVATE HOST_FILE_VERSION="${host_file_version}")
target_link_options(host_version_record INTERFACE "LINKER:--undefined=TessaryVersionResource")
