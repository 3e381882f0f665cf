#include "database/persistence/NetFormatter.h"

#include "database/persistence/FichierNetBase.h"
#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "serialisation/FichierReseau.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <filesystem>
#include <memory>

namespace Quorlin {

// --- TNetFormatter ----------------------------------------------------------------------

TNetFormatter::TNetFormatter(IFormatter* AFormateur, IInterface* AContexte)
    : TImplemente(AFormateur->Encodage(), AFormateur->Flux(), false), FContexteClasse(AContexte) {}

namespace {

TStream* FluxDuFichier(IFichierNetBase* AFichier) {
  TFichierReseau* fichier = AFichier->GetFichierReseau();
  fichier->SetEncodage(TEncoding::UTF8());
  return fichier->Flux();
}

} // namespace

TNetFormatter::TNetFormatter(IFichierNetBase* AFichier, IInterface* AContexte)
    : TImplemente(TEncoding::UTF8(), FluxDuFichier(AFichier), false), FFichier(AFichier), FContexteClasse(AContexte) {}

TNetFormatter::~TNetFormatter() = default;

IFichierNetBase* TNetFormatter::FichierNetBase() const { return FFichier.Get(); }

TEncoding* TNetFormatter::GetEncodage() { return TEncoding::UTF8(); }

void TNetFormatter::LireEntete(TRef<IResultat>& AResultat, uint8_t) { AResultat = nullptr; }

void TNetFormatter::LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee) {
  AResultat = nullptr;
  ADonnee = nullptr;
}

void TNetFormatter::LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande) {
  AResultat = nullptr;
  ACommande = nullptr;
}

void TNetFormatter::EcrireEntete(TRef<IResultat>& AResultat, uint8_t, double) { AResultat = nullptr; }

void TNetFormatter::EcrireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*) { AResultat = nullptr; }

void TNetFormatter::EcrireCommande(TRef<IResultat>& AResultat, TCommandeModification*) { AResultat = nullptr; }

// --- TListeNetFormatterClass ------------------------------------------------------------

TListeNetFormatterClass::TListeNetFormatterClass(IInterface* AContexte) : FContexte(AContexte) {}

void TListeNetFormatterClass::AfterConstruction() {
  TImplemente::AfterConstruction();
  Initialiser();
}

TypeClasseNetFormatter TListeNetFormatterClass::GetClasseLecture(IFichierNetBase* AFichier) {
  TFichierReseau* fichier = AFichier ? AFichier->GetFichierReseau() : nullptr;
  return fichier ? ChercherClasse(fichier, AFichier->GetExtension()) : nullptr;
}

TypeClasseNetFormatter TListeNetFormatterClass::ChercherClasse(IFormatter* AFormateur, const String& AExtension) {
  TStream* flux = AFormateur->Flux();
  uint16_t signature = 0;
  if (flux->Size() >= 2) {
    TGardePositionFlux garde(*flux);
    flux->SetPosition(0);
    flux->ReadBuffer(&signature, 2);
  }
  for (TypeClasseNetFormatter c : FClassesLecture)
    if (c->SignatureCorrespond(signature, AExtension, AFormateur)) return c;
  return nullptr;
}

int32_t TListeNetFormatterClass::TesterFormateur(uint8_t AModeSecret, IFormatter* AFormateur,
                                                 const String& AExtension, TypeClasseNetFormatter& AClasse,
                                                 TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                                                 TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) {
  AClasse = ChercherClasse(AFormateur, AExtension);
  if (!AClasse || !AClasse->Creer) return -1;
  TGardePositionFlux garde(*AFormateur->Flux());
  std::unique_ptr<TNetFormatter, TLibereurObjet> formateur(AClasse->Creer(AFormateur, FContexte.Get()));
  if (!formateur) return -1;
  int32_t r = formateur->LireInfosEntete(AModeSecret, AVersion, AProduitClasse, AGestionSecret);
  if (r == 1 && (AVersion.EstVide() || AVersion.GetNumeroOuZero(0) == 0)) r = -1;
  return r;
}

int32_t TListeNetFormatterClass::TesterFichier(uint8_t AModeSecret, const String& ANomFichier,
                                               TypeClasseNetFormatter& AClasse, TypeVersion& AVersion,
                                               TypeProduitQuorlin& AProduitClasse,
                                               TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) {
  AClasse = nullptr;
  const std::filesystem::path chemin(U8(ANomFichier));
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(chemin, erreur)) return -3;
  try {
    TFileStream flux(ANomFichier, fmOpenRead | fmShareDenyNone);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
        Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    return TesterFormateur(AModeSecret, formateur.get(), U(chemin.extension().string()), AClasse, AVersion,
                           AProduitClasse, AGestionSecret);
  } catch (const std::exception&) {
    return -2;
  }
}

} // namespace Quorlin
