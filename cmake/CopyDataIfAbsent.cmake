# Copies every file of SRC into DST unless DST already has a file of that name.
file(GLOB data_files LIST_DIRECTORIES false "${SRC}/*")
foreach(f IN LISTS data_files)
  get_filename_component(name "${f}" NAME)
  if(NOT EXISTS "${DST}/${name}")
    file(COPY "${f}" DESTINATION "${DST}")
  endif()
endforeach()
