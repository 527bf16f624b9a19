# The About dialog under Wine, with a screenshot of each sheet.
korvo_add_unit_test(about_dialog_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AboutDialogTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/about_dialog_tests.rc LIBS korvo_about_win32)
add_dependencies(about_dialog_tests KorvoQASpellerH_sl_SI)
target_compile_definitions(about_dialog_tests PRIVATE
  KORVO_PLUGIN_DLL="$<TARGET_FILE:KorvoQASpellerH_sl_SI>"
  KORVO_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output"
  KORVO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} KORVO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  KORVO_VERSION_PATCH=${PROJECT_VERSION_PATCH} KORVO_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})
# Alone: its screenshots are taken from the screen, where another test's window could cover it.
set_tests_properties(about_dialog_tests PROPERTIES FIXTURES_REQUIRED "wine;wine_decorated"
                                                   FIXTURES_SETUP about_screenshots RUN_SERIAL TRUE)
foreach(sheet contact system comments)
  add_test(NAME about_${sheet}_screenshot_png
           COMMAND ${KORVO_CONVERT} ${CMAKE_BINARY_DIR}/test-output/about-${sheet}.bmp
                   ${CMAKE_BINARY_DIR}/test-output/about-${sheet}.png)
  set_tests_properties(about_${sheet}_screenshot_png PROPERTIES
                       FIXTURES_REQUIRED about_screenshots)
endforeach()
