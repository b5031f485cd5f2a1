# The dialog's layout file (dialog/dialog_layout.json), read once for the C++ header the dialog is
# compiled with and for the description the scripts read. The file groups its entries by C++
# type: { "<type>": { "<name>": <number> | [<number>, ...] | "<text>" }, ... }.
#
# specline_read_layout_json(<file> <prefix>) sets in the caller's scope:
#   <prefix>_names            every entry's name, in the file's order
#   <prefix>_<name>_type      the C++ type of its group
#   <prefix>_<name>_kind      NUMBER, ARRAY or STRING (as string(JSON ... TYPE) says)
#   <prefix>_<name>_value     the number, the text, or the list of the array's numbers
function(specline_read_layout_json file prefix)
  file(READ ${file} layout)
  set(names)
  string(JSON type_count LENGTH "${layout}")
  math(EXPR last_type "${type_count} - 1")
  foreach(t RANGE ${last_type})
    string(JSON type MEMBER "${layout}" ${t})
    string(JSON name_count LENGTH "${layout}" "${type}")
    math(EXPR last_name "${name_count} - 1")
    foreach(n RANGE ${last_name})
      string(JSON name MEMBER "${layout}" "${type}" ${n})
      string(JSON kind TYPE "${layout}" "${type}" ${name})
      if(kind STREQUAL "ARRAY")
        string(JSON length LENGTH "${layout}" "${type}" ${name})
        math(EXPR last "${length} - 1")
        set(value)
        foreach(i RANGE ${last})
          string(JSON part GET "${layout}" "${type}" ${name} ${i})
          list(APPEND value ${part})
        endforeach()
      else()
        string(JSON value GET "${layout}" "${type}" ${name})
      endif()
      list(APPEND names ${name})
      set(${prefix}_${name}_type "${type}" PARENT_SCOPE)
      set(${prefix}_${name}_kind "${kind}" PARENT_SCOPE)
      set(${prefix}_${name}_value "${value}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(${prefix}_names "${names}" PARENT_SCOPE)
endfunction()
