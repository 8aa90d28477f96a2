# The check database at the size a laboratory reaches after years and beyond:
# listing and loading by the index against reading the gauge's lines where
# they were written, after a change against a plain read, and the two
# rewrites against a plain copy.
# Run by hand: bench_sprawdzenia [records...] (never by ctest).
add_executable(bench_sprawdzenia ${CMAKE_CURRENT_LIST_DIR}/bench_sprawdzenia.cpp)
target_link_libraries(bench_sprawdzenia PRIVATE tarvena_core)
target_compile_options(bench_sprawdzenia PRIVATE -Wall -Wextra)
