# What the Windows build takes in place of the Linux libraries. Debian ships no mingw-w64 builds
# of oneTBB, GoogleTest or Brotli, so the parallel header uses its plain-thread back end, and the
# others are built here from sources Debian ships (scripts/bootstrap-windows.sh puts Brotli's in
# .cache/debian-sources/).

set(QB_DEBIAN_SOURCES "${CMAKE_SOURCE_DIR}/.cache/debian-sources" CACHE PATH
  "Unpacked Debian source package of brotli")
foreach(s brotli)
  if(NOT EXISTS "${QB_DEBIAN_SOURCES}/${s}/.unpacked")
    message(FATAL_ERROR "${QB_DEBIAN_SOURCES}/${s} is missing: run scripts/bootstrap-windows.sh")
  endif()
endforeach()

# Windows 10 and later; the wide (UTF-16) forms of every Win32 call.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
  WIN32_LEAN_AND_MEAN)
# One .exe with no DLLs beside it: the C++ runtime, libgcc and winpthreads are linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

# Header-only libraries from the build machine's own Debian packages, reached through a folder
# that holds just them, so the cross compiler never sees the host's C library headers.
set(qb_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${qb_host_headers}")
foreach(h nlohmann boost)
  if(NOT EXISTS "/usr/include/${h}")
    message(FATAL_ERROR "/usr/include/${h} is missing: install Debian's headers of ${h}")
  endif()
  if(NOT EXISTS "${qb_host_headers}/${h}")
    file(CREATE_LINK "/usr/include/${h}" "${qb_host_headers}/${h}" SYMBOLIC)
  endif()
endforeach()
add_library(qb_nlohmann_json INTERFACE)
target_include_directories(qb_nlohmann_json SYSTEM INTERFACE "${qb_host_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS qb_nlohmann_json)

# GoogleTest from Debian's sources package (it names its targets GTest::gtest and GTest::gtest_main).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# Boost.Asio for the loopback door: header-only, from Debian's libboost-dev, over Winsock.
add_library(qb_boost INTERFACE)
target_include_directories(qb_boost SYSTEM INTERFACE "${qb_host_headers}")
target_link_libraries(qb_boost INTERFACE ws2_32 mswsock)

# Brotli: the decoder for the program, the encoder for the build-time tool that embeds the page.
file(GLOB qb_brotli_sources "${QB_DEBIAN_SOURCES}/brotli/c/common/*.c"
  "${QB_DEBIAN_SOURCES}/brotli/c/dec/*.c" "${QB_DEBIAN_SOURCES}/brotli/c/enc/*.c")
add_library(qb_brotli STATIC ${qb_brotli_sources})
target_include_directories(qb_brotli SYSTEM PUBLIC "${QB_DEBIAN_SOURCES}/brotli/c/include")
target_compile_options(qb_brotli PRIVATE -w)
