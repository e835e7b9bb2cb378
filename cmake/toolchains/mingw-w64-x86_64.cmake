# Cross-building Quillbay for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads flavour,
# which has std::thread). Programs built here run on Linux under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(qb_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${qb_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${qb_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${qb_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${qb_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs and build-time tools run under Wine (cmake/wine-run.sh: the prefix WINEPREFIX
# names, or one of its own under the temporary folder), their output passed on when they end.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../wine-emulator.sh)
