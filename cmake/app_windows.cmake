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

file(GLOB qb_windows_door_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/win32/*.cpp")
target_sources(quillbay PRIVATE ${qb_shared_door_sources} ${qb_windows_door_sources})
target_link_libraries(quillbay PRIVATE quillbay_page qb_boost bcrypt shell32 shlwapi ole32
  advapi32)
