#include "database/persistence/FournisseurFluxLecture.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/FichierNetBase.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "serialisation/FichierReseau.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

void TFournisseurFluxLecture::PreparerFichier(IFichierNetBase* AFichier) {
  TStream* flux = CreerFlux(AFichier);
  const bool possede = !flux;
  std::unique_ptr<TMemoryStream> memoire;
  if (possede) {
    TBytes reserve;
    reserve.reserve(static_cast<size_t>(std::max<int64_t>(TailleAttendue(AFichier), 0)));
    memoire = std::make_unique<TBytesStream>(std::move(reserve));
    flux = memoire.get();
  }
  TFichierReseau* fichier = Nouveau<TFichierReseau>(flux, possede);
  memoire.release();
  try {
    RemplirFlux(flux, AFichier);
    flux->SetPosition(0);
  } catch (...) {
    fichier->Liberer();
    throw;
  }
  FFichierReseauPrecedent = AFichier->GetFichierReseau();
  AFichier->SetFichierReseau(fichier);
}

void TFournisseurFluxLecture::RestituerFichier(IFichierNetBase* AFichier) {
  TFichierReseau* prete = AFichier->GetFichierReseau();
  AFichier->SetFichierReseau(std::exchange(FFichierReseauPrecedent, nullptr));
  if (prete) prete->Liberer();
}

void TFournisseurFluxLectureFichiersVerrouilles::PreparerFichier(IFichierNetBase* AFichier) {
  TFournisseurFluxLecture::PreparerFichier(AFichier);
  if (auto copie = Supports<ICopieFichierNetBase>(AFichier)) copie->NoterCopieLue(AFichier->GetFichierReseau());
}

void TFournisseurFluxLectureFichiersVerrouilles::RestituerFichier(IFichierNetBase* AFichier) {
  if (auto copie = Supports<ICopieFichierNetBase>(AFichier)) copie->NoterCopieLue(nullptr);
  TFournisseurFluxLecture::RestituerFichier(AFichier);
}

int64_t TFournisseurFluxLectureFichiersVerrouilles::TailleAttendue(IFichierNetBase* AFichier) {
  TFichierReseau* fichier = AFichier->GetFichierReseau();
  return fichier ? fichier->Flux()->Size() : 0;
}

void TFournisseurFluxLectureFichiersVerrouilles::RemplirFlux(TStream* AFlux, IFichierNetBase* AFichier) {
  TFichierReseau* fichier = AFichier->GetFichierReseau();
  if (!fichier)
    throw EExceptionLectureFichier(
        CreerErreur(Format(Res(RS_FichierNonVerrouille_S), {AFichier->GetNomFichier()})).Get());
  TStream* source = fichier->Flux();
  TGardePositionFlux garde(*source);
  try {
    AFlux->CopyFrom(*source, 0);
  } catch (const EReadError&) {
    throw EExceptionLectureFichier();
  }
}

void TFournisseurFluxLectureFluxAgglomere::RemplirFlux(TStream* AFlux, IFichierNetBase*) {
  TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(FSource.Get());
  if (!binaire) throw EInvalidCast(u"Invalid class typecast");
  binaire->LireFlux(AFlux);
}

TStream* TFournisseurFluxLectureFluxMemoireBrut::CreerFlux(IFichierNetBase*) { return FSource->Flux(); }

} // namespace Quorlin
