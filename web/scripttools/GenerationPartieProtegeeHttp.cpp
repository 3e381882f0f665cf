#include "web/scripttools/GenerationPartieProtegeeHttp.h"

#include "foundation/MethodesMathematique.h"
#include "foundation/FichierTexte.h"
#include "foundation/Temps.h"
#include "mail/EnumerationsBoiteEnvoi.h"
#include "mail/settings/NomsEtAdressesEMail.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "userbase/FormatNomIndividu.h"

#include <sys/stat.h>

namespace Quorlin {

namespace detail_partie_protegee {

constexpr const char16_t* FinFixeNormale = u"/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | ";
constexpr const char16_t* FinFixeScss = u"//»»»»»»»»»» FIN PARTIE PROTÉGÉE | ";
constexpr const char16_t* QueueMarqueur = u" ««««««««««*/";

// Before the first occurrence of AMarqueur; the rest after it.  Without it,
// everything is before and nothing after.
std::pair<StringView, StringView> CouperAuMarqueur(StringView ATexte, StringView AMarqueur) {
  const size_t p = ATexte.find(AMarqueur);
  if (p == StringView::npos) return {ATexte, StringView()};
  return {ATexte.substr(0, p), ATexte.substr(p + AMarqueur.size())};
}

uint32_t Crc32Utf8(StringView ATexte) {
  const std::string octets = U8(ATexte);
  return TMethodesMathematique::Crc32(octets.data(), octets.size(), 0xFFFFFFFFu);
}

} // namespace detail_partie_protegee

using namespace detail_partie_protegee;

String MarqueurDebutPartieProtegee(bool AScss) {
  return String(AScss ? u"//" : u"/*") + u"»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/";
}

String MarqueurFinPartieProtegee(bool AScss, uint32_t ACRC32) {
  return String(AScss ? FinFixeScss : FinFixeNormale) + Format(u"CRC=%s", {UIntToStr(ACRC32)}) + QueueMarqueur;
}

String TGenerationPartieProtegeeHttp::ExporterValeurs(const String& ANom, const std::vector<String>& AValeurs,
                                                     bool AValeursTexte, StringView ACommentaire) {
  String r;
  if (ACommentaire.empty())
    r += u"/** @enum */\r\n";
  else
    r += u"/**\r\n * " + String(ACommentaire) + u"\r\n * @enum\r\n */\r\n";
  r += u"enum " + ANom + u" {\r\n";
  for (size_t i = 0; i < AValeurs.size(); ++i) {
    r += u"  " + AValeurs[i] + u" = " +
         (AValeursTexte ? u"'" + AValeurs[i] + u"'" : IntToStr(static_cast<int64_t>(i)));
    if (i + 1 < AValeurs.size()) r += u",";
    r += u"\r\n";
  }
  r += u"}\r\n";
  r += Format(u"export {%s};", {ANom}) + u"\r\n";
  return r;
}

String TGenerationPartieProtegeeHttp::GenererPartieProtegee(const String& AChemin) {
  // The names are compared with Windows separators, whatever the platform.
  const String chemin = StringReplaceTout(AChemin, u"/", u"\\");
  auto finit = [&](StringView AFin) { return EndsText(AFin, chemin); };
  if (finit(u"\\TypeOptionGenerationMotDePasse.tsx"))
    return ExporterEnumeration<TypeOptionGenerationMotDePasse>(
        false, u"Utilisé sur Belvane, VN et l'admin roduruziva VN", u"");
  if (finit(u"\\TypeEtatUpload.tsx")) return ExporterEnumeration<TypeEtatUpload>(false, u"", u"");
  if (finit(u"\\TypeHttpVariable.tsx")) return ExporterEnumeration<TypeHttpVariable>(false, u"", u"");
  if (finit(u"\\TypeFormatDureeEnChaine.tsx")) return ExporterEnumeration<TypeFormatDureeEnChaine>(false, u"", u"");
  if (finit(u"\\UtilitaireEmail.tsx"))
    return u"const cRregExEmail = '" + StringReplaceTout(MotifAdresseEMail, u"\\", u"\\\\") + u"';";
  if (finit(u"\\ObjetSaisieMotDePasseCP.tsx"))
    return u"const C_TailleMaxMotDePasse = " + IntToStr(TailleMaxMotDePasse) +
           u";\r\nconst C_TailleMinLogin = 2;\r\nconst C_TailleMaxLogin = 128;";
  if (finit(u"\\TypeThemeCouleur.tsx")) return ExporterEnumeration<TypeThemeCouleur>(false, u"", u"");
  if (finit(u"\\TypeHttpSaisieBEEAsync.tsx"))
    return ExporterEnumeration<TypeHttpSaisieBEEAsync>(true, u"", u"") + u"\r\n" +
           ExporterEnumeration<TypeHttpSaisieBEEEmailsEnvoyes>(true, u"", u"");
  if (finit(u"\\TypeStatutAdresseBBEE.tsx")) return ExporterEnumeration<TypeStatutAdresseBBEE>(false, u"", u"");
  if (finit(u"\\TypeSexe.tsx")) return ExporterEnumeration<TypeSexe>(false, u"", u"");
  return String();
}

String TGenerationPartieProtegeeHttp::RemplacerPartieProtegee(StringView ATexte, StringView AGenere, bool AScss,
                                                             bool& AChange) {
  const String debut = MarqueurDebutPartieProtegee(AScss);
  const auto [avant, apresDebut] = CouperAuMarqueur(ATexte, debut);
  const auto [region, apresFin] = CouperAuMarqueur(apresDebut, AScss ? FinFixeScss : FinFixeNormale);
  const StringView suite = CouperAuMarqueur(apresFin, QueueMarqueur).second;
  String nouveau = u"\r\n" + String(AGenere);
  if (nouveau.back() != u'\n') nouveau += u"\r\n";
  AChange = region != nouveau;
  String r;
  r.reserve(ATexte.size() + nouveau.size() + 200);
  r += avant;
  if (apresDebut.empty()) r += u"\r\n";
  r += debut;
  r += nouveau;
  r += MarqueurFinPartieProtegee(AScss, Crc32Utf8(nouveau));
  r += suite;
  return r;
}

void TGenerationPartieProtegeeHttp::MettreAJourPartieProtegee(const String& AChemin) {
  const String genere = GenererPartieProtegee(AChemin);
  if (genere.empty()) return;
  const bool scss = EndsText(u".scss", AChemin);
  // The lock keeps two readers of the tree from writing the file at once.
  TFileStream fichier(AChemin, fmOpenReadWrite | fmShareExclusive);
  String texte;
  LireTexteFlux(fichier, texte, TEncoding::UTF8());
  bool change = false;
  const String r = RemplacerPartieProtegee(texte, genere, scss, change);
  if (!change) return;
  struct stat etat {};
  const uint32_t droits = ::fstat(fichier.Handle(), &etat) == 0 ? (etat.st_mode & 07777) : 0644;
  std::string octets = "\xEF\xBB\xBF" + U8(r);
  RemplacerFichierAtomique(AChemin, octets.data(), octets.size(), droits);
}

} // namespace Quorlin
