/*  window_msg: a user's action on a form, as the host's window system hands
 *  it to the program (host_peek_window_message) and the forms library
 *  applies it (forms_dispatch_message).
 *
 *  The console makes one of each form line:
 *    :field F G[/ROW] TEXT   WINDOW_MSG_FIELD   the text typed into a field
 *    :pick F G ROW           WINDOW_MSG_PICK    a row picked from a list
 *    :press F G              WINDOW_MSG_PRESS   a push button pressed
 *    :toggle F G             WINDOW_MSG_TOGGLE  a toggle flipped
 *    :radio F G              WINDOW_MSG_RADIO   a radio button set
 *    :slide F G VALUE        WINDOW_MSG_SLIDE   a slider moved to the value
 *    :forms                  WINDOW_MSG_FORMS   show every displayed form
 *  F is a form label, G a gadget label.
 */
#pragma once

#include <cstddef>
#include <cstdint>

enum : std::int32_t {
  WINDOW_MSG_FIELD = 1,
  WINDOW_MSG_PICK = 2,
  WINDOW_MSG_PRESS = 3,
  WINDOW_MSG_TOGGLE = 4,
  WINDOW_MSG_RADIO = 5,
  WINDOW_MSG_SLIDE = 6,
  WINDOW_MSG_FORMS = 7,
};

// Longest text of a :field line (as long as a key-in).
inline constexpr std::size_t WINDOW_MSG_TEXT_MAX = 340;

struct window_msg {
  std::int32_t action;                 // WINDOW_MSG_*
  std::int32_t form;                   // form label
  std::int32_t gadget;                 // gadget label
  std::int32_t row;                    // :field and :pick; 0 otherwise
  double value;                        // :slide
  char text[WINDOW_MSG_TEXT_MAX + 1];  // :field, terminated
};
