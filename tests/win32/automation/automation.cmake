# The test automation server (never shipped) and the export tests against it.
add_library(korvo_test_automation SHARED ${CMAKE_CURRENT_LIST_DIR}/TestAutomationServer.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/TestAutomationServer.def)
set_target_properties(korvo_test_automation PROPERTIES PREFIX "" IMPORT_PREFIX "")
target_link_libraries(korvo_test_automation PRIVATE ole32 oleaut32 uuid user32 advapi32)
korvo_warnings(korvo_test_automation)
korvo_test_folder(korvo_test_automation)

korvo_add_unit_test(automation_export_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AutomationExportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ExportBindingTest.cpp
  LIBS korvo_review_export_win32 korvo_review_export_binding)
add_dependencies(automation_export_tests korvo_test_automation)
target_compile_definitions(automation_export_tests PRIVATE
  KORVO_TEST_SERVER_DLL_W=L"$<TARGET_FILE:korvo_test_automation>")
# The server's registration and the clipboard are the prefix's, one test program at a time.
set_tests_properties(automation_export_tests PROPERTIES RESOURCE_LOCK automation_server)
# The suite unregisters the server when it ends; this takes it away too when a crash kept the
# suite from doing so.
add_test(NAME automation_server_unregister
         COMMAND wine regsvr32 /s /u $<TARGET_FILE:korvo_test_automation>)
set_tests_properties(automation_server_unregister PROPERTIES ENVIRONMENT "${KORVO_WINE_ENV}"
                     TIMEOUT 60 FIXTURES_CLEANUP automation_server FIXTURES_REQUIRED wine)
set_tests_properties(automation_export_tests PROPERTIES FIXTURES_REQUIRED "wine;automation_server")
