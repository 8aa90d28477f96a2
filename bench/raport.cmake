# The printed report of a short and a long check rendered to a PDF file.
# Run by hand: bench_raport [repetitions] (never by ctest).
add_executable(bench_raport ${CMAKE_CURRENT_LIST_DIR}/bench_raport.cpp)
target_link_libraries(bench_raport PRIVATE tarvena_core)
target_compile_options(bench_raport PRIVATE -Wall -Wextra)
