# The print preview of a long rough check opened and zoomed, against the
# page's items painted plainly apart from the program.
# Run by hand: bench_podglad [pairs] (never by ctest).
add_executable(bench_podglad ${CMAKE_CURRENT_LIST_DIR}/bench_podglad.cpp)
target_link_libraries(bench_podglad PRIVATE tarvena_core)
target_compile_options(bench_podglad PRIVATE -Wall -Wextra)
