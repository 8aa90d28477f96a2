# The results table and chart of a short and a long check: fill and repaint
# of the main window, and their cost per point.
# Run by hand: bench_widok [repetitions] (never by ctest).
add_executable(bench_widok ${CMAKE_CURRENT_LIST_DIR}/bench_widok.cpp)
target_link_libraries(bench_widok PRIVATE tarvena_core)
target_compile_options(bench_widok PRIVATE -Wall -Wextra)
