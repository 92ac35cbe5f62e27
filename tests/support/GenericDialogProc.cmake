# The exported dialog procedure, called in the built module over the stand-in
# window system, which the module finds among this program's exports.
add_fits_test(generic_dialog_proc_test ${CMAKE_CURRENT_LIST_DIR}/GenericDialogProcTest.cpp)
set_target_properties(generic_dialog_proc_test PROPERTIES ENABLE_EXPORTS ON)
target_include_directories(generic_dialog_proc_test PRIVATE ${CMAKE_SOURCE_DIR}/support)
target_link_libraries(generic_dialog_proc_test PRIVATE host_stand_in_windows ${CMAKE_DL_LIBS})
target_compile_definitions(generic_dialog_proc_test PRIVATE FITS_MODULE_PATH="$<TARGET_FILE:FitsFormat>")
add_dependencies(generic_dialog_proc_test FitsFormat)

# The module's window calls themselves, compiled into a program that
# publishes the stand-in window system.
add_fits_test(platform_window_test ${CMAKE_CURRENT_LIST_DIR}/PlatformWindowTest.cpp
  ${CMAKE_SOURCE_DIR}/support/PlatformWindowStandIn.cpp)
set_target_properties(platform_window_test PROPERTIES ENABLE_EXPORTS ON)
target_include_directories(platform_window_test PRIVATE ${CMAKE_SOURCE_DIR}/support)
target_link_libraries(platform_window_test PRIVATE host_stand_in_windows ${CMAKE_DL_LIBS})
