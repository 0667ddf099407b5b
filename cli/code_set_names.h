// What the command line says about the names of code sets: the nearest name to one it does not
// know, and the notes on names that other programs give to a code of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wenmap/wenmap.hpp"

namespace wenmap::cli {

// The name of the code set whose name or alias `typed` comes closest to (one letter added,
// dropped, changed or two swapped, or the start of a name; case and the separators - _ . and
// blanks do not count), or "" when none is that close or two sets are.
std::string_view NearestCodeSetName(std::string_view typed);

// A name that another program gives to a code of its own, which wenmap reads as one of its sets.
struct NameNote {
  std::string_view name;  // as the registry has it
  std::string_view note;  // how the two differ
  bool onUse;             // also said on standard error whenever the name is used
};

// The notes on the names of `set`, in the order of its names.
std::vector<NameNote> NotesOf(const CodeSetInfo& set);

// The note to say on standard error when `typed` names a set, or nullptr.
const NameNote* NoteOnUse(std::string_view typed);

}  // namespace wenmap::cli
