target_sources(tarvena_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Chart.cpp ${CMAKE_CURRENT_LIST_DIR}/Chart.h
  ${CMAKE_CURRENT_LIST_DIR}/ChartWidget.cpp ${CMAKE_CURRENT_LIST_DIR}/ChartWidget.h
)
