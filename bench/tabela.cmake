# Filling the results table after it had another gauge's shape, against a fresh table.
# Run by hand: bench_tabela [pairs] (never by ctest).
add_executable(bench_tabela ${CMAKE_CURRENT_LIST_DIR}/bench_tabela.cpp)
target_link_libraries(bench_tabela PRIVATE tarvena_core)
target_compile_options(bench_tabela PRIVATE -Wall -Wextra)
