# A gauge's checks listed, one loaded and one stored on the lab server, at
# 10 000 to 1 000 000 checks, each against a bare QSqlQuery of the same
# statement. Needs PostgreSQL's server programs; starts a server of its own.
# Run by hand: bench_serwer_sprawdzenia [checks...] (never by ctest).
if(TARGET tarvena_pgserver)
  add_executable(bench_serwer_sprawdzenia ${CMAKE_CURRENT_LIST_DIR}/bench_serwer_sprawdzenia.cpp)
  target_link_libraries(bench_serwer_sprawdzenia PRIVATE tarvena_pgserver)
  target_compile_options(bench_serwer_sprawdzenia PRIVATE -Wall -Wextra)
endif()
