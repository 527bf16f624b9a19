# Stored settings, remembered words and the progress dialog (with its window on Windows).
# Included by plugin/CMakeLists.txt.
add_library(korvo_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/USettingsStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UProgressDialog.cpp
)
if(WIN32)
  target_sources(korvo_settings PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win32/ProgressWindow.cpp)
  target_link_libraries(korvo_settings PUBLIC comctl32 user32 gdi32)
endif()
target_link_libraries(korvo_settings PUBLIC korvo_platform korvo_model)
target_include_directories(korvo_settings PUBLIC ${PROJECT_SOURCE_DIR})
korvo_warnings(korvo_settings)
