# Readable stack traces: Boost.Stacktrace over GCC's libbacktrace, which reads the
# program's own debug information (file and line in builds with -g or -g1,
# function names from the symbol table otherwise). Boost is told the header's
# full path, so a compiler whose own include path lacks GCC's folder (clang
# for the fuzz targets) still finds it. Without libbacktrace the traces fall
# back to bare addresses through glibc's backtrace().
add_library(cropchain_backtrace INTERFACE)
execute_process(COMMAND gcc -print-file-name=libbacktrace.a OUTPUT_VARIABLE _cc_bt_lib
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND gcc -print-file-name=include/backtrace.h OUTPUT_VARIABLE _cc_bt_header
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
find_path(CROPCHAIN_BOOST_STACKTRACE_INCLUDE boost/stacktrace.hpp)
if(IS_ABSOLUTE "${_cc_bt_lib}" AND EXISTS "${_cc_bt_lib}" AND EXISTS "${_cc_bt_header}"
   AND CROPCHAIN_BOOST_STACKTRACE_INCLUDE)
  # Only the one source that takes traces sees these (cc_stack_trace_source).
  set(CROPCHAIN_BACKTRACE_DEFINITIONS CROPCHAIN_HAVE_LIBBACKTRACE=1 BOOST_STACKTRACE_USE_BACKTRACE
      "BOOST_STACKTRACE_BACKTRACE_INCLUDE_FILE=<${_cc_bt_header}>")
  target_link_libraries(cropchain_backtrace INTERFACE "${_cc_bt_lib}" ${CMAKE_DL_LIBS})
  message(STATUS "Stack traces: libbacktrace (${_cc_bt_lib})")
else()
  message(STATUS "Stack traces: addresses only (no libbacktrace or Boost.Stacktrace)")
endif()

# cc_stack_trace_source(<target> <source>): the source that resolves traces is
# compiled alone (Boost.Stacktrace's headers are large) with the back end's
# definitions.
function(cc_stack_trace_source target source)
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
    SKIP_UNITY_BUILD_INCLUSION ON COMPILE_DEFINITIONS "${CROPCHAIN_BACKTRACE_DEFINITIONS}")
endfunction()
