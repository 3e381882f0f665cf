/*
 * Checks that image, raw-text and font-character traces are recorded only while a global option is
 * on, each kind under its own key. The test switches the option, emits traces, puts the option
 * back, then filters the contents down to its own texts.
 */
#include "foundation/DebuggerListeImage.h"

#include "foundation/OptionsLibrairies.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace DebuggerListeImageTest {

namespace {

// The recorder is process-wide: only this test's texts (prefix "DLI") count.
std::vector<String> Textes(const TDebuggerListeImage::TypeDictionnaire& ADictionnaire, TDebugType AGenre) {
  std::vector<String> textes;
  auto it = ADictionnaire.find(AGenre);
  // Blank texts and those starting with a NUL pass the filter too, so one recorded by mistake
  // would show up in the comparison.
  if (it != ADictionnaire.end())
    for (int32_t i = 0; i < it->second.Nombre(); ++i)
      if (it->second[i].empty() || it->second[i][0] == u'\0' || it->second[i].rfind(u"DLI", 0) == 0)
        textes.push_back(it->second[i]);
  return textes;
}

} // namespace

TEST(DebuggerListeImage, EnregistreSeulementAvecLEspionDeStructure) {
  // The option is global, so its value is kept and put back for the tests that follow.
  const bool avant = OptionsLibrairies.EspionStructureQuorlin;
  OptionsLibrairies.EspionStructureQuorlin = false;
  TDebuggerListeImage::TraceImgRessource(u"DLI_ESPION_ETEINT");  // not recorded: the spy is off

  OptionsLibrairies.EspionStructureQuorlin = true;
  TDebuggerListeImage::TraceImgRessource(u"DLI_ZEBRE");
  TDebuggerListeImage::TraceImgRessource(u"DLI_ANE");
  TDebuggerListeImage::TraceImgRessource(u"DLI_ZEBRE");
  TDebuggerListeImage::TraceImgRessource(u"");
  TDebuggerListeImage::TraceTexteBrut(String(1, u'\0'));
  TDebuggerListeImage::TraceTexteBrut(u"DLI texte");
  TDebuggerListeImage::TraceQuorFontChar(u"DLI\uE001");
  OptionsLibrairies.EspionStructureQuorlin = avant;

  const auto contenu = TDebuggerListeImage::Contenu();
  // DLI_ZEBRE was traced first and twice, yet comes out once and after DLI_ANE: the texts are
  // sorted and unique.
  EXPECT_EQ(Textes(contenu, TDebugType::dtPng), (std::vector<String>{u"DLI_ANE", u"DLI_ZEBRE"}));
  EXPECT_EQ(Textes(contenu, TDebugType::dtTextBrut), (std::vector<String>{u"DLI texte"}));
  EXPECT_EQ(Textes(contenu, TDebugType::dtQuorChar), (std::vector<String>{u"DLI\uE001"}));
}

}  // namespace DebuggerListeImageTest
