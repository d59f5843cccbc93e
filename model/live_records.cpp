#include "model/live_records.h"

extern "C" {
cs_rec* QORprimary = nullptr;
cs_rec* QORsecondary = nullptr;
uom_rec* QORunits = nullptr;
}
