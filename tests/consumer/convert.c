/* Converts standard input from the code set argv[1] to argv[2] onto standard output through the C
 * interface, with small buffers so that codes are cut and output waits. */
#include <stdio.h>
#include <string.h>
#include <wenmap/wenmap.h>

int main(int argc, char **argv) {
  char in[7], out[5];
  wenmap_t *cd;
  int status = WENMAP_INPUT_EMPTY, last = 0;
  wenmap_counts_t counts;
  if (argc != 3) {
    fputs("usage: convert FROM TO <in >out\n", stderr);
    return 2;
  }
  cd = wenmap_open(argv[1], argv[2]);
  if (cd == NULL) {
    perror("convert: wenmap_open");
    return 2;
  }
  while (!last) {
    size_t inleft = fread(in, 1, sizeof in, stdin);
    const char *ip = in;
    last = inleft == 0;
    do {
      char *op = out;
      size_t outleft = sizeof out;
      status = wenmap_convert(cd, &ip, &inleft, &op, &outleft, last);
      fwrite(out, 1, (size_t)(op - out), stdout);
    } while (status == WENMAP_OUTPUT_FULL);
    if (status != WENMAP_INPUT_EMPTY) {
      fprintf(stderr, "convert: %s\n", wenmap_strerror(status));
      return 1;
    }
  }
  wenmap_counts(cd, &counts);
  fprintf(stderr, "invalid %llu unmapped %llu\n", (unsigned long long)counts.invalid.count,
          (unsigned long long)counts.unmapped.count);
  wenmap_close(cd);
  return 0;
}
