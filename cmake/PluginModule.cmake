# add_plugin_module(<target> <version-script> <sources>...)
#
# Builds a host-loadable module with the .kvf suffix that exports only what
# its export list names: on ELF a shared object with the version script
# NAME.map; on Windows a DLL with the module-definition file NAME.def beside
# it, which also gives the export directory its name and the ordinals. The
# C++ runtime is linked in statically so that the module's replaced
# allocation operators serve every allocation inside it and never one of
# the host process.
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
    target_link_options(${target} PRIVATE -static -Wl,--no-undefined)
  else()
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
