/*  A parameter file held open by one operation of the named definitions or
 *  the archives: opened once, closed on every path (without commit when the
 *  operation did not close it itself), so the library's current file never
 *  outlives the operation.
 */
#pragma once

#include "platform/pf/pf.h"
#include "qor/status_named.h"

class qor_pf_file {
 public:
  qor_pf_file() = default;
  ~qor_pf_file() {
    if (open_) TAB7K3_PF_close(0);
  }
  qor_pf_file(const qor_pf_file&) = delete;
  qor_pf_file& operator=(const qor_pf_file&) = delete;

  // TAB7K3_PF_open; false when the library refused (nothing to close then).
  bool open(const char* path) {
    const qor_status st = TAB7K3_PF_open(path);
    open_ = qor_ok(st);
    created_ = st == PF_S_CREATED;
    return open_;
  }
  // The open made a new file (it appears at the first committed close).
  bool created() const { return created_; }

  // TAB7K3_PF_close: QOR_S_SUCCESS; QOR_E_COMMIT_REFUSED when the library
  // refused the commit (PF_E_COMMIT: the file on disk is as it was); any
  // other refusal `failure`.
  qor_status close(bool commit, qor_status failure) {
    if (!open_) return QOR_S_SUCCESS;
    open_ = false;
    const qor_status st = TAB7K3_PF_close(commit ? 1 : 0);
    if (qor_ok(st)) return QOR_S_SUCCESS;
    return st == PF_E_COMMIT ? QOR_E_COMMIT_REFUSED : failure;
  }

 private:
  bool open_ = false;
  bool created_ = false;
};
