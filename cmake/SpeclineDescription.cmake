# The program as scripts need to know it (demo.sh, the real-window tests under tests/gui), written
# at configure time into <build>/specline_description.json, so that no script keeps a copy:
#
#   presetCount      the number of presets (kPresetCount, generator/SpecialLine.h)
#   patternCaptions  the captions of the dialog's pattern list, by ltyp from 0 (the pattern table,
#                    generator/pattern_table.h)
#   settingsFile     the settings file's lines (the kSettings* constants, app/settings_file.h)
#   layout           the dialog's numbers and colours (dialog/dialog_layout.json)
#   controlNames     the names its controls are found by (the same file)
#   rows             every row's controls: the names of its radio button, list, pitch and width
#                    edit, and the edits' numbers
#
# The numbers in the headers are read out of their "inline constexpr" lines, so a header that
# says them otherwise stops the configure; tests/app/description_file_test.cpp compares the file
# with the constants the program is compiled with.
#
# The build is the source because specline-host, which could tell the same, is not built for
# Windows. Its path is the global property SPECLINE_DESCRIPTION_FILE.

include(${CMAKE_CURRENT_LIST_DIR}/SpeclineLayoutJson.cmake)

# The integer value of `inline constexpr <type> <name> = <integer>;` in header.
function(specline_header_integer header name out)
  file(STRINGS ${header} lines REGEX "inline constexpr [A-Za-z0-9_:]+ ${name} = -?[0-9]+;")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${header}: no single line `inline constexpr <type> ${name} = <integer>;`")
  endif()
  string(REGEX MATCH "= (-?[0-9]+)" match "${lines}")
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# A text as a JSON string.
function(specline_json_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(specline_write_description)
  set(root ${SPECLINE_SOURCE_ROOT})
  set(presets_header ${root}/generator/SpecialLine.h)
  set(patterns_header ${root}/generator/pattern_table.h)
  set(settings_header ${root}/app/settings_file.h)
  set(layout_json ${root}/dialog/dialog_layout.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${presets_header} ${patterns_header} ${settings_header} ${layout_json})

  specline_header_integer(${presets_header} kPresetCount preset_count)

  # The pattern table's rows, {ltyp, u"caption", PatternFamily::..., variant}, from ltyp -1 on.
  set(row_pattern "{(-?[0-9]+), u\"([^\"]*)\", PatternFamily::[A-Za-z]+, [0-9]+}")
  file(STRINGS ${patterns_header} rows ENCODING UTF-8 REGEX "${row_pattern}")
  set(captions)
  set(expected -1)
  foreach(row IN LISTS rows)
    string(REGEX MATCH "${row_pattern}" match "${row}")
    if(NOT CMAKE_MATCH_1 EQUAL expected)
      message(FATAL_ERROR "${patterns_header}: the row of ltyp ${expected} was expected, not "
                          "`${row}`")
    endif()
    if(expected GREATER_EQUAL 0)
      specline_json_string("${CMAKE_MATCH_2}" caption)
      list(APPEND captions "${caption}")
    endif()
    math(EXPR expected "${expected} + 1")
  endforeach()
  if(expected LESS 1)
    message(FATAL_ERROR "${patterns_header}: no pattern rows found")
  endif()
  list(JOIN captions ", " captions)

  set(settings)
  foreach(pair leftLine:kSettingsLeftLine topLine:kSettingsTopLine
               chosenLine:kSettingsChosenLine firstPresetLine:kSettingsFirstPresetLine
               linesPerPreset:kSettingsLinesPerPreset patternOffset:kSettingsPatternOffset
               pitchOffset:kSettingsPitchOffset widthOffset:kSettingsWidthOffset)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 key)
    list(GET pair 1 constant)
    specline_header_integer(${settings_header} ${constant} value)
    list(APPEND settings "\"${key}\": ${value}")
  endforeach()
  list(JOIN settings ", " settings)

  # The layout file's groups: numbers and lists of numbers to "layout", texts to "controlNames".
  specline_read_layout_json(${layout_json} layout)
  set(numbers)
  set(names)
  foreach(name IN LISTS layout_names)
    set(value "${layout_${name}_value}")
    if(layout_${name}_kind STREQUAL "STRING")
      set(raw_${name} "${value}")
      specline_json_string("${value}" value)
      list(APPEND names "    \"${name}\": ${value}")
    elseif(layout_${name}_kind STREQUAL "ARRAY")
      list(JOIN value ", " value)
      list(APPEND numbers "    \"${name}\": [${value}]")
    else()
      list(APPEND numbers "    \"${name}\": ${value}")
    endif()
  endforeach()
  list(JOIN numbers ",\n" numbers)
  list(JOIN names ",\n" names)

  # Row i: RadioButton<i>, ComboBox<i>, and the edits 2i - 1 (pitch) and 2i (width).
  set(row_names "")
  set(separator "")
  foreach(i RANGE 1 ${preset_count})
    math(EXPR pitch "2 * ${i} - 1")
    math(EXPR width "2 * ${i}")
    string(APPEND row_names "${separator}    {\"radioButton\": \"${raw_kRadioButtonName}${i}\", "
           "\"comboBox\": \"${raw_kComboBoxName}${i}\", \"pitch\": \"${raw_kEditName}${pitch}\", "
           "\"width\": \"${raw_kEditName}${width}\", \"pitchEdit\": ${pitch}, "
           "\"widthEdit\": ${width}}")
    set(separator ",\n")
  endforeach()

  set(file ${PROJECT_BINARY_DIR}/specline_description.json)
  file(CONFIGURE OUTPUT ${file} CONTENT "{
  \"presetCount\": ${preset_count},
  \"patternCaptions\": [${captions}],
  \"settingsFile\": {${settings}},
  \"layout\": {
${numbers}
  },
  \"controlNames\": {
${names}
  },
  \"rows\": [
${row_names}
  ]
}
" @ONLY)
  set_property(GLOBAL PROPERTY SPECLINE_DESCRIPTION_FILE ${file})
endfunction()
