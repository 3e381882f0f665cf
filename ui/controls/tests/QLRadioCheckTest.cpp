#include "ui/controls/QLRadioCheck.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLRadioCheckTest {

using namespace Quorlin;

// Plain captions: accelerator marks resolved, text escaped, in Arial.
TEST(QLRadioCheck, SourceDesCaptionsSimples) {
  const String u = u"<span style=\"text-decoration: underline;\">";
  struct TCas {
    String Caption;
    String Corps;
  };
  const TCas cas[] = {
      {u"a&&b &c", u"a&amp;b " + u + u"c</span>"},
      {u"Fin&", u"Fin"},
      {u"&Oui &et &non", u + u"O</span>ui et non"},
      {u"<b>&x</b>", u"&lt;b&gt;" + u + u"x</span>&lt;/b&gt;"},
      {u"un\r\ndeux", u"un<br />deux"},
      {String(u"\u255A") + u"z", String(u"\u255A") + u"z"},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(SourceHtmlCaption(c.Caption, false), u"<pre style=\"font-family: Arial;\">" + c.Corps + u"</pre>")
        << std::string(c.Caption.begin(), c.Caption.end());
  EXPECT_EQ(SourceHtmlCaption(u"<b>a&b</b>", true), u"<b>a&b</b>") << "HTML captions are kept as they are";
}

} // namespace QuorlinTest::QLRadioCheckTest
