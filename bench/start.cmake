# Start-up to a painted window with an empty register, against a bare
# QMainWindow with a QTreeWidget, a fresh process for every run.
# Run by hand: bench_start [pairs] (never by ctest).
add_executable(bench_start ${CMAKE_CURRENT_LIST_DIR}/bench_start.cpp)
target_link_libraries(bench_start PRIVATE tarvena_core)
target_compile_options(bench_start PRIVATE -Wall -Wextra)
