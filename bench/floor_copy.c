// The floor of a line-by-line copy: reads each line with getline(3) and writes it with one
// write(2), nothing else. bindscan's build copy makes the same one write per line, so on a large
// source this is as fast as bindscan can be.
//
// Usage: floor_copy SOURCE COPY
#define _POSIX_C_SOURCE 200809L

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  FILE* source = fopen(argv[1], "r");
  int copy = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (source == NULL || copy < 0) return 1;
  char* line = NULL;
  size_t capacity = 0;
  ssize_t length;
  while ((length = getline(&line, &capacity, source)) > 0) {
    // getline leaves room for the terminating zero, so a last line without a newline gets one.
    if (line[length - 1] != '\n') line[length++] = '\n';
    if (write(copy, line, (size_t)length) != length) return 1;
  }
  free(line);
  fclose(source);
  return close(copy) == 0 ? 0 : 1;
}
