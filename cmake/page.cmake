# The page's files: built from ui/ with npm and embedded in the program as a Brotli table.
# Expects QB_BROTLI_ENCODER and QB_BROTLI_DECODER (the libraries to link) and QB_BUILD_TOOL_RUNNER
# (empty, or what runs a program built here on the build machine).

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
target_link_libraries(quillbay_embed_page PRIVATE ${QB_BROTLI_ENCODER})

set(qb_embedded_page "${CMAKE_BINARY_DIR}/generated/embedded_page.cpp")
add_custom_command(
  OUTPUT "${qb_embedded_page}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND ${QB_BUILD_TOOL_RUNNER} "$<TARGET_FILE:quillbay_embed_page>" "${qb_page_dist}"
          "${qb_embedded_page}"
  DEPENDS quillbay_embed_page ${qb_page_stamp} ${qb_page_inputs}
  COMMENT "Embedding the page's files"
  VERBATIM)

# The embedded files, shared by the program and the tests (app/assets.cpp, their lookup, is
# compiled into each).
add_library(quillbay_page STATIC "${qb_embedded_page}")
target_include_directories(quillbay_page PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(quillbay_page PUBLIC ${QB_BROTLI_DECODER})

