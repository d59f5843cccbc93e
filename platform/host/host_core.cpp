/*  The host's own state and behaviour (see host_core.h).
 *
 *  Source: our console stand-in for the CAD host, written from what the
 *  program expects of its host.
 *  Domain: classic 16-bit-word design files; one program attached.
 */
#include "platform/host/host_core.h"

#include "platform/host/host.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qorhost {
namespace {

// Carriage returns count as blanks, so a line that ended in CR LF parses like one that ended in
// LF. Text of blanks alone gives an empty string, which the callers test for.
std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
  // The cast to unsigned char comes first because std::tolower is undefined for a negative char,
  // which a byte above 127 can be.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> split_words(const std::string& s) {
  std::vector<std::string> w;
  std::istringstream in(s);
  std::string x;
  while (in >> x) w.push_back(x);
  return w;
}

// Normalised host key-in: lower case, single blanks.
std::string normal_key_in(const std::string& s) {
  // Puts a key-in into the form send_key_in and wait compare with: "  SET  Parseall   OFF" becomes
  // "set parseall off".
  std::string out;
  for (const auto& w : split_words(s)) {
    if (!out.empty()) out += ' ';
    out += lower(w);
  }
  return out;
}

// Puts the word together byte by byte, low byte first, so the result depends neither on the
// processor's byte order nor on p being aligned.
std::uint16_t word_at(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// 32-bit integer stored as two little-endian words, high word first.
std::uint32_t middle_u32(const unsigned char* p) {
  // The bytes 01 00 02 00 are the words 1 and 2 and give 0x00010002, that is 65538.
  return (static_cast<std::uint32_t>(word_at(p)) << 16) | word_at(p + 2);
}

// The whole text must be the number: "12x" leaves end on the x and is refused. The isfinite test
// turns away "inf", "nan" and values too large for a double. v may be written even when the result
// is false.
bool parse_number(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(v);
}

// A whole number in lo..hi.
bool parse_int(const std::string& s, long lo, long hi, std::int32_t& v) {
  // The longest value that fits, -2147483648, has 11 characters. The empty text has to be refused
  // here, since strtol would give 0 for it with end at the terminator. On failure v keeps its
  // value, so a default set earlier survives.
  if (s.empty() || s.size() > 11) return false;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || n < lo || n > hi) return false;
  v = static_cast<std::int32_t>(n);
  return true;
}

// The form lines (window_msg.h). s is trimmed and begins with ':'; false
// when its verb is not one of them.
bool parse_form_line(const std::string& s, InputLine& in) {
  // The usage text is what a wrong line of the verb is answered with. A new verb also has to fit
  // the word counts checked below: three words including the verb, or four for those named in
  // takes_more.
  static constexpr struct {
    const char* verb;
    std::int32_t action;
    const char* usage;
  } kVerbs[] = {
      {"field", WINDOW_MSG_FIELD, ":field F G[/ROW] TEXT"},
      {"pick", WINDOW_MSG_PICK, ":pick F G ROW"},
      {"press", WINDOW_MSG_PRESS, ":press F G"},
      {"toggle", WINDOW_MSG_TOGGLE, ":toggle F G"},
      {"radio", WINDOW_MSG_RADIO, ":radio F G"},
      {"slide", WINDOW_MSG_SLIDE, ":slide F G VALUE"},
      {"forms", WINDOW_MSG_FORMS, ":forms"},
  };
  // Words with the position where each ends, so :field keeps its text as typed.
  std::vector<std::pair<std::string, std::size_t>> w;
  // Starts behind the colon and stops after four words, the most a form line needs apart from
  // field text. In ":field 12 3/1 Hello" the third word ends at index 13, and the text is taken
  // from there.
  for (std::size_t i = 1; i < s.size() && w.size() < 4;) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const std::size_t a = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > a) w.emplace_back(s.substr(a, i - a), i);
  }
  // With false the caller goes on to the other verbs, so a bare ":" ends up as an unknown input
  // line there.
  if (w.empty()) return false;
  const std::string verb = lower(w[0].first);
  const auto* v = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                               [&](const auto& e) { return verb == e.verb; });
  if (v == std::end(kVerbs)) return false;
  // Returns true although the line is wrong: the verb was recognised, so the line is settled and
  // the caller must not try it as another kind.
  const auto bad = [&](const std::string& why) {
    in.kind = InputLine::Bad;
    in.text = why;
    return true;
  };
  window_msg& m = in.form;
  // Clears the message before any part is parsed. The row stays 0 when no /ROW is given, and the
  // field text copied below gets no terminator of its own, so it depends on the zeros set here.
  m = window_msg{};
  m.action = v->action;
  const std::size_t words = w.size();
  if (m.action == WINDOW_MSG_FORMS) {
    if (words != 1) return bad("usage: :forms");
    in.kind = InputLine::Form;
    return true;
  }
  const bool takes_more = m.action == WINDOW_MSG_PICK || m.action == WINDOW_MSG_SLIDE;
  // Both counts include the verb: ":press 5 2" has three words, ":pick 5 2 7" four.
  const std::size_t need = takes_more ? 4 : 3;
  // Splitting stops at four words, so the count cannot show a fifth one. In ":pick 5 2 7 9" the
  // fourth word ends before the end of the trimmed line, which gives the surplus away. A field
  // line needs just three words because its text may be empty.
  if (words < 3 || (m.action != WINDOW_MSG_FIELD && words != need) ||
      (m.action != WINDOW_MSG_FIELD && w.back().second < s.size()))
    return bad(std::string("usage: ") + v->usage);
  std::string gadget = w[2].first;
  if (!parse_int(w[1].first, 0, 2147483647L, m.form))
    return bad("not a form label: " + w[1].first);
  if (m.action == WINDOW_MSG_FIELD) {
    const std::size_t slash = gadget.find('/');
    // "3/1" is gadget 3, row 1. The row is read from behind the slash first, then the gadget text
    // is cut there so that parse_int accepts it below. With the other verbs a slash stays in and
    // the label is refused.
    if (slash != std::string::npos) {
      if (!parse_int(gadget.substr(slash + 1), 0, 2147483647L, m.row))
        return bad("not a row: " + gadget.substr(slash + 1));
      gadget.resize(slash);
    }
    // Takes the text from the line itself and not from the split words, so blanks inside it stay
    // as typed and it may run to more words than w holds. Blanks before it are skipped; those at
    // the end went when the caller trimmed the line.
    std::size_t from = w[2].second;
    while (from < s.size() && std::isspace(static_cast<unsigned char>(s[from]))) ++from;
    const std::string text = s.substr(from);
    if (text.size() > WINDOW_MSG_TEXT_MAX)
      return bad("a field text holds at most " + std::to_string(WINDOW_MSG_TEXT_MAX) +
                 " characters");
    std::memcpy(m.text, text.data(), text.size());
  }
  // Gadget labels start at 1, while form labels and rows may be 0.
  if (!parse_int(gadget, 1, 2147483647L, m.gadget)) return bad("not a gadget label: " + gadget);
  if (m.action == WINDOW_MSG_PICK && !parse_int(w[3].first, 0, 2147483647L, m.row))
    return bad("not a row: " + w[3].first);
  if (m.action == WINDOW_MSG_SLIDE && !parse_number(w[3].first, m.value))
    return bad("not a number: " + w[3].first);
  // Set after all parts have parsed. A refused line can leave form partly filled, so kind has to
  // be looked at before form is used.
  in.kind = InputLine::Form;
  return true;
}

}  // namespace

// Decodes a VAX D-floating number: sign in bit 15 of the first word, then 8 exponent bits with a
// bias of 128, then 55 fraction bits, the most significant word first. The first word 0x4080 with
// the rest zero has exponent 129 and fraction 0, which gives 2^55 x 2^(129-184) = 1.0.
double vax_d_to_double(const unsigned char* b) {
  const std::uint16_t w0 = word_at(b), w1 = word_at(b + 2), w2 = word_at(b + 4),
                      w3 = word_at(b + 6);
  const int sign = w0 >> 15;
  const int exp = (w0 >> 7) & 0xff;
  // A zero exponent stands for zero whatever the fraction holds, so the hidden leading bit must
  // not be added in that case.
  if (exp == 0) return 0.0;
  const std::uint64_t frac = (static_cast<std::uint64_t>(w0 & 0x7f) << 48) |
                             (static_cast<std::uint64_t>(w1) << 32) |
                             (static_cast<std::uint64_t>(w2) << 16) | w3;
  // Puts the hidden bit above the 55 stored ones. The 56-bit whole number is rounded to the 53
  // bits a double holds; ldexp then just scales it.
  const double v = std::ldexp(static_cast<double>((std::uint64_t{1} << 55) | frac), exp - 128 - 56);
  return sign ? -v : v;
}

bool read_design_header(const std::string& path, DesignInfo& info, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the design file";
    return false;
  }
  // The size of the whole first element: its word 1 is 766, and 2 x 766 + 4 = 1536 bytes. The last
  // field taken from it below, the third origin value, ends at byte 1264.
  unsigned char h[1536];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) {
    error = "too short for a design file";
    return false;
  }
  const std::uint16_t w0 = word_at(h), w1 = word_at(h + 2);
  // The element type is in bits 8 to 14 of the first word, so bit 15 is masked away before the
  // comparison.
  if (((w0 >> 8) & 0x7f) != 9 || w1 != 766) {
    error = "not a design file (no settings element at its start)";
    return false;
  }
  // Everything is gathered in d and copied to info at the end, so a refused file leaves the
  // caller's info as it was.
  DesignInfo d;
  std::error_code ec;
  // The absolute path keeps the name valid when the working directory changes. If it cannot be
  // formed, the path is kept as given.
  d.path = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) d.path = path;
  d.is_3d = ((w0 >> 6) & 3) == 3;
  d.mu_df = middle_u32(h + 1108);
  d.sub_per_master = static_cast<std::int32_t>(middle_u32(h + 1112));
  d.uor_per_sub = static_cast<std::int32_t>(middle_u32(h + 1116));
  // The unit labels are two characters without a terminator; open_design passes on exactly these
  // two bytes.
  std::memcpy(d.mu_label, h + 1120, 2);
  std::memcpy(d.su_label, h + 1122, 2);
  for (int i = 0; i < 3; ++i) d.origin[i] = vax_d_to_double(h + 1240 + 8 * i);
  // The stream stands just past the header when it is handed over. A result other than FOUND
  // merely leaves own_colors false, and the design still opens.
  d.own_colors = qor_read_dgn_color_table(in, d.colors) == QOR_DGN_COLOR_FOUND;
  info = d;
  return true;
}

bool load_command_table(const std::string& path, std::vector<CommandEntry>& table,
                        std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the command table";
    return false;
  }
  // Entries collect in t and replace the table once the whole file has parsed, so a failed load
  // keeps the commands loaded before.
  std::vector<CommandEntry> t;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the number in an error message is the line's number
    // in the file.
    ++n;
    const std::string s = trim(line);
    if (s.empty() || s[0] == '#') continue;
    auto words = split_words(s);
    const auto fail = [&](const std::string& why) {
      error = path + ":" + std::to_string(n) + ": " + why;
      return false;
    };
    if (words.size() < 2 || words[0].size() < 3 || lower(words[0].substr(0, 2)) != "0x")
      return fail("expected a command number such as 0x01010000 and its key-in words");
    char* end = nullptr;
    const unsigned long v = std::strtoul(words[0].c_str() + 2, &end, 16);
    // Where unsigned long has 64 bits, strtoul takes more than eight hex digits without complaint,
    // so the 32-bit limit is tested separately.
    if (*end != '\0' || v > 0xffffffffUL) return fail("bad command number");
    CommandEntry e;
    // Numbers from 0x80000000 up become negative here: 0xFFFFFFFF is stored as -1. The bits are
    // the same.
    e.number = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    for (std::size_t i = 1; i < words.size(); ++i) e.words.push_back(lower(words[i]));
    // Two entries of the same length that both match a key-in must have the same words. Refusing
    // duplicates therefore leaves find_command a single longest match, whatever the order of the
    // table.
    for (const auto& other : t)
      if (other.words == e.words) return fail("key-in words given twice");
    t.push_back(std::move(e));
  }
  table = std::move(t);
  return true;
}

const CommandEntry* find_command(const std::vector<CommandEntry>& table, const std::string& key_in,
                                 std::string& rest) {
  // Split the key-in into words, remembering where each ends.
  std::vector<std::pair<std::string, std::size_t>> words;
  std::size_t i = 0;
  while (i < key_in.size()) {
    while (i < key_in.size() && std::isspace(static_cast<unsigned char>(key_in[i]))) ++i;
    if (i >= key_in.size()) break;
    const std::size_t a = i;
    while (i < key_in.size() && !std::isspace(static_cast<unsigned char>(key_in[i]))) ++i;
    words.emplace_back(lower(key_in.substr(a, i - a)), i);
  }
  const CommandEntry* best = nullptr;
  for (const auto& e : table) {
    // Besides skipping entries that cannot match, this keeps words[k] below within range.
    if (e.words.size() > words.size()) continue;
    if (best != nullptr && best->words.size() >= e.words.size()) continue;
    bool match = true;
    for (std::size_t k = 0; k < e.words.size() && match; ++k) match = e.words[k] == words[k].first;
    if (match) best = &e;
  }
  if (best == nullptr) return nullptr;
  // Needs an entry of at least one word, which load_command_table ensures by refusing lines
  // without key-in words. Cutting from the original text keeps the case and inner blanks of the
  // arguments.
  std::size_t from = words[best->words.size() - 1].second;
  while (from < key_in.size() && std::isspace(static_cast<unsigned char>(key_in[from]))) ++from;
  rest = key_in.substr(from);
  return best;
}

InputLine parse_input_line(const std::string& raw) {
  InputLine in;
  const std::string s = trim(raw);
  if (s.empty() || s[0] == '#') return in;
  if (s[0] != ':') {
    in.kind = InputLine::KeyIn;
    in.text = s;
    return in;
  }
  // Form lines go first, on the unchanged line, because the next step turns commas into blanks and
  // would alter the text of a field.
  if (parse_form_line(s, in)) return in;
  std::string body = s.substr(1);
  // Makes ":point 1,2,3" the same as ":point 1 2 3". The file and design verbs take their names
  // from s instead, so commas in a name stay.
  std::replace(body.begin(), body.end(), ',', ' ');
  const auto words = split_words(body);
  const std::string verb = words.empty() ? "" : lower(words[0]);
  const auto bad = [&](const std::string& why) {
    in.kind = InputLine::Bad;
    in.text = why;
    return in;
  };
  if (verb == "point" || verb == "point-mu") {
    if (words.size() != 3 && words.size() != 4) return bad(":" + verb + " takes X Y [Z]");
    for (std::size_t k = 1; k < words.size(); ++k)
      if (!parse_number(words[k], in.xyz[k - 1])) return bad("not a number: " + words[k]);
    in.kind = InputLine::Point;
    in.master_units = verb == "point-mu";
    in.has_z = words.size() == 4;
    return in;
  }
  // A verb with surplus words, such as ":reset now", matches none of these tests and falls through
  // to the unknown line at the end.
  if (verb == "reset" && words.size() == 1) {
    in.kind = InputLine::Reset;
    return in;
  }
  if (verb == "exit" && words.size() == 1) {
    in.kind = InputLine::Exit;
    return in;
  }
  // The word is not checked here, since which answers fit depends on the box; show_msg_box
  // compares it with the buttons shown.
  if (verb == "answer" && words.size() == 2) {
    in.kind = InputLine::Answer;
    in.text = lower(words[1]);
    return in;
  }
  if (verb == "color") {
    if (words.size() != 5) return bad(":color takes N R G B");
    for (std::size_t k = 1; k < 5; ++k) {
      double v = 0;
      // Reading as a double and comparing with floor refuses 12.5 but takes 1e2 as 100. The range
      // matters beyond the message: wait uses the first number as an index into the colour arrays
      // without testing it again.
      if (!parse_number(words[k], v) || v != std::floor(v) || v < 0 || v > 255)
        return bad(":color takes whole numbers 0..255: " + words[k]);
      in.color[k - 1] = static_cast<int>(v);
    }
    in.kind = InputLine::Color;
    return in;
  }
  if (verb == "cancel" && words.size() == 1) {
    in.kind = InputLine::Cancel;
    return in;
  }
  if (verb == "file") {
    const std::size_t blank = s.find_first_of(" \t");
    // The name is the whole rest of the line, so it may contain blanks: ":file my plan.dgn" gives
    // "my plan.dgn".
    const std::string name = blank == std::string::npos ? "" : trim(s.substr(blank));
    if (name.empty()) return bad(":file takes a file name");
    in.kind = InputLine::FileName;
    in.text = name;
    return in;
  }
  if (verb == "design") {
    const std::string path = trim(s.substr(s.find_first_of(" \t") == std::string::npos
                                               ? s.size()
                                               : s.find_first_of(" \t")));
    if (path.empty()) return bad(":design takes a design file");
    in.kind = InputLine::Design;
    in.text = path;
    return in;
  }
  return bad("unknown input line: " + s);
}

const char* input_lines_help() {
  // The verbs and limits are written out by hand here, so a change in kVerbs, parse_input_line or
  // wait does not show until this text is changed as well.
  return "Input lines (from SCRIPT, or else standard input):\n"
         "  TEXT                  a key-in: offered to the program's key-in filter, then\n"
         "                        looked up in the command table qorcmds.rsc, then run\n"
         "                        as a host key-in (exit, set parseall off|on,\n"
         "                        file design); anything else goes to the program.\n"
         "                        After \"set parseall off\" the filter and the table\n"
         "                        are skipped until \"set parseall on\"\n"
         "  :point X Y [Z]        a data point in design units (UORs); the host keeps the\n"
         "                        last one it delivered (LSTXOR, LSTYOR, LSTZOR)\n"
         "  :point-mu X Y [Z]     a data point in master units\n"
         "  :reset                a reset\n"
         "  :design FILE          open another design file (the last data point is 0)\n"
         "  :color N R G B        change colour N (0..255) of the colour table to red R,\n"
         "                        green G, blue B (0..255); the program is notified\n"
         "                        that the palette changed\n"
         "  :answer ok|cancel|yes|no\n"
         "                        the answer to the message box shown next; without\n"
         "                        one a script answers with the default button\n"
         "  :file NAME            the name typed into the file dialog shown next (a\n"
         "                        name without '/' is in the dialog's folder)\n"
         "  :cancel               cancel the file dialog shown next; without a :file\n"
         "                        or :cancel line a script cancels it\n"
         "  :exit, or exit        end the session (so does the end of the input)\n"
         "  # comment, blank line ignored\n"
         "Form lines act on the program's displayed forms (F a form label, G a gadget\n"
         "label); each reaches the program as a window message during a wait that has\n"
         "the idle hook (at the top level, and while a form is up), and is refused with\n"
         "a note during any other wait:\n"
         "  :field F G[/ROW] TEXT type TEXT (the rest of the line, may be empty) into\n"
         "                        row ROW (default 0) of field G\n"
         "  :pick F G ROW         pick row ROW of G's list (or of field G)\n"
         "  :press F G            press button G\n"
         "  :toggle F G           flip toggle G\n"
         "  :radio F G            set radio button G\n"
         "  :slide F G VALUE      move slider G to VALUE\n"
         "  :forms                show every displayed form\n"
         "Output: every change of a message field as \"[N] text\" (\"[N]\" when cleared),\n"
         "message boxes as \"box...\" lines, data points the host takes as \"point: X Y Z\",\n"
         "colour changes as \"color: N R G B\", file dialogs as \"file dialog...\" lines.\n"
         "The program shows each displayed form\n"
         "that changed as a block of lines (\"form N \"TITLE\"\", then one line a visible\n"
         "gadget) before each of its requests and after each form action, and\n"
         "\"form N erased\" when one goes; actions on hidden or disabled gadgets, on\n"
         "review-only fields and on a form made insensitive are refused with a note.\n";
}

void make_command_record(input_rec& rec, std::int32_t number, const std::string& args,
                         const std::string& task_id) {
  std::memset(rec.bytes, 0, sizeof rec.bytes);
  // The arguments start at byte 56. Holding back 57 bytes leaves at least one zero byte behind
  // them, so they are terminated even when cut.
  const std::size_t n = std::min(args.size(), sizeof rec.bytes - 57);
  rec_set_i16(rec.bytes, 0, 550);
  // The length word, which finish_command reads back to know how much of a record to queue.
  // Arguments of 3 characters give 63.
  rec_set_i16(rec.bytes, 2, static_cast<std::int16_t>(60 + n));
  rec_set_i16(rec.bytes, 6, 1);
  // Copying at most 15 characters into the 16 bytes before offset 28 leaves the last one zero from
  // the memset. The task id at 40 is held to 15 for the same reason, ahead of the arguments at 56.
  std::strncpy(reinterpret_cast<char*>(rec.bytes + 12), PROGRAM_TASK, 15);
  rec_set_i32(rec.bytes, 28, TABLE_COMMAND_CLASS);
  rec_set_i32(rec.bytes, 32, 0);
  rec_set_i32(rec.bytes, 36, number);
  std::strncpy(reinterpret_cast<char*>(rec.bytes + 40), task_id.c_str(), 15);
  std::memcpy(rec.bytes + 56, args.data(), n);
}

void make_data_point_record(input_rec& rec, std::int32_t x, std::int32_t y, std::int32_t z) {
  std::memset(rec.bytes, 0, sizeof rec.bytes);
  rec_set_i16(rec.bytes, 0, 512);
  rec_set_i16(rec.bytes, 2, 140);
  const std::int32_t v[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    // The point is stored twice, at 44 and at 56. note_last_point and take_point read the copy at
    // 56.
    rec_set_i32(rec.bytes, 44 + 4 * i, v[i]);
    rec_set_i32(rec.bytes, 56 + 4 * i, v[i]);
  }
  rec_set_i16(rec.bytes, 72, 1);
  for (int i = 0; i < 6; ++i) {
    const double d = v[i % 3];
    // Six doubles, x y z twice, fill bytes 90 to 137 of the 140 given as the length. Offset 90 is
    // no multiple of 8, so they are copied as bytes and not stored through a double pointer.
    std::memcpy(rec.bytes + 90 + 8 * i, &d, 8);
  }
}

HostCore::HostCore(std::function<void(const std::string&)> print,
                   std::function<bool(std::string&)> next_line,
                   std::function<void(const std::string&)> note)
    : print_(std::move(print)), next_line_(std::move(next_line)), note_(std::move(note)) {
  // Gives the last point a value from the start, so that get_setting finds these names before a
  // design is open.
  for (const char* n : {"LSTXOR", "LSTYOR", "LSTZOR"}) {
    const std::int32_t zero = 0;
    put_setting(n, &zero, 4);
  }
  set_colors(qor_default_color_table());
}

// Sets all three colour arrays together so that they agree. Colour 5 takes bytes 15 to 17 of rgb
// and 20 to 23 of the palette, with its index being 5 itself and the flags byte 0.
void HostCore::set_colors(const qor_color_table& rgb) {
  for (int c = 0; c < 256; ++c) {
    std::memcpy(colors_.rgb + 3 * c, rgb.data() + 3 * c, 3);
    colors_.index[c] = c;
    std::memcpy(colors_.palette + 4 * c, rgb.data() + 3 * c, 3);
    colors_.palette[4 * c + 3] = 0;
  }
}

std::vector<std::uint32_t> HostCore::palette_values() const {
  std::vector<std::uint32_t> v(256);
  // The four bytes are copied in memory order, so red is the low byte on a little-endian
  // processor: 10, 20, 30 gives 0x001E140A.
  for (int c = 0; c < 256; ++c) std::memcpy(&v[c], colors_.palette + 4 * c, 4);
  return v;
}

bool HostCore::open_design(const std::string& path, std::string& error) {
  DesignInfo d;
  // Reads into a local first: when the file is refused, the current design, its settings and its
  // colours all stay in place.
  if (!read_design_header(path, d, error)) return false;
  design_ = d;
  set_colors(d.colors);
  put_setting_text("DGNNAM", d.path);
  put_setting("MU.CHR", d.mu_label, 2);
  put_setting("SU.CHR", d.su_label, 2);
  put_setting("MU.DF", &d.mu_df, 4);
  put_setting("EU.MU", &d.sub_per_master, 4);
  put_setting("EU.UOR", &d.uor_per_sub, 4);
  put_setting("GOXUOR", &d.origin[0], 8);
  put_setting("GOYUOR", &d.origin[1], 8);
  put_setting("GOZUOR", &d.origin[2], 8);
  // Another design file: no data point has been entered in it yet.
  for (const char* n : {"LSTXOR", "LSTYOR", "LSTZOR"}) {
    const std::int32_t zero = 0;
    put_setting(n, &zero, 4);
  }
  return true;
}

void HostCore::put_setting(const std::string& name, const void* bytes, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  settings_[name] = std::vector<unsigned char>(p, p + n);
}

void HostCore::put_setting_text(const std::string& name, const std::string& text) {
  // The terminator is stored as part of the value and so counts towards the size get_setting has
  // to fit.
  put_setting(name, text.c_str(), text.size() + 1);
}

std::optional<std::vector<unsigned char>> HostCore::setting(const std::string& name) const {
  auto it = settings_.find(name);
  if (it == settings_.end()) return std::nullopt;
  return it->second;
}

// Copies the stored bytes without padding. An 8-byte value needs max_words of at least 4; a
// 20-character name with its terminator is 21 bytes and needs 11. When the status is not 0, value
// is not written.
std::int16_t HostCore::get_setting(const std::string& name, int max_words, void* value) const {
  auto it = settings_.find(name);
  if (it == settings_.end()) return 1;  // no such setting
  if (max_words < 0 || it->second.size() > static_cast<std::size_t>(max_words) * 2)
    return 2;  // does not fit the caller's buffer
  std::memcpy(value, it->second.data(), it->second.size());
  return 0;
}

std::int16_t HostCore::set_setting(const std::string& name, int max_words, const void* value) {
  if (max_words <= 0 || max_words > 512 || value == nullptr) return 2;
  const auto* p = static_cast<const unsigned char*>(value);
  std::size_t n = static_cast<std::size_t>(max_words) * 2;
  // A name is stored up to its terminator, not with whatever fills the rest of the buffer. With
  // max_words 4, "ab" stores 3 bytes. Eight characters without a terminator count as 7 plus 1, and
  // the last byte is then overwritten with zero. Other settings keep all max_words x 2 bytes.
  if (name == "DGNNAM") n = strnlen(reinterpret_cast<const char*>(p), n - 1) + 1;
  std::vector<unsigned char> v(p, p + n);
  if (name == "DGNNAM") v.back() = 0;
  settings_[name] = std::move(v);
  return 0;
}

std::int16_t HostCore::show_message(int field, const std::string& text) {
  if (field < 1 || field > 6) return 1;
  // Tested before anything is stored, so a refused text leaves the field showing what it did.
  if (text.size() > FIELD_MAX) return 2;
  // Showing the same text again succeeds but prints nothing, which keeps the output to actual
  // changes.
  if (fields_[field] == text) return 0;
  fields_[field] = text;
  print_("[" + std::to_string(field) + "]" + (text.empty() ? "" : " " + text));
  return 0;
}

std::int16_t HostCore::load_command_table(const std::string& path) {
  std::string error;
  // The qualified name is needed because the member function hides the free one of the same name.
  if (!qorhost::load_command_table(path, table_, error)) {
    note_("cannot load the command table: " + error);
    return 1;
  }
  return 0;
}

std::int16_t HostCore::queue_input(const void* record, int nbytes) {
  if (record == nullptr || nbytes <= 0 || static_cast<std::size_t>(nbytes) > QUEUE_RECORD_MAX)
    return 1;
  const auto* p = static_cast<const unsigned char*>(record);
  std::vector<unsigned char> r(p, p + nbytes);
  // Logged before the record is moved into the queue on the next line; the other way round the log
  // would get an empty one.
  queued_log.push_back(r);
  queue_.push_back({std::move(r), "USER"});
  return 0;
}

void HostCore::queue_from(const std::string& sender, const void* record, int nbytes) {
  const auto* p = static_cast<const unsigned char*>(record);
  // A negative size counts as 0, since it would otherwise put the end of the range before its
  // start.
  queue_.push_back({std::vector<unsigned char>(p, p + std::max(nbytes, 0)), sender});
}

// Puts a command back at the head of the queue, so the next wait delivers it ahead of records
// queued earlier and of new input lines. Other results leave nothing to deliver again.
void HostCore::finish_command(int result, const void* record) {
  if (result != INPUT_COMMAND || record == nullptr) return;
  // The length comes from the record's own word at byte 2, held within the record size. A length
  // of 0 or below takes the full INPUT_REC_SIZE bytes, so the record has to be that large.
  const int n = std::clamp<int>(rec_get_i16(record, 2), 0, static_cast<int>(INPUT_REC_SIZE));
  const auto* p = static_cast<const unsigned char*>(record);
  queue_.push_front({std::vector<unsigned char>(p, p + (n > 0 ? n : static_cast<int>(INPUT_REC_SIZE))),
                     "USER"});
}

std::int16_t HostCore::send_key_in(const std::string& text) {
  const std::string k = normal_key_in(text);
  // Logged before it is looked at, so unknown and failing key-ins are in the log too. wait counts
  // on this when it removes the entry again for a key-in typed by the user.
  key_in_log.push_back(text);
  // Changes how wait treats later key-ins: while parseall_ is false it consults neither the filter
  // nor the command table.
  if (k == "set parseall off") parseall_ = false;
  else if (k == "set parseall on") parseall_ = true;
  else if (k == "file design") {
    // The unit settings go into the header; nothing else is pending here.
    const std::int16_t st = file_design();
    if (st != 0) {
      note_("file design: the header could not be written (status " + std::to_string(st) + ")");
      return 2;
    }
  } else {
    note_("unknown host key-in: " + text);
    return 1;
  }
  return 0;
}

// The numbers are the HOST_ANSWER_* values. The names serve for printing and, in lower case, for
// matching the word of an answer line.
const char* HostCore::answer_name(int a) {
  switch (a) {
    case 1: return "OK";
    case 2: return "Cancel";
    case 6: return "Yes";
    case 7: return "No";
    default: return "?";
  }
}

int HostCore::show_msg_box(const std::string& caption, const std::string& text, int buttons) {
  // One row for each buttons value, with the default answer first. The box with OK alone repeats
  // its 1 so that the code below can compare with two entries in all cases.
  static constexpr int kButtons[3][2] = {{1, 1}, {6, 7}, {1, 2}};
  if (buttons < 0 || buttons > 2) return 0;
  print_("box: " + caption);
  std::istringstream lines(text);
  std::string l;
  while (std::getline(lines, l)) print_("box| " + l);
  print_(std::string("box buttons: ") + answer_name(kButtons[buttons][0]) +
         (buttons == 0 ? "" : std::string("/") + answer_name(kButtons[buttons][1])));
  int answer = kButtons[buttons][0];
  std::string word;
  if (!box_answers_.empty()) {
    const int a = box_answers_.front();
    box_answers_.pop_front();
    // An answer prepared in advance is used up even when it does not fit the box, and the default
    // then stands.
    if (a == kButtons[buttons][0] || a == kButtons[buttons][1]) answer = a;
  } else {
    std::string line;
    if (interactive) {
      if (read_line(line)) {
        const InputLine in = parse_input_line(line);
        // At a terminal the bare word will do, so "YES" counts like ":answer yes". Whatever was
        // typed is consumed as the answer, even if it fits no button.
        word = in.kind == InputLine::Answer ? in.text : lower(trim(line));
      }
    } else {
      // A script answers with its next line when that is an answer line;
      // comments and blank lines before it are passed over.
      while (read_line(line)) {
        const InputLine in = parse_input_line(line);
        if (in.kind == InputLine::Empty) continue;
        if (in.kind == InputLine::Answer) word = in.text;
        else pushed_back_.push_front(line);
        break;
      }
    }
  }
  if (!word.empty()) {
    bool found = false;
    for (int k = 0; k < 2; ++k)
      if (lower(answer_name(kButtons[buttons][k])) == word) {
        answer = kButtons[buttons][k];
        found = true;
      }
    if (!found) note_("answer \"" + word + "\" does not fit the message box; default taken");
  }
  print_(std::string("box answer: ") + answer_name(answer));
  MsgBox b{caption, text, buttons, answer};
  box_log.push_back(b);
  return answer;
}

std::vector<std::pair<std::string, std::string>> decode_filters(const char* data, std::size_t n) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t at = 0;
  const auto take = [&](std::string& s) {
    // The search is bounded by the bytes left, so data without a last terminator ends the list and
    // is not read past its end.
    const void* end = at < n ? std::memchr(data + at, '\0', n - at) : nullptr;
    if (end == nullptr) return false;
    const std::size_t len = static_cast<std::size_t>(static_cast<const char*>(end) - (data + at));
    s.assign(data + at, len);
    at += len + 1;
    return true;
  };
  for (;;) {
    std::string display, patterns;
    // Stops at the empty display text or at a pair cut short, which is dropped whole. "Text",
    // "*.txt" and an empty text, each terminated, give one pair.
    if (!take(display) || display.empty() || !take(patterns)) break;
    out.emplace_back(std::move(display), std::move(patterns));
  }
  return out;
}

int HostCore::file_dialog(FileDialog& d) {
  print_(std::string("file dialog: ") + (d.kind == HOST_DIALOG_OPEN ? "open" : "save") + " \"" +
         d.title + "\"" +
         (d.x >= 0 && d.y >= 0 ? " at " + std::to_string(d.x) + "," + std::to_string(d.y) : ""));
  print_("file dialog| folder " + d.folder);
  for (const auto& [display, patterns] : d.filters)
    print_("file dialog| filter " + display + ": " + patterns);
  if (!d.ext.empty()) print_("file dialog| default extension " + d.ext);
  // Stands when the input ends before an answer comes, so the dialog then counts as cancelled.
  d.status = HOST_DIALOG_CANCEL;
  std::string line;
  while (read_line(line)) {
    const InputLine in = parse_input_line(line);
    if (in.kind == InputLine::Empty) continue;
    if (in.kind == InputLine::FileName) {
      d.status = HOST_DIALOG_OK;
      d.name = in.text;
    } else if (in.kind == InputLine::Cancel) {
      d.status = HOST_DIALOG_CANCEL;
    } else if (interactive && in.kind == InputLine::KeyIn) {
      d.status = HOST_DIALOG_OK;  // typed at the terminal: the name itself
      d.name = in.text;
    } else {
      // The line was meant for something else, so it goes back to the front and the next read_line
      // returns it.
      pushed_back_.push_front(line);
      note_("no :file or :cancel line for the file dialog; cancelled");
    }
    break;
  }
  print_("file dialog answer: " + (d.status == HOST_DIALOG_OK ? d.name : std::string("cancel")));
  dialog_log.push_back(d);
  return d.status;
}

// The message box, the file dialog and wait all read through here. That is what lets a line one of
// them gives back reach the next reader in its original order.
bool HostCore::read_line(std::string& line) {
  if (!pushed_back_.empty()) {
    line = pushed_back_.front();
    pushed_back_.pop_front();
    return true;
  }
  return next_line_(line);
}

void HostCore::note_last_point(const input_rec& rec) {
  const std::int32_t x = rec_get_i32(rec.bytes, 56), y = rec_get_i32(rec.bytes, 60),
                     z = rec_get_i32(rec.bytes, 64);
  put_setting("LSTXOR", &x, 4);
  put_setting("LSTYOR", &y, 4);
  put_setting("LSTZOR", &z, 4);
}

void HostCore::take_point(const input_rec& rec) {
  note_last_point(rec);
  print_("point: " + std::to_string(rec_get_i32(rec.bytes, 56)) + " " +
         std::to_string(rec_get_i32(rec.bytes, 60)) + " " +
         std::to_string(rec_get_i32(rec.bytes, 64)));
}

bool HostCore::peek_window_message(window_msg& msg, bool remove) {
  // With an empty queue msg is not touched. Without remove the same message is returned by the
  // next peek.
  if (windows_.empty()) return false;
  msg = windows_.front();
  if (remove) windows_.pop_front();
  return true;
}

// Serves queued records first, then input lines, until something has to go to the program. Points
// at the top level, colour changes, design changes and notes are dealt with here and the loop goes
// on. The return value tells the kind of input; rec and sender16 are filled to match, except at
// WAIT_END.
int HostCore::wait(bool top_level, input_rec& rec, char* sender16, HostHooks& hooks) {
  auto set_sender = [sender16](const char* s) {
    if (sender16 != nullptr) {
      // Clearing 16 bytes and copying at most 15 keeps the name terminated. Callers that do not
      // want the sender pass null.
      std::memset(sender16, 0, 16);
      std::strncpy(sender16, s, 15);
    }
  };
  for (;;) {
    // Tested on each round because a hook called below may have lost the program. wait does not
    // clear exit_requested_, so later waits end here as well.
    if (exit_requested_ || (hooks.gone && hooks.gone())) return WAIT_END;
    if (!queue_.empty()) {
      const Queued r = std::move(queue_.front());
      queue_.pop_front();
      input_rec q{};
      // A record shorter than input_rec is followed by the zeros of q, and a longer one is cut to
      // its size.
      std::memcpy(q.bytes, r.bytes.data(), std::min(r.bytes.size(), sizeof q.bytes));
      const int type = rec_get_i16(q.bytes, 0);
      if (type == 512) {
        if (top_level) {
          take_point(q);
          continue;
        }
        rec = q;
        note_last_point(q);
        set_sender(r.sender.c_str());
        return INPUT_DATA_POINT;
      }
      rec = q;
      set_sender(r.sender.c_str());
      return type == 550 ? INPUT_COMMAND : INPUT_OTHER;
    }

    std::string line;
    if (!read_line(line)) {
      exit_requested_ = true;
      return WAIT_END;
    }
    const InputLine in = parse_input_line(line);
    switch (in.kind) {
      case InputLine::Empty:
        continue;
      case InputLine::Bad:
        note_(in.text);
        continue;
      case InputLine::Answer:
        note_("answer line with no message box: " + trim(line));
        continue;
      case InputLine::FileName:
      case InputLine::Cancel:
        note_("file dialog answer with no file dialog: " + trim(line));
        continue;
      case InputLine::Exit:
        exit_requested_ = true;
        return WAIT_END;
      case InputLine::Design: {
        std::string error;
        // Copied before open_design, which overwrites colors_; the program is notified of the
        // palette if the two differ.
        const ColorTable before = colors_;
        if (!open_design(in.text, error)) {
          note_("cannot open design file " + in.text + ": " + error);
          continue;
        }
        print_("design: " + std::filesystem::path(in.text).filename().string() +
               (design_.is_3d ? " (3-D)" : " (2-D)"));
        // The colours follow the design file.
        if (hooks.notify && std::memcmp(before.palette, colors_.palette, sizeof before.palette) != 0)
          hooks.notify(HOST_NOTIFY_PALETTE, 0, palette_values());
        // Called after the settings and colours have changed, so a hook that asks for them gets
        // those of the new design.
        if (hooks.on_new_design) hooks.on_new_design();
        continue;
      }
      case InputLine::Color: {
        const int c = in.color[0];
        for (int k = 0; k < 3; ++k) {
          // Both arrays are changed, since the palette values sent just below come from palette
          // and not from rgb. The index of the colour stays.
          colors_.rgb[3 * c + k] = static_cast<unsigned char>(in.color[k + 1]);
          colors_.palette[4 * c + k] = static_cast<unsigned char>(in.color[k + 1]);
        }
        print_("color: " + std::to_string(c) + " " + std::to_string(in.color[1]) + " " +
               std::to_string(in.color[2]) + " " + std::to_string(in.color[3]));
        if (hooks.notify) hooks.notify(HOST_NOTIFY_PALETTE, 0, palette_values());
        continue;
      }
      case InputLine::Reset:
        if (top_level) continue;  // the host's own null command takes it
        std::memset(rec.bytes, 0, sizeof rec.bytes);
        set_sender("USER");
        return INPUT_RESET;
      case InputLine::Point: {
        double v[3] = {in.xyz[0], in.xyz[1], design_.is_3d ? in.xyz[2] : 0.0};
        std::int32_t iv[3] = {0, 0, 0};
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
          double u = v[k];
          if (in.master_units)
            u *= static_cast<double>(design_.sub_per_master) * design_.uor_per_sub;
          // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. In master units, 2.5
          // with 10 subunits of 100 units each is 2500; that product is formed in double, so it
          // cannot overflow 32 bits.
          u = u < 0 ? std::ceil(u - 0.5) : std::floor(u + 0.5);
          // The range is tested before the cast because converting a double that does not fit into
          // an int32 is undefined. Written as a negation, the test would refuse a NaN too.
          if (!(u >= -2147483647.0 && u <= 2147483647.0)) ok = false;
          else iv[k] = static_cast<std::int32_t>(u);
        }
        if (!ok) {
          note_("data point outside the design plane: " + trim(line));
          continue;
        }
        input_rec p{};
        make_data_point_record(p, iv[0], iv[1], iv[2]);
        if (top_level) {
          take_point(p);
          continue;
        }
        rec = p;
        // The point goes to the program, so it is remembered but not printed; take_point prints
        // those the host keeps for itself.
        note_last_point(p);
        set_sender("USER");
        return INPUT_DATA_POINT;
      }
      case InputLine::Form: {
        // A user's action on a form: a window message for the program, which
        // only a wait with the idle hook serves.
        if (!hooks.idle) {
          note_("form line ignored: the program does not serve its forms during this wait: " +
                trim(line));
          continue;
        }
        if (windows_.size() >= WINDOW_QUEUE_MAX) {
          note_("form line ignored: " + std::to_string(WINDOW_QUEUE_MAX) +
                " window messages wait already");
          continue;
        }
        // Queued before the hook runs, so that the program can already peek the message from
        // inside it.
        windows_.push_back(in.form);
        const int r = hooks.idle();
        // If the program went away during the hook, the value returned is no answer from it, and
        // the wait ends instead.
        if (hooks.gone && hooks.gone()) return WAIT_END;
        // The action itself travels in the window queue, so the record and the sender are left
        // empty.
        std::memset(rec.bytes, 0, sizeof rec.bytes);
        set_sender("");
        return r;
      }
      case InputLine::KeyIn:
        break;
    }

    // A key-in: the program's filter first, then the command table, then
    // the host's own key-ins. With parseall off the filter and the table are
    // skipped: the key-in reaches the program as typed.
    const std::string& text = in.text;
    // Checked ahead of the filter and the table, so the limit holds for all key-ins, and the copy
    // into the record further down relies on it.
    if (text.size() > KEY_IN_MAX) {
      note_("key-in longer than " + std::to_string(KEY_IN_MAX) + " characters ignored");
      continue;
    }
    if (parseall_ && hooks.filter) {
      // The filter gets a record of its own, so one that declines the key-in leaves no traces in
      // rec.
      input_rec c{};
      if (hooks.filter(c, text) == 0) {
        rec = c;
        set_sender("USER");
        return INPUT_COMMAND;
      }
    }
    std::string rest;
    if (const CommandEntry* e = parseall_ ? find_command(table_, text, rest) : nullptr) {
      make_command_record(rec, e->number, rest, task_id_);
      set_sender("USER");
      return INPUT_COMMAND;
    }
    const std::string k = normal_key_in(text);
    // Comes after the filter and the table, so a program that claims "exit" for itself gets it
    // while parseall is on.
    if (k == "exit") {
      exit_requested_ = true;
      return WAIT_END;
    }
    if (k == "set parseall off" || k == "set parseall on" || k == "file design") {
      send_key_in(text);
      key_in_log.pop_back();  // typed by the user, not sent by the program
      continue;
    }
    // Not a command: the program gets it as a key-in while it prompts, and
    // as unexpected input at the top level.
    std::memset(rec.bytes, 0, sizeof rec.bytes);
    std::memcpy(rec.bytes + INPUT_REC_TEXT_OFFSET, text.c_str(), text.size() + 1);
    // The length covers the text offset, the characters and the terminator, the same bytes as
    // written so far: "abc" adds 4 to the offset.
    rec_set_i16(rec.bytes, 2, static_cast<std::int16_t>(INPUT_REC_TEXT_OFFSET + text.size() + 1));
    set_sender("USER");
    return top_level ? INPUT_OTHER : INPUT_KEY_IN;
  }
}

}  // namespace qorhost
