# add_module_layer(<target> <kind> <sources>...)
#
# One layer of the module as a library. Its folder is an include directory
# only for the targets that link it, so a layer sees the layers it links
# (those beneath it) and the interface headers, and an include that runs
# upward does not compile.
function(add_module_layer target kind)
  add_library(${target} ${kind} ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  use_module_compiler(${target})
endfunction()

# use_module_compiler(<target>): compiles and links the target with the
# module's compiler where it has one of its own (FITS_MODULE_COMPILER_LAUNCHER,
# set by the Windows toolchain), for everything that goes into a module.
function(use_module_compiler target)
  if(FITS_MODULE_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES
      C_COMPILER_LAUNCHER ${FITS_MODULE_COMPILER_LAUNCHER}
      CXX_COMPILER_LAUNCHER ${FITS_MODULE_COMPILER_LAUNCHER}
      CXX_LINKER_LAUNCHER ${FITS_MODULE_COMPILER_LAUNCHER})
  endif()
endfunction()
