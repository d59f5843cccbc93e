/*  Loading the units tables from the configuration folder. */
#include "model/uom.h"
#include "services/services.h"

void QORload_uom_tables(uom_rec* rec, qor_status* status) {
  char folder[QOR_PATH_MAX];
  qor_status st = QOR_S_SUCCESS;
  QORget_cfg_dir(folder, &st);
  if (!qor_ok(st)) {
    *status = st;
    return;
  }
  QORload_uom_tables_from(folder, rec, status);
}
