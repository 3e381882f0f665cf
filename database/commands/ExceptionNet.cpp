/*
 * Gives the base's exceptions their result, their serialised form and, for an abandoned read, the
 * title and message to show. The later-version variant builds those texts from the product,
 * version and site it carries. Each Serialiser and Deserialiser pair follows one field order,
 * inherited part first. A static initialiser declares the classes a peer can re-create, and a
 * small dictionary holds command parameters by unique name.
 */
#include "database/commands/ExceptionNet.h"

#include "serialisation/Erreur.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

EExceptionNet::EExceptionNet(IResultat* AResultat) : EResultat(AResultat) {}

EExceptionNet::EExceptionNet(const String& AMessage) : EResultat(CreerErreur(AMessage).Get()) {}

// Hands out the stop interface from the pointer its caller has already cast. No reference is
// counted: the classes using this return 1 from _AddRef and _Release, so the interface lives only
// as long as the exception object.
int32_t QueryInterfaceArret(EExceptionNet* AException, IArretCommunicationNecessaire* AArret, const TGUID& AIID,
                            void** AObjet) {
  if (AIID == IArretCommunicationNecessaire::IID) {
    *AObjet = AArret;
    return S_OK;
  }
  // The qualified name bypasses virtual dispatch; a plain call would re-enter the override that
  // led here and recurse without end.
  return AException->EResultat::QueryInterface(AIID, AObjet);
}

// --- Abandon of a read ----------------------------------------------------------------

EExceptionAbandonLecture::EExceptionAbandonLecture(TypeCauseAbandonLecture ACause, IResultat* AErreur)
    : EExceptionNet(AErreur), FCause(ACause) {}

void EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause() {
  if (FCause == TypeCauseAbandonLecture::ResterSilencieux) return;
  // A cause filled in beforehand keeps its title and message only if there is a message; with an
  // empty one it gets the general texts below, as ErreurInconnue does.
  if (FCause == TypeCauseAbandonLecture::CausePreRenseignee && !Message().empty()) return;
  FTitre = Res(RS_TitreLectureBaseImpossible);
  SetMessage(Res(RS_LectureFichierImpossible));
}

void EExceptionAbandonLecture::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Serialiser(AFormateur, AFormat);
  AFormateur->MethodesParametrees()->Ecrire(FCause);
  AFormateur->EcrireString(FTitre);
}

void EExceptionAbandonLecture::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionNet::Deserialiser(AFormateur, AFormat);
  FCause = AFormateur->MethodesParametrees()->Lire<TypeCauseAbandonLecture>();
  FTitre = AFormateur->LireString();
}

void EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause() {
  FTitre = Format(Res(RS_MettezAJour_S), {FNomProduit});
  // For version 12 with the update command, the message ends in "version de 12 (Assistance > Mise
  // à jour...)". Without it, %0:s names the same argument twice, so the site is both link target
  // and visible text.
  const String message = Res(RS_InstallerDerniereVersion) + u" " + FVersionLue;
  // Texts read from the file are arguments, never part of a format.
  if (FCommandeMAJ)
    SetMessage(message + Format(u" (%s > %s)", {Res(RS_MenuAssistance), Res(RS_MenuMiseAJour)}));
  else
    SetMessage(message + Format(u" (<a href=\"%0:s\">%0:s</a>)", {FURLSiteWeb}));
}

void EExceptionAbandonLectureVersionUlterieure::Serialiser(IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EExceptionAbandonLecture::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FURLSiteWeb);
  AFormateur->EcrireBoolean(FCommandeMAJ);
  // Deserialiser reads this byte and drops it; removing it on one side only would shift the two
  // strings that follow.
  AFormateur->EcrireByte(0);
  AFormateur->EcrireString(FNomProduit);
  AFormateur->EcrireString(FVersionLue);
}

void EExceptionAbandonLectureVersionUlterieure::Deserialiser(IFormatter* AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  EExceptionAbandonLecture::Deserialiser(AFormateur, AFormat);
  FURLSiteWeb = AFormateur->LireString();
  FCommandeMAJ = AFormateur->LireBoolean();
  AFormateur->LireByte();
  FNomProduit = AFormateur->LireString();
  FVersionLue = AFormateur->LireString();
}

// --- Parameters of a command ------------------------------------------------------------

void TDictionnaireParametres::Ajouter(const String& ANom, ICustomParametre* AParametre) {
  // try_emplace leaves an existing entry untouched, so a refused duplicate does not replace the
  // first value.
  if (!FParametres.try_emplace(ANom, AParametre).second) throw EListError(Res(RS_DoublonsParametresNonAutorises));
}

bool TDictionnaireParametres::TryGetValue(const String& ANom, TRef<ICustomParametre>& AParametre) const {
  auto it = FParametres.find(ANom);
  if (it == FParametres.end()) {
    AParametre = nullptr;
    return false;
  }
  AParametre = it->second;
  return true;
}

// A peer re-creates these by name; the order is the one the family has
// always been declared in.
namespace {
template <class I> void DeclarerInterface() { TSingletonMetaInfo::GetMetaInfo(I::IID, I::NomInterface); }

// The lambda runs once, during static initialisation. A new class of the family that a peer must
// re-create needs its own line here. The order is not base first: both stop classes precede
// EExceptionNet.
const bool GDeclarees = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionArretServeurNecessaire>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionArretClientNecessaire>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionNet>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonUtilisateur>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureStream>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionFormatFichierInconnu>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionFichierManquant>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonLecture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonLectureVersionUlterieure>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonEcriture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureFichierPhysique>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureDisqueNonPret>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionVerrouillageFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionControlePostLecture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionControlePreEcriture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonPourRecuperationBackup>();
  DeclarerInterface<IFSPersistanceParametresBase>();
  DeclarerInterface<IFSRollbackTransaction>();
  return true;
}();
} // namespace

} // namespace Quorlin
