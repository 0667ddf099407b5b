// The page's entry points, called from its worker: a conversion session over the C++ interface,
// fed one piece of a file at a time, with the executable's report (its -v lines and its summary).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/report.h"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

namespace {

using wenmap::cli::FailureList;

struct Session {
  Session(const char* from, const char* to, bool skip, std::string inputName)
      : converter(from, to, {skip ? wenmap::Policy::skip : wenmap::Policy::substitute, true}),
        name(std::move(inputName)) {}

  wenmap::Converter converter;
  std::string name;  // the input's name in the -v lines
  wenmap::cli::LineLocator locator;
  wenmap::cli::SubstitutionPlaces places;
  std::vector<unsigned char> input, output;
  std::string failures;  // the -v lines of the last piece, each "KIND\tLINE\tBYTE\tHEX\tLINE-OF-V"
  std::uint64_t listed = 0, unlisted = 0;
  std::string text;  // the last string handed out
};

// Notes the substitutions the last call recorded: their places, and a line for each of the
// first FailureList::kListed of the stream.
void NoteFailures(Session& session, std::string_view piece) {
  const auto place = [&](std::uint64_t offset) { return session.locator.Locate(offset, piece); };
  session.places.Note(session.converter, place);
  session.failures.clear();
  for (const wenmap::Substitution& substitution : session.converter.take_substitutions()) {
    if (session.listed == FailureList::kListed) {
      ++session.unlisted;
      continue;
    }
    ++session.listed;
    const wenmap::cli::Position at = place(substitution.offset);
    const std::string hex = wenmap::cli::Hex(wenmap::cli::Text(substitution.code));
    const std::string line = wenmap::cli::FailureLine(session.name, at, wenmap::cli::Text(substitution.code),
                                                      substitution.kind, session.converter.to().title);
    session.failures += (substitution.kind == wenmap::Kind::invalid ? "invalid\t" : "unmapped\t") +
                        std::to_string(at.line) + '\t' + std::to_string(at.byte) + '\t' + hex + '\t' + line + '\n';
  }
}

}  // namespace

extern "C" {

// The code sets, field by field: 0 name, 1 alias (or ""), 2 title, 3 what its files hold.
EMSCRIPTEN_KEEPALIVE int wmw_code_set_count() { return wenmap_code_set_count(); }

EMSCRIPTEN_KEEPALIVE const char* wmw_code_set_field(int index, int field) {
  wenmap_code_set_t info{};
  if (wenmap_code_set_info(index, &info) != 0) return "";
  switch (field) {
    case 0: return info.name;
    case 1: return info.alias != nullptr ? info.alias : "";
    case 2: return info.title;
    default: return info.about;
  }
}

EMSCRIPTEN_KEEPALIVE int wmw_code_set_letter(int index) {
  wenmap_code_set_t info{};
  return wenmap_code_set_info(index, &info) == 0 ? info.letter : 0;
}

// A session from `from` to `to` (names of code sets) for the input called `name`; null for a
// name that is no code set. `skip` leaves out what cannot be converted instead of substituting.
EMSCRIPTEN_KEEPALIVE Session* wmw_open(const char* from, const char* to, int skip, const char* name) {
  if (wenmap::find_code_set(from) == nullptr || wenmap::find_code_set(to) == nullptr) return nullptr;
  return new Session(from, to, skip != 0, name);
}

EMSCRIPTEN_KEEPALIVE void wmw_close(Session* session) { delete session; }

// Room for the next piece of `size` bytes, which the caller fills before wmw_convert.
EMSCRIPTEN_KEEPALIVE unsigned char* wmw_input(Session* session, std::size_t size) {
  if (session->input.size() < size) session->input.resize(size);
  return session->input.data();
}

// Converts the piece of `size` bytes in the input room (the end of the file with `last`) and
// returns the size of its output, which wmw_output points at.
EMSCRIPTEN_KEEPALIVE std::size_t wmw_convert(Session* session, std::size_t size, int last) {
  const std::size_t room = session->converter.max_output(size);
  if (session->output.size() < room) session->output.resize(room);
  const wenmap::Result result =
      session->converter.convert({session->input.data(), size}, {session->output.data(), room}, last != 0);
  const std::string_view piece(reinterpret_cast<const char*>(session->input.data()), size);
  NoteFailures(*session, piece);
  session->locator.Pass(piece);
  return result.written;
}

EMSCRIPTEN_KEEPALIVE const unsigned char* wmw_output(Session* session) { return session->output.data(); }

// The failures the last piece met, a line each.
EMSCRIPTEN_KEEPALIVE const char* wmw_failures(Session* session) { return session->failures.c_str(); }

// The executable's report of the stream so far ("" when nothing was substituted).
EMSCRIPTEN_KEEPALIVE const char* wmw_report(Session* session) {
  session->text = session->places.Text(session->converter);
  return session->text.c_str();
}

// How many failures got no line, past the first FailureList::kListed.
EMSCRIPTEN_KEEPALIVE double wmw_unlisted(Session* session) { return static_cast<double>(session->unlisted); }

// How many codes of a kind (0 invalid, 1 without a counterpart) the stream met.
EMSCRIPTEN_KEEPALIVE double wmw_count(Session* session, int kind) {
  return static_cast<double>(kind == 0 ? session->converter.invalid().count : session->converter.unmapped().count);
}

// The title of the output code set, as the report names it.
EMSCRIPTEN_KEEPALIVE const char* wmw_output_title(Session* session) {
  session->text = session->converter.to().title;
  return session->text.c_str();
}

}  // extern "C"
