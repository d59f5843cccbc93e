/*  ang_fmt_rec: the angle format handed to the coordinate-geometry library's
 *  angle text routines, 48 bytes. The library declares it (its text routines
 *  take it), so the model uses that one declaration.
 */
#pragma once

#include "qor/ang_fmt_rec.h"
