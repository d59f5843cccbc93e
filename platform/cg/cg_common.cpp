// Conventions of the coordinate-geometry library; the families live in the
// folders beside this file.
#include "platform/cg/cg_common.h"
