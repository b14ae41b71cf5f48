# Build cost. The libraries are unity builds: a dozen files compiled as one, so the headers they
# share and the templates they instantiate are compiled once per batch instead of once per file;
# a batch of 12 still leaves the biggest library in several pieces for two cores. The test programs
# are batched too, in smaller batches: each of their files parses GoogleTest, Qt and the harness,
# and a big batch would make one huge file that keeps one core busy after the other is done. The headers
# nearly every file includes are precompiled once in qorv_platform, reused by the other libraries
# and the app, and once more with GoogleTest in qorv_testharness for the test programs. The set is
# kept small on purpose: each compile maps the whole precompiled header and pays for its pages, so
# a header with the widget and painting classes cost more than it saved.
option(QORV_UNITY "Compile the libraries in batches (unity builds)" ON)
set(QORV_UNITY_BATCH 12)
set(QORV_TEST_UNITY_BATCH 6)
set(QORV_PCH_HEADERS
  <algorithm> <functional> <memory> <optional> <vector>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QObject> <QPointer> <QString> <QStringList> <QUrl>)

# qorv_automoc(TARGET file...): moc runs for a target only when one of its files declares a
# Q_OBJECT or Q_GADGET class; otherwise it would scan every file and compile an empty result.
function(qorv_automoc target)
  foreach(f IN LISTS ARGN)
    file(STRINGS ${f} hits REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
    if(hits)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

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
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QORV_UNITY} UNITY_BUILD_BATCH_SIZE ${QORV_UNITY_BATCH})
  qorv_automoc(${name} ${srcs})
endfunction()

# qorv_reuse_pch(TARGET... FROM origin): the targets compile with origin's precompiled header.
# Their compile options and the definitions the header sees must match origin's; GCC says
# (-Winvalid-pch) when they do not and then parses the header as usual.
function(qorv_reuse_pch)
  cmake_parse_arguments(Q "" "FROM" "" ${ARGN})
  foreach(t IN LISTS Q_UNPARSED_ARGUMENTS)
    target_precompile_headers(${t} REUSE_FROM ${Q_FROM})
  endforeach()
endfunction()

# qorv_test_code(TARGET...): test code (the harness, the rules, the test programs) is compiled
# without optimisation in the sanitizer build, and with AddressSanitizer but not
# UndefinedBehaviorSanitizer. The code under test keeps -O1 and both sanitizers there, where the
# checks run at a usable speed. The tests' own bodies, heavy with GoogleTest's macros, take twice as
# long to compile optimised and run no faster for it; UndefinedBehaviorSanitizer's checks in them
# (overflow and casts in a test's own arithmetic) cost over a third of their compile time, while
# AddressSanitizer, which catches a test using a widget or screen the app already freed, stays. Every
# target that shares the harness's precompiled header must carry the same options.
function(qorv_test_code)
  if(QORV_SANITIZE)
    foreach(t IN LISTS ARGN)
      target_compile_options(${t} PRIVATE -O0 -fno-sanitize=undefined)
    endforeach()
  endif()
endfunction()

# qorv_test_folder(NAME DIR [TIMEOUT seconds] [SHARDS n] [COST n] LIBS lib... [ALONE case...])
# One GoogleTest executable per test folder, every *.cpp below it, registered with CTest twice:
# - label `case`: every test case in a process of its own, named Suite.Case, so that one case can be
#   run by name (ctest -R) and no case sees what another left in its process (scripts/stress);
# - label `program`: the whole program in SHARDS processes (GoogleTest's own sharding), which is how
#   scripts/test runs it: each process pays the program's start once (the sanitizers' runtime, Qt,
#   the fonts) instead of once per case, and the shards let a long program use more than one core.
# Tests added beside these with add_test carry both labels (qorv_both_labels).
#
# ALONE names cases (whole names, no patterns) that each run as a program of their own, out of the
# shards: a check that takes minutes would otherwise fall into some shard that then runs last of all
# on a two-core machine. They are started first (COST), the shards with COST start before the rest.
function(qorv_test_folder name dir)
  cmake_parse_arguments(Q "" "TIMEOUT;SHARDS;COST" "LIBS;ALONE" ${ARGN})
  if(NOT Q_TIMEOUT)
    set(Q_TIMEOUT 300)
  endif()
  if(NOT Q_SHARDS)
    set(Q_SHARDS 1)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  add_executable(${name} ${srcs})
  qorv_automoc(${name} ${srcs} ${headers})
  target_link_libraries(${name} PRIVATE qorv_testharness ${Q_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  qorv_reuse_pch(${name} FROM qorv_testharness)
  qorv_test_code(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QORV_UNITY} UNITY_BUILD_BATCH_SIZE ${QORV_TEST_UNITY_BATCH})
  # A batch includes its test files as headers, and GCC then warns about every test whose fixture
  # is file-private (anonymous namespace), which is exactly where a test file's fixture belongs.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # NO_PRETTY_VALUES: a parameterised case keeps the name its generator gives it; otherwise
  # CMake glues gtest's printout of the parameter (raw bytes for a struct) onto the test name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${Q_TIMEOUT} LABELS case)
  # A shard holds about 1/SHARDS of the cases, and the long ones may fall together.
  math(EXPR whole_timeout "${Q_TIMEOUT} * 3")
  math(EXPR last "${Q_SHARDS} - 1")
  set(others "")
  if(Q_ALONE)
    list(JOIN Q_ALONE ":" alone)
    set(others "--gtest_filter=-${alone}")
  endif()
  if(NOT Q_COST)
    set(Q_COST 0)
  endif()
  foreach(i RANGE ${last})
    set(test ${name}.Shard${i}of${Q_SHARDS})
    # --gtest_brief: a passing program prints one line, a failing one its failures in full.
    add_test(NAME ${test} COMMAND ${name} --gtest_brief=1 ${others})
    set_tests_properties(${test} PROPERTIES LABELS program TIMEOUT ${whole_timeout} COST ${Q_COST}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${Q_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
  foreach(case IN LISTS Q_ALONE)
    add_test(NAME ${name}.${case} COMMAND ${name} --gtest_brief=1 --gtest_filter=${case})
    set_tests_properties(${name}.${case} PROPERTIES LABELS program TIMEOUT ${whole_timeout} COST 1000)
  endforeach()
endfunction()

# qorv_both_labels(TEST...): a test registered by hand runs in both ways of running the suite.
function(qorv_both_labels)
  set_tests_properties(${ARGN} PROPERTIES LABELS "case;program")
endfunction()

# qorv_module(NAME DEFINE MACRO LOADER file SOURCES file... LIBS lib...)
# A module loaded at run time by qorv_platform (see platform/core/ModuleLoader.h): built beside
# the app, copied beside the test and benchmark programs, always built with qorv_platform, whose
# LOADER file finds its file name in MACRO. Only that file is given MACRO, so that the library's
# precompiled header stays usable by the others.
function(qorv_module name)
  cmake_parse_arguments(Q "" "DEFINE;LOADER" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${Q_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${Q_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  foreach(dir tests bench)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${CMAKE_BINARY_DIR}/${dir}/)
  endforeach()
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/${Q_LOADER} APPEND PROPERTY
               COMPILE_DEFINITIONS ${Q_DEFINE}="$<TARGET_FILE_NAME:${name}>")
  add_dependencies(qorv_platform ${name})
endfunction()
