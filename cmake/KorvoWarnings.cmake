# Warnings as errors in our own code.
function(korvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    # GCC 12 reports overlapping copies inside libstdc++'s own string code at -O3 (GCC bug
    # 105329), not in ours.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
