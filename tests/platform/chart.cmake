tarvena_add_test(test_chart ${CMAKE_CURRENT_LIST_DIR}/test_chart.cpp)
