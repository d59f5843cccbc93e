// Form files: what the parser takes, and every rule it refuses a file for.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/forms_file.h"

namespace {

using namespace qorforms;

// The checks pick gadgets by index, which follows the order of their lines: the text with label 9
// is 0, the field with label 16 is 1, the slider with label 50 is 7. A line added in the middle
// shifts the later indexes and the expected line number.
TEST(FormFile, ParsesEveryKindWithItsAttributes) {
  // The header ends in CR LF while the other lines end in LF, so both must be taken. The radio
  // button can name group 40 because that group stands above it.
  const std::string text =
      "# comment\n"
      "\n"
      "qorform 1 101 \"Coordinate \\\"system\\\"\"\r\n"
      "9 text \"\"\n"
      "16 field \"Description\" rows=2 columns=3 chars=40 width=20 visible=1 review\n"
      "21 list \"Projection\"\n"
      "26 choice \"Order\" disabled\n"
      "40 group \"Heights\" hidden\n"
      "44 radio \"Store\" group=40 on\n"
      "87 toggle \"Show\" x=5 y=6 w=7 h=8\n"
      "50 slider \"Scale\" low=-1 high=2.5e1\n";
  form_def f;
  std::string error;
  ASSERT_TRUE(parse_form_file(text, "defcs.frm", f, error)) << error;
  EXPECT_EQ(f.version, 1);
  EXPECT_EQ(f.label, 101);
  EXPECT_EQ(f.title, "Coordinate \"system\"");
  // The checks below index up to 7, so a wrong count has to stop the test here.
  ASSERT_EQ(f.gadgets.size(), 8u);
  const gadget_def& d = f.gadgets[1];
  EXPECT_EQ(d.kind, gadget_kind::field);
  EXPECT_EQ(d.rows, 2);
  EXPECT_EQ(d.columns, 3);
  EXPECT_EQ(d.chars, 40);
  EXPECT_EQ(d.width, 20);
  EXPECT_EQ(d.visible, 1);
  EXPECT_TRUE(d.review);
  EXPECT_EQ(f.gadgets[2].chars, 80) << "default characters";
  EXPECT_EQ(f.gadgets[2].width, 80) << "width defaults to the characters";
  EXPECT_EQ(f.gadgets[2].visible, 1) << "visible rows default to the rows";
  EXPECT_TRUE(f.gadgets[3].disabled);
  EXPECT_TRUE(f.gadgets[4].hidden);
  EXPECT_EQ(f.gadgets[5].group, 40);
  EXPECT_TRUE(f.gadgets[5].on);
  EXPECT_EQ(f.gadgets[6].x, 5);
  EXPECT_EQ(f.gadgets[6].h, 8);
  // Both numbers have exact binary values, so plain equality holds; 2.5e1 shows that exponents are
  // read.
  EXPECT_EQ(f.gadgets[7].low, -1.0);
  EXPECT_EQ(f.gadgets[7].high, 25.0);
  EXPECT_EQ(f.gadgets[7].value, -1.0) << "value defaults to low";
  EXPECT_EQ(f.gadgets[7].line, 11);
}

// Every refusal names the file and the line.
TEST(FormFile, RefusesMalformedFilesWithFileAndLine) {
  const std::string head = "qorform 1 5 \"T\"\n";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "f.frm:0: no header line (qorform VERSION FORM_LABEL \"TITLE\")"},
      {"# only a comment\n", "f.frm:0: no header line (qorform VERSION FORM_LABEL \"TITLE\")"},
      {"qorform 2 5 \"T\"\n", "f.frm:1: form file version 2 is not 1"},
      {"form 1 5 \"T\"\n", "f.frm:1: the header is: qorform VERSION FORM_LABEL \"TITLE\""},
      {"qorform 1 0 \"T\"\n", "f.frm:1: form label 0 is not 1..2147483647"},
      {"qorform 1 5 T\n", "f.frm:1: the header ends with the title in quotes"},
      {head + "1 button\n", "f.frm:2: a gadget line is: LABEL KIND \"CAPTION\" ATTRIBUTE..."},
      {head + "0 button \"A\"\n", "f.frm:2: gadget label 0 is not 1..2147483647"},
      {head + "x button \"A\"\n", "f.frm:2: gadget label x is not 1..2147483647"},
      {head + "1 knob \"A\"\n", "f.frm:2: unknown gadget kind knob"},
      {head + "1 button A\n", "f.frm:2: the caption in quotes follows the kind"},
      {head + "1 button \"A\" \"B\"\n", "f.frm:2: a gadget has one caption"},
      {head + "1 button \"A\"\n1 text \"B\"\n", "f.frm:3: gadget 1 defined twice"},
      {head + "1 button \"A\n", "f.frm:2: caption without its closing quote"},
      {head + "1 button \"A\\n\"\n", "f.frm:2: a backslash in a caption must be followed by \" or \\"},
      {head + "1 button \"A\"x\n", "f.frm:2: a blank must follow a caption"},
      {head + "1 button \"A\tB\"\n", "f.frm:2: control character in a caption"},
      {head + "1 button \"" + std::string(256, 'c') + "\"\n", "f.frm:2: caption longer than 255 bytes"},
      {head + "1 button \"A\" rows=2\n", "f.frm:2: attribute rows does not apply to a button"},
      {head + "1 field \"A\" rows=0\n", "f.frm:2: rows takes a whole number 1..1000"},
      {head + "1 field \"A\" chars=1025\n", "f.frm:2: chars takes a whole number 1..1024"},
      {head + "1 field \"A\" chars=8 chars=9\n", "f.frm:2: attribute chars given twice"},
      {head + "1 field \"A\" colour=red\n", "f.frm:2: unknown attribute colour"},
      {head + "1 field \"A\" bold\n", "f.frm:2: unknown attribute bold"},
      {head + "1 toggle \"A\" review\n", "f.frm:2: attribute review does not apply to a toggle"},
      {head + "1 text \"A\" on\n", "f.frm:2: attribute on does not apply to a text"},
      {head + "1 slider \"A\" low=5 high=5\n", "f.frm:2: a slider's low must be below its high"},
      {head + "1 slider \"A\" value=101\n", "f.frm:2: a slider's value lies in low..high"},
      {head + "1 slider \"A\" low=nan\n", "f.frm:2: low takes a finite number"},
      {head + "1 slider \"A\" high=1e999\n", "f.frm:2: high takes a finite number"},
      {head + "1 radio \"A\"\n", "f.frm:2: a radio button needs its group"},
      {head + "1 radio \"A\" group=2\n2 group \"G\"\n",
       "f.frm:2: group=2 names no group defined above"},
      {head + "2 button \"G\"\n1 radio \"A\" group=2\n",
       "f.frm:3: group=2 names no group defined above"},
      {head + "2 group \"G\" group=2\n", "f.frm:2: attribute group does not apply to a group"},
      {head + "2 group \"G\"\n3 radio \"A\" group=2 on\n4 radio \"B\" group=2 on\n",
       "f.frm:4: a second radio button of group 2 is on"},
      {head + "1 button \"A\" x=-1\n", "f.frm:2: x takes a whole number 0..100000"},
      {head + std::string(1025, '#') + "\n", "f.frm:2: line longer than 1024 bytes"},
      {head + "1 button \"A\"" + std::string(1, '\0') + "\n", "f.frm:2: NUL byte"},
  };
  // Form and error text are new for each case, so nothing carries over, and the index in the
  // message finds the failing entry.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    form_def f;
    std::string error;
    EXPECT_FALSE(parse_form_file(cases[i].text, "f.frm", f, error)) << "case " << i;
    EXPECT_EQ(error, cases[i].error) << "case " << i;
  }
}

TEST(FormFile, RefusesTooManyGadgetsAndTooLargeFiles) {
  std::string text = "qorform 1 5 \"T\"\n";
  for (int i = 1; i <= 1001; ++i) text += std::to_string(i) + " button \"\"\n";
  form_def f;
  std::string error;
  EXPECT_FALSE(parse_form_file(text, "f.frm", f, error));
  EXPECT_EQ(error, "f.frm:1002: more than 1000 gadgets");
  EXPECT_FALSE(parse_form_file(std::string(FORM_FILE_MAX_BYTES + 1, '#'), "f.frm", f, error));
  EXPECT_EQ(error, "f.frm:0: larger than 1048576 bytes");
}

}  // namespace
