// The C interface over the C++ one: a descriptor holds a Converter and the records not yet taken.
#include <algorithm>
#include <cerrno>
#include <deque>
#include <new>

#include "wenmap/wenmap.h"
#include "wenmap/wenmap.hpp"

// A descriptor that wenmap_open_flags allocates and wenmap_close deletes. The queue exists because
// the converter hands over its records all at once, while a caller of wenmap_take_records may have
// room for only a few.
struct wenmap_stream {
  explicit wenmap_stream(wenmap::Converter converter) : converter(std::move(converter)) {}
  wenmap::Converter converter;
  std::deque<wenmap::Substitution> records;  // taken from the converter, not yet by the caller
};

namespace {

// A flag bit outside this mask makes wenmap_open_flags fail, so a new flag has to be added here
// too.
constexpr int kKnownFlags = WENMAP_SKIP | WENMAP_STOP | WENMAP_RECORD;

// There is no default case; a value outside the four enumerators falls through to the return at
// the end.
int StatusNumber(wenmap::Status status) {
  switch (status) {
    case wenmap::Status::input_empty:
      return WENMAP_INPUT_EMPTY;
    case wenmap::Status::output_full:
      return WENMAP_OUTPUT_FULL;
    case wenmap::Status::stopped_invalid:
      return WENMAP_STOPPED_INVALID;
    case wenmap::Status::stopped_unmapped:
      return WENMAP_STOPPED_UNMAPPED;
  }
  return WENMAP_BAD_ARGUMENT;
}

// Copies the whole array whatever the size, so from.data may hold at most four bytes; `length`
// tells how many of them count.
void CopyBytes(const wenmap::CodeBytes& from, unsigned char (&to)[4], size_t& length) {
  std::copy(from.data.begin(), from.data.end(), to);
  length = from.size;
}

wenmap_tally_t TallyOf(const wenmap::Tally& tally) {
  wenmap_tally_t t{tally.count, tally.first_offset, {}, 0};
  CopyBytes(tally.first, t.first, t.first_length);
  return t;
}

}  // namespace

extern "C" {

wenmap_t* wenmap_open(const char* from, const char* to) { return wenmap_open_flags(from, to, 0); }

wenmap_t* wenmap_open_flags(const char* from, const char* to, int flags) {
  // The policy is a single value, so asking for both skip and stop is refused rather than ranked.
  const bool skipAndStop = (flags & WENMAP_SKIP) != 0 && (flags & WENMAP_STOP) != 0;
  if (from == nullptr || to == nullptr || (flags & ~kKnownFlags) != 0 || skipAndStop) {
    errno = EINVAL;
    return nullptr;
  }
  wenmap::Options options;
  options.policy = (flags & WENMAP_SKIP) != 0   ? wenmap::Policy::skip
                   : (flags & WENMAP_STOP) != 0 ? wenmap::Policy::stop
                                                : wenmap::Policy::substitute;
  options.record = (flags & WENMAP_RECORD) != 0;
  // Exceptions must not reach a C caller: these two become an errno value and a null descriptor.
  try {
    return new wenmap_stream(wenmap::Converter(from, to, options));
  } catch (const std::invalid_argument&) {
    errno = EINVAL;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  }
  return nullptr;
}

int wenmap_convert(wenmap_t* cd, const char** in, size_t* inleft, char** out, size_t* outleft, int last) {
  // A null `in` or `*in` means no input. `inleft` is then neither required nor read, and the
  // converter still runs on an empty span, so `last` takes effect.
  const bool given = in != nullptr && *in != nullptr;
  if (cd == nullptr || (given && inleft == nullptr) || out == nullptr || *out == nullptr || outleft == nullptr) {
    errno = EINVAL;
    return WENMAP_BAD_ARGUMENT;
  }
  const auto* input = given ? reinterpret_cast<const unsigned char*>(*in) : nullptr;
  const size_t inputSize = given ? *inleft : 0;
  try {
    // The caller's pointers and counts move only after convert returns, so they are unchanged when
    // memory runs out. With *inleft 10 and 7 bytes read, *in advances by 7 and *inleft becomes 3.
    const wenmap::Result result =
        cd->converter.convert({input, inputSize}, {reinterpret_cast<unsigned char*>(*out), *outleft}, last != 0);
    if (given) {
      *in += result.read;
      *inleft -= result.read;
    }
    *out += result.written;
    *outleft -= result.written;
    return StatusNumber(result.status);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return WENMAP_NO_MEMORY;
  }
}

size_t wenmap_max_output(const wenmap_t* cd, size_t n) {
  if (cd == nullptr) {
    errno = EINVAL;
    return 0;
  }
  return cd->converter.max_output(n);
}

// Records already moved into the queue are out of the converter's reach, so they are dropped here
// separately.
void wenmap_reset(wenmap_t* cd) {
  if (cd == nullptr) return;
  cd->converter.reset();
  cd->records.clear();
}

void wenmap_close(wenmap_t* cd) { delete cd; }

// A null descriptor gives zeroed counts; a null `counts` is ignored.
void wenmap_counts(const wenmap_t* cd, wenmap_counts_t* counts) {
  if (counts == nullptr) return;
  if (cd == nullptr) {
    *counts = {};
    return;
  }
  counts->invalid = TallyOf(cd->converter.invalid());
  counts->unmapped = TallyOf(cd->converter.unmapped());
}

void wenmap_private_use(const wenmap_t* cd, wenmap_tally_t* tally) {
  if (tally == nullptr) return;
  *tally = cd == nullptr ? wenmap_tally_t{} : TallyOf(cd->converter.private_use());
}

// Moves everything the converter holds to the back of the queue, then hands out the oldest records
// first. With 5 waiting and a capacity of 2, it returns 2 and keeps 3 for the next call.
size_t wenmap_take_records(wenmap_t* cd, wenmap_record_t* records, size_t capacity) {
  if (cd == nullptr || records == nullptr) return 0;
  for (wenmap::Substitution& record : cd->converter.take_substitutions()) cd->records.push_back(record);
  cd->converter.take_private_use();  // the records are of substitutions only
  const size_t n = std::min(capacity, cd->records.size());
  for (size_t i = 0; i < n; ++i) {
    const wenmap::Substitution& record = cd->records[i];
    // The last member is true for an unmapped character and false for any other kind; the empty
    // code and zero length are filled in by CopyBytes.
    records[i] = {record.offset, {}, 0, record.kind == wenmap::Kind::unmapped};
    CopyBytes(record.code, records[i].code, records[i].length);
  }
  // Erasing waits until the copies are done, since `record` refers into the queue.
  cd->records.erase(cd->records.begin(), cd->records.begin() + static_cast<std::ptrdiff_t>(n));
  return n;
}

// Returns string literals, which the caller must not free; an unknown number gets a text too,
// never null.
const char* wenmap_strerror(int status) {
  switch (status) {
    case WENMAP_INPUT_EMPTY:
      return "all input converted";
    case WENMAP_OUTPUT_FULL:
      return "output buffer full";
    case WENMAP_STOPPED_INVALID:
      return "stopped at a code not valid in the input code set";
    case WENMAP_STOPPED_UNMAPPED:
      return "stopped at a character without a counterpart in the output code set";
    case WENMAP_BAD_ARGUMENT:
      return "invalid argument";
    case WENMAP_NO_MEMORY:
      return "out of memory";
    default:
      return "unknown status";
  }
}

int wenmap_code_set_count(void) { return static_cast<int>(wenmap::code_sets().size()); }

// Valid indexes run from 0 to wenmap_code_set_count() - 1. On failure `info` is left untouched; a
// set without an alias gets a null alias pointer, not an empty string.
int wenmap_code_set_info(int index, wenmap_code_set_t* info) {
  const auto sets = wenmap::code_sets();
  if (index < 0 || static_cast<size_t>(index) >= sets.size() || info == nullptr) return -1;
  const wenmap::CodeSetInfo& set = sets[static_cast<size_t>(index)];
  // The views point into the registry's string literals, which end in a zero byte.
  *info = {set.letter, set.name.data(), set.alias.empty() ? nullptr : set.alias.data(), set.title.data(),
           set.about.data(), {}, 0};
  CopyBytes(set.substitute, info->substitute, info->substitute_length);
  return 0;
}

const char* wenmap_version(void) { return WENMAP_VERSION; }

}  // extern "C"
