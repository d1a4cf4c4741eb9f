# One library per source folder; precompiled Qt headers shared by all of them.
set(RRS_PCH_HEADERS <QString> <QVariant> <QDateTime> <QVector> <QHash> <QStringList> <memory> <vector> <functional>)
set(RRS_WIDGET_PCH_HEADERS ${RRS_PCH_HEADERS} <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QLayout>)

# rrs_library(name DEPS ... [WIDGETS]): every .cpp and .h of the folder (and its subfolders).
function(rrs_library name)
  cmake_parse_arguments(A "WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(A_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${RRS_WIDGET_PCH_HEADERS})
  else()
    target_precompile_headers(${name} PRIVATE ${RRS_PCH_HEADERS})
  endif()
endfunction()

# rrs_test(name SOURCES ... DEPS ... [WINDOWS])
# Every test runs on Qt's offscreen platform; tests that show windows carry the label "windows".
function(rrs_test name)
  cmake_parse_arguments(A "WINDOWS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} test_support test_main GTest::gtest)
  target_precompile_headers(${name} REUSE_FROM test_support)
  include(GoogleTest)
  set(labels unit)
  if(A_WINDOWS)
    set(labels windows)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RRS_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS "${labels}" TIMEOUT 300)
endfunction()
