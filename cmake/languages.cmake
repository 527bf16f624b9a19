# The languages a plug-in can be built for, one row each. The build makes the plug-in of one
# language, chosen with -DKORVO_LANGUAGE=<code> (default sl_SI); everything that differs between
# languages comes from this table and nothing else.
#
# code | function name the host shows | language name in the version resource | dictionary base
# name (<name>.aff, <name>.dic) | Debian package of the dictionary | settings file name (the word
# file is the same name + ".items"), so that languages never share remembered words
set(KORVO_LANGUAGE_TABLE
  "sl_SI|Slovenian|Slovenian|sl_SI|hunspell-sl|KorvoQASpellerF1.cfg"
  "hr_HR|Croatian|Croatian|hr_HR|hunspell-hr|KorvoQASpellerF1_hr_HR.cfg"
  "de_DE|German|German|de_DE|hunspell-de-de|KorvoQASpellerF1_de_DE.cfg"
  "en_US|English|English (United States)|en_US|hunspell-en-us|KorvoQASpellerF1_en_US.cfg"
)

set(KORVO_LANGUAGE "sl_SI" CACHE STRING "Language of the plug-in (a code from cmake/languages.cmake)")

set(_korvo_codes)
set(_korvo_row)
foreach(row IN LISTS KORVO_LANGUAGE_TABLE)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 code)
  list(APPEND _korvo_codes ${code})
  if(code STREQUAL KORVO_LANGUAGE)
    set(_korvo_row "${fields}")
  endif()
endforeach()
set_property(CACHE KORVO_LANGUAGE PROPERTY STRINGS ${_korvo_codes})
if(NOT _korvo_row)
  list(JOIN _korvo_codes ", " known)
  message(FATAL_ERROR "KORVO_LANGUAGE=${KORVO_LANGUAGE} is not in cmake/languages.cmake (known: ${known})")
endif()

list(GET _korvo_row 1 KORVO_FUNCTION_NAME)
list(GET _korvo_row 2 KORVO_LANGUAGE_NAME)
list(GET _korvo_row 3 KORVO_DICTIONARY)
list(GET _korvo_row 4 KORVO_DICTIONARY_PACKAGE)
list(GET _korvo_row 5 KORVO_SETTINGS_FILE)
if(NOT KORVO_FUNCTION_NAME MATCHES "^[ -~]+$")
  # The host reads the name as 8-bit text in its own code page: only ASCII is the same in all.
  message(FATAL_ERROR "the function name of ${KORVO_LANGUAGE} must be ASCII")
endif()
set(KORVO_PLUGIN_NAME "KorvoQASpellerH_${KORVO_LANGUAGE}")
# The plug-in's target carries the library's name.
set(KORVO_PLUGIN_TARGET "${KORVO_PLUGIN_NAME}")
message(STATUS "Plug-in language: ${KORVO_LANGUAGE} (${KORVO_FUNCTION_NAME}), ${KORVO_PLUGIN_NAME}, "
               "dictionary ${KORVO_DICTIONARY} from ${KORVO_DICTIONARY_PACKAGE}")

# The same values for the code, as one generated header every target can include.
configure_file(${CMAKE_CURRENT_LIST_DIR}/KorvoLanguage.h.in
               ${CMAKE_BINARY_DIR}/generated/KorvoLanguage.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

# What scripts/package needs to know of this build, one KEY=value a line.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package-info.txt CONTENT
"VERSION=${PROJECT_VERSION}
LANGUAGE=${KORVO_LANGUAGE}
FUNCTION=${KORVO_FUNCTION_NAME}
LANGUAGE_NAME=${KORVO_LANGUAGE_NAME}
DICTIONARY=${KORVO_DICTIONARY}
DICTIONARY_PACKAGE=${KORVO_DICTIONARY_PACKAGE}
SETTINGS_FILE=${KORVO_SETTINGS_FILE}
PLUGIN=${KORVO_PLUGIN_NAME}
")
