# The export of word lists to the clipboard, Word and Excel (automation by late binding).
add_library(korvo_review_export_win32 STATIC ${CMAKE_CURRENT_LIST_DIR}/UWordListAutomation.cpp)
target_include_directories(korvo_review_export_win32 PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvo_review_export_win32 PUBLIC ole32 oleaut32 uuid user32)
korvo_warnings(korvo_review_export_win32)

# The review dialog's export and About requests bound to the above and to the About box.
add_library(korvo_review_export_binding STATIC ${CMAKE_CURRENT_LIST_DIR}/UReviewExportBinding.cpp)
target_link_libraries(korvo_review_export_binding PUBLIC korvo_review korvo_review_export_win32
                                                         korvo_about_win32)
korvo_warnings(korvo_review_export_binding)
