/*
 * Serves a project's generated files: one function finds a file by name, and a class provides the
 * translation script. The script's text, check value and TypeScript code come from a cache built
 * in the constructor, to which the methods forward. Without that cache the texts are empty and the
 * other calls do nothing.
 */
#include "web/projects/FichierVirtuelProjetHttp.h"

#include "application/LiensProduit.h"

namespace Quorlin {

TRef<IFichierVirtuelProjetHttp> TrouverFichierVirtuel(const TFichiersVirtuelsProjetHttp& AFichiers,
                                                      StringView AIdentifiant) {
  // Null entries and unavailable files are passed over, so a later available file of the same name
  // can still answer.
  const String cherche = LowerCase(AIdentifiant);
  for (const TRef<IFichierVirtuelProjetHttp>& fichier : AFichiers)
    if (fichier && fichier->EstDisponible() && LowerCase(fichier->GetIdentifiant()) == cherche) return fichier;
  return nullptr;
}

TImplFichierVirtuelTraductions::TImplFichierVirtuelTraductions(TFonctionCreerBlocTraductionHttp ACreateBloc,
                                                               bool ACacheActif) {
  // An empty function leaves FCache null, which is what EstDisponible tests.
  if (!ACreateBloc) return;
  FCache = std::make_unique<TCacheTraductionHttp>(std::move(ACreateBloc));
  if (ACacheActif) FCache->SetCacheActif(true);
}

TImplFichierVirtuelTraductions::~TImplFichierVirtuelTraductions() = default;

String TImplFichierVirtuelTraductions::GetContenu(uint32_t ANumeroEspace, const String& ANomEspace,
                                                  const TypeEnsemble<String>& AListeFichiersJS) {
  if (!FCache) return String();
  return FCache->GetContenu(ANumeroEspace, ANomEspace, AListeFichiersJS, Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1));
}

String TImplFichierVirtuelTraductions::GetCRC32(uint32_t ANumeroEspace, const String& ANomEspace,
                                                const TypeEnsemble<String>& AListeFichiersJS) {
  if (!FCache) return String();
  // Same arguments and language as GetContenu, so the value put in the URLs describes the text
  // served.
  return FCache->GetCRC(ANumeroEspace, ANomEspace, AListeFichiersJS, Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1));
}

void TImplFichierVirtuelTraductions::ViderCache() {
  if (FCache) FCache->ViderCache();
}

void TImplFichierVirtuelTraductions::GenererTraductionsTS(const TypeListe<String>& AFichiers) {
  if (FCache) FCache->GenererTS(AFichiers);
}

} // namespace Quorlin
