# cmake -DPROGRAM=<test program> -DOUTPUT=<file> -DLABELS=<label> -DENVIRONMENT=<NAME=value> -DTIMEOUT=<s>
#       -P GTestSuites.cmake
# Writes the CTest tests of one test program: one test per GoogleTest suite,
# which runs the suite's tests in one process (--gtest_filter=<suite>.*).
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_FILE ${OUTPUT}.list ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}): ${errors}")
endif()
# Suite lines start at the margin ("Suite." or "Suite.  # TypeParam = ..."); test lines are indented.
file(STRINGS ${OUTPUT}.list lines REGEX "^[^ ]")
file(REMOVE ${OUTPUT}.list)
set(content "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND content
      "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${ENVIRONMENT}]==] "
      "LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.new "${content}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
