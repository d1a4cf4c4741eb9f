# cmake -DPROGRAM=<test program> -DOUTPUT=<file> -DLABELS=<label> -DENVIRONMENT=<NAME=value> -DTIMEOUT=<s>
#       [-DONE_BY_ONE=<suite>,<suite>...] -P GTestSuites.cmake
# Writes the CTest tests of one test program: one test per GoogleTest suite,
# which runs the suite's tests in one process (--gtest_filter=<suite>.*); a
# suite named in ONE_BY_ONE has one test per test instead, started before the
# others (their cost), since each is long.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_FILE ${OUTPUT}.list ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}): ${errors}")
endif()
string(REPLACE "," ";" oneByOne "${ONE_BY_ONE}")
# Suite lines start at the margin ("Suite." or "Suite.  # TypeParam = ..."); test lines are indented
# ("  Test" or "  Test/0  # GetParam() = ...").
file(STRINGS ${OUTPUT}.list lines)
file(REMOVE ${OUTPUT}.list)
set(content "")
set(suite "")
macro(add_one name filter cost)
  string(APPEND content
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${ENVIRONMENT}]==] "
    "LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT} COST ${cost})\n")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    if(NOT suite IN_LIST oneByOne)
      add_one(${suite} "${suite}.*" 0)
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND suite IN_LIST oneByOne)
    add_one("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}" 1000)
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "${content}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
