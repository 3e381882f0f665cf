#include "database/persistence/NetParametresBase.h"

#include "database/bases/BaseXi.h"
#include "database/commands/CommandeModification.h"
#include "database/commands/I_BaseTrans.h"
#include "database/persistence/NetBase.h"
#include "platform/rtl/Chaine.h"
#include "serialisation/Erreur.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

TNetParametresBase::TNetParametresBase(TNetBase* ABase, String ANomParametres, TParametresBase* AParametres)
    : FNomParametres(std::move(ANomParametres)), FBase(ABase), FParametres(AParametres) {
  if (Lie()) FParametres->DefinirPersistance(this, Supports<IBaseTrans>(FBase->CommeInterface()).Get());
}

TNetParametresBase::~TNetParametresBase() {
  if (Lie() && FParametres->GetPersistance().Get() == static_cast<IPersistanceParametresBase*>(this))
    FParametres->DefinirPersistance(nullptr, nullptr);
}

bool TNetParametresBase::Lie() const {
  return FParametres && FBase && (FBase->GetOptions() & OptionBaseDetachee) == 0;
}

void TNetParametresBase::Lire(IFormatter* AFormateur) {
  if (!SameText(AFormateur->LireString(), FNomParametres))
    throw EExceptionLectureFichier(CreerErreur(Res(RS_NomParametresIncorrect)).Get());
}

void TNetParametresBase::Ecrire(IFormatter* AFormateur) { AFormateur->EcrireString(FNomParametres); }

void TNetParametresBase::NotifierModificationParametre(int32_t ACodeModification,
                                                       std::span<ICustomParametre* const> AParametres,
                                                       bool AForcer) {
  if (!FBase) return;
  if (TRef<IGestionNetModifParametreBase> gestion = Supports<IGestionNetModifParametreBase>(FBase->CommeInterface()))
    gestion->ModifierParametres(FNomParametres, ACodeModification, AParametres, AForcer);
}

bool TNetParametresBase::PeutModifier() {
  if (!FBase) return true;
  if (FBase->ModificationsInterdites()) return false;
  if (!FBase->EstEtat(EtatLectureDonnees)) {
    // Set aside the journal, a parameter changed is only saved by a whole write.
    FBase->EntrerEtat(EtatCommandesJournalisees);
    if (TRef<ISessionDeTravail> session = FBase->SessionDeTravail()) session->OuvrirSession();
  }
  return true;
}

uint32_t TNetParametresBase::GetGenreBase() { return FBase ? FBase->GetGenre() : 0; }

String TNetParametresBase::GetNomFichierBase() { return FBase ? FBase->NomFichier() : String(); }

bool TNetParametresBase::EstBaseChargee() { return FBase && FBase->EstEtat(EtatChargee); }

// --- the two blocks that only receive commands ---------------------------------------------------

void TNetDonneeParametresBase::DefinirParametres(const String& ANom, TParametresBase* AParametres) {
  if (AParametres) FParametres[ANom] = AParametres;
  else FParametres.erase(ANom);
}

void TNetDonneeParametresBase::AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) {
  AResultat = nullptr;
  auto* commande = dynamic_cast<TCommandeModificationParametreBase*>(ACommande);
  if (!commande) throw EInvalidCast(u"Invalid class typecast");
  auto it = FParametres.find(commande->NomParametres());
  if (it != FParametres.end() && it->second)
    it->second->AppliquerModification(commande->CodeModification(), commande->Parametres());
}

void TNetDonneeNotification::AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) {
  AResultat = nullptr;
  auto* commande = dynamic_cast<TCommandeNotification*>(ACommande);
  if (!commande) throw EInvalidCast(u"Invalid class typecast");
  commande->Executer(FBaseXi ? FBaseXi->Services() : nullptr);
}

} // namespace Quorlin
