# The review dialog's export and About commands in the real plug-in, against the test automation
# server (Wine, under Xvfb).
korvo_add_unit_test(review_export_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReviewExportTest.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/ReviewDialogDriver.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/ReviewAutoConfirm.cpp
  LIBS user32 gdi32 comctl32)
add_dependencies(review_export_tests KorvoQASpellerH_sl_SI korvo_test_automation)
target_compile_definitions(review_export_tests PRIVATE
  KORVO_PLUGIN_DLL="$<TARGET_FILE:KorvoQASpellerH_sl_SI>"
  KORVO_TEST_SERVER_DLL_W=L"$<TARGET_FILE:korvo_test_automation>"
  KORVO_TEST_OUTPUT_DIR="${KORVO_TEST_OUTPUT_DIR}")
# Alone: its key presses go to the window in front, which another test's window could be.
set_tests_properties(review_export_tests PROPERTIES
  FIXTURES_REQUIRED "wine;wine_decorated;automation_server" RESOURCE_LOCK automation_server
  RUN_SERIAL TRUE)
