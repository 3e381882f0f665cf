// The user base over a transactional file base kept in memory, reached
// through a peer whose invocation manager and subscribers the tests see; and
// a receiver of the synchronisation needs.
#pragma once

#include "database/tests/BaseComptesEssai.h"
#include "database/commands/NetBaseTrans.h"
#include "tests/support/InterlocuteurVide.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/ServiceBaseUtilisateurs.h"
#include "userbase/tests/BaseXiUTIEssai.h"

namespace EssaiBaseXiUTI {

// A table stored as it is in memory, so that its numbers can travel as
// articles.
template <class T> class TNetXiEnMemoireEssai : public TNetXiTrans {
public:
  using TNetXiTrans::TNetXiTrans;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<T>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    *static_cast<T*>(AArticle) = *static_cast<const T*>(ADonnees);
    return nullptr;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    *static_cast<T*>(ADonnees) = *static_cast<const T*>(AArticle);
    return nullptr;
  }
};

class TNetServeursDonneesEssai : public TNetXiEnMemoireEssai<TypeServeurDonnees> {
  QL_OBJET_SERIALISABLE(TNetServeursDonneesEssai, TNetXiTrans)
public:
  using TNetXiEnMemoireEssai::TNetXiEnMemoireEssai;
};

class TNetGroupesUtilisateursEssai : public TNetXiEnMemoireEssai<TypeGroupeUtilisateurs> {
  QL_OBJET_SERIALISABLE(TNetGroupesUtilisateursEssai, TNetXiTrans)
public:
  using TNetXiEnMemoireEssai::TNetXiEnMemoireEssai;
};

class TNetBaseUTIEssai : public TNetBaseTrans {
  QL_CLASSE(TNetBaseUTIEssai, TNetBaseTrans)
public:
  using TNetBaseTrans::TNetBaseTrans;
  void InstancierTables() override {
    TNetBase::InstancierTables();
    DeclarerDonnee(&CreerNetDonnee<TNetServeursDonneesEssai>, &TXiServeurDonnees::Classe(), u"SERVEURSDONNEES",
                   TypeVersion{2020}, 40, false, false, TypeSensibiliteDonnees::SD_Normale);
    DeclarerDonnee(&CreerNetDonnee<TNetGroupesUtilisateursEssai>, &TXiGroupeUtilisateurs::Classe(),
                   u"GROUPESUTILISATEURS", TypeVersion{2020}, 40, false, false, TypeSensibiliteDonnees::SD_Normale);
  }

protected:
  TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation,
                             IInformationApplication* AInfoApplication) override {
    return Nouveau<TNetBaseUTIEssai>(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication);
  }
};

class TInstanciateurUTIEssai : public EssaiComptes::TInstanciateurComptes {
  QL_CLASSE(TInstanciateurUTIEssai, EssaiComptes::TInstanciateurComptes)
public:
  // The sessions' current session, for the services' rights; nil: none.
  TRef<IAccesseurLectureSessionCourante> AccesSession;
  uint8_t OptionsBaseUTI = OptionsBaseUTIControleur;
  // Every table stored as the controller stores it (its changes then travel
  // as commands), in place of the two in-memory ones.
  bool TablesStockees = false;

  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiUTI>(3, AccesSession.Get(), nullptr, OptionsBaseUTI);
    if (TablesStockees) {
      auto* base = Nouveau<TNetBaseUTI>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
      base->DefinirProduit(4, 0);
      ANetBase = base;
    } else {
      ANetBase = Nouveau<TNetBaseUTIEssai>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
    }
  }
};

// The peer of the base: its invocation manager and its subscribers.
class TInterlocuteurUTIEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurUTIEssai, QuorlinTest::TInterlocuteurVide)
public:
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return &Gestionnaire; }
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override {
    return Gestionnaire.GetInvocateur<IAbonneInterlocuteur>();
  }
  TListeProxiesServicesInvocables* GetListeProxies() override { return Services.get(); }
  TGUID GetIdentifiant() override { return Id; }
  std::vector<TRef<IInterlocuteur>> GetInterlocuteursConnectes() override { return Connectes; }
  TGestionnaireInvocateursMultiplesCS Gestionnaire;
  TGUID Id = TGUID::Nouveau();
  // The peers the base's recorded notifications are addressed to.
  std::vector<TRef<IInterlocuteur>> Connectes;
  // The services the base finds by GUID.
  std::unique_ptr<TListeProxiesServicesInvocables> Services = std::make_unique<TListeProxiesServicesInvocables>();
};

// The test's own peer.  A real peer empties its proxy list as it closes; the
// notifiers a base declares on this one hold it through their invoker, so
// its holder empties the list when the test lets it go (after the base, in
// the fixtures that hold both).
class TPairUTIEssai {
public:
  TPairUTIEssai() : FPair(Nouveau<TInterlocuteurUTIEssai>()) {}
  ~TPairUTIEssai() { FPair->Gestionnaire.ViderListeProxies(); }
  TPairUTIEssai(const TPairUTIEssai&) = delete;
  TPairUTIEssai& operator=(const TPairUTIEssai&) = delete;
  TInterlocuteurUTIEssai* operator->() const { return FPair.Get(); }
  TInterlocuteurUTIEssai* Get() const { return FPair.Get(); }

private:
  TRef<TInterlocuteurUTIEssai> FPair;
};

// Each call as the name of the operation.
class TRecepteurBesoinsSynchro : public TImplemente<TObjetInterfacable, INotifieurCSBesoinSynchroUTIBaseProduit> {
  QL_CLASSE(TRecepteurBesoinsSynchro, TObjetInterfacable)
public:
  void SurBesoinSynchroUtilisateurs() override { Recus.push_back("Utilisateurs"); }
  void SurBesoinSynchroGroupeUtilisateurs() override { Recus.push_back("Groupes"); }
  void SurBesoinSynchroAffectationUtilisateur() override { Recus.push_back("Affectations"); }
  void SurBesoinSynchroFamille() override { Recus.push_back("Familles"); }
  void SurBesoinSynchroSousFamille() override { Recus.push_back("SousFamilles"); }
  void SurBesoinSynchroRelationFamille() override { Recus.push_back("Relations"); }
  std::vector<std::string> Recus;
};

// A user base loaded empty and its peer (the test's own, or the one given),
// with a receiver subscribed to the synchronisation needs on the test's
// own peer; freed in order.
struct TBaseUTIOuverte {
  TRef<TInstanciateurUTIEssai> Instanciateur{Nouveau<TInstanciateurUTIEssai>()};
  TPairUTIEssai Interlocuteur;
  TRef<TRecepteurBesoinsSynchro> Recepteur{Nouveau<TRecepteurBesoinsSynchro>()};
  TBaseXi* BaseXi = nullptr;
  TNetBase* Net = nullptr;

  explicit TBaseUTIOuverte(IInterlocuteur* APair = nullptr, IAccesseurLectureSessionCourante* AAccesSession = nullptr,
                           uint8_t AOptionsBaseUTI = OptionsBaseUTIControleur, bool ATablesStockees = false) {
    Instanciateur->AccesSession = AAccesSession;
    Instanciateur->OptionsBaseUTI = AOptionsBaseUTI;
    Instanciateur->TablesStockees = ATablesStockees;
    Instanciateur->InstancierBase(0, BaseXi, Net);
    Net->NouvelleBase(true, nullptr, false);
    Essai::DonnerSecretFixe(BaseXi->GetChiffreur().Get());
    Net->DefinirInterlocuteur(APair ? APair : static_cast<IInterlocuteur*>(Interlocuteur.Get()));
    Interlocuteur->Gestionnaire.GetInvocateur<INotifieurCSBesoinSynchroUTIBaseProduit>()->Abonner(
        static_cast<INotifieurCSBesoinSynchroUTIBaseProduit*>(Recepteur.Get()), false);
  }
  ~TBaseUTIOuverte() {
    Net->DefinirInterlocuteur(nullptr);
    Net->Liberer();
    delete BaseXi;
  }
  TBaseUTIOuverte(const TBaseUTIOuverte&) = delete;
  TBaseUTIOuverte& operator=(const TBaseUTIOuverte&) = delete;

  TBaseXiUTI* Base() const { return static_cast<TBaseXiUTI*>(BaseXi); }
  IBaseTrans* Transactions() const { return dynamic_cast<IBaseTrans*>(Net); }
};

} // namespace EssaiBaseXiUTI
