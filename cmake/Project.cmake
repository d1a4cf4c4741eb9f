# One library per source folder.
#
# Build time: the sources of a library (and of a test program) are compiled in
# unity batches, so the Qt and GoogleTest headers are read once a batch rather
# than once a file. File-local names must then differ between the files of one
# target (or sit in a namespace named after the file). With unity batches,
# precompiled headers cost more than they save, so they are used only without.
option(RRS_UNITY_BUILD "Compile each library and test program in unity batches" ON)
# Sixteen files a batch: a cold two-core build and test run took 13 min 22 s
# with eight and 9 min 54 s with sixteen.
set(RRS_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
set(RRS_PCH_HEADERS <QString> <QVariant> <QDateTime> <QVector> <QHash> <QStringList> <memory> <vector> <functional>)
set(RRS_WIDGET_PCH_HEADERS ${RRS_PCH_HEADERS} <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QLayout>)
# Test code is compiled for quick builds; the libraries it drives keep their optimisation.
set(RRS_TEST_COMPILE_OPTIONS -O0)

function(rrs_build_speed target)
  if(RRS_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RRS_UNITY_BATCH_SIZE})
  endif()
endfunction()

# The precompiled headers of the test programs, made once (test_main) and reused.
function(rrs_test_pch target)
  if(NOT RRS_UNITY_BUILD)
    target_precompile_headers(${target} REUSE_FROM test_main)
  endif()
endfunction()
# What each library defines, for the check that a test names the libraries it uses.
set(RRS_SYMBOL_DIR ${CMAKE_BINARY_DIR}/symbols)
file(MAKE_DIRECTORY ${RRS_SYMBOL_DIR})

# The include check of a library: before anything of it compiles, its sources
# are read and the build fails on an include of a folder that is not below the
# library's own in RRS_LAYERS (src/CMakeLists.txt). Reruns when a source changes.
function(rrs_check_layers name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_layers.stamp)
  list(JOIN ARGN "|" sources)
  list(JOIN RRS_LAYERS "|" layers)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} "-DSOURCES=${sources}" "-DLAYERS=${layers}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake ${PROJECT_SOURCE_DIR}/src/CMakeLists.txt
    COMMENT "Checking the includes of ${folder} against the layers"
    VERBATIM)
  target_sources(${name} PRIVATE ${stamp})
endfunction()

# rrs_library(name DEPS ... [WIDGETS]): every .cpp and .h of the folder (and its subfolders).
function(rrs_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  rrs_build_speed(${name})
  if(NOT RRS_UNITY_BUILD AND A_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${RRS_WIDGET_PCH_HEADERS})
  elseif(NOT RRS_UNITY_BUILD)
    target_precompile_headers(${name} PRIVATE ${RRS_PCH_HEADERS})
  endif()
  set_property(GLOBAL APPEND PROPERTY RRS_LIBRARIES ${name})
  rrs_check_layers(${name} ${sources})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/library_symbols.sh $<TARGET_FILE:${name}> ${RRS_SYMBOL_DIR}/${name}.syms
    VERBATIM)
endfunction()

# The project libraries a target links, directly or through other project libraries.
function(rrs_linked_libraries out)
  get_property(project GLOBAL PROPERTY RRS_LIBRARIES)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(links ${t} LINK_LIBRARIES)
    if(links)
      list(APPEND todo ${links})
    endif()
  endwhile()
  set(result)
  foreach(t IN LISTS seen)
    if(t IN_LIST project)
      list(APPEND result ${t})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# rrs_tests([FIXTURE station|session|windows] DEPS libraries...)
# One test program for the folder it is called from, named after the folder
# (tests/platform/engine: platform_engine_tests), built from every *_test.cpp
# there. FIXTURE is the layer of tests/support it builds on: none (main() and
# SourceDir only), station (a fresh embedded station per test), session (a
# nurse logged in) or windows (the scripted interaction, windows unloaded at
# the end). DEPS name every project library the tests themselves use: the
# build fails when a test's own code uses one it does not name. ONE_BY_ONE
# names suites whose tests are long: each of their tests is a CTest test of
# its own, so that ctest -j spreads them over the processors.
function(rrs_tests)
  cmake_parse_arguments(A "" "FIXTURE" "DEPS;ONE_BY_ONE" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY RRS_TEST_DEPS ${A_DEPS})
  set_property(DIRECTORY APPEND PROPERTY RRS_TEST_ONE_BY_ONE ${A_ONE_BY_ONE})
  if(A_FIXTURE)
    set_property(DIRECTORY APPEND PROPERTY RRS_TEST_FIXTURES ${A_FIXTURE})
  endif()
  get_property(deferred DIRECTORY PROPERTY RRS_TEST_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY RRS_TEST_DEFERRED TRUE)
    cmake_language(DEFER CALL rrs_make_test_program)
  endif()
endfunction()

# rrs_test(name SOURCES ... DEPS ... [WINDOWS]): the older form. Its sources
# and libraries join the folder's one program (the name is not used).
function(rrs_test name)
  cmake_parse_arguments(A "WINDOWS" "" "SOURCES;DEPS" ${ARGN})
  foreach(s IN LISTS A_SOURCES)
    get_filename_component(s ${s} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY RRS_TEST_SOURCES ${s})
  endforeach()
  rrs_tests(FIXTURE windows DEPS ${A_DEPS})
endfunction()

function(rrs_make_test_program)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "${folder}_tests")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_property(extra DIRECTORY PROPERTY RRS_TEST_SOURCES)
  list(APPEND sources ${extra})
  list(REMOVE_DUPLICATES sources)
  get_property(deps DIRECTORY PROPERTY RRS_TEST_DEPS)
  list(REMOVE_DUPLICATES deps)
  get_property(fixtures DIRECTORY PROPERTY RRS_TEST_FIXTURES)
  # The highest layer asked for.
  set(fixture test_main)
  set(labels unit)
  foreach(layer station session windows)
    if(layer IN_LIST fixtures)
      set(fixture test_${layer})
    endif()
  endforeach()
  if(fixture STREQUAL "test_windows")
    set(labels windows)
  endif()

  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${fixture} ${deps} GTest::gtest)
  rrs_test_pch(${name})
  rrs_build_speed(${name})
  target_compile_options(${name} PRIVATE ${RRS_TEST_COMPILE_OPTIONS})

  # The check of DEPS: the project libraries linked without being named.
  rrs_linked_libraries(linked ${fixture} ${deps})
  set(unnamed)
  foreach(l IN LISTS linked)
    if(NOT l IN_LIST deps)
      list(APPEND unnamed ${l})
    endif()
  endforeach()
  if(unnamed)
    list(JOIN unnamed " " unnamed_text)
    add_custom_command(TARGET ${name} PRE_LINK
      COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/check_test_deps.sh ${name} ${RRS_SYMBOL_DIR} "${unnamed_text}"
              $<TARGET_OBJECTS:${name}>
      COMMAND_EXPAND_LISTS
      VERBATIM)
  endif()

  # One CTest test per GoogleTest suite, run in one process: starting a test
  # program costs more than most of its tests. The list is made when the
  # program is built; ctest -R selects suites, the program's --gtest_filter
  # single tests.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  get_property(oneByOne DIRECTORY PROPERTY RRS_TEST_ONE_BY_ONE)
  list(JOIN oneByOne "," oneByOne)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DOUTPUT=${suites} -DLABELS=${labels}
            "-DONE_BY_ONE=${oneByOne}"
            -DENVIRONMENT=RRS_TEST_STATION_CACHE=${CMAKE_BINARY_DIR}/test-stations -DTIMEOUT=600
            -P ${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include} "if(EXISTS [==[${suites}]==])\n  include([==[${suites}]==])\nelse()\n"
                        "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
