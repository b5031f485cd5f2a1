// How every window layer finds its controls by name: a row's radio button, list or edit by the
// number in its name (description.h), the three labels by their names, the preview by its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialog/description.h"
#include "dialog/window.h"

namespace dialog {

// The control numbered `number` (from 1) in a layer's list, which holds the controls themselves or
// owning pointers to them; nullptr for 0 (a name that is not one of them) or past the list's end.
template <class List>
auto* NumberedControl(List& list, int32_t number) {
  using Element = typename List::value_type;
  const bool inList = number > 0 && static_cast<size_t>(number) <= list.size();
  const size_t index = inList ? static_cast<size_t>(number - 1) : 0;
  if constexpr (requires(Element & e) { e.get(); }) {
    return inList ? list[index].get() : nullptr;
  } else {
    return inList ? &list[index] : nullptr;
  }
}

// Label1 (the heading), LabelU (the unit) or LabelM (the message line); nullptr for any other name.
inline Label* NamedLabel(std::u16string_view name, Label* label1, Label* labelU, Label* labelM) {
  if (name == kLabel1Name) return label1;
  if (name == kLabelUName) return labelU;
  if (name == kLabelMName) return labelM;
  return nullptr;
}

}  // namespace dialog
