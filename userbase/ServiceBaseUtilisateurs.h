// The base of every service that changes the user base: the user base and
// the file base it is stored in, the session's rights, the transaction
// around an operation, the template of the operations on arrays of
// articles, and the synchronisation needs of the product bases, sent once
// the outermost transaction is validated and never when it is cancelled.
// Also the generator of copy names.
//
// Every public method of a service checks its right before it reads
// anything; the per-element steps of an array rely on their public caller.
#pragma once

#include "database/commands/ResultatOperationTableau.h"
#include "database/persistence/ResultatsBase.h"
#include "database/persistence/ServiceBase.h"
#include "foundation/I_JournalException.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "sessions/rights/Droits.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/rights/ControleActes.h"

#include <functional>
#include <span>
#include <type_traits>

namespace Quorlin {

class TNetBase;

QL_ENUMERATION(TypeGenreOperationSynchroBaseProduit, GOSBP_Utilisateur, GOSBP_AffectationUtilisateur,
               GOSBP_GroupeUtilisateur, GOSBP_Famille, GOSBP_SousFamille, GOSBP_RelationFamille)

QL_RESSOURCE(ServiceBaseUtilisateurs, RS_SansNotifieurBesoinsSynchro,
             u"Aucun notifieur des besoins de synchronisation des bases produits")

inline constexpr const char16_t* NomTraitementBesoinSynchro = u"InfoRollback_BesoinSynchro";

// The needs collected in one transaction: on its validation they move up
// to the enclosing transaction's treatment, or, at the outermost, become one
// notification each, in signal order.
class TTraitementPostCommitBesoinSynchro : public TTraitementPostCommit {
  QL_CLASSE(TTraitementPostCommitBesoinSynchro, TTraitementPostCommit)
public:
  TTraitementPostCommitBesoinSynchro(TNetBase* ANetBase, const String& ANom, IJournalException* AJournal = nullptr);

  void AjouterBesoin(TypeGenreOperationSynchroBaseProduit ABesoin) { FBesoinsSynchro.push_back(ABesoin); }
  // Never raises: a failure is written to the journal (when there is one).
  void Traiter();
  void Executer() override { Traiter(); }

  const std::vector<TypeGenreOperationSynchroBaseProduit>& BesoinsSynchro() const { return FBesoinsSynchro; }

private:
  void Notifier();

  TNetBase* FNetBase;  // not owned
  std::vector<TypeGenreOperationSynchroBaseProduit> FBesoinsSynchro;
  TRef<IJournalException> FJournal;
};

class TServiceBaseUtilisateurs : public TServiceBaseAvecSession {
  QL_CLASSE(TServiceBaseUtilisateurs, TServiceBaseAvecSession)
public:
  TServiceBaseUtilisateurs(TListeProxiesServicesInvocables* AProprietaire, TBaseXiUTI* ABaseXi, TNetBase* ANetBase,
                           IJournalException* AJournal = nullptr);

  // The file base is there and fully read.
  bool BaseChargee() const;
  // Called after a change, inside the operation's transaction; nothing while
  // the base is not loaded.
  void SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit ABesoin);

  TBaseXiUTI* BaseXiUTI() const { return FBaseXiUTI; }
  TNetBase* NetBase() const { return FNetBase; }

  // --- rights
  // The session's right object of interface I: "Droits insuffisants" when it
  // holds none.
  template <class I> TRef<I> GetDroit() {
    TRef<I> droit = DroitDeSession<I>(GetSession().Get());
    if (!droit) LeverDroitsInsuffisants();
    return droit;
  }
  template <class I> bool TryGetDroit(TRef<I>& ADroit) {
    ADroit = DroitDeSession<I>(GetSession().Get());
    return bool(ADroit);
  }
  // A marker right: "Droits insuffisants" when the session does not hold it.
  template <class I> void VerifierDroitPresent() { VerifierDroit(ADroit(I::IID)); }

  // Super administrators are managed only by a super administrator or by
  // the application itself (the session's account as it is now).
  bool SessionGereSuperAdministrateurs();
  // What the session may do to a user, as both are now: the one check of
  // userbase/rights/ControleActes.h, with its reason when refused.  An
  // unknown number is left to the operation's own checks.
  void VerifierActe(const TActe& AActe);
  void VerifierActe(TypeActe AActe, uint32_t ANumeroUtilisateur) { VerifierActe(TActe(AActe, ANumeroUtilisateur)); }

  // --- cascades
  // The service of another table of the same base, by its interface; its
  // own rights checks and rules apply to what the cascade asks of it.
  template <class I> TRef<I> GetServiceBase() const {
    TRef<I> service = Supports<I>(FBaseXi->GetService(I::IID));
    if (!service) throw EProxyNonRecense_GraveNePasIgnorer(Res(RS_ProxyIntrouvable_S), {I::IID.EnChaine()});
    return service;
  }

  // --- transactions
  // Runs AOperation inside a transaction of the base: validated when it
  // returns, cancelled when anything leaves it (and the exception goes on).
  template <class F> decltype(auto) EnTransaction(F&& AOperation) {
    TRef<ITransactionBase> transaction = DemarrerTransaction(false);
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        std::forward<F>(AOperation)();
        transaction->Valider();
      } else {
        auto resultat = std::forward<F>(AOperation)();
        transaction->Valider();
        return resultat;
      }
    } catch (...) {
      transaction->Annuler();
      throw;
    }
  }

  // --- arrays of articles
  // Applies AElement to each number, first to last, collecting into
  // ACollecteur (bound to ATable, the table of the numbers).  AElement
  // returns nothing, or a result (nil or not an error: a success).  Under
  // OOT_AnnulerSiErreur everything runs in one transaction and the first
  // failure is raised as an EResultat after undoing the whole array; under
  // the two others a failure is recorded and the loop goes on.  The rights
  // are the caller's to check first.
  //
  // Under the two others each element still holds or fails on its own: it
  // runs in a transaction of its own, undone alone when it fails, nested in
  // one around the array, so that the array reaches the disk in one flush
  // instead of one per element (a call over a thousand users would
  // otherwise wait for a thousand).  Nothing of the array holds before that
  // flush: the changes' notices and synchronisation needs leave after it, a
  // failed flush undoes the whole array and reaches the caller.  Where no
  // transaction can be opened around the array (a base that refuses them)
  // each element goes on its own as it would alone.
  template <class F>
  TRef<IResultat> OperationTableau(IEditionResultatOperationTableau* ACollecteur, TXiClientServeur_* ATable,
                                   std::span<const uint32_t> ANumeros, TypeOptionOperationTableau AOption,
                                   F&& AElement) {
    TRef<IEditionResultatOperationTableau> collecteur(ACollecteur);
    collecteur->SetTable(ATable);
    const bool continuer = AOption != TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    TRef<ITransactionBase> ensemble;
    auto boucle = [&] {
      for (const uint32_t numero : ANumeros) {
        TRef<ITransactionBase> propre = ensemble ? DemarrerTransaction(false) : TRef<ITransactionBase>();
        try {
          if constexpr (std::is_void_v<std::invoke_result_t<F, uint32_t>>) {
            AElement(numero);
            if (propre) propre->Valider();
            collecteur->AjouterSucces(std::span<const uint32_t>(&numero, 1));
          } else {
            TRef<IResultat> resultat = AElement(numero);
            if (propre) propre->Valider();
            if (resultat) collecteur->AjouterResultat(resultat.Get(), numero, continuer);
            else collecteur->AjouterSucces(std::span<const uint32_t>(&numero, 1));
          }
        } catch (const Exception& e) {
          if (propre) propre->Annuler();
          // Under OOT_AnnulerSiErreur the collector raises the failure again.
          collecteur->AjouterException(e, numero, continuer);
        } catch (...) {
          if (propre) propre->Annuler();
          throw;
        }
      }
    };
    if (continuer) {
      if (ANumeros.size() > 1) ensemble = TransactionAutourDuTableau();
      if (!ensemble) {
        boucle();
      } else {
        try {
          boucle();
          ensemble->Valider();
        } catch (...) {
          ensemble->Annuler();
          throw;
        }
      }
    } else {
      EnTransaction(boucle);
    }
    return collecteur->GetResultat(AOption);
  }
  // The three usual collectors with their messages.
  template <class F>
  TRef<IResultat> SupprimerTableauArticles(TXiClientServeur_* ATable, std::span<const uint32_t> ANumeros,
                                           TypeOptionOperationTableau AOption, F&& AElement) {
    return OperationTableau(CreerResultatSuppressionTableauPartielle(false).Get(), ATable, ANumeros, AOption,
                            std::forward<F>(AElement));
  }
  template <class F>
  TRef<IResultat> ModifierTableauArticles(TXiClientServeur_* ATable, std::span<const uint32_t> ANumeros,
                                          TypeOptionOperationTableau AOption, F&& AElement) {
    return OperationTableau(CreerResultatModificationTableauPartielle(false).Get(), ATable, ANumeros, AOption,
                            std::forward<F>(AElement));
  }

  // --- registration
  // The proxy of interface I over this service: its description, the
  // serialisers the service gives its number parameters (ADefinir), and the
  // asynchronous flag of the twins.
  template <class I>
  void DeclarerProxyServiceUTI(const std::function<void(TInfoServiceInvocableAuto*)>& ADefinir,
                               bool AAsynchronePossible = false) {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<I>(0));
    if (ADefinir) ADefinir(info.Get());
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, AAsynchronePossible).Get());
  }
  // A number (or array of numbers, "Param.Elements") that travels as the
  // Ident of an article of ATable.
  static void DefinirSerialisateurNumero(TInfoServiceInvocableAuto* AInfo, StringView AMethode, StringView AChemin,
                                         TXiClientServeur_* ATable);

protected:
  // The transaction around an array whose elements go on after a failure;
  // nil where the base opens none.
  TRef<ITransactionBase> TransactionAutourDuTableau();

  TBaseXiUTI* FBaseXiUTI;  // not owned
  TNetBase* FNetBase;      // not owned
  TRef<IJournalException> FJournal;
};

QL_RESSOURCE(ServiceBaseUtilisateurs, RS_Copie, u"Copie")

// The names of copies of a source name: "Nom - Copie", "Nom - Copie (2)", …
// or, numbers only, "Nom (1)", "Nom (2)", …; the source name is shortened so
// that a name never exceeds the largest length, the suffix stays whole.
struct TNomCopie {
  String FNomOrigine;
  String FNomRepertoire;
  String FNomExtension;
  int32_t FEssai = 0;
  String FChaineCopie;
  int32_t FTailleMaxi = 0;
  int32_t FNombreMaxEssai = 0;
  bool FCommencerParNomIdentique = false;

  static TNomCopie Create(const String& ANomOrigine, const String& ANomLecteurEtRepertoire,
                          const String& ANomExtension, int32_t ATailleMaxi, int32_t ANombreMaxEssai,
                          bool AUniquementNumero, bool ACommencerParNomIdentique);
  void Init(const String& ANomOrigine, const String& ANomLecteurEtRepertoire, const String& ANomExtension,
            int32_t ATailleMaxi, int32_t ANombreMaxEssai, bool AUniquementNumero, bool ACommencerParNomIdentique);
  // Empty when no name can be formed.
  String ProchainNomDestination();
  bool NombreMaximalEssaiAtteint() const { return FEssai >= FNombreMaxEssai; }
};

} // namespace Quorlin
