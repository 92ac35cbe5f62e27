# The stand-in window system a host publishes to its modules. Programs that
# link it need ENABLE_EXPORTS, so that modules can look it up.
add_library(host_stand_in_windows STATIC ${CMAKE_CURRENT_LIST_DIR}/StandInWindows.cpp)
target_include_directories(host_stand_in_windows PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(host_stand_in_windows PUBLIC host_interface)
