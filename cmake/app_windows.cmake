# The Windows program: one quillbay.exe holding the command line door and the loopback door that
# serves the page to an app-mode browser window. The page is embedded as on Linux; the tool that
# embeds it is built for Windows too and runs under Wine.
set(QB_BROTLI_ENCODER qb_brotli)
set(QB_BROTLI_DECODER qb_brotli)
set(QB_BUILD_TOOL_RUNNER ${CMAKE_CROSSCOMPILING_EMULATOR})
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)

# Wide-character entry (wmain), so arguments arrive whole, whatever the ANSI code page.
target_link_options(quillbay PRIVATE -municode)

# The door code both systems share, and the pure rules of the app window, tested in both builds.
set(qb_shared_door_sources
  "${CMAKE_SOURCE_DIR}/app/app_context.cpp" "${CMAKE_SOURCE_DIR}/app/assets.cpp"
  "${CMAKE_SOURCE_DIR}/app/door_arguments.cpp" "${CMAKE_SOURCE_DIR}/app/loopback_door.cpp"
  "${CMAKE_SOURCE_DIR}/app/door_rules.cpp" "${CMAKE_SOURCE_DIR}/app/http_request_head.cpp"
  "${CMAKE_SOURCE_DIR}/app/http_answer.cpp"
  "${CMAKE_SOURCE_DIR}/app/start_path.cpp" "${CMAKE_SOURCE_DIR}/app/app_mode_browser.cpp")

function(quillbay_app_tests)
  if(TARGET quillbay_tests)
    target_sources(quillbay_tests PRIVATE ${QUILLBAY_APP_TESTED_SOURCES})
    target_link_libraries(quillbay_tests PRIVATE quillbay_page)
  endif()
endfunction()
cmake_language(DEFER CALL quillbay_app_tests)

file(GLOB qb_windows_door_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/win32/*.cpp")
target_sources(quillbay PRIVATE ${qb_shared_door_sources} ${qb_windows_door_sources})
target_link_libraries(quillbay PRIVATE quillbay_page qb_boost bcrypt shell32 shlwapi ole32
  advapi32)

# A stand-in browser for the tests of the app window.
add_executable(quillbay_fake_browser "${CMAKE_SOURCE_DIR}/tests/tools/fake_browser.cpp")
target_link_options(quillbay_fake_browser PRIVATE -municode)
target_link_libraries(quillbay_fake_browser PRIVATE shell32)
function(quillbay_fake_browser_for_tests)
  if(TARGET quillbay_tests)
    add_dependencies(quillbay_tests quillbay_fake_browser)
    target_compile_definitions(quillbay_tests PRIVATE
      QUILLBAY_FAKE_BROWSER="$<TARGET_FILE:quillbay_fake_browser>")
  endif()
endfunction()
cmake_language(DEFER CALL quillbay_fake_browser_for_tests)
