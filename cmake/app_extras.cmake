# The program's own build: the page's files embedded as a Brotli table, the window door
# (GTK 3 + WebKitGTK 4.1) and the loopback door (Boost.Asio, header-only).

pkg_check_modules(QB_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(QB_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(QB_GIO_UNIX REQUIRED IMPORTED_TARGET gio-unix-2.0)
pkg_check_modules(QB_BROTLI_DEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(QB_BROTLI_ENC REQUIRED IMPORTED_TARGET libbrotlienc)
set(QB_BROTLI_ENCODER PkgConfig::QB_BROTLI_ENC)
set(QB_BROTLI_DECODER PkgConfig::QB_BROTLI_DEC)
set(QB_BUILD_TOOL_RUNNER "")

include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)

# ---- the program ------------------------------------------------------------------------------
file(GLOB qb_desktop_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/*.cpp"
  "${CMAKE_SOURCE_DIR}/app/linux/*.cpp")
# The program's own start and its command line door stay out of the module.
list(REMOVE_ITEM qb_desktop_sources "${CMAKE_SOURCE_DIR}/app/main.cpp"
  "${CMAKE_SOURCE_DIR}/app/cli.cpp" "${CMAKE_SOURCE_DIR}/app/linux/entry.cpp")
target_sources(quillbay PRIVATE "${CMAKE_SOURCE_DIR}/app/linux/entry.cpp")
add_library(quillbay_desktop MODULE ${qb_desktop_sources})
set_target_properties(quillbay_desktop PROPERTIES
  OUTPUT_NAME quillbay-desktop
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
set_target_properties(quillbay_page PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(quillbay_desktop PRIVATE quillbay_core quillbay_page PkgConfig::QB_WEBKIT
  PkgConfig::QB_GTK Boost::headers PkgConfig::QB_GIO_UNIX)
# Building the program builds the doors it loads.
add_dependencies(quillbay quillbay_desktop)
