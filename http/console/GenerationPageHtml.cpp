#include "http/console/GenerationPageHtml.h"

#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

String TGenerationPageHtml::GetDoctype() { return u"<!DOCTYPE html>\r\n"; }

String TGenerationPageHtml::GetPrefixeDeclarationTraductions(uint32_t ANumeroEspace, const String& ACode) {
  return u"E_" + IntToStr(ANumeroEspace) + u"_C_" + ACode + u"_L_" + Res(CodeLangueCourante_RS_SP_IdLangue);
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

String TGenerationPageHtml::GetBodyHebergement() {
  return Format(u" <body class=\"%s\">\r\n  <noscript>%s</noscript>\r\n  <div id=\"div\"></div>\r\n"
                u"  <div id=\"bloquer\" class=\"BloquerInterface NePasImprimer\" style=\"display:none;\">\r\n"
                u"   <table class=\"Table\" role=\"presentation\"><tr><td></td></tr></table>\r\n  </div>\r\n"
                u" </body>\r\n",
                {u"EspaceQuorlin", Res(GenerationPageHtml_RS_JavascriptNonActive)});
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
  return r;
}

} // namespace Quorlin
