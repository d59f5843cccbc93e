/*  File I/O of the host's element operations on the open design file,
 *  routed through a table of function pointers so tests can make any call
 *  fail, or end the process at any call (the kill tests).
 *
 *  Write invariants (design_file.cpp):
 *   1. Nothing outside the bytes of the element written changes, and a
 *      write is on the disk (written, then fdatasync'ed) before the call
 *      reports success. A failed call is a status, never success.
 *   2. An append is three in-place writes, each synced before the next: a
 *      new end marker behind where the element will end, the element
 *      without its first word, then its first word over the old end (the
 *      old marker, or the old end of a file without one). Until the last
 *      write lands the old end still ends the design, so a process killed
 *      at any instant leaves a file that reads as before or as after. A
 *      failure on the way restores the bytes behind the old end.
 *   3. Marking an element deleted is one 16-bit word written in place: a
 *      write that cannot tear.
 *   4. Any other overwrite (an element replaced at its place, a part of the
 *      header) goes into a new file beside the design file, created
 *      exclusively, written whole, synced and closed, then renamed over it;
 *      the folder is synced after. A failure before the rename removes the
 *      new file and leaves the design file as it was. A design file that
 *      is a symbolic link keeps the link; the file it names is replaced.
 *   5. A rewrite first removes the new files that killed rewrites of the
 *      same file left beside it ("<name>.tmp.<pid>.<n>" whose process no
 *      longer exists, include/qor/dead_temp_files.h).
 */
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace qorhost {

struct design_io_table {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*pread)(int fd, void* buf, size_t n, off_t at);
  ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t at);
  int (*fdatasync)(int fd);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t size);
  int (*fstat)(int fd, struct stat* st);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};

// The table in use; tests replace entries and restore them with
// design_io_reset().
design_io_table& design_io();
void design_io_reset();

}  // namespace qorhost
