# Moving a data folder of years of checks to the lab server and back, each
# against the server's own bulk path for the same rows (COPY through psql).
# Needs PostgreSQL's server programs; starts a server of its own.
# Run by hand: bench_serwer [checks...] (never by ctest).
if(TARGET tarvena_pgserver)
  add_executable(bench_serwer ${CMAKE_CURRENT_LIST_DIR}/bench_serwer.cpp)
  target_link_libraries(bench_serwer PRIVATE tarvena_pgserver)
  target_include_directories(bench_serwer PRIVATE ${PROJECT_SOURCE_DIR}/tests/store)
  target_compile_options(bench_serwer PRIVATE -Wall -Wextra)
endif()
