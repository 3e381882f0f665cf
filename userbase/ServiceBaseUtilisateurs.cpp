#include "userbase/ServiceBaseUtilisateurs.h"

#include "database/persistence/NetBase.h"
#include "database/persistence/SerialisateursArticle.h"
#include "serialisation/InfoServiceInvocableAuto.h"

#include <memory>

namespace Quorlin {

namespace {

IBaseTrans* TransactionsDeNetBaseUTI(TNetBase* ANetBase) { return dynamic_cast<IBaseTrans*>(ANetBase); }

} // namespace

// --- post-commit treatment ------------------------------------------------------------------------

TTraitementPostCommitBesoinSynchro::TTraitementPostCommitBesoinSynchro(TNetBase* ANetBase, const String& ANom,
                                                                       IJournalException* AJournal)
    : TTraitementPostCommit(ANom), FNetBase(ANetBase), FJournal(AJournal) {}

void TTraitementPostCommitBesoinSynchro::Traiter() {
  try {
    TRef<ITransactionBase> parente;
    if (IBaseTrans* transactions = TransactionsDeNetBaseUTI(FNetBase))
      if (TRef<ITransactionBase> courante = transactions->GetTransactionCourante())
        parente = courante->GetTransactionParente();
    if (parente) {
      auto* traitement =
          dynamic_cast<TTraitementPostCommitBesoinSynchro*>(parente->GetTraitementPostCommit(FNom));
      if (traitement)
        traitement->FBesoinsSynchro.insert(traitement->FBesoinsSynchro.end(), FBesoinsSynchro.begin(),
                                           FBesoinsSynchro.end());
      return;
    }
    Notifier();
  } catch (const std::exception& e) {
    // The validated change stands whatever its notification did.
    if (FJournal) {
      try {
        FJournal->JournaliserException(e, FNom);
      } catch (...) {
      }
    }
  }
}

void TTraitementPostCommitBesoinSynchro::Notifier() {
  TBaseXi* base = FNetBase ? FNetBase->BaseXi() : nullptr;
  TGestionnaireInvocateursMultiplesCS* gestionnaire = base ? base->GestInvocateursCS() : nullptr;
  if (!gestionnaire) throw Exception(Res(RS_SansNotifieurBesoinsSynchro));
  TRef<INotifieurCSBesoinSynchroUTIBaseProduit> notifieur =
      gestionnaire->GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->Invocateur();
  if (!notifieur) throw Exception(Res(RS_SansNotifieurBesoinsSynchro));
  for (TypeGenreOperationSynchroBaseProduit besoin : FBesoinsSynchro) {
    switch (besoin) {
      case TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur:
      case TypeGenreOperationSynchroBaseProduit::GOSBP_AffectationUtilisateur:
        notifieur->SurBesoinSynchroUtilisateurs();
        break;
      case TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur:
        notifieur->SurBesoinSynchroGroupeUtilisateurs();
        break;
      case TypeGenreOperationSynchroBaseProduit::GOSBP_Famille: notifieur->SurBesoinSynchroFamille(); break;
      case TypeGenreOperationSynchroBaseProduit::GOSBP_SousFamille: notifieur->SurBesoinSynchroSousFamille(); break;
      case TypeGenreOperationSynchroBaseProduit::GOSBP_RelationFamille:
        notifieur->SurBesoinSynchroRelationFamille();
        break;
    }
  }
}

// --- service base ---------------------------------------------------------------------------------

TServiceBaseUtilisateurs::TServiceBaseUtilisateurs(TListeProxiesServicesInvocables* AProprietaire, TBaseXiUTI* ABaseXi,
                                                   TNetBase* ANetBase, IJournalException* AJournal)
    : TServiceBaseAvecSession(AProprietaire, ABaseXi), FBaseXiUTI(ABaseXi), FNetBase(ANetBase), FJournal(AJournal) {}

bool TServiceBaseUtilisateurs::BaseChargee() const { return FNetBase && FNetBase->EstChargee(); }

TRef<ITransactionBase> TServiceBaseUtilisateurs::TransactionAutourDuTableau() {
  if (!FBaseXi || !FBaseXi->GestionnaireTransactions()) return nullptr;
  try {
    return DemarrerTransaction(false);
  } catch (const Exception&) {
    // A remote base, or one that accepts no more changes: each element
    // meets the refusal on its own.
    return nullptr;
  }
}

void TServiceBaseUtilisateurs::SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit ABesoin) {
  if (!BaseChargee()) return;
  IBaseTrans* transactions = TransactionsDeNetBaseUTI(FNetBase);
  TRef<ITransactionBase> courante = transactions ? transactions->GetTransactionCourante() : nullptr;
  if (!courante) {
    std::unique_ptr<TTraitementPostCommitBesoinSynchro> traitement(
        Nouveau<TTraitementPostCommitBesoinSynchro>(FNetBase, NomTraitementBesoinSynchro, FJournal.Get()));
    traitement->AjouterBesoin(ABesoin);
    traitement->Traiter();
    return;
  }
  // Every enclosing level needs a treatment for the needs to move up to.
  for (TRef<ITransactionBase> t = courante; t; t = t->GetTransactionParente()) {
    if (t->GetTraitementPostCommit(NomTraitementBesoinSynchro)) break;
    t->AjouterTraitementPostCommit(
        Nouveau<TTraitementPostCommitBesoinSynchro>(FNetBase, NomTraitementBesoinSynchro, FJournal.Get()));
  }
  static_cast<TTraitementPostCommitBesoinSynchro*>(courante->GetTraitementPostCommit(NomTraitementBesoinSynchro))
      ->AjouterBesoin(ABesoin);
}

bool TServiceBaseUtilisateurs::SessionGereSuperAdministrateurs() {
  return CompteDeSession(GetSession().Get()).SuperAdministrateur();
}

void TServiceBaseUtilisateurs::VerifierActe(const TActe& AActe) {
  ::Quorlin::VerifierActe(GetSession().Get(), FBaseXiUTI, AActe);
}

void TServiceBaseUtilisateurs::DefinirSerialisateurNumero(TInfoServiceInvocableAuto* AInfo, StringView AMethode,
                                                          StringView AChemin, TXiClientServeur_* ATable) {
  TInfoMethodeServiceInvocable* methode = AInfo->GetMethodeParNom(AMethode);
  if (!methode) throw Exception(u"Méthode inconnue : " + String(AMethode));
  methode->DefinirSerialisateurParametre(
      AChemin, TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroArticle>(ATable)).Get());
}

// --- copy names -----------------------------------------------------------------------------------

TNomCopie TNomCopie::Create(const String& ANomOrigine, const String& ANomLecteurEtRepertoire,
                            const String& ANomExtension, int32_t ATailleMaxi, int32_t ANombreMaxEssai,
                            bool AUniquementNumero, bool ACommencerParNomIdentique) {
  TNomCopie r;
  r.Init(ANomOrigine, ANomLecteurEtRepertoire, ANomExtension, ATailleMaxi, ANombreMaxEssai, AUniquementNumero,
         ACommencerParNomIdentique);
  return r;
}

void TNomCopie::Init(const String& ANomOrigine, const String& ANomLecteurEtRepertoire, const String& ANomExtension,
                     int32_t ATailleMaxi, int32_t ANombreMaxEssai, bool AUniquementNumero,
                     bool ACommencerParNomIdentique) {
  FNomOrigine = ANomOrigine;
  FNomRepertoire = ANomLecteurEtRepertoire;
  FNomExtension = ANomExtension;
  FEssai = 0;
  FTailleMaxi = ATailleMaxi;
  FNombreMaxEssai = ANombreMaxEssai;
  FChaineCopie = AUniquementNumero ? String() : String(u" - ") + Res(RS_Copie);
  FCommencerParNomIdentique = ACommencerParNomIdentique;
}

String TNomCopie::ProchainNomDestination() {
  if (FEssai == 0 && FCommencerParNomIdentique) {
    FCommencerParNomIdentique = false;
    return FNomOrigine;
  }
  ++FEssai;
  if (FNomOrigine.empty() || static_cast<int32_t>(FChaineCopie.size()) + 4 > FTailleMaxi) return String();
  String origine = FNomOrigine;
  String suffixe;
  if (FChaineCopie.empty()) suffixe = u" (" + IntToStr(FEssai) + u")";
  else if (FEssai == 1) suffixe = FChaineCopie;
  else suffixe = FChaineCopie + u" (" + IntToStr(FEssai) + u")";
  const int64_t exces = static_cast<int64_t>(origine.size() + suffixe.size()) - FTailleMaxi;
  if (exces > 0) origine.erase(origine.size() - std::min<size_t>(static_cast<size_t>(exces), origine.size()));
  String nom = origine + suffixe;
  size_t debut = 0, fin = nom.size();
  while (debut < fin && nom[debut] <= 32) ++debut;
  while (fin > debut && nom[fin - 1] <= 32) --fin;
  return nom.substr(debut, fin - debut);
}

} // namespace Quorlin
