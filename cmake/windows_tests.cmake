# Tests that drive the Linux layer through real trees, processes and sockets with POSIX calls;
# the Windows build runs the rest of the suite and the win32_ tests of its own readers.
set(qb_posix_tests
  app_loopback_test.cpp app_window_test.cpp
  search_files_test.cpp)
foreach(t ${qb_posix_tests})
  list(REMOVE_ITEM QUILLBAY_TEST_SOURCES "${CMAKE_SOURCE_DIR}/tests/${t}")
endforeach()
