# cmake -DFOLDER=<folder under src> -DSOURCES=<file|file|...> -DLAYERS=<layer|layer|...> -DSTAMP=<file>
#       -P CheckLayers.cmake
# Fails when a source of the folder includes a header of a folder that is not
# below it: a peer of its own layer or anything above. LAYERS lists the layers
# bottom up; the folders of one layer are separated by commas. A folder may
# include its own headers and those of every layer below its own. Includes of
# folders the layers do not name (Qt, the standard library) are not checked.
string(REPLACE "|" ";" layers "${LAYERS}")
string(REPLACE "|" ";" sources "${SOURCES}")
string(REGEX REPLACE "/.*" "" own "${FOLDER}")

set(index 0)
set(ownLayer -1)
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(f IN LISTS folders)
    set(layer_of_${f} ${index})
    if(f STREQUAL own)
      set(ownLayer ${index})
    endif()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
if(ownLayer EQUAL -1)
  message(FATAL_ERROR "The folder ${FOLDER} is in no layer of src/CMakeLists.txt (RRS_LAYERS): add it to one.")
endif()

set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(([^\"/]+)/[^\"]*)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    if(target STREQUAL own OR NOT DEFINED layer_of_${target})
      continue()
    endif()
    if(layer_of_${target} EQUAL ownLayer)
      string(APPEND faults "  ${source}: includes ${header}, of ${target}, a peer of ${own} in its layer\n")
    elseif(layer_of_${target} GREATER ownLayer)
      string(APPEND faults "  ${source}: includes ${header}, of ${target}, a layer above ${own}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE "|" "\n  " shown "${LAYERS}")
  message(FATAL_ERROR "${FOLDER} includes what is not below it:\n${faults}"
                      "The layers, bottom up (src/README.md):\n  ${shown}")
endif()
file(TOUCH "${STAMP}")
