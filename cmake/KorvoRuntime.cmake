# Programs that use the real speller find the spelling library and the dictionary beside them, as
# the plug-in does beside itself. korvo_runtime_copy(NAME DIR [PLUGIN]) makes a target NAME that
# copies them from the plug-in's folder into DIR (with PLUGIN the plug-in too, for tests that
# load it from beside themselves as a host does).
function(korvo_runtime_copy name dir)
  cmake_parse_arguments(ARG "PLUGIN" "" "" ${ARGN})
  set(files $<TARGET_FILE:hunspelldll> ${KORVO_PLUGIN_DIR}/sl_SI.aff ${KORVO_PLUGIN_DIR}/sl_SI.dic)
  set(deps hunspelldll korvo_dictionary)
  if(ARG_PLUGIN)
    list(APPEND files $<TARGET_FILE:KorvoQASpellerH_sl_SI>)
    list(APPEND deps KorvoQASpellerH_sl_SI)
  endif()
  add_custom_target(${name} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} ${dir}/
    COMMENT "The spelling library and the dictionary beside the programs in ${dir}")
  add_dependencies(${name} ${deps})
endfunction()
