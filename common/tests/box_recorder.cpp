// The host's message box for the library's tests: records each box and
// answers from the scripted list, else with the default button.
#include "common/tests/orv_test_support.h"

namespace orv_test {
std::vector<box>& boxes() {
  static std::vector<box> b;
  return b;
}
std::vector<int>& answers() {
  static std::vector<int> a;
  return a;
}
}  // namespace orv_test

extern "C" int host_show_msg_box(const char* caption, const char* text, int buttons) {
  orv_test::boxes().push_back({caption, text, buttons});
  auto& a = orv_test::answers();
  if (!a.empty()) {
    const int answer = a.front();
    a.erase(a.begin());
    return answer;
  }
  switch (buttons) {
    case HOST_BOX_YES_NO: return HOST_ANSWER_YES;
    default: return HOST_ANSWER_OK;
  }
}
