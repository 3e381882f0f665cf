#include "foundation/DebuggerListeImage.h"

#include "foundation/OptionsLibrairies.h"

#include <mutex>

namespace Quorlin {

namespace {

// Images may be loaded by worker threads too.
std::mutex GVerrou;

TDebuggerListeImage::TypeDictionnaire& Dictionnaire() {
  static TDebuggerListeImage::TypeDictionnaire dictionnaire;
  return dictionnaire;
}

void Enregistrer(TDebugType AGenre, const String& ATexte) {
  if (!OptionsLibrairies.EspionStructureQuorlin) return;
  if (ATexte.empty() || (ATexte.size() == 1 && ATexte[0] == u'\0')) return;
  std::lock_guard<std::mutex> verrou(GVerrou);
  Dictionnaire()[AGenre].Ajouter(ATexte);
}

} // namespace

void TDebuggerListeImage::TraceImgRessource(const String& AImgRes) { Enregistrer(TDebugType::dtPng, AImgRes); }

void TDebuggerListeImage::TraceTexteBrut(const String& ATexte) { Enregistrer(TDebugType::dtTextBrut, ATexte); }

void TDebuggerListeImage::TraceQuorFontChar(const String& AChars) { Enregistrer(TDebugType::dtQuorChar, AChars); }

void TDebuggerListeImage::Reset() {
  std::lock_guard<std::mutex> verrou(GVerrou);
  Dictionnaire().clear();
}

TDebuggerListeImage::TypeDictionnaire TDebuggerListeImage::Contenu() {
  std::lock_guard<std::mutex> verrou(GVerrou);
  return Dictionnaire();
}

} // namespace Quorlin
