// Feeds arbitrary text to the script tokenizer and minifier.  The tokens
// joined with their white space must give the input back (lines joined by
// CR LF), but for a block comment or template string left open at the end,
// which is dropped (a quoted string continued past the last line too); a
// lexical error is EExceptionParsing.  The minified text
// must read back as the same tokens, comments, blanks and empty statements
// aside.  A crash, a
// hang or any other exception is a finding.
#include "web/scripttools/OffuscateurJavascript.h"
#include "web/scripttools/ParseurCodeJs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quorlin;

namespace {

struct TJetonFuzz {
  TypeGenreTokenJs Genre;
  String Texte;
};

// Significant tokens; false on a lexical error.
bool Decouper(StringView ATexte, TypeLangageOffuscation ALangage, String* AJoint, std::vector<TJetonFuzz>& AJetons,
              String* ADernier) {
  TParseurCodeJs p(true);
  p.Langage = ALangage;
  p.SetChaine(ATexte, u"fuzz.js");
  try {
    p.AllerAuDebut();
    do {
      if (p.GenreToken() == TypeGenreTokenJs::FIN) break;
      if (AJoint) {
        for (int32_t i = 0; i < p.NbPreLignes(); ++i) *AJoint += u"\r\n";
        *AJoint += p.PreToken() + p.Token();
      }
      if (ADernier) *ADernier = p.Token();
      // Empty statements may go too.
      if (p.GenreToken() != TypeGenreTokenJs::VIDE && p.GenreToken() != TypeGenreTokenJs::COMMENTAIRE &&
          p.Token() != u";")
        AJetons.push_back({p.GenreToken(), p.Token()});
    } while (p.Avancer());
  } catch (const EExceptionParsing&) {
    return false;
  }
  return true;
}

String Normaliser(StringView ATexte) {
  String r;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] == u'\r' || ATexte[i] == u'\n') {
      if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      if (i + 1 < ATexte.size()) r += u"\r\n";
    } else {
      r.push_back(ATexte[i]);
    }
  }
  return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  // The first byte chooses the language.
  const TypeLangageOffuscation langage =
      (AOctets[0] & 1) ? TypeLangageOffuscation::TLO_Css : TypeLangageOffuscation::TLO_Javascript;
  const String texte = Utf8VersChaine(std::string(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));

  String joint, dernier;
  std::vector<TJetonFuzz> jetons;
  if (!Decouper(texte, langage, &joint, jetons, &dernier)) return 0;
  const String attendu = Normaliser(texte);
  if (attendu.compare(0, joint.size(), joint) != 0) std::abort();
  if (joint.size() != attendu.size()) {
    size_t i = joint.size();
    while (i < attendu.size() && (attendu[i] == u' ' || attendu[i] == u'\t' || attendu[i] == u'\r' ||
                                  attendu[i] == u'\n'))
      ++i;
    const StringView reste = StringView(attendu).substr(i);
    // What is dropped: a block comment, a template string or a continued
    // string left open.
    if (reste.substr(0, 2) != u"/*" && reste.find_first_of(u"`'\"") != 0 && dernier != u"}") std::abort();
  }

  const TypeOptionsOffuscation options{TypeOptionOffuscation::TOO_SupprimerCommentaires,
                                       TypeOptionOffuscation::TOO_SupprimerCaracteresInutile};
  TOffuscateurJavascript minifieur(langage, nullptr);
  const String minifie = minifieur.OffuscerChaine(texte, u"fuzz.js", options, 40);
  std::vector<TJetonFuzz> relus;
  if (!Decouper(minifie, langage, nullptr, relus, nullptr)) std::abort();
  if (relus.size() != jetons.size()) std::abort();
  for (size_t i = 0; i < relus.size(); ++i) {
    if (relus[i].Genre != jetons[i].Genre) std::abort();
    // Line breaks inside strings are written otherwise.
    const bool multiligne = jetons[i].Texte.find_first_of(u"\r\n") != String::npos;
    if (!multiligne && relus[i].Texte != jetons[i].Texte) std::abort();
  }
  // Every other option: the calls and zones they take out cannot be compared
  // token by token, but must neither crash nor hang.
  const TypeOptionsOffuscation toutes{
      TypeOptionOffuscation::TOO_SupprimerCommentaires, TypeOptionOffuscation::TOO_SupprimerCaracteresInutile,
      TypeOptionOffuscation::TOO_SupprimerAssert, TypeOptionOffuscation::TOO_SupprimerZoneDEBUG,
      TypeOptionOffuscation::TOO_CommenterZoneDEBUG, TypeOptionOffuscation::TOO_SupprimerRequireRessource};
  minifieur.OffuscerChaine(texte, u"fuzz.js", toutes, 0);
  minifieur.OffuscerChaine(texte, u"fuzz.js", {TypeOptionOffuscation::TOO_CommenterZoneDEBUG,
                                                TypeOptionOffuscation::TOO_SupprimerAssert}, 0);
  return 0;
}
