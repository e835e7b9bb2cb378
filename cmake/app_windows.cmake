# The Windows program: one quillbay.exe holding the command line door and the loopback door that
# serves the page to an app-mode browser window. The page is embedded as on Linux; the tool that
# embeds it is built for Windows too and runs under Wine.
set(QB_BROTLI_ENCODER qb_brotli)
set(QB_BROTLI_DECODER qb_brotli)
set(QB_BUILD_TOOL_RUNNER ${CMAKE_CROSSCOMPILING_EMULATOR})
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)

# Wide-character entry (wmain), so arguments arrive whole, whatever the ANSI code page.
target_link_options(quillbay PRIVATE -municode)

function(quillbay_app_tests)
  if(TARGET quillbay_tests)
    target_sources(quillbay_tests PRIVATE "${CMAKE_SOURCE_DIR}/app/assets.cpp"
      "${CMAKE_SOURCE_DIR}/app/message_buttons.cpp" "${CMAKE_SOURCE_DIR}/app/start_path.cpp")
    target_link_libraries(quillbay_tests PRIVATE quillbay_page)
  endif()
endfunction()
cmake_language(DEFER CALL quillbay_app_tests)

file(GLOB qb_windows_door_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/win32/*.cpp")
target_sources(quillbay PRIVATE ${qb_windows_door_sources})
