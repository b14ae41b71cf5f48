# qorv_library(NAME DIRS dir... [EXCLUDE file...] LIBS lib...)
# Builds a static library from every source below the given folders, so that adding a file needs
# no edit here.
function(qorv_library name)
  cmake_parse_arguments(Q "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS Q_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x IN LISTS Q_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${x})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int qorvEmpty = 0; }\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${Q_LIBS})
endfunction()

# qorv_test_folder(NAME DIR LIBS lib...)
# One GoogleTest executable per test folder, every *.cpp below it.
function(qorv_test_folder name dir)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE qorv_testharness ${Q_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # NO_PRETTY_VALUES: a parameterised case keeps the name its generator gives it; otherwise
  # CMake glues gtest's printout of the parameter (raw bytes for a struct) onto the test name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300)
endfunction()

# qorv_module(NAME DEFINE MACRO SOURCES file... LIBS lib...)
# A module loaded at run time by qorv_platform (see platform/core/ModuleLoader.h): built beside
# the app, copied beside the test and benchmark programs, always built with qorv_platform, whose
# code finds its file name in MACRO.
function(qorv_module name)
  cmake_parse_arguments(Q "" "DEFINE" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${Q_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${Q_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  foreach(dir tests bench)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${CMAKE_BINARY_DIR}/${dir}/)
  endforeach()
  target_compile_definitions(qorv_platform PRIVATE ${Q_DEFINE}="$<TARGET_FILE_NAME:${name}>")
  add_dependencies(qorv_platform ${name})
endfunction()
