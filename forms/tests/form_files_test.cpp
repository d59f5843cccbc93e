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

struct gadget_row {
  std::int32_t label;
  gadget_kind kind;
};
struct form_row {
  const char* file;
  std::int32_t label;
  std::vector<gadget_row> gadgets;
};

constexpr gadget_kind kButton = gadget_kind::button;
constexpr gadget_kind kText = gadget_kind::text;
constexpr gadget_kind kList = gadget_kind::list;
constexpr gadget_kind kField = gadget_kind::field;
constexpr gadget_kind kSlider = gadget_kind::slider;

const std::vector<form_row>& forms() {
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
  };
  return rows;
}

const std::string kFolder = std::string(QOR_TEST_QORDIR) + "/forms/15/";

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FormFiles, EveryFormHasTheGadgetsItsDescriptionNames) {
  for (const form_row& row : forms()) {
    SCOPED_TRACE(row.file);
    qorforms::form_def def;
    std::string error;
    ASSERT_TRUE(qorforms::parse_form_file(read(kFolder + row.file), row.file, def, error)) << error;
    EXPECT_EQ(def.label, row.label);
    std::map<std::int32_t, gadget_kind> have;
    for (const auto& g : def.gadgets) have.emplace(g.label, g.kind);
    for (const gadget_row& g : row.gadgets) {
      const auto it = have.find(g.label);
      ASSERT_NE(it, have.end()) << "gadget " << g.label << " missing";
      EXPECT_EQ(it->second, g.kind) << "gadget " << g.label << " is a "
                                    << qorforms::kind_name(it->second);
    }
  }
}

TEST(FormFiles, EveryShippedFileParsesAndHasItsRow) {
  std::map<std::string, std::int32_t> labels;
  for (const form_row& row : forms()) labels.emplace(row.file, row.label);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".frm") continue;
    SCOPED_TRACE(name);
    qorforms::form_def def;
    std::string error;
    EXPECT_TRUE(qorforms::parse_form_file(read(entry.path().string()), name, def, error)) << error;
    EXPECT_EQ(labels.count(name), 1u) << "a form file without a row in this test";
    ++files;
  }
  EXPECT_EQ(files, static_cast<int>(forms().size()));
}

}  // namespace
