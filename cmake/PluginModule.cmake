# add_plugin_module(<target> <version-script> <sources>...)
#
# Builds a host-loadable module with the .kvf suffix that exports only what
# its export list names: on ELF a shared object with the version script
# NAME.map; on Windows a DLL with the module-definition file NAME.def beside
# it, which also gives the export directory its name and the ordinals. The
# C++ runtime is linked in statically so that the module's replaced
# allocation operators serve every allocation inside it and never one of
# the host process. On ELF, where no loader calls DllMain, the module's own
# constructor and destructor deliver its load notifications.
function(add_plugin_module target version_script)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".kvf"
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  use_module_compiler(${target})
  if(WIN32)
    string(REGEX REPLACE "\\.map$" ".def" definitions ${version_script})
    target_sources(${target} PRIVATE ${definitions})
    # The runtime's unwinder creates its semaphores through the module's
    # runtime layer, which closes them on unload (ModuleRuntimeWin32.cpp).
    # No time of the build in the file's headers.
    target_link_options(${target} PRIVATE -static -Wl,--no-undefined -Wl,--wrap=_imp__CreateSemaphoreW@16
      -Wl,--no-insert-timestamp)
    # The file that is shipped: stripped, its debug information in
    # NAME.kvf.debug beside it, which .gnu_debuglink names. objcopy writes
    # the time of SOURCE_DATE_EPOCH into the headers it writes anew.
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
      COMMAND ${objcopy} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
      VERBATIM)
  else()
    set(load_notification ${PROJECT_SOURCE_DIR}/plugin/LoadNotificationStandIn.cpp)
    target_sources(${target} PRIVATE ${load_notification})
    set_source_files_properties(${load_notification} TARGET_DIRECTORY ${target} PROPERTIES
      INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/support;${PROJECT_SOURCE_DIR}/interface")
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${version_script})
    target_link_options(${target} PRIVATE
      -static-libstdc++ -static-libgcc
      -Wl,--version-script=${version_script})
    # Clang's sanitizer and fuzzer runtimes live in the program that loads
    # the module, so their symbols stay undefined in the fuzz tree.
    if(NOT FITS_FUZZ)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()
