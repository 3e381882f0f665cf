#include "http/console/GenerationPageHtml.h"

#include "userbase/TableUTI_Utilisateur.h"
#include "web/translations/TraductionsRoduruziva.h"

#include <filesystem>
#include <set>

namespace Quorlin {

String TGenerationPageHtml::GetDoctype() { return u"<!DOCTYPE html>\r\n"; }

String TGenerationPageHtml::GetPrefixeDeclarationTraductions(uint32_t ANumeroEspace, const String& ACode) {
  return u"E_" + IntToStr(ANumeroEspace) + u"_C_" + ACode + u"_L_" + Res(GenerationPageHtml_RS_SP_IdLangue);
}

String TGenerationPageHtml::GetDeclarationFichierJs(uint32_t ANumeroEspace, const String& ACode,
                                                    const String& AUrl) {
  return u"<script src=\"" + GetPrefixeDeclarationTraductions(ANumeroEspace, ACode) + u"/" + AUrl +
         u"\"></script>\r\n";
}

String TGenerationPageHtml::GetDeclarationFichierCss(uint32_t ANumeroEspace, const String& ACode,
                                                     const String& AUrl, const String& AMedia) {
  String r = u"<link rel=\"stylesheet\" type=\"text/css\" href=\"" +
             GetPrefixeDeclarationTraductions(ANumeroEspace, ACode) + u"/" + AUrl + u"\"";
  if (!AMedia.empty()) r += u" media=\"" + AMedia + u"\"";
  return r + u">\r\n";
}

// No inline style: the console's page refuses them (its content policy).
String TGenerationPageHtml::GetBodyHebergement() {
  return Format(u" <body class=\"%s\">\r\n  <noscript>%s</noscript>\r\n  <div id=\"div\"></div>\r\n"
                u"  <div id=\"bloquer\" class=\"BloquerInterface NePasImprimer\" hidden>\r\n"
                u"   <table class=\"Table\" role=\"presentation\"><tr><td></td></tr></table>\r\n  </div>\r\n"
                u" </body>\r\n",
                {u"EspaceQuorlin", Res(GenerationPageHtml_RS_JavascriptNonActive)});
}

namespace detail_generation_page_html {

// The script modules of the folder of AChemin as the page names them (lower
// case, no extension): what decides the root block's conditional entries.
TypeEnsemble<String> ModulesDuDossier(const String& AChemin) {
  namespace fs = std::filesystem;
  TypeEnsemble<String> r;
  std::error_code erreur;
  const fs::path dossier = fs::path(ChaineVersUtf8(AChemin)).parent_path();
  for (fs::directory_iterator i(dossier, erreur), fin; !erreur && i != fin; i.increment(erreur)) {
    const String nom = Utf8VersChaine(i->path().filename().string());
    if (EndsText(u".d.ts", nom)) continue;
    for (StringView extension : {StringView(u".ts"), StringView(u".tsx")})
      if (EndsText(extension, nom)) r.Ajouter(LowerCase(nom.substr(0, nom.size() - extension.size())));
  }
  return r;
}

String LitteralTS(StringView ATexte) {
  String r = u"'";
  for (char16_t c : ATexte) {
    if (c == u'\\' || c == u'\'') r += u'\\';
    r += c;
  }
  return r + u"'";
}

} // namespace detail_generation_page_html

String TGenerationPartieProtegeeHttpRoduruziva::DeclarationClesTraductionRoduruziva(
    const TypeEnsemble<String>& AModules) {
  // The flat entries are the lines a("key", ...); a module's entries are
  // written a(`${b}.key`, ...) under its own line a("$Module", ...).
  const String script = TBlocTraductionHttp::ConstruireBloc(Nouveau<TGestionnaireTraductionRoduruziva>(nullptr), 0,
                                                            String(), AModules);
  std::set<String> vues;
  std::vector<String> cles;
  size_t debut = 0;
  while (debut < script.size()) {
    size_t fin = script.find(u'\n', debut);
    if (fin == String::npos) fin = script.size();
    const StringView ligne = StringView(script).substr(debut, fin - debut);
    debut = fin + 1;
    if (ligne.substr(0, 3) != u"a(\"" || ligne.substr(3, 1) == u"$") continue;
    const size_t guillemet = ligne.find(u'"', 3);
    if (guillemet == StringView::npos) continue;
    const String cle(ligne.substr(3, guillemet - 3));
    if (vues.insert(cle).second) cles.push_back(cle);
  }
  String r = u"type CleTraductionRoduruziva =";
  if (cles.empty()) r += u" never";
  for (const String& cle : cles) r += u"\r\n  | " + detail_generation_page_html::LitteralTS(cle);
  return r + u";\r\nexport type {CleTraductionRoduruziva};\r\n";
}

String TGenerationPartieProtegeeHttpRoduruziva::GenererPartieProtegee(const String& AChemin) {
  String r = TGenerationPartieProtegeeHttp::GenererPartieProtegee(AChemin);
  // The names are compared with Windows separators, whatever the platform.
  const String chemin = StringReplaceTout(AChemin, u"/", u"\\");
  using ListeUtilisateursHttp::TypeColonneUtilisateurs;
  if (EndsText(u"\\TypeColonneUtilisateurs.tsx", chemin))
    r += DeclarationEnumeration<TypeColonneUtilisateurs>(false) + u"\r\n" +
         DeclarationEnumeration<TypeColonneUtilisateurs>(true, u"", u"TypeColonneUtilisateursStr");
  else if (EndsText(u"\\TypeFonctionUtilisateur.tsx", chemin))
    r += DeclarationEnumeration<TypeFonctionUtilisateur>(true);
  else if (EndsText(u"\\TraductionsRoduruziva.tsx", chemin))
    r += DeclarationClesTraductionRoduruziva(detail_generation_page_html::ModulesDuDossier(AChemin));
  return r;
}

} // namespace Quorlin
