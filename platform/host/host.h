/*  The host's external-program interface, as the program calls it.
 *
 *  Two implementations provide these symbols: the link client (qor_host_link),
 *  which forwards every call over the link to the qorhost console process,
 *  and the in-process scripted fake (qor_host_fake) for unit tests. A program
 *  links exactly one of them.
 *
 *  Host statuses are 16-bit, 0 = done. The host calls the program's hooks
 *  (key-in filter, exit, new design) only from inside a wait, on the
 *  program's one thread.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "qor/input_rec.h"
#include "qor/window_msg.h"

extern "C" {

// Hooks the program registers.
using host_key_in_filter_fn = int (*)(void* command_rec, const char* key_in);  // 0 filled, -1 not ours
using host_hook_fn = int (*)();                                               // exit, new design
using host_idle_fn = int (*)();                                               // returns INPUT_IDLE

// Attach and detach.
std::int16_t host_attach(int mode, const char* a, const char* b, const char* prompt, int c, int d,
                         int e);
void host_detach(std::int16_t attach_result);
void host_end_input();
void host_set_task_id(const char* task_id);

// Host settings by name; max_words is the destination's size in 16-bit words.
void host_get_tcb_var(const char* name, int max_words, void* value, std::int16_t* status);
void host_set_tcb_var(const char* name, int max_words, const void* value, std::int16_t* status);

// Registration.
std::int16_t host_load_command_table(const char* path);
void host_set_key_in_filter(host_key_in_filter_fn hook);
void host_set_exit_handler(host_hook_fn hook);
void host_set_new_design_handler(host_hook_fn hook);
void host_set_command_class_mask(const void* none, std::uint32_t word0, std::uint32_t word1);
void host_enable_input_delivery();
void host_set_input_wake_mask(int mask);

// Waits. sender is a 16-character buffer.
int host_wait_top_level_input(input_rec* rec, char* sender, host_idle_fn idle);
int host_wait_command_input(input_rec* rec, int zero, host_idle_fn idle);

// Command brackets.
void host_begin_command(const char* sender);
void host_finish_command(int result, void* record);
void host_start_command();
void host_end_command(const char* task_name);

// Input and key-ins.
std::int16_t host_queue_input(const void* record, int nbytes);           // at most 400 bytes
std::int16_t host_send_key_in(char* task_buffer16, const char* key_in);  // a host key-in

// Message fields 1..6; an empty text clears. Non-zero status = refused (over 60 characters).
std::int16_t host_show_message(std::int16_t field, const void* none, const char* text,
                               std::int16_t* status);

// Element operations on the open design file. A position is a 512-byte
// block number and an offset in that block: byte offsets where the program
// gives a position, a 16-bit word offset where the host reports one (the
// program doubles it). Position 0, 0 appends. The type mask is four 16-bit
// words, bit n-1 for type n (word (n-1)/16, bit (n-1)%16); the scan passes
// over deleted elements. Every write is on the disk before the call returns.
enum : std::int16_t {
  HOST_ELEM_DONE = 0,
  HOST_ELEM_END = 1,          // no further element of the mask
  HOST_ELEM_NOT_OPEN = 2,     // no design file open, or the path names another file
  HOST_ELEM_NO_SCAN = 3,      // no scan in progress
  HOST_ELEM_NO_ELEMENT = 4,   // no element starts at the position, or the range leaves it
  HOST_ELEM_BAD_LENGTH = 5,   // a length of 0 or too long, or another size than the element's
  HOST_ELEM_IO = 6,           // the file could not be read or written; a write left it as it was
  HOST_ELEM_DAMAGED = 7,      // the design ends inside an element: nothing is appended
  HOST_ELEM_RANGE = 8,        // the position lies beyond block 65535
};
// Starts a scan of the open design file (path: as DGNNAM names it) at start
// = {block, byte offset}, which must be 0, 0 or an element's position.
void host_start_element_scan(const std::uint16_t start[2], int zero,
                             const std::uint16_t type_mask[4], const void* none1,
                             const void* none2, const void* none3, const void* none4,
                             const char* path, std::int16_t* status, const void* none5);
// The next element of the scan: its first max_words words into buffer (an
// element longer than that is cut there), its position (block and word
// offset in the block) and its words to follow; the outputs may be null.
void host_read_next_element(void* buffer, int max_words, std::int16_t* status,
                            std::uint16_t* block, std::uint16_t* word_offset,
                            std::int32_t* words_to_follow);
void host_end_element_scan();
// raw_words 16-bit words of the open design file from the position, raw.
void host_read_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_words,
                              void* buffer, std::int16_t* status);
// raw_bytes 0: the whole element (2 x its word 1 + 4 bytes), appended at 0, 0
// or replacing an element of the same size at its position. raw_bytes > 0:
// those bytes from the position, all inside one element, whose length word
// stays as it is.
void host_write_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_bytes,
                               const void* element, std::int16_t* status);
// The longest element and raw range these operations carry (the link's frames).
enum : int { HOST_ELEM_MAX_WORDS = 16384 };

// Message boxes of the common runtime library. buttons: HOST_BOX_OK, HOST_BOX_YES_NO,
// HOST_BOX_OK_CANCEL. Returns the button pressed (HOST_ANSWER_*), or HOST_ANSWER_FAILED.
// With no terminal and no scripted answer the host answers with the default button
// (the first of the pair).
enum : int { HOST_BOX_OK = 0, HOST_BOX_YES_NO = 1, HOST_BOX_OK_CANCEL = 2 };
enum : int {
  HOST_ANSWER_FAILED = 0,
  HOST_ANSWER_OK = 1,
  HOST_ANSWER_CANCEL = 2,
  HOST_ANSWER_YES = 6,
  HOST_ANSWER_NO = 7
};
int host_show_msg_box(const char* caption, const char* text, int buttons);

// Display start-up: forgets the host-input state left over from before the
// program started (records queued for it).
void host_reset_input_state();

// The colour table of a screen (0 is the only one): 256 RGB triplets, the
// palette index of each colour (32-bit entries) and the 256 palette entries
// (red, green, blue, flags). Status 0 done, 1 no such screen or no buffer.
inline constexpr int HOST_COLORS = 256;
std::int16_t host_get_color_table(int screen, unsigned char rgb[3 * HOST_COLORS],
                                  std::int32_t index[HOST_COLORS],
                                  unsigned char palette[4 * HOST_COLORS]);

// Notifications the host sends inside its waits, by kind:
//   HOST_NOTIFY_PALETTE: the palette changed; arg 0, values the palette
//     entries (red, green, blue, flags in the bytes of each value, low first);
//   HOST_NOTIFY_COLOR_TABLE: the palette index of the colours changed; arg
//     the colour list, values the palette indices.
// count is the number of values (256). The handler's result is not used.
enum : int { HOST_NOTIFY_PALETTE = 3, HOST_NOTIFY_COLOR_TABLE = 22 };
using host_notify_fn = int (*)(int kind, std::int32_t arg, const std::uint32_t* values, int count);
// Subscribes fn to notifications of a kind (null: unsubscribes).
void host_set_notify_handler(int kind, host_notify_fn fn);

// The runtime library's file dialog. kind: HOST_DIALOG_SAVE or
// HOST_DIALOG_OPEN. filters: filters_size bytes of pairs of terminated
// texts, a display text and its ';'-separated patterns, ended by an empty
// display text. folder: the folder the dialog shows first; default_ext the
// default extension with its dot (may be empty). x, y: the dialog's screen
// position, -1 -1 where the host puts it. The host answers with the folder
// the dialog shows and the name the user typed (terminated, within their
// sizes): HOST_DIALOG_OK, HOST_DIALOG_CANCEL (the user cancelled), or
// HOST_DIALOG_FAILED (no dialog could be shown, or the answer does not fit).
enum : int { HOST_DIALOG_SAVE = 0, HOST_DIALOG_OPEN = 1 };
enum : int { HOST_DIALOG_OK = 0, HOST_DIALOG_CANCEL = 1, HOST_DIALOG_FAILED = 2 };
std::int16_t host_file_dialog(int kind, const char* title, const char* filters,
                              std::size_t filters_size, const char* folder,
                              const char* default_ext, int x, int y, char* folder_out,
                              std::size_t folder_size, char* name_out, std::size_t name_size);
// The desktop's size and the file dialog's, in screen pixels.
void host_get_screen_metrics(int* desktop_width, int* desktop_height, int* dialog_width,
                             int* dialog_height);

// Window messages: the user's actions on the program's forms (one a form
// line of the console, qor/window_msg.h). A form line reaches the program
// only during a wait that has the idle hook: the host queues the message and
// calls the hook, and the wait returns the hook's value. Peeks the oldest
// message: 1 and *msg filled when there is one (removed when remove is
// non-zero), else 0.
int host_peek_window_message(window_msg* msg, int remove);

// Called before every request the program makes of its host (no request of
// its own may be made from it): the forms library shows its changed forms
// there. Null removes it. The program's side only; nothing crosses the link.
using host_request_hook_fn = void (*)();
void host_set_request_hook(host_request_hook_fn hook);

}  // extern "C"
