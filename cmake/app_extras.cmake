# The program's own build: the page's files embedded as a Brotli table, the window door
# (GTK 3 + WebKitGTK 4.1) and the loopback door (cpp-httplib).

pkg_check_modules(QB_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(QB_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(QB_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(QB_GIO_UNIX REQUIRED IMPORTED_TARGET gio-unix-2.0)
pkg_check_modules(QB_BROTLI_DEC REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(QB_BROTLI_ENC REQUIRED IMPORTED_TARGET libbrotlienc)

# ---- the page's built files ------------------------------------------------------------------
# By default the page is built from ui/ into this build folder (not ui/dist, so several build
# folders and the page's own engineers never race on one output). A folder of already built files
# can be given instead, e.g. where Node is not available.
set(QUILLBAY_PAGE_DIST "" CACHE PATH "Use this folder of built page files instead of building ui/")

if(QUILLBAY_PAGE_DIST)
  set(qb_page_dist "${QUILLBAY_PAGE_DIST}")
  file(GLOB_RECURSE qb_page_inputs CONFIGURE_DEPENDS "${qb_page_dist}/*")
  set(qb_page_stamp "")
else()
  find_program(QB_NPM npm REQUIRED)
  set(qb_ui "${CMAKE_SOURCE_DIR}/ui")
  set(qb_page_dist "${CMAKE_BINARY_DIR}/page-dist")
  set(qb_page_stamp "${CMAKE_BINARY_DIR}/page-dist.stamp")
  file(GLOB_RECURSE qb_page_sources CONFIGURE_DEPENDS
    "${qb_ui}/src/*" "${qb_ui}/public/*")
  list(FILTER qb_page_sources EXCLUDE REGEX "\\.test\\.tsx?$")
  # The page's package carries a version only for a page built on its own; say when it lags.
  file(READ "${qb_ui}/package.json" qb_ui_package)
  string(JSON qb_ui_version ERROR_VARIABLE qb_ui_version_error GET "${qb_ui_package}" version)
  if(NOT qb_ui_version_error AND NOT qb_ui_version STREQUAL PROJECT_VERSION)
    message(WARNING "ui/package.json has version ${qb_ui_version}; the program is "
                    "${PROJECT_VERSION}, which the page built here shows")
  endif()
  set(qb_page_inputs ${qb_page_sources})
  foreach(f index.html package.json package-lock.json vite.config.ts tsconfig.json)
    if(EXISTS "${qb_ui}/${f}")
      list(APPEND qb_page_inputs "${qb_ui}/${f}")
    endif()
  endforeach()
  # `npm run build` is "tsc --noEmit && vite build"; the extra arguments go to vite. The page
  # shows the program's version, which is written once, in the project() line.
  add_custom_command(
    OUTPUT "${qb_page_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E env "VITE_QUILLBAY_VERSION=${PROJECT_VERSION}"
            "${QB_NPM}" run --silent build -- --outDir "${qb_page_dist}" --emptyOutDir
            --logLevel warn
    COMMAND "${CMAKE_COMMAND}" -E touch "${qb_page_stamp}"
    WORKING_DIRECTORY "${qb_ui}"
    DEPENDS ${qb_page_inputs}
    COMMENT "Building the page (ui/)"
    VERBATIM)
endif()

add_executable(quillbay_embed_page app/tools/embed_page.cpp)
target_link_libraries(quillbay_embed_page PRIVATE PkgConfig::QB_BROTLI_ENC)

set(qb_embedded_page "${CMAKE_BINARY_DIR}/generated/embedded_page.cpp")
add_custom_command(
  OUTPUT "${qb_embedded_page}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND quillbay_embed_page "${qb_page_dist}" "${qb_embedded_page}"
  DEPENDS quillbay_embed_page ${qb_page_stamp} ${qb_page_inputs}
  COMMENT "Embedding the page's files"
  VERBATIM)

# The embedded files, shared by the program and the tests (app/assets.cpp, their lookup, is
# compiled into each).
add_library(quillbay_page STATIC "${qb_embedded_page}")
target_include_directories(quillbay_page PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(quillbay_page PUBLIC PkgConfig::QB_BROTLI_DEC)

# ---- the program ------------------------------------------------------------------------------
file(GLOB qb_desktop_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/*.cpp")
list(REMOVE_ITEM qb_desktop_sources "${CMAKE_SOURCE_DIR}/app/main.cpp"
  "${CMAKE_SOURCE_DIR}/app/cli.cpp")
add_library(quillbay_desktop MODULE ${qb_desktop_sources})
set_target_properties(quillbay_desktop PROPERTIES
  OUTPUT_NAME quillbay-desktop
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
set_target_properties(quillbay_page PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(quillbay_desktop PRIVATE quillbay_core quillbay_page PkgConfig::QB_WEBKIT
  PkgConfig::QB_GTK PkgConfig::QB_HTTPLIB PkgConfig::QB_GIO_UNIX)
# Building the program builds the doors it loads.
add_dependencies(quillbay quillbay_desktop)

# ---- tests of app/ code -----------------------------------------------------------------------
# The test executable is defined after this file is included; add to it once it exists.
function(quillbay_app_tests)
  if(TARGET quillbay_tests)
    target_sources(quillbay_tests PRIVATE "${CMAKE_SOURCE_DIR}/app/assets.cpp"
      "${CMAKE_SOURCE_DIR}/app/message_buttons.cpp" "${CMAKE_SOURCE_DIR}/app/start_path.cpp")
    target_link_libraries(quillbay_tests PRIVATE quillbay_page PkgConfig::QB_BROTLI_ENC)
    find_program(QB_XVFB_RUN xvfb-run)
    if(QB_XVFB_RUN)
      target_compile_definitions(quillbay_tests PRIVATE QUILLBAY_XVFB_RUN="${QB_XVFB_RUN}")
    endif()
  endif()
endfunction()
cmake_language(DEFER CALL quillbay_app_tests)
