/*
 * Ties a service call to a transaction on a persisted base. The calling side checks the option
 * bits and writes one boolean; the called side makes its own checks, reads that boolean and
 * returns an object whose Debuter and Terminer surround the execution. Both sides skip the boolean
 * for the same two bits, and this keeps the stream aligned. The transaction object goes back to
 * its annex for the base pointers and the consultation check, so it holds a reference to it. After
 * deserialisation the pointers come from the reader's own context, not from the stream.
 */
#include "database/persistence/GestionDonneesAnnexesNetBase.h"

#include "database/bases/BaseXi.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/commands/I_BaseTrans.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "database/persistence/NetBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

namespace {

// A null base or one without a dictionary gives null, which AvecControles takes as nothing to
// watch.
TRef<IConsultationEtatModeExclusif> ModeExclusifDe(TBaseXi* ABaseXi) {
  if (!ABaseXi || !ABaseXi->Extensions()) return nullptr;
  return ABaseXi->Extensions()->Get<IConsultationEtatModeExclusif>(true);
}

// A missing context, an unknown name and an object of another type all end as null, so callers
// cannot tell these cases apart.
template <class T> T* ObjetDuContexte(IFormatter* AFormateur, const char16_t* ANom) {
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  TObjet* objet = nullptr;
  if (!contexte || !contexte->TryGetObjet(ANom, objet)) return nullptr;
  return dynamic_cast<T*>(objet);
}

} // namespace

// --- TGestionDonneesAnnexesNetBase ----------------------------------------------------------------

TGestionDonneesAnnexesNetBase::TGestionDonneesAnnexesNetBase() : TImplemente(true) {}

TGestionDonneesAnnexesNetBase::TGestionDonneesAnnexesNetBase(TNetBase* ANetBase,
                                                             IAccesseurLectureSessionCourante* ASessionCourante)
    : TImplemente(true), FNetBase(ANetBase), FSessionCourante(ASessionCourante),
      FBaseXi(ANetBase ? ANetBase->BaseXi() : nullptr) {
  // Without a session accessor the state is not even looked up, and the null FModeExclusif turns
  // every check off.
  if (FSessionCourante) FModeExclusif = ModeExclusifDe(FBaseXi);
}

// Needs both the state and the accessor. With both present, options 0x80 give true, while 0x100 or
// 0x10 give false.
bool TGestionDonneesAnnexesNetBase::AvecControles(int32_t AAutorisations) const {
  return FModeExclusif && FSessionCourante &&
         !(AAutorisations & (AutorisationSansControleModeExclusif | AutorisationSansDonneesAnnexesBase));
}

// Having no accessor or no current session counts as permitted; only a session in consultation
// status raises.
void TGestionDonneesAnnexesNetBase::VerifierConsultation() {
  TRef<ISessionUtilisateur> session = FSessionCourante ? FSessionCourante->GetSessionCourante() : nullptr;
  if (session && session->GetInfosQui().Statut == StatutConnexionConsultation)
    throw Exception(Res(RS_InterditModeConsultation));
}

// Every refusal is raised before the first write, so a refused call leaves no annex data in the
// stream.
void TGestionDonneesAnnexesNetBase::EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) {
  const bool controles = AvecControles(AAutorisations);
  if (controles && FModeExclusif->ModeExclusifConcerneAppel(AFormateur, AAutorisations)) {
    // Each kind of exclusive use has its own bit: with options 0x80, a call passes during the
    // server's exclusive use but is refused during this client's own.
    if (FModeExclusif->GetModeExclusifClient()) {
      if (!(AAutorisations & AutorisationPendantModeExclusifClient)) throw Exception(Res(RS_InterditModeExclusifClient));
    } else if (!(AAutorisations & AutorisationPendantModeExclusifServeur)) {
      throw Exception(Res(RS_InterditModeExclusifServeur));
    }
  }
  // This check depends on controles too, so 0x100 turns it off along with the exclusive-use check.
  if (controles && !(AAutorisations & AutorisationEnConsultation)) VerifierConsultation();
  // Must stay the same test as in LireDonneesAnnexes: if only one side returned here, the reader
  // would take the next data for the boolean.
  if (AAutorisations & (AutorisationSansDonneesAnnexesBase | AutorisationSansTransactionBase)) return;
  AFormateur->EcrireBoolean(FBaseXi && FBaseXi->EstBloquee());
}

TRef<ITransactionBackendServices> TGestionDonneesAnnexesNetBase::LireDonneesAnnexes(IFormatter* AFormateur,
                                                                                   int32_t AAutorisations) {
  const bool controles = AvecControles(AAutorisations);
  // Either bit is enough here, as this side does not ask whose exclusive use it is: options 0x200
  // alone pass.
  if (controles && FModeExclusif->ModeExclusifConcerneAppel(AFormateur, AAutorisations) &&
      !(AAutorisations & (AutorisationPendantModeExclusifServeur | AutorisationPendantModeExclusifClient)))
    throw Exception(Res(RS_InterditModeExclusifServeur));
  if (AAutorisations & (AutorisationSansDonneesAnnexesBase | AutorisationSansTransactionBase)) return nullptr;
  const bool lectureSeule = AFormateur->LireBoolean();
  // The consultation check is not made yet; controles travels with the object so that Debuter can
  // make it.
  return TRef<ITransactionBackendServices>(
      Nouveau<TTransactionBackendServicesNetBase>(this, lectureSeule, AAutorisations, controles));
}

void TGestionDonneesAnnexesNetBase::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireBoolean(FModeExclusif != nullptr);
}

void TGestionDonneesAnnexesNetBase::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  const bool modeExclusif = AFormateur->LireBoolean();
  // These pointers are not owned, so the context's objects must outlive this annex.
  FBaseXi = ObjetDuContexte<TBaseXi>(AFormateur, NomContexteBaseXi);
  FNetBase = ObjetDuContexte<TNetBase>(AFormateur, NomContexteNetBase);
  FSessionCourante = nullptr;
  FModeExclusif = nullptr;
  // The flag written by the sender decides whether this copy looks for a session accessor and a
  // state of its own.
  if (!modeExclusif) return;
  TRef<IGestionSessionsUtilisateurs> sessions;
  if (TSingletonDictionnaireExtensions::TryGetExtension(sessions)) FSessionCourante = sessions->GetAccesseurSessionCourante();
  FModeExclusif = ModeExclusifDe(FBaseXi);
}

// --- TTransactionBackendServicesNetBase -----------------------------------------------------------

TTransactionBackendServicesNetBase::TTransactionBackendServicesNetBase(TGestionDonneesAnnexesNetBase* AGestion,
                                                                       bool ALectureSeule, int32_t AAutorisations,
                                                                       bool AAvecControle)
    : FGestion(AGestion), FGestionNetBase(AGestion), FLectureSeule(ALectureSeule), FAutorisations(AAutorisations),
      FAvecControle(AAvecControle) {}

TTransactionBackendServicesNetBase::~TTransactionBackendServicesNetBase() {
  // A call never ended leaves nothing behind.
  if (FTransaction) {
    // An exception leaving a destructor would end the program, so a failed cancellation is
    // swallowed.
    try {
      FTransaction->Annuler();
    } catch (...) {
    }
  }
}

void TTransactionBackendServicesNetBase::Debuter(IJournalInvocationsServices*) {
  // Comes first, so that a refused call neither marks the base as modified nor opens a
  // transaction.
  if (FAvecControle && !(FAutorisations & AutorisationEnConsultation)) FGestionNetBase->VerifierConsultation();
  FGestionNetBase->NetBase()->MarquerModifiee();
  FTransaction = FGestionNetBase->BaseXi()->DemarrerTransaction(FLectureSeule);
}

void TTransactionBackendServicesNetBase::Terminer(bool ASucces) {
  // Emptying the member first keeps the destructor from cancelling the same transaction again,
  // even when Valider throws.
  TRef<ITransactionBase> transaction = std::move(FTransaction);
  try {
    if (transaction) {
      // A successful read-only call is cancelled as well, since it has nothing to commit.
      if (ASucces && !FLectureSeule)
        transaction->Valider();
      else
        transaction->Annuler();
    }
  } catch (...) {
    // The failure of the commit is the one the caller hears of.
    try {
      FGestionNetBase->NetBase()->Flush();
    } catch (...) {
    }
    throw;
  }
  // Outside the handler, a failing flush does reach the caller.
  FGestionNetBase->NetBase()->Flush();
}

namespace {
const bool GAnnexesNetBaseDeclarees = (TGestionDonneesAnnexesNetBase::MetaInfoClasse(), true);
} // namespace

} // namespace Quorlin
