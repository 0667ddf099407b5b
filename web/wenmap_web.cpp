// The page's entry points (wenmap_web.h): a session over the C++ interface with the command line's
// own places and lines of the report, so that the page reports exactly what the executable does.
#include "web/wenmap_web.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/report.h"
#include "wenmap/detect.hpp"
#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

using wenmap::cli::FailureList;
using wenmap::cli::Position;

// The state that lives from one piece to the next. The converter, the line locator, the places and
// the two tallies build up over the whole stream, while `failures` holds only what the last call
// met. The two buffers are reused for every piece.
struct wmw_session {
  wmw_session(const char* from, const char* to, bool skip, std::string inputName)
      : converter(from, to, {skip ? wenmap::Policy::skip : wenmap::Policy::substitute, true}),
        name(std::move(inputName)) {}

  wenmap::Converter converter;
  std::string name;
  wenmap::cli::LineLocator lines;
  wenmap::cli::SubstitutionPlaces places;
  std::vector<unsigned char> input, output;
  std::string failures;
  std::uint64_t listed = 0, unlisted = 0;
  // Shared by wmw_report and wmw_output_title, so a call of either one replaces the string the
  // other returned.
  std::string text;  // the last string handed out
};

namespace {

// Notes the substitutions and the user-defined characters the last call recorded: the places of
// the substitutions, and a line for each of the first FailureList::kListed of the stream, in
// input order, as -v lists them.
void NoteFailures(wmw_session& session) {
  // Offsets count from the start of the stream, not of the piece, because a code may be reported
  // in a later call than the one that brought its first byte.
  const auto place = [&](std::uint64_t offset) { return session.lines.Locate(offset); };
  // The report's places are noted apart from the list below, so the list's limit does not affect
  // them.
  session.places.Note(session.converter, place);
  // The caller must have taken the previous piece's lines by now.
  session.failures.clear();
  // `lineAt` is a callback so that the text of a line is built only for a failure that is still
  // within the limit. User-defined characters pass through here too and use up the same limit as
  // the substitutions.
  const auto list = [&](std::string_view kind, std::uint64_t offset, const std::string& code, auto lineAt) {
    if (session.listed == FailureList::kListed) {
      ++session.unlisted;
      return;
    }
    ++session.listed;
    const Position at = place(offset);
    session.failures += std::string(kind) + '\t' + std::to_string(at.line) + '\t' + std::to_string(at.byte) + '\t' +
                        wenmap::cli::Hex(code) + '\t' + lineAt(at) + '\n';
  };
  // The converter keeps the two kinds in separate lists. Merging them by input order matters
  // beyond looks: it decides which failures get the last free lines when the limit is reached
  // within a piece.
  wenmap::cli::InInputOrder(
      session.converter.take_substitutions(), session.converter.take_private_use(),
      [&](const wenmap::Substitution& s) {
        const std::string code(wenmap::cli::Text(s.code));
        list(s.kind == wenmap::Kind::invalid ? "invalid" : "unmapped", s.offset, code, [&](Position at) {
          return wenmap::cli::FailureLine(session.name, at, code, s.kind, session.converter.to().title);
        });
      },
      [&](const wenmap::KeptCode& k) {
        const std::string code(wenmap::cli::Text(k.code));
        list("private", k.offset, code, [&](Position at) { return wenmap::cli::PrivateUseLine(session.name, at, code); });
      });
}

}  // namespace

extern "C" {

int wmw_code_set_count() { return wenmap_code_set_count(); }

// An index out of range gives "", as does a set without an alias, so the page never gets null for
// either. Any field number other than 0, 1 and 2 gives the description.
const char* wmw_code_set_field(int index, int field) {
  wenmap_code_set_t info{};
  if (wenmap_code_set_info(index, &info) != 0) return "";
  switch (field) {
    case 0: return info.name;
    case 1: return info.alias != nullptr ? info.alias : "";
    case 2: return info.title;
    default: return info.about;
  }
}

int wmw_code_set_letter(int index) {
  wenmap_code_set_t info{};
  return wenmap_code_set_info(index, &info) == 0 ? info.letter : 0;
}

// On -1 the buffer at `name` is left untouched, so the caller must check the result before reading
// it.
double wmw_detect(const unsigned char* text, std::size_t size, char* name, std::size_t room) {
  const wenmap::Detection found = wenmap::detect(std::span<const unsigned char>(text, size));
  if (found.verdict == wenmap::DetectVerdict::unknown || room == 0) return -1;
  const std::string_view named = found.verdict == wenmap::DetectVerdict::ascii ? "UTF-8" : found.name;
  // One byte is kept for the terminating NUL, and a longer name is cut: with room for 4, "UTF-8"
  // becomes "UTF". With no room at all `room - 1` would wrap around to a huge number, which the
  // check above prevents.
  const std::size_t length = std::min(named.size(), room - 1);
  std::copy_n(named.begin(), length, name);
  name[length] = '\0';
  return found.confidence;
}

// Both names are looked up before the session is built, so the constructor sees only known ones.
// The caller owns the result and must hand it to wmw_close.
wmw_session* wmw_open(const char* from, const char* to, int skip, const char* name) {
  if (wenmap::find_code_set(from) == nullptr || wenmap::find_code_set(to) == nullptr) return nullptr;
  return new wmw_session(from, to, skip != 0, name);
}

// Closing null does nothing. All pointers obtained from the session end with it.
void wmw_close(wmw_session* session) { delete session; }

// The buffer grows but never shrinks, and growing may move it, so the address must be fetched anew
// for each piece.
unsigned char* wmw_input(wmw_session* session, std::size_t size) {
  if (session->input.size() < size) session->input.resize(size);
  return session->input.data();
}

// `size` must not be more than wmw_input was last asked for, since the buffer is read without a
// further check. The output buffer may move here as well, so wmw_output is to be called after
// this, not before.
std::size_t wmw_convert(wmw_session* session, std::size_t size, int last) {
  const std::size_t room = session->converter.max_output(size);
  if (session->output.size() < room) session->output.resize(room);
  const wenmap::Result result =
      session->converter.convert({session->input.data(), size}, {session->output.data(), room}, last != 0);
  // The piece's line ends must be passed before the failures are noted, because the places of
  // codes in this piece are looked up among them.
  session->lines.Pass({reinterpret_cast<const char*>(session->input.data()), size});
  NoteFailures(*session);
  // The output buffer can be longer than this, with bytes of earlier pieces behind the new ones,
  // so only this many count.
  return result.written;
}

const unsigned char* wmw_output(wmw_session* session) { return session->output.data(); }

const char* wmw_failures(wmw_session* session) { return session->failures.c_str(); }

// Counts leave as double, which a JavaScript number holds directly; whole numbers are exact up to
// 2^53.
double wmw_unlisted(wmw_session* session) { return static_cast<double>(session->unlisted); }

// The report's lines after "wenmap: ", as the executable writes them: the substitutions, then the
// user-defined characters, each on a line of its own.
const char* wmw_report(wmw_session* session) {
  const std::string substituted = session->places.Text(session->converter);
  const std::string privateUse = wenmap::cli::PrivateUseText(session->converter.private_use().count);
  // The line break goes in only when both parts have text; otherwise joining them yields the one
  // that has, or an empty string.
  session->text = substituted.empty() || privateUse.empty() ? substituted + privateUse : substituted + '\n' + privateUse;
  return session->text.c_str();
}

// Any kind other than 0 gives the unmapped count. These totals come from the converter and go on
// past the limit of the list: 1500 invalid codes count as 1500 though only 1000 get a line.
double wmw_count(wmw_session* session, int kind) {
  return static_cast<double>(kind == 0 ? session->converter.invalid().count : session->converter.unmapped().count);
}

const char* wmw_output_title(wmw_session* session) {
  session->text = session->converter.to().title;
  return session->text.c_str();
}

}  // extern "C"
