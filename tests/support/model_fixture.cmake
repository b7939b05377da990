# The model file builder, on its own: tests, fuzz seeds and benchmarks all use it, and the
# fuzz and benchmark builds do not build the test support library. Included by each of
# them; the first one defines the target.
if(NOT TARGET vorlen_model_fixture)
  find_package(ZLIB REQUIRED)
  add_library(vorlen_model_fixture STATIC
    ${CMAKE_CURRENT_LIST_DIR}/hostile_models.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostile_models.h
    ${CMAKE_CURRENT_LIST_DIR}/model_file_builder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_file_builder.h
  )
  add_library(vorlen::model_fixture ALIAS vorlen_model_fixture)
  target_include_directories(vorlen_model_fixture PUBLIC ${VORLEN_INCLUDE_ROOT})
  target_link_libraries(vorlen_model_fixture PUBLIC ZLIB::ZLIB)
  vorlen_target_defaults(vorlen_model_fixture)
endif()
