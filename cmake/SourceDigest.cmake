# cmake -DROOT=<folder> -DOUTPUT=<header> -DNAME=<macro> -P SourceDigest.cmake
# Writes a header defining NAME as the SHA-256 of every .cpp, .h and .inc below ROOT
# (their paths relative to ROOT and their contents), so the digest is the same
# in any checkout. The header is rewritten only when the digest changes.
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h ${ROOT}/*.inc)
list(SORT files)
set(text "")
foreach(f IN LISTS files)
  file(SHA256 ${ROOT}/${f} h)
  string(APPEND text "${f} ${h}\n")
endforeach()
string(SHA256 digest "${text}")
file(WRITE ${OUTPUT}.new "#pragma once\n#define ${NAME} \"${digest}\"\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
