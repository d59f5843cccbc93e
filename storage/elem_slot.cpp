/*  One eight-byte slot of a design-file element between VAX D-float and
 *  IEEE, through the design-file utility library (cs_elem.h).
 */
#include <cstring>

#include "platform/hvrt/hvrt.h"
#include "storage/cs_elem.h"

void QORvax_to_ieee(unsigned char* slot, qor_status* status) {
  unsigned char copy[8];
  std::memcpy(copy, slot, 8);
  HVRT_vax_dbl_to_ieee_dbl(1, copy, slot);
  *status = QOR_S_SUCCESS;
}

void QORieee_to_vax(unsigned char* slot, qor_status* status) {
  unsigned char copy[8];
  std::memcpy(copy, slot, 8);
  HVRT_ieee_dbl_to_vax_dbl(1, copy, slot);
  *status = QOR_S_SUCCESS;
}
