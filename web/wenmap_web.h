// The page's entry points, called from its worker (web/worker.js): a conversion session over the
// C++ interface, fed one piece of a file at a time, with the executable's report of it (its -v
// lines and its report line). Strings handed out stay valid until the next call on the session.
#pragma once

#include <cstddef>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE
#endif

struct wmw_session;

extern "C" {

// The code sets, field by field: 0 name, 1 alias (or ""), 2 title, 3 what its files hold.
EMSCRIPTEN_KEEPALIVE int wmw_code_set_count();
EMSCRIPTEN_KEEPALIVE const char* wmw_code_set_field(int index, int field);
EMSCRIPTEN_KEEPALIVE int wmw_code_set_letter(int index);

// The code set detected in `size` bytes of a file's start: its name, as the code sets give it
// ("UTF-8" for ASCII, which every set reads alike), into the `room` bytes at `name`, and its
// confidence from 0 to 1; -1 when no set reads it as text.
EMSCRIPTEN_KEEPALIVE double wmw_detect(const unsigned char* text, std::size_t size, char* name, std::size_t room);

// A session from `from` to `to` (names of code sets) for the input called `name` in the -v lines;
// null for a name that is no code set. `skip` leaves out what cannot be converted instead of
// substituting it.
EMSCRIPTEN_KEEPALIVE wmw_session* wmw_open(const char* from, const char* to, int skip, const char* name);
EMSCRIPTEN_KEEPALIVE void wmw_close(wmw_session* session);

// Room for the next piece of `size` bytes, which the caller fills before wmw_convert.
EMSCRIPTEN_KEEPALIVE unsigned char* wmw_input(wmw_session* session, std::size_t size);

// Converts the piece of `size` bytes in the input room (the end of the file with `last`) and
// returns the size of its output, which wmw_output points at.
EMSCRIPTEN_KEEPALIVE std::size_t wmw_convert(wmw_session* session, std::size_t size, int last);
EMSCRIPTEN_KEEPALIVE const unsigned char* wmw_output(wmw_session* session);

// The failures the last piece met, one line each: "KIND\tLINE\tBYTE\tHEX\tTHE-LINE-OF--v", KIND
// "invalid" or "unmapped"; only the first 1000 of the stream get one, as with -v.
EMSCRIPTEN_KEEPALIVE const char* wmw_failures(wmw_session* session);
// How many failures got no line.
EMSCRIPTEN_KEEPALIVE double wmw_unlisted(wmw_session* session);

// The executable's report of the stream so far, without "wenmap: " ("" when nothing was substituted).
EMSCRIPTEN_KEEPALIVE const char* wmw_report(wmw_session* session);
// How many codes of a kind (0 invalid, 1 without a counterpart) the stream met.
EMSCRIPTEN_KEEPALIVE double wmw_count(wmw_session* session, int kind);
// The title of the output code set, as the report names it.
EMSCRIPTEN_KEEPALIVE const char* wmw_output_title(wmw_session* session);

}  // extern "C"
