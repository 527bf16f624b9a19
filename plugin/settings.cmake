# Stored settings and remembered words. Included by plugin/CMakeLists.txt.
add_library(korvo_settings STATIC ${CMAKE_CURRENT_LIST_DIR}/USettingsStore.cpp)
target_link_libraries(korvo_settings PUBLIC korvo_platform korvo_model)
target_include_directories(korvo_settings PUBLIC ${PROJECT_SOURCE_DIR})
korvo_warnings(korvo_settings)
