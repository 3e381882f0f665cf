#include "userbase/journals/JournalisationChangementsMdP.h"

#include "database/bases/BaseXi.h"
#include "database/persistence/NetBase.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "userbase/QuiUTI.h"

#include <algorithm>

namespace Quorlin {

// Hears the base's security changes for the journalisation, which it does
// not count: the base owns the journalisation.
class TJournalisationChangementsMdP::TAbonneSecuriteJournalisation
    : public TImplemente<TObjetInterfacable, IAbonneChangementSecurite> {
  QL_CLASSE(TAbonneSecuriteJournalisation, TObjetInterfacable)
public:
  explicit TAbonneSecuriteJournalisation(TJournalisationChangementsMdP* AJournalisation) : FJournalisation(AJournalisation) {}
  void Detacher() { FJournalisation = nullptr; }

  void SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse AOptions) override {
    if (FJournalisation) FJournalisation->SurChangementOptionsGenerationMotDePasse(AOptions);
  }
  void SurChangementTailleMinMotDePasse(int32_t ATaille) override {
    if (FJournalisation) FJournalisation->SurChangementTailleMinMotDePasse(ATaille);
  }
  void SurChangementPolitiqueChangementMotDePassePerime(TypePolitiqueChangementMotDePassePerime APolitique) override {
    if (FJournalisation) FJournalisation->SurChangementPolitiqueChangementMotDePassePerime(APolitique);
  }
  void SurChangementImposerDoubleAuthentification(TypeModesGestionDoubleAuthentification AModes) override {
    if (FJournalisation) FJournalisation->SurChangementImposerDoubleAuthentification(AModes);
  }
  void SurChangementAutorisationReInitialisationCodePIN(bool AAutoriser) override {
    if (FJournalisation) FJournalisation->SurChangementAutorisationReInitialisationCodePIN(AAutoriser);
  }
  void SurChangementDureeVieMotDePasse(int32_t ADuree) override {
    if (FJournalisation) FJournalisation->SurChangementDureeVieMotDePasse(ADuree);
  }
  void SurDemandeReInitialisationCodePIN() override {
    if (FJournalisation) FJournalisation->SurDemandeReInitialisationCodePIN();
  }

private:
  TJournalisationChangementsMdP* FJournalisation;
};

// --- the holder of a transaction's changes ------------------------------------------------------

TInfosCommitChangements::TInfosCommitChangements(IBaseTrans* ABaseTrans, const String& ANom,
                                                 TJournalisationChangementsMdP* AJournalisation,
                                                 const TGUID& AIdSession,
                                                 const TypeInfosUtilisateur& AInfosUtilisateurModifiant)
    : TInfosTransactionSupplementaire(ANom),
      FBaseTrans(ABaseTrans),
      FJournalisation(AJournalisation),
      FIdSession(AIdSession),
      FInfosUtilisateurModifiant(AInfosUtilisateurModifiant) {}

void TInfosCommitChangements::Commit() {
  try {
    // The committing level is still the base's current one.
    TRef<ITransactionBase> transaction = FBaseTrans ? FBaseTrans->GetTransactionCourante() : nullptr;
    TRef<ITransactionBase> parente = transaction ? transaction->GetTransactionParente() : nullptr;
    if (parente) {
      if (auto* infos = dynamic_cast<TInfosCommitChangements*>(parente->GetInfosSupplementaires(FNom))) {
        auto& destination = infos->Changements();
        destination.insert(destination.end(), std::make_move_iterator(FChangements.begin()),
                           std::make_move_iterator(FChangements.end()));
        FChangements.clear();
      }
      return;
    }
    for (const TypeChangement& changement : FChangements) {
      try {
        FJournalisation->JournaliserChangement(changement, FIdSession, FInfosUtilisateurModifiant);
      } catch (...) {
        // the next changes are still written
      }
    }
    FChangements.clear();
  } catch (...) {
    // a commit is never made to fail by its journal
  }
}

// --- the journalisation ---------------------------------------------------------------------------

TJournalisationChangementsMdP::TJournalisationChangementsMdP(TNetBase* ANetBase, TBaseXiAvecSession* ABase,
                                                             IJournalChangementsMdP* AJournal, TCustomXi* AUtilisateurs,
                                                             TCustomXi* ADoubleAuth, TCustomXi* ASources)
    : FNetBase(ANetBase),
      FBase(ABase),
      FJournal(AJournal),
      FUtilisateurs(AUtilisateurs),
      FDoubleAuth(ADoubleAuth),
      FSources(ASources) {}

void TJournalisationChangementsMdP::AfterConstruction() {
  TObjet::AfterConstruction();
  Abonner(true);
  FBase->EnregistrerObjet(ClasseDe(), this, true);
}

TJournalisationChangementsMdP::~TJournalisationChangementsMdP() {
  try {
    Abonner(false);
  } catch (...) {
  }
}

void TJournalisationChangementsMdP::Abonner(bool AAbonner) {
  TPublisherBaseXi* publisher = FBase->Publisher();
  const auto surUtilisateurs =
      TypeCallbackNotificationXi::De<&TJournalisationChangementsMdP::SurCommandesUtilisateurs>(this);
  const auto surDoubleAuth = TypeCallbackNotificationXi::De<&TJournalisationChangementsMdP::SurCommandesDoubleAuth>(this);
  const auto surSources =
      TypeCallbackNotificationXi::De<&TJournalisationChangementsMdP::SurCommandesSourcesConnexion>(this);
  if (AAbonner) {
    if (publisher && !FAbonneTables) {
      publisher->Abonner(surUtilisateurs, FUtilisateurs);
      if (FDoubleAuth) publisher->Abonner(surDoubleAuth, FDoubleAuth);
      if (FSources) publisher->Abonner(surSources, FSources);
      FAbonneTables = true;
    }
    // Called again once the base has another peer, the subscription follows
    // it: announcers reach the subscribers of the base's present peer.
    TGestionnaireInvocateursMultiplesCS* gestionnaire = FBase->GestInvocateursCS();
    if (gestionnaire == FGestionnaireAbonne) return;
    DesabonnerSecurite();
    if (!gestionnaire) return;
    FAbonne = TRef<IAbonneChangementSecurite>(Nouveau<TAbonneSecuriteJournalisation>(this));
    FInvocateur = gestionnaire->GetInvocateur<IAbonneChangementSecurite>();
    FInvocateur->Abonner(FAbonne.Get(), false);
    FGestionnaireAbonne = gestionnaire;
    return;
  }
  DesabonnerSecurite();
  if (publisher && FAbonneTables) {
    if (FSources) publisher->Desabonner(surSources, FSources);
    if (FDoubleAuth) publisher->Desabonner(surDoubleAuth, FDoubleAuth);
    publisher->Desabonner(surUtilisateurs, FUtilisateurs);
  }
  FAbonneTables = false;
}

void TJournalisationChangementsMdP::DesabonnerSecurite() {
  if (FAbonne) {
    if (FInvocateur) FInvocateur->Desabonner(FAbonne.Get());
    static_cast<TAbonneSecuriteJournalisation*>(FAbonne.Get())->Detacher();
  }
  FAbonne = nullptr;
  FInvocateur = nullptr;
  FGestionnaireAbonne = nullptr;
}

IBaseTrans* TJournalisationChangementsMdP::BaseTrans() const {
  if (auto* trans = dynamic_cast<IBaseTrans*>(FNetBase)) return trans;
  return FBase->GestionnaireTransactions().Get();
}

void TJournalisationChangementsMdP::InfosAuteur(TypeInfosUtilisateur& AAuteur, TGUID& AIdSession) {
  AAuteur = TypeInfosUtilisateur();
  AIdSession = TGUID();
  TRef<ISessionUtilisateur> session = FBase->GetSession();
  TQui* qui = session ? session->GetQui() : nullptr;
  if (!qui) return;
  AAuteur.Genre = qui->GetGenre();
  AAuteur.Ident = qui->GetIdent();
  AIdSession = session->GetIdSession();
  AAuteur.Nom = qui->GetNom(3);
  AAuteur.StrGenre = TexteGenre(AAuteur.Genre);
  if (TRef<IQuiUtilisateurUTI> lie = Supports<IQuiUtilisateurUTI>(qui)) {
    AAuteur.UtilisateurProduitLieUTI = true;
    AAuteur.IdentBaseUTI = lie->GetIdent();
  }
}

void TJournalisationChangementsMdP::PreparerJournalisation(TGUID& AIdSession, TypeInfosUtilisateur& AAuteur,
                                                           TInfosCommitChangements*& AInfos) {
  InfosAuteur(AAuteur, AIdSession);
  AInfos = nullptr;
  IBaseTrans* trans = BaseTrans();
  TRef<ITransactionBase> courante = trans ? trans->GetTransactionCourante() : nullptr;
  if (!courante) return;
  for (TRef<ITransactionBase> niveau = courante; niveau; niveau = niveau->GetTransactionParente()) {
    if (niveau->GetInfosSupplementaires(TInfosCommitChangements::NomInfos)) break;
    TInfosTransactionSupplementaire* infos[] = {
        Nouveau<TInfosCommitChangements>(trans, TInfosCommitChangements::NomInfos, this, AIdSession, AAuteur)};
    niveau->AjouterInfosSupplementaires(infos);
  }
  AInfos = dynamic_cast<TInfosCommitChangements*>(courante->GetInfosSupplementaires(TInfosCommitChangements::NomInfos));
}

template <class F> void TJournalisationChangementsMdP::Traiter(const TypeOperationXi& AOperation, F&& ATraitement) {
  try {
    ATraitement();
  } catch (const Exception& e) {
    if (FJournal) FJournal->JournaliserException(NomOperation(AOperation.Operation), e);
  }
}

void TJournalisationChangementsMdP::SurCommandesUtilisateurs(const TypeOperationXi& AOperation) {
  Traiter(AOperation, [&] {
    switch (AOperation.Operation) {
      case TypeOperation::cNotifApresCreation: {
        TGUID session;
        TypeInfosUtilisateur auteur;
        TInfosCommitChangements* infos = nullptr;
        PreparerJournalisation(session, auteur, infos);
        for (uint32_t numero : AOperation.Numeros) {
          TypeJSCCreationUtilisateur creation;
          creation.NumeroArticle = numero;
          if (LireSecretCree(numero, creation.Secret)) JournaliserCreation(creation, session, auteur, infos);
        }
        break;
      }
      case TypeOperation::cNotifAvantModification:
        FAvantUtilisateurs.clear();
        for (size_t i = 0; i < AOperation.Numeros.size(); ++i) {
          TypeJSCModificationUtilisateur modification;
          const void* nouveau = i < AOperation.Pointeurs.size() ? AOperation.Pointeurs[i] : nullptr;
          if (LireAvantModification(AOperation.Numeros[i], nouveau, modification)) {
            modification.NumeroArticle = AOperation.Numeros[i];
            FAvantUtilisateurs.push_back(std::move(modification));
          }
        }
        break;
      case TypeOperation::cNotifApresModification: {
        std::vector<TypeJSCModificationUtilisateur> avant;
        avant.swap(FAvantUtilisateurs);
        if (avant.empty()) break;
        TGUID session;
        TypeInfosUtilisateur auteur;
        TInfosCommitChangements* infos = nullptr;
        PreparerJournalisation(session, auteur, infos);
        for (uint32_t numero : AOperation.Numeros)
          for (const TypeJSCModificationUtilisateur& m : avant)
            if (m.NumeroArticle == numero) JournaliserModification(m, session, auteur, infos);
        break;
      }
      default:
        break;
    }
  });
}

void TJournalisationChangementsMdP::SurCommandesDoubleAuth(const TypeOperationXi& AOperation) {
  Traiter(AOperation, [&] {
    switch (AOperation.Operation) {
      case TypeOperation::cNotifApresCreation: {
        TGUID session;
        TypeInfosUtilisateur auteur;
        TInfosCommitChangements* infos = nullptr;
        PreparerJournalisation(session, auteur, infos);
        for (uint32_t numero : AOperation.Numeros) {
          TypeJSCDoubleAuthentification d;
          if (!LireDoubleAuthCreee(numero, d.DoubleAuthentification)) continue;
          d.Creation = true;
          d.InfosUtilisateurModifie = InfosUtilisateur(1, numero);
          d.NumeroArticle = numero;
          JournaliserDoubleAuth(d, session, auteur, infos);
        }
        break;
      }
      case TypeOperation::cNotifAvantModification:
        FAvantDoubleAuth.clear();
        for (size_t i = 0; i < AOperation.Numeros.size(); ++i) {
          const uint32_t numero = AOperation.Numeros[i];
          TypeJSCDoubleAuthentification d;
          const void* nouveau = i < AOperation.Pointeurs.size() ? AOperation.Pointeurs[i] : nullptr;
          if (!LireDoubleAuthAvantModification(numero, nouveau, d.DoubleAuthAvant, d.DoubleAuthentification)) continue;
          d.NumeroArticle = numero;
          d.InfosUtilisateurModifie = InfosUtilisateur(1, numero);
          FAvantDoubleAuth.push_back(std::move(d));
        }
        break;
      case TypeOperation::cNotifApresModification: {
        std::vector<TypeJSCDoubleAuthentification> avant;
        avant.swap(FAvantDoubleAuth);
        if (avant.empty()) break;
        TGUID session;
        TypeInfosUtilisateur auteur;
        TInfosCommitChangements* infos = nullptr;
        PreparerJournalisation(session, auteur, infos);
        for (uint32_t numero : AOperation.Numeros)
          for (const TypeJSCDoubleAuthentification& d : avant)
            if (d.NumeroArticle == numero) JournaliserDoubleAuth(d, session, auteur, infos);
        break;
      }
      default:
        break;
    }
  });
}

void TJournalisationChangementsMdP::SurCommandesSourcesConnexion(const TypeOperationXi& AOperation) {
  Traiter(AOperation, [&] {
    switch (AOperation.Operation) {
      case TypeOperation::cNotifApresCreation:
      case TypeOperation::cNotifAvantSuppression: {
        TGUID session;
        TypeInfosUtilisateur auteur;
        TInfosCommitChangements* infos = nullptr;
        PreparerJournalisation(session, auteur, infos);
        for (uint32_t numero : AOperation.Numeros) {
          TypeJSCSourceConnexion s;
          if (!LireSourceCreee(numero, s.SourceConnexion)) continue;
          s.InfosUtilisateurModifie = InfosUtilisateur(2, numero);
          s.TypeModification = AOperation.Operation == TypeOperation::cNotifApresCreation
                                   ? TypeModificationSourceConnexion::TM_Creation
                                   : TypeModificationSourceConnexion::TM_Suppression;
          s.NumeroArticle = numero;
          JournaliserSource(s, session, auteur, infos);
        }
        break;
      }
      case TypeOperation::cNotifAvantModification:
        FAvantSources.clear();
        for (size_t i = 0; i < AOperation.Numeros.size(); ++i) {
          const uint32_t numero = AOperation.Numeros[i];
          TypeJSCSourceConnexion s;
          const void* nouveau = i < AOperation.Pointeurs.size() ? AOperation.Pointeurs[i] : nullptr;
          if (!LireSourceAvantModification(numero, nouveau, s.SourceConnexionAvant, s.SourceConnexion)) continue;
          s.TypeModification = TypeModificationSourceConnexion::TM_Modification;
          s.NumeroArticle = numero;
          s.InfosUtilisateurModifie = InfosUtilisateur(2, numero);
          FAvantSources.push_back(std::move(s));
        }
        break;
      case TypeOperation::cNotifApresModification: {
        std::vector<TypeJSCSourceConnexion> avant;
        avant.swap(FAvantSources);
        if (avant.empty()) break;
        TGUID session;
        TypeInfosUtilisateur auteur;
        TInfosCommitChangements* infos = nullptr;
        PreparerJournalisation(session, auteur, infos);
        for (uint32_t numero : AOperation.Numeros)
          for (const TypeJSCSourceConnexion& s : avant)
            if (s.NumeroArticle == numero) JournaliserSource(s, session, auteur, infos);
        break;
      }
      default:
        break;
    }
  });
}

void TJournalisationChangementsMdP::JournaliserCreation(const TypeJSCCreationUtilisateur& ACreation,
                                                        const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                                        TInfosCommitChangements* AInfos) {
  TInfosCommitChangements::TypeChangement c;
  c.TypeModif = TypeModificationBaseJSC::MB_CreationUtilisateur;
  c.CreationUser = ACreation;
  if (AInfos) AInfos->Changements().push_back(std::move(c));
  else JournaliserChangement(c, AIdSession, AAuteur);
}

void TJournalisationChangementsMdP::JournaliserModification(const TypeJSCModificationUtilisateur& AModification,
                                                            const TGUID& AIdSession,
                                                            const TypeInfosUtilisateur& AAuteur,
                                                            TInfosCommitChangements* AInfos) {
  TInfosCommitChangements::TypeChangement c;
  c.TypeModif = TypeModificationBaseJSC::MB_ChangementUtilisateur;
  c.ModificationUser = AModification;
  if (AInfos) AInfos->Changements().push_back(std::move(c));
  else JournaliserChangement(c, AIdSession, AAuteur);
}

void TJournalisationChangementsMdP::JournaliserSource(const TypeJSCSourceConnexion& ASource, const TGUID& AIdSession,
                                                      const TypeInfosUtilisateur& AAuteur,
                                                      TInfosCommitChangements* AInfos) {
  TInfosCommitChangements::TypeChangement c;
  c.TypeModif = TypeModificationBaseJSC::MB_GestionSourceConnexion;
  c.SourceConnexion = ASource;
  if (AInfos) AInfos->Changements().push_back(std::move(c));
  else JournaliserChangement(c, AIdSession, AAuteur);
}

void TJournalisationChangementsMdP::JournaliserDoubleAuth(const TypeJSCDoubleAuthentification& ADoubleAuth,
                                                          const TGUID& AIdSession,
                                                          const TypeInfosUtilisateur& AAuteur,
                                                          TInfosCommitChangements* AInfos) {
  TInfosCommitChangements::TypeChangement c;
  c.TypeModif = TypeModificationBaseJSC::MB_DoubleAuthentification;
  c.DoubleAuth = ADoubleAuth;
  if (AInfos) AInfos->Changements().push_back(std::move(c));
  else JournaliserChangement(c, AIdSession, AAuteur);
}

void TJournalisationChangementsMdP::JournaliserChangement(const TInfosCommitChangements::TypeChangement& C,
                                                          const TGUID& AIdSession,
                                                          const TypeInfosUtilisateur& AAuteur) {
  if (!FJournal) return;
  using enum TypeModificationBaseJSC;
  switch (C.TypeModif) {
    case MB_CreationUtilisateur:
      FJournal->JournaliserCreationUtilisateur(AIdSession, AAuteur, InfosUtilisateur(0, C.CreationUser.NumeroArticle),
                                               C.CreationUser.Secret);
      break;
    case MB_ChangementUtilisateur: {
      const TypeJSCModificationUtilisateur& m = C.ModificationUser;
      const TypeInfosUtilisateur utilisateur = InfosUtilisateur(0, m.NumeroArticle);
      using enum TypeNatureChangementUtilisateur;
      if (m.Changements.Contient(NC_Login))
        FJournal->JournaliserChangementLogin(AIdSession, AAuteur, utilisateur, m.SecretAvant, m.SecretApres);
      if (m.Changements.Contient(NC_MotDePasse))
        FJournal->JournaliserChangementMotDePasse(AIdSession, AAuteur, utilisateur, m.SecretAvant, m.SecretApres);
      if (m.Changements.Contient(NC_Desactivation))
        FJournal->JournaliserDesactivation(AIdSession, AAuteur, utilisateur, m.DesactiveAvant, m.DesactiveApres);
      if (m.Changements.Contient(NC_SuperAdministrateur))
        FJournal->JournaliserSuperAdministrateur(AIdSession, AAuteur, utilisateur, m.SuperAdministrateurAvant,
                                                 m.SuperAdministrateurApres);
      break;
    }
    case MB_GestionSourceConnexion: {
      const TypeJSCSourceConnexion& s = C.SourceConnexion;
      if (s.TypeModification == TypeModificationSourceConnexion::TM_Modification)
        FJournal->JournaliserModificationSource(AIdSession, AAuteur, s.InfosUtilisateurModifie, s.SourceConnexion,
                                                s.SourceConnexionAvant);
      else
        FJournal->JournaliserAjoutSuppressionSource(AIdSession, AAuteur, s.InfosUtilisateurModifie,
                                                    s.TypeModification == TypeModificationSourceConnexion::TM_Creation,
                                                    s.SourceConnexion);
      break;
    }
    case MB_DoubleAuthentification: {
      const TypeJSCDoubleAuthentification& d = C.DoubleAuth;
      if (d.Creation)
        FJournal->JournaliserChoixDoubleAuth(AIdSession, AAuteur, d.InfosUtilisateurModifie, d.DoubleAuthentification);
      else
        FJournal->JournaliserModificationDoubleAuth(AIdSession, AAuteur, d.InfosUtilisateurModifie, d.DoubleAuthAvant,
                                                    d.DoubleAuthentification);
      break;
    }
  }
}

// --- the security policy, written at once ---------------------------------------------------------

// Never raises: the change is made whatever its line becomes.
#define QL_JOURNALISER_POLITIQUE(Appel) \
  do {                                  \
    if (!FJournal) return;              \
    try {                               \
      TGUID session;                    \
      TypeInfosUtilisateur auteur;      \
      InfosAuteur(auteur, session);     \
      FJournal->Appel;                  \
    } catch (...) {                     \
    }                                   \
  } while (false)

void TJournalisationChangementsMdP::SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse AOptions) {
  QL_JOURNALISER_POLITIQUE(JournaliserOptionsMotDePasse(session, auteur, AOptions));
}

void TJournalisationChangementsMdP::SurChangementTailleMinMotDePasse(int32_t ATaille) {
  QL_JOURNALISER_POLITIQUE(JournaliserTailleMin(session, auteur, ATaille));
}

void TJournalisationChangementsMdP::SurChangementPolitiqueChangementMotDePassePerime(
    TypePolitiqueChangementMotDePassePerime APolitique) {
  QL_JOURNALISER_POLITIQUE(JournaliserPolitiqueMotDePassePerime(session, auteur, APolitique));
}

void TJournalisationChangementsMdP::SurChangementImposerDoubleAuthentification(
    TypeModesGestionDoubleAuthentification AModes) {
  QL_JOURNALISER_POLITIQUE(JournaliserModesDoubleAuth(session, auteur, AModes));
}

void TJournalisationChangementsMdP::SurChangementAutorisationReInitialisationCodePIN(bool AAutoriser) {
  QL_JOURNALISER_POLITIQUE(JournaliserAutorisationReinitCodePIN(session, auteur, AAutoriser));
}

void TJournalisationChangementsMdP::SurChangementDureeVieMotDePasse(int32_t ADuree) {
  QL_JOURNALISER_POLITIQUE(JournaliserDureeVieMotDePasse(session, auteur, ADuree));
}

void TJournalisationChangementsMdP::SurDemandeReInitialisationCodePIN() {
  QL_JOURNALISER_POLITIQUE(JournaliserDemandeReinitCodePIN(session, auteur));
}

#undef QL_JOURNALISER_POLITIQUE

} // namespace Quorlin
