# The Windows program: one quillbay.exe holding the command line door and the loopback door that
# serves the page to an app-mode browser window. The page is embedded as on Linux; the tool that
# embeds it is built for Windows too and runs under Wine.
set(QB_BROTLI_ENCODER qb_brotli)
set(QB_BROTLI_DECODER qb_brotli)
set(QB_BUILD_TOOL_RUNNER ${CMAKE_CROSSCOMPILING_EMULATOR})
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)

# Wide-character entry (wmain), so arguments arrive whole, whatever the ANSI code page.
target_link_options(quillbay PRIVATE -municode)

# Every door is linked into the program: all of app/ and the Windows files beside it.
file(GLOB qb_windows_app_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/*.cpp"
  "${CMAKE_SOURCE_DIR}/app/win32/*.cpp")
list(REMOVE_ITEM qb_windows_app_sources "${CMAKE_SOURCE_DIR}/app/main.cpp"
  "${CMAKE_SOURCE_DIR}/app/cli.cpp")
target_sources(quillbay PRIVATE ${qb_windows_app_sources})
target_link_libraries(quillbay PRIVATE quillbay_page qb_boost bcrypt shell32 shlwapi ole32
  advapi32)
