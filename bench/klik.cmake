# A click on a check, from the file to the painted table and chart, against a
# floor of the same work written apart from the program; and the click after
# the table had another gauge's shape, against a fresh window.
# Run by hand: bench_klik [pairs] (never by ctest).
add_executable(bench_klik ${CMAKE_CURRENT_LIST_DIR}/bench_klik.cpp)
target_link_libraries(bench_klik PRIVATE tarvena_core)
target_compile_options(bench_klik PRIVATE -Wall -Wextra)
