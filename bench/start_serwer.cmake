# Start-up to the painted register of 5 000 gauges on a bench of the lab
# server, against the same start on a data folder holding them, a fresh
# process for every run. Needs PostgreSQL's server programs; starts a server
# of its own.
# Run by hand: bench_start_serwer [pairs] (never by ctest).
if(TARGET tarvena_pgserver)
  add_executable(bench_start_serwer ${CMAKE_CURRENT_LIST_DIR}/bench_start_serwer.cpp)
  target_link_libraries(bench_start_serwer PRIVATE tarvena_pgserver)
  target_compile_options(bench_start_serwer PRIVATE -Wall -Wextra)
endif()
