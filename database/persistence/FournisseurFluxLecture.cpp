/*
 * Lends a base file a temporary file object over a chosen stream for one read, then puts the
 * earlier object back. PreparerFichier gets the stream from CreerFlux, fills it through
 * RemplirFlux, rewinds it and swaps it in; derived classes override these steps to choose the
 * bytes. The provider has room for one displaced reference, so a preparation must be matched by
 * its restitution before the next.
 */
#include "database/persistence/FournisseurFluxLecture.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/FichierNetBase.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/FluxLectureSeule.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "serialisation/FichierReseau.h"

#include <memory>

namespace Quorlin {

TStream* TFournisseurFluxLecture::CreerFlux(IFichierNetBase*, bool&) { return new TBytesStream(); }

void TFournisseurFluxLecture::PreparerFichier(IFichierNetBase* AFichier) {
  bool possede = true;
  std::unique_ptr<TStream> garde;
  TStream* flux = CreerFlux(AFichier, possede);
  // garde frees an owned stream if building the file object raises; a borrowed one never enters
  // it.
  if (possede) garde.reset(flux);
  TFichierReseau* fichier = Nouveau<TFichierReseau>(flux, possede);
  garde.release();
  try {
    RemplirFlux(flux, AFichier);
    // Filling can leave the position at the end, and a borrowed stream can arrive at any position.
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
  // Cleared before the base call frees the lent object, or the file would keep a dangling pointer.
  if (auto copie = Supports<ICopieFichierNetBase>(AFichier)) copie->NoterCopieLue(nullptr);
  TFournisseurFluxLecture::RestituerFichier(AFichier);
}

TStream* TFournisseurFluxLectureFichiersVerrouilles::CreerFlux(IFichierNetBase* AFichier, bool&) {
  TFichierReseau* fichier = AFichier->GetFichierReseau();
  if (!fichier)
    throw EExceptionLectureFichier(
        CreerErreur(Format(Res(RS_FichierNonVerrouille_S), {AFichier->GetNomFichier()})).Get());
  // The file's size when the read starts bounds what the read sees, as a
  // copy taken then would: what the view reads up to is the file's content.
  TStream* source = fichier->Flux();
  // APossede stays true, so the lent object owns this view. If 1000 bytes grow to 1040 during the
  // read, it still ends at 1000.
  return new TFluxLectureSeule(*source, source->Size());
}

void TFournisseurFluxLectureFluxAgglomere::RemplirFlux(TStream* AFlux, IFichierNetBase*) {
  TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(FSource.Get());
  if (!binaire) throw EInvalidCast(u"Invalid class typecast");
  binaire->LireFlux(AFlux);
}

TStream* TFournisseurFluxLectureFluxMemoireBrut::CreerFlux(IFichierNetBase*, bool& APossede) {
  // The stream belongs to the source's formatter and must outlive the lent object.
  APossede = false;
  return FSource->Flux();
}

} // namespace Quorlin
