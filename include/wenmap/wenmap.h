/* Wenmap's C interface, in the shape of iconv(3): a descriptor per stream, and a conversion call
 * that advances the input and output pointers and says why it returned. Nothing here prints or
 * keeps global state; descriptors are independent of each other (one thread at a time each). */
#ifndef WENMAP_H
#define WENMAP_H

#include <stddef.h>
#include <stdint.h>

#include "wenmap/version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A conversion stream: its shift state, held bytes and counts. */
typedef struct wenmap_stream wenmap_t;

/* Statuses of wenmap_convert. */
enum {
  WENMAP_INPUT_EMPTY = 0,      /* every input byte was taken and all output given */
  WENMAP_OUTPUT_FULL = 1,      /* output is waiting: call again with more room (iconv's E2BIG) */
  WENMAP_STOPPED_INVALID = 2,  /* (WENMAP_STOP) in front of a code not valid in the input set */
  WENMAP_STOPPED_UNMAPPED = 3, /* (WENMAP_STOP) in front of a character without a counterpart */
  WENMAP_BAD_ARGUMENT = -1,    /* a null descriptor or pointer; errno EINVAL */
  WENMAP_NO_MEMORY = -2        /* held bytes could not be stored; errno ENOMEM */
};

/* Flags of wenmap_open_flags: what happens to a code that is not valid in the input set or has
 * no counterpart in the output set. Without WENMAP_SKIP or WENMAP_STOP it is substituted. */
#define WENMAP_SKIP 1   /* nothing is written for it */
#define WENMAP_STOP 2   /* the conversion stops in front of it */
#define WENMAP_RECORD 4 /* keep a record of every one, for wenmap_take_records */

/* Opens a stream from code set `from` to `to`, each a letter (optionally followed by E or A) or a
 * name or alias, in any case ("BIG5", "b", "UTF-8"). NULL with errno EINVAL for an unknown or
 * NULL name, ENOMEM when out of memory. */
wenmap_t *wenmap_open(const char *from, const char *to);

/* The same with WENMAP_* flags; NULL with errno EINVAL also for unknown flags or SKIP with STOP. */
wenmap_t *wenmap_open_flags(const char *from, const char *to, int flags);

/* Converts the *inleft bytes at *in into the *outleft bytes of room at *out, advancing both
 * pointers and decreasing both counts. A code cut at the end of the input, and input the
 * conversion must see more of, are held by the descriptor until more comes; a nonzero `last`
 * ends the stream: everything held is converted, as the executable converts a file that ends,
 * and the output is returned to its initial shift state (an SI where it stands out of SI).
 * `in` or *in may be NULL for no input; a NULL `cd`, `out`, *out or `outleft` (or `inleft` with
 * input) gives WENMAP_BAD_ARGUMENT and changes nothing. Output that did not fit is held and given first by the
 * next call. Returns a WENMAP_* status. After a stop *in stands in front of the code (or of the
 * shifts that lead to it, or where the call began when the code lay in bytes the descriptor held),
 * wenmap_counts gives its offset in the stream and its bytes, and every later call returns the stop
 * again until wenmap_reset. */
int wenmap_convert(wenmap_t *cd, const char **in, size_t *inleft, char **out, size_t *outleft, int last);

/* Room in which the next call with `n` input bytes gives all its output; 0 (errno EINVAL) for a
 * NULL descriptor. */
size_t wenmap_max_output(const wenmap_t *cd, size_t n);

/* Starts a new stream on the descriptor: shift states, held bytes, counts and records dropped.
 * NULL is ignored. */
void wenmap_reset(wenmap_t *cd);

/* Closes the descriptor; NULL is ignored. */
void wenmap_close(wenmap_t *cd);

/* Codes of one kind since the stream began: how many, and the first of them. */
typedef struct wenmap_tally {
  uint64_t count;
  uint64_t first_offset;        /* of its first byte in the stream's input */
  unsigned char first[4];       /* its input bytes */
  size_t first_length;
} wenmap_tally_t;

typedef struct wenmap_counts {
  wenmap_tally_t invalid;  /* codes not valid in the input set */
  wenmap_tally_t unmapped; /* characters without a counterpart in the output set */
} wenmap_counts_t;

/* The counts of the stream so far into *counts: all zero for a NULL descriptor, nothing written
 * for a NULL `counts`. */
void wenmap_counts(const wenmap_t *cd, wenmap_counts_t *counts);

/* User-defined characters read from or written to a user-defined code as private-use characters
 * (converted, not substituted) into *tally: zero for a NULL descriptor, nothing written for a
 * NULL `tally`. Apart from wenmap_counts_t, whose layout stays as it was. */
void wenmap_private_use(const wenmap_t *cd, wenmap_tally_t *tally);

/* One substituted (skipped, or stopped at) code. */
typedef struct wenmap_record {
  uint64_t offset;      /* of its first byte in the stream's input */
  unsigned char code[4];
  size_t length;
  int unmapped;         /* 0: not valid in the input set; 1: no counterpart in the output set */
} wenmap_record_t;

/* With WENMAP_RECORD: moves up to `capacity` of the records kept so far, oldest first, into
 * `records`, and returns how many it moved: none for a NULL descriptor or `records`. */
size_t wenmap_take_records(wenmap_t *cd, wenmap_record_t *records, size_t capacity);

/* A sentence for a WENMAP_* status, never NULL. */
const char *wenmap_strerror(int status);

/* One code set: its names, and what the output gets for a code without a counterpart. */
typedef struct wenmap_code_set {
  char letter;
  const char *name;
  const char *alias; /* another accepted name, or NULL */
  const char *title; /* the set in messages */
  const char *about; /* what its files hold, one line */
  unsigned char substitute[4];
  size_t substitute_length;
} wenmap_code_set_t;

/* How many code sets there are. */
int wenmap_code_set_count(void);

/* Code set `index` (0 <= index < wenmap_code_set_count()) into *info; 0, or -1 for a bad index
 * or a NULL `info`. */
int wenmap_code_set_info(int index, wenmap_code_set_t *info);

/* The library's version, WENMAP_VERSION of the library actually loaded. */
const char *wenmap_version(void);

/* What wenmap_detect found. The names are those of wenmap_code_set_info, or "ASCII"; they stay
 * valid for the life of the library. */
typedef struct wenmap_detection {
  const char *name;         /* the code set named, "ASCII" or "UTF-8"; NULL when unknown */
  double confidence;        /* 0 to 1; 1 for ASCII and UTF-8 */
  const char *second;       /* a second code set nearly as likely, or NULL */
  double second_confidence;
  size_t examined;          /* bytes of the data read */
} wenmap_detection_t;

/* Statuses of wenmap_detect (besides WENMAP_BAD_ARGUMENT and WENMAP_NO_MEMORY). */
enum {
  WENMAP_DETECT_NAMED = 0,   /* result->name holds the code set */
  WENMAP_DETECT_UNKNOWN = 1  /* no code set reads the data as text */
};

/* Detects the code set of the `size` bytes at `data` from their first `prefix` bytes (0: one
 * megabyte) into *result. WENMAP_BAD_ARGUMENT for a NULL result, or NULL data with a size. */
int wenmap_detect(const void *data, size_t size, size_t prefix, wenmap_detection_t *result);

#ifdef __cplusplus
}
#endif

#endif
