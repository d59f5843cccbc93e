/*  File I/O of the parameter-file library, routed through a table of
 *  function pointers so tests can make any call fail.
 *
 *  Save invariants (PFsave_doc):
 *   1. The old file is never opened for writing: the new text goes into a
 *      fresh file beside it ("<path>.tmp.<pid>.<n>", created exclusively).
 *   2. The new file is written whole and fsync'ed, and closed, before it is
 *      renamed over the old one; rename is atomic, so a reader or a crash
 *      sees either the old file or the new one, never a mix.
 *   3. Any failure before the rename removes the new file and leaves the old
 *      one as it was; the save then answers PF_E_COMMIT.
 *   4. A path that is a symbolic link is resolved first: the link stays and
 *      the file it names is replaced.
 *   5. After the rename the folder is synced so the rename itself survives a
 *      crash; a failure there is not reported, as the new file is in place.
 *   6. A save killed before its rename leaves its new file behind; the next
 *      save of the same file, by any process, removes those whose process no
 *      longer exists (kill(pid, 0) answers ESRCH), so they do not pile up.
 */
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

struct pf_io_table {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buf, size_t n);
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*access)(const char* path, int mode);
  // Not I/O: consulted by TAB7K3_PF_add_param before it changes the element.
  // A non-zero answer fails that add with PF_E_NO_MEMORY, as if memory ran
  // out, so tests can make any add of a section fail. Null: never.
  int (*before_add)(const char* elem_name, const char* key);
};

// The table in use; tests replace entries and restore them with
// PFio_reset().
pf_io_table& PFio();
void PFio_reset();
