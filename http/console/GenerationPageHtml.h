// The fixed pieces of the browser console's page (doctype, script and style
// declarations whose URLs carry the space, the check value and the language,
// the body), and the controller's part of the generated regions of the
// console's TypeScript sources.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "web/scripttools/GenerationPartieProtegeeHttp.h"

namespace Quorlin {

QL_RESSOURCE(GenerationPageHtml, GenerationPageHtml_RS_SP_IdLangue, u"1036")
QL_RESSOURCE(GenerationPageHtml, GenerationPageHtml_RS_JavascriptNonActive,
             u"Java script non activé.\r\nVeuillez le réactiver.")

namespace ListeUtilisateursHttp {
// The user list's columns as the browser console numbers them.  Declared
// apart: the translations of the console name a shorter list of the same
// name.
QL_ENUMERATION(TypeColonneUtilisateurs, ColUtilisateurDesactive, ColUtilisateurIdentifiantConnexion,
               ColUtilisateurNom, ColUtilisateurPrenom, ColUtilisateurCivilite, ColUtilisateurStatut,
               ColUtilisateurMotDePasse, ColUtilisateurEmail, ColUtilisateurIndicatifTelFixe, ColUtilisateurTelFixe,
               ColUtilisateurIndicatifTelPortable, ColUtilisateurTelPortable, ColUtilisateurIdentLDAP,
               ColUtilisateurIdentCAS, ColUtilisateurIdentWsFed, ColUtilisateurIdentSaml, ColUtilisateurFamille,
               ColUtilisateurAdresse1, ColUtilisateurAdresse2, ColUtilisateurAdresse3, ColUtilisateurAdresse4,
               ColUtilisateurCodePostal, ColUtilisateurVille, ColUtilisateurRegion, ColUtilisateurPays)
} // namespace ListeUtilisateursHttp

class TGenerationPageHtml : public TClasseNonInstanciable {
public:
  static String GetDoctype();
  // "E_3_C_0_L_1036": what the file handlers decode from a request path.
  static String GetPrefixeDeclarationTraductions(uint32_t ANumeroEspace, const String& ACode);
  static String GetDeclarationFichierJs(uint32_t ANumeroEspace, const String& ACode, const String& AUrl);
  // No media attribute when AMedia is empty.
  static String GetDeclarationFichierCss(uint32_t ANumeroEspace, const String& ACode, const String& AUrl,
                                         const String& AMedia);
  static String GetBodyHebergement();
};

// Used only in developer mode, when the sources are read from disk.
class TGenerationPartieProtegeeHttpRoduruziva : public TGenerationPartieProtegeeHttp {
  QL_CLASSE(TGenerationPartieProtegeeHttpRoduruziva, TGenerationPartieProtegeeHttp)
public:
  String GenererPartieProtegee(const String& AChemin) override;

  // The type of the flat keys of the controller's root translation block,
  // as a page loading the script modules AModules receives them (lower case,
  // no extension): "TraductionsRoduruziva.tsx" gets it for the modules of
  // its own folder.
  static String DeclarationClesTraductionRoduruziva(const TypeEnsemble<String>& AModules);

  // The enumeration as a TypeScript enum under ANom (its own name when
  // empty), each value written as its ordinal or, with AValeursTexte, as its
  // name between single quotes.
  template <class E>
  static String DeclarationEnumeration(bool AValeursTexte, StringView ADescription = {}, StringView ANom = {}) {
    return ExporterEnumeration<E>(AValeursTexte, ADescription, ANom);
  }
};

} // namespace Quorlin
