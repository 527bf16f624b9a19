# The progress window through the real plug-in's exports (Wine, under Xvfb).
korvo_add_unit_test(progress_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressWindowTest.cpp
  LIBS user32 gdi32 comctl32)
add_dependencies(progress_window_tests KorvoQASpellerH_sl_SI)
set(KORVO_TEST_OUTPUT_DIR ${CMAKE_BINARY_DIR}/test-output)
target_compile_definitions(progress_window_tests PRIVATE
  KORVO_PLUGIN_DLL="$<TARGET_FILE:KorvoQASpellerH_sl_SI>"
  KORVO_TEST_OUTPUT_DIR="${KORVO_TEST_OUTPUT_DIR}")

# Without a window manager on the X server Wine must draw captions itself, or the screenshot has
# none.
add_test(NAME progress_window_decorations
         COMMAND wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Decorated /d N /f)
set_tests_properties(progress_window_decorations PROPERTIES
  ENVIRONMENT "${KORVO_WINE_ENV}" FIXTURES_SETUP wine_decorated FIXTURES_REQUIRED wine)
# Wine's Marlett (Debian's fonts-wine) in the prefix, which wineboot leaves without it: else the
# caption buttons Wine draws show the letters that stand for their glyphs.
add_test(NAME wine_prefix_fonts
         COMMAND ${CMAKE_COMMAND} -E copy /usr/share/wine/fonts/marlett.ttf
                 ${CMAKE_BINARY_DIR}/wineprefix/drive_c/windows/Fonts/)
set_tests_properties(wine_prefix_fonts PROPERTIES FIXTURES_SETUP wine_decorated
                                                  FIXTURES_REQUIRED wine)
set_tests_properties(progress_window_tests PROPERTIES
  FIXTURES_REQUIRED "wine;wine_decorated")

# The screenshot also as PNG, for viewing.
# ImageMagick's convert comes with scripts/bootstrap.
find_program(KORVO_CONVERT convert REQUIRED)
add_test(NAME progress_window_screenshot_png
         COMMAND ${KORVO_CONVERT} ${KORVO_TEST_OUTPUT_DIR}/progress-window.bmp
                 ${KORVO_TEST_OUTPUT_DIR}/progress-window.png)
set_tests_properties(progress_window_screenshot_png PROPERTIES DEPENDS progress_window_tests
                     FIXTURES_CLEANUP wine_decorated)

# The window class on its own.
korvo_add_unit_test(progress_window_class_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressWindowClassTest.cpp
  LIBS korvo_progress_win32)
