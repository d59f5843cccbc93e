#include "model/live_records.h"

extern "C" {
cs_rec* QORprimary = nullptr;
cs_rec* QORsecondary = nullptr;
dt_rec* QORp_to_s_dt = nullptr;
uom_rec* QORunits = nullptr;
}
