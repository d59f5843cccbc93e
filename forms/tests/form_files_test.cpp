// The shipped form files: each parses, holds the form label its command or
// opener asks for, and has every gadget its form's description names, with
// that kind. One row a form; the forms of later parts add their rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/forms_file.h"

namespace {

using qorforms::gadget_kind;

// A label has meaning only inside its own form: 16 is a field in defdt.frm and a radio in cpx.frm,
// so an entry can't be checked apart from the form it belongs to.
struct gadget_row {
  std::int32_t label;
  gadget_kind kind;
};
struct form_row {
  // Bare file name, without a folder. It is appended to kFolder to open the file, handed to the
  // parser as the name, and used as the key the directory test looks files up by, so it has to
  // match the name on disk exactly.
  const char* file;
  // Has to equal the label the parser reads from the file. Messages are sent to a form by this
  // number: the framework tests act on 101, the label of the defcs.frm row.
  std::int32_t label;
  // The gadgets that must be there, in whatever order, since the lookup goes by label; cpsrvw.frm
  // lists 31 before 30. A gadget of the file that is not listed here raises no failure.
  std::vector<gadget_row> gadgets;
};

constexpr gadget_kind kButton = gadget_kind::button;
constexpr gadget_kind kText = gadget_kind::text;
constexpr gadget_kind kList = gadget_kind::list;
constexpr gadget_kind kField = gadget_kind::field;
constexpr gadget_kind kSlider = gadget_kind::slider;
// Choices, and the table's one toggle, occur only in the unit_f.frm row, so that row alone checks
// how these two kinds are read.
constexpr gadget_kind kChoice = gadget_kind::choice;
constexpr gadget_kind kRadio = gadget_kind::radio;
constexpr gadget_kind kToggle = gadget_kind::toggle;
constexpr gadget_kind kGroup = gadget_kind::group;

// The one table both tests read. It is built on the first call and lives to the end of the
// program, so the reference returned, and those taken to its rows, stay valid. A new form file
// needs a row here, because the directory test fails for a .frm file that has none.
const std::vector<form_row>& forms() {
  // The rows share a core: 1 and 6 are buttons, 9 and 10 are texts, and 4 is a button in every row
  // but cpsrvw.frm. Other labels differ from form to form. A gadget listed twice in a row would
  // merely be looked up twice, but a file listed twice upsets the count in the directory test, as
  // the table then has more rows than the folder has files.
  static const std::vector<form_row> rows = {
      {"defcs.frm",
       101,
       {{1, kButton}, {3, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
        {21, kList}, {22, kButton}, {24, kList}, {27, kList}, {18, kButton}, {28, kButton},
        {31, kButton}, {33, kButton}, {34, kButton}, {36, kButton}}},
      {"cps.frm",
       200,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {13, kField},
        {14, kButton}, {15, kButton}, {16, kButton}, {17, kButton}, {18, kButton}}},
      {"cpsrvw.frm",
       201,
       {{1, kButton}, {6, kButton}, {9, kText}, {10, kText}, {13, kText}, {16, kText},
        {19, kSlider}, {23, kText}, {24, kText}, {29, kText}, {31, kText}, {30, kText},
        {32, kText}}},
      {"defdt.frm",
       300,
       {{1, kButton}, {3, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
        {13, kList}, {14, kButton}, {16, kField}}},
      {"bw.frm",
       301,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {16, kField},
        {17, kField}, {18, kField}, {23, kField}, {24, kField}, {25, kField}, {27, kField}}},
      {"mre.frm",
       303,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {20, kField},
        {11, kRadio}, {12, kRadio}}},
      {"nadcon.frm",
       302,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {11, kRadio},
        {12, kRadio}}},
      {"molstd.frm",
       304,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {34, kList},
        {16, kField}, {17, kField}, {18, kField}, {24, kField}, {25, kField}}},
      {"cpx.frm",
       305,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {20, kField},
        {15, kRadio}, {16, kRadio}}},
      {"2con.frm",
       306,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {200, kRadio},
        {201, kRadio}, {31, kList}, {39, kList}, {44, kField}, {56, kField}, {50, kField},
        {59, kField}, {47, kField}, {53, kField}, {62, kField}, {65, kField}, {68, kField},
        {71, kField}}},
      {"2gen.frm",
       307,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {200, kRadio},
        {201, kRadio}, {31, kList}, {39, kList}, {44, kField}, {56, kField}, {50, kField},
        {59, kField}, {47, kField}, {53, kField}, {62, kField}, {83, kField}, {86, kField},
        {89, kField}, {65, kField}, {68, kField}, {71, kField}, {74, kField}, {77, kField},
        {80, kField}}},
      {"cadnat.frm",
       308,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {14, kText},
        {15, kText}, {16, kRadio}, {17, kRadio}}},
      {"hpgn.frm",
       309,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {11, kRadio},
        {12, kRadio}}},
      // The units forms.
      {"defmup.frm",
       601,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {83, kList},
        {82, kField}, {81, kList}, {80, kField}, {25, kList}, {24, kField}, {20, kList},
        {19, kField}}},
      {"defpu.frm",
       400,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {20, kField},
        {21, kList}, {15, kField}, {28, kField}, {31, kField}, {17, kField}, {18, kField},
        {29, kField}, {30, kField}}},
      {"defwu.frm",
       100,
       {{1, kButton},  {4, kButton},  {6, kButton},  {9, kText},   {10, kText},  {20, kField},
        {21, kList},   {49, kText},   {28, kField},  {31, kField}, {17, kField}, {18, kField},
        {29, kField},  {30, kField},  {22, kField},  {12, kList},  {34, kField}, {23, kField},
        {32, kField},  {44, kRadio},  {55, kRadio},  {11, kText},  {42, kText},  {48, kText},
        {56, kText},   {57, kText},   {58, kText},   {63, kText},  {64, kText},  {43, kGroup}}},
      // The detail sub-forms.
      {"sphmdl.frm",
       203,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {5, kText},
        {72, kRadio}, {73, kRadio}, {74, kRadio}, {75, kRadio}, {76, kRadio}, {70, kField},
        {71, kField}, {28, kText}}},
      {"csdesc.frm", 202, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                           {5, kText}, {20, kField}}},
      {"grnoff.frm", 103, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                           {69, kField}}},
      {"vd_hgt.frm",
       104,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {5, kText},
        {21, kList}, {11, kRadio}, {14, kRadio}, {20, kList}, {78, kField}, {24, kText}}},
      {"unit_f.frm",
       105,
       {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText}, {94, kList},
        {92, kField}, {75, kChoice}, {26, kChoice}, {91, kList}, {89, kField}, {44, kChoice},
        {88, kList}, {87, kToggle}, {86, kField}, {85, kList}, {84, kField}, {83, kList},
        {82, kField}, {81, kList}, {80, kField}}},
      {"e_prm.frm", 102, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {99, kField}, {98, kField}, {97, kField}, {96, kField}, {95, kField}}},
      // The projection-parameter forms.
      {"prm_a.frm", 106, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {53, kField}, {54, kField}, {55, kField},
                          {56, kField}}},
      {"prm_b.frm", 107, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {21, kField}, {11, kRadio}, {58, kRadio}, {51, kField}, {52, kField},
                          {55, kField}, {56, kField}, {57, kField}}},
      {"prm_c.frm", 108, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {55, kField}, {56, kField}, {57, kField}}},
      {"prm_d.frm", 109, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {12, kField}, {13, kField}, {15, kField}, {17, kField},
                          {22, kButton}}},
      {"prm_e.frm", 110, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {60, kField}, {55, kField}, {56, kField},
                          {57, kField}, {12, kText}, {30, kText}}},
      {"prm_f.frm", 111, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {11, kRadio}, {12, kRadio}, {55, kField}, {56, kField}, {57, kField},
                          {63, kField}, {64, kField}, {65, kField}, {62, kField}, {66, kField},
                          {67, kField}, {29, kText}, {27, kText}, {26, kText}, {28, kText},
                          {22, kText}, {30, kText}, {32, kText}}},
      {"prm_g.frm", 112, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {55, kField}, {56, kField}}},
      {"prm_h.frm", 113, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {60, kField}, {55, kField}, {56, kField},
                          {57, kField}, {18, kText}, {24, kText}}},
      {"prm_i.frm", 123, {{1, kButton}, {4, kButton}, {5, kText}, {6, kButton}, {9, kText},
                          {10, kText}, {51, kField}, {52, kField}, {53, kField}, {55, kField},
                          {56, kField}}},
      {"prm_j.frm", 115, {{1, kButton}, {4, kButton}, {5, kText}, {6, kButton}, {9, kText},
                          {10, kText}, {11, kRadio}, {58, kRadio}, {51, kField}, {52, kField},
                          {60, kField}, {55, kField}, {56, kField}, {57, kField}}},
      {"prm_k.frm", 116, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {63, kField}, {55, kField}, {56, kField},
                          {57, kField}}},
      {"prm_k2.frm", 117, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                           {51, kField}, {52, kField}, {63, kField}, {55, kField}, {56, kField},
                           {57, kField}}},
      {"prm_l.frm", 118, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {11, kRadio}, {58, kRadio}, {51, kField}, {52, kField}, {100, kField},
                          {101, kField}, {102, kField}, {103, kField}, {104, kField},
                          {105, kField}, {106, kField}, {107, kField}, {108, kField},
                          {109, kField}}},
      {"prm_m.frm", 114, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {12, kRadio}, {61, kRadio}, {51, kField}, {52, kField}, {63, kField},
                          {110, kField}, {64, kField}, {65, kField}, {111, kField},
                          {66, kField}, {67, kField}, {112, kField}, {26, kText}, {28, kText},
                          {22, kText}, {30, kText}, {32, kText}, {29, kText}}},
      {"prm_n.frm", 119, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {55, kField}, {56, kField}, {64, kField},
                          {65, kField}, {66, kField}, {67, kField}, {53, kField}, {54, kField},
                          {57, kField}}},
      {"prm_o.frm", 120, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {51, kField}, {52, kField}, {55, kField}, {56, kField}, {15, kField},
                          {16, kField}, {53, kField}, {54, kField}}},
      {"prm_p.frm", 121, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {12, kRadio}, {61, kRadio}, {51, kField}, {52, kField}, {53, kField},
                          {54, kField}, {63, kField}, {64, kField}, {65, kField}, {55, kField},
                          {56, kField}}},
      {"prm_q.frm", 122, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {11, kRadio}, {12, kRadio}, {51, kField}, {52, kField}, {63, kField},
                          {64, kField}, {65, kField}, {66, kField}, {67, kField}, {68, kField},
                          {69, kField}, {40, kField}, {41, kField}, {42, kField}, {43, kField},
                          {44, kField}, {45, kField}}},
      {"prm_r.frm", 125, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {31, kRadio}, {57, kRadio}, {58, kRadio}, {82, kGroup}, {79, kField},
                          {80, kField}, {81, kField}, {17, kGroup}, {51, kField}, {52, kField},
                          {53, kField}, {66, kGroup}, {62, kGroup}, {46, kField}, {47, kField},
                          {50, kField}, {40, kField}, {41, kField}, {42, kField},
                          {109, kRadio}, {110, kRadio}, {83, kGroup}, {64, kField},
                          {65, kField}, {63, kField}, {78, kGroup}, {84, kField}, {85, kField},
                          {86, kField}, {117, kRadio}, {116, kRadio}, {67, kGroup},
                          {15, kField}, {88, kGroup}, {87, kField}, {55, kField},
                          {56, kField}}},
      {"prm_s.frm", 124, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {12, kField}, {51, kField}, {52, kField}, {55, kField}, {56, kField},
                          {57, kField}}},
      {"prm_t.frm", 126, {{1, kButton}, {4, kButton}, {6, kButton}, {9, kText}, {10, kText},
                          {110, kList}, {111, kField}, {112, kField}, {113, kButton}}},
  };
  return rows;
}

// Ends in a slash because a row's file name is appended to it directly. The root comes from the
// QOR_TEST_QORDIR macro and not from the environment, so a QORDIR set by the caller does not
// change which files are read here.
const std::string kFolder = std::string(QOR_TEST_QORDIR) + "/forms/15/";

// A file that can't be opened is not reported here: the stream then has nothing to read and the
// result is an empty string, the same as for an empty file. What the caller learns of it comes
// from the parser.
std::string read(const std::string& path) {
  // Binary mode hands the parser the bytes as stored; in text mode Windows would first turn each
  // CR LF into a single LF.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Goes from the table to the files. The check runs one way, so a gadget present in the file but
// absent from the row goes unnoticed. A failed parse or a missing gadget ends the whole test,
// while a wrong label or kind is recorded and the loop goes on.
TEST(FormFiles, EveryFormHasTheGadgetsItsDescriptionNames) {
  for (const form_row& row : forms()) {
    // Adds the file name to each failure of this turn; the label check, for one, would otherwise
    // show only two numbers.
    SCOPED_TRACE(row.file);
    // Fresh for every row, so gadgets of the previous form can't stand in for missing ones.
    qorforms::form_def def;
    std::string error;
    // An assertion, since the checks below need a parsed def. Rows after the failing one are not
    // checked in that run.
    ASSERT_TRUE(qorforms::parse_form_file(read(kFolder + row.file), row.file, def, error)) << error;
    EXPECT_EQ(def.label, row.label);
    std::map<std::int32_t, gadget_kind> have;
    // emplace keeps the first entry of a label, so if a file gives two gadgets the same label, the
    // row is compared with the kind of the first.
    for (const auto& g : def.gadgets) have.emplace(g.label, g.kind);
    for (const gadget_row& g : row.gadgets) {
      const auto it = have.find(g.label);
      // Has to stop the test when the label is missing, because the next line reads through the
      // iterator and the end iterator must not be dereferenced.
      ASSERT_NE(it, have.end()) << "gadget " << g.label << " missing";
      EXPECT_EQ(it->second, g.kind) << "gadget " << g.label << " is a "
                                    << qorforms::kind_name(it->second);
    }
  }
}

// Goes the other way, from the folder to the table, and catches what the first test can't see: a
// file nobody listed. Subfolders are not searched. If the folder itself is missing, the directory
// iterator throws, which fails the test too.
TEST(FormFiles, EveryShippedFileParsesAndHasItsRow) {
  std::map<std::string, std::int32_t> labels;
  for (const form_row& row : forms()) labels.emplace(row.file, row.label);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
    const std::string name = entry.path().filename().string();
    // The extension is compared exactly, case included, so a file ending in .FRM is passed over
    // and not counted.
    if (entry.path().extension() != ".frm") continue;
    SCOPED_TRACE(name);
    qorforms::form_def def;
    std::string error;
    // An expectation here, unlike in the test above, because nothing later reads def: a broken
    // file is reported and the remaining ones are still parsed.
    EXPECT_TRUE(qorforms::parse_form_file(read(entry.path().string()), name, def, error)) << error;
    EXPECT_EQ(labels.count(name), 1u) << "a form file without a row in this test";
    ++files;
  }
  // Once each file is known to have a row, equal totals mean that no row is left over. One row too
  // many, either for a file not in the folder or as a second row for the same file, makes size()
  // one higher than files; the map can't show the second case, as it keeps a repeated name once.
  EXPECT_EQ(files, static_cast<int>(forms().size()));
}

}  // namespace
