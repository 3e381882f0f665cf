// An entity and the companions of a session, without a controller: the
// description and title, a session's states, labels, unreachable page and
// memorised login, the forced refreshes on a manual clock (put off, repeated,
// dropped once the service is off or the entity gone), the wait for the
// deferred work, the server messages' 20 seconds and their display while the
// entity is on screen, the server's waiting windows by identifier, the
// dynamic options there and back, and the security settings' cache.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/core/GestionASMessages.h"
#include "application/OptionsDynamiques.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "console/core/ProgressionsServeurAdministre.h"
#include "console/core/ServiceQuorlinActualisation.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <string>

namespace QuorlinTest::EntiteAdministrableTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

namespace {

int64_t GHorlogeEntite = 0;
int64_t HorlogeEntite() { return GHorlogeEntite; }

// An entity with nothing but its base.
class TEntiteEssai : public TEntiteAdministrable {
  QL_CLASSE(TEntiteEssai, TEntiteAdministrable)
public:
  using TEntiteAdministrable::TEntiteAdministrable;
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  uint8_t GetNatureEntite() override { return NatureEntiteServeurLocal; }
  bool EstAccessible() override { return true; }
  String GetTexteInaccessible() override { return String(); }
  bool Authentifier() override { return true; }
  void SetLibelles(const String& ANom, const String& ADescriptif) {
    FNom = ANom;
    FDescriptif = ADescriptif;
  }
  void SetInformation(IInformationApplication* AInformation) { FInformationApplication = AInformation; }
};

// Notes each refresh in a journal.
class TActualisableEssai : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TActualisableEssai, TObjetInterfacable)
public:
  TActualisableEssai(std::string* AJournal, char ANom) : FJournal(AJournal), FNom(ANom) {}
  void Actualiser() override { *FJournal += FNom; }

private:
  std::string* FJournal;
  char FNom;
};

// Notes, at each refresh, whether a call's wait would show its window.
class TActualisableAttente : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TActualisableAttente, TObjetInterfacable)
public:
  explicit TActualisableAttente(TPatienceInterlocuteurAS* AAttente) : FAttente(AAttente) {}
  void Actualiser() override { Vues.push_back(FAttente->DoitAfficher()); }
  std::vector<bool> Vues;

private:
  TPatienceInterlocuteurAS* FAttente;
};

// The dynamic options service of a server: what it sends, what it is sent.
class TServiceOptionsEssai : public TImplemente<TObjetInterfacable, IServiceASOptionsDynamiquesServeur> {
  QL_CLASSE(TServiceOptionsEssai, TObjetInterfacable)
public:
  String GetOptionsDynamiques() override { return Document; }
  void SetOptionsDynamiques(const String& ADocument, const std::vector<String>& AGroupesASauver,
                            const std::vector<String>&) override {
    Envois.push_back(ADocument);
    GroupesASauver = AGroupesASauver;
  }
  String Document;
  std::vector<String> Envois;
  std::vector<String> GroupesASauver;
};

// A session with no link: its services are the ones given.
class TSessionSansLienEssai : public TGestionServeurAdministre {
  QL_CLASSE(TSessionSansLienEssai, TGestionServeurAdministre)
public:
  using TGestionServeurAdministre::TGestionServeurAdministre;
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  uint8_t GetNatureEntite() override { return NatureEntiteServeurLocal; }
  bool Authentifier() override { return !Verrouille(); }
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override { return nullptr; }
  void ApresConstruction() override {}
  void ActionServeurUpdate() override {}
  void ActionServeurExecute() override {}
  TypeEtatServeurAdministre GetEtat() override { return Etat; }
  bool ServiceRecense(const TGUID& AGuid) override {
    TRef<IInterface> service;
    return TryGetServiceDeGuid(AGuid, service);
  }
  bool TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) override {
    AService = nullptr;
    if (Options && AGuid == IServiceASOptionsDynamiquesServeur::IID)
      AService = TRef<IInterface>(static_cast<IServiceASOptionsDynamiquesServeur*>(Options.Get()));
    return bool(AService);
  }
  TRef<IInterlocuteur> GetInterlocuteurPourRoles(int32_t) override { return nullptr; }
  void SetLocal(bool ALocal) { FEstLocal = ALocal; }
  TypeActionErreurConnexion ActionErreurConnexion() override { return Action; }
  bool QuestionCertificatEnCours() const override { return Question; }

  TRef<TServiceOptionsEssai> Options;
  bool Question = false;
  TypeEtatServeurAdministre Etat = ESA_Arrete;
  TypeActionErreurConnexion Action = TypeActionErreurConnexion::aecAucune;
};

// Counts the label changes it hears of.
class TAbonneLibellesEssai : public TImplemente<TObjetInterfacable, IAbonneGestionServeurAdministre> {
  QL_CLASSE(TAbonneLibellesEssai, TObjetInterfacable)
public:
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override {}
  void SurModificationLibelles(TGestionServeurAdministre*) override { ++Modifications; }
  int Modifications = 0;
};

// One option, "niveau", in a group of the name given.
class TOptionsEssai : public TOptionsWrapper {
  QL_CLASSE(TOptionsEssai, TOptionsWrapper)
public:
  TOptionsEssai(const String& ANom, int32_t ANiveau) : Niveau(ANiveau) {
    FNomOptions = ANom;
    LierOptions(false);
  }
  void LierOptions(bool ALecture) override { LierOption(u"niveau", Niveau, 1, u"le niveau", ALecture); }
  int32_t Niveau;
};

// A cache whose link is the one given (none by default).
class TCacheSecuriteEssai : public TGestionCacheParametresSecurite {
  QL_CLASSE(TCacheSecuriteEssai, TGestionCacheParametresSecurite)
public:
  bool ObtenirInterlocuteur(TRef<IInterlocuteur>& AInterlocuteur) override {
    ++Demandes;
    AInterlocuteur = Lien;
    return bool(Lien);
  }
  TRef<IInterlocuteur> Lien;
  int Demandes = 0;
};

const TGUID KIdFenetre = TGUID::DepuisChaine(u"{0B6E54A1-3C2D-4F70-9E8A-1B2C3D4E5F60}");

} // namespace

class EntiteAdministrable : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    GHorlogeEntite = 100000;
  }
  void TearDown() override {
    FEntites.clear();
    TEssaiConsole::TearDown();
  }
  template <class T> T* Creer() {
    T* entite;
    if constexpr (std::is_same_v<T, TEntiteEssai>)
      entite = Nouveau<TEntiteEssai>(static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()),
                                     FConsole->Traitements.Get(), u"", u"", &HorlogeEntite);
    else
      entite = Nouveau<T>(static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()),
                          FConsole->Traitements.Get(), InformationConsole().Get(), false, u"", u"",
                          TypeGenreApplicationQuorlin::GAQ_Roduruziva, FConsole->Attente.Get(), &HorlogeEntite);
    FEntites.emplace_back(entite);
    return entite;
  }
  void Liberer(TEntiteAdministrable* AEntite) {
    for (auto it = FEntites.begin(); it != FEntites.end(); ++it)
      if (it->get() == AEntite) {
        FEntites.erase(it);
        return;
      }
  }
  // Runs the main-loop tasks the queue would run now; the number run.
  int ViderFile() {
    int executees = 0;
    for (int i = 0; i < 20 && FConsole->Traitements->TraitementEnAttente(); ++i) {
      const bool enAttente = FConsole->Traitements->TraitementEnAttente();
      FConsole->Traitements->Traiter(true);
      if (enAttente) ++executees;
    }
    return executees;
  }
  TRef<IActualisable> Actualisable(char ANom) {
    return TRef<IActualisable>(Nouveau<TActualisableEssai>(&FJournal, ANom));
  }

  struct TLibereur {
    void operator()(TEntiteAdministrable* A) const { A->Liberer(); }
  };
  std::vector<std::unique_ptr<TEntiteAdministrable, TLibereur>> FEntites;
  std::string FJournal;
};

TEST_F(EntiteAdministrable, DescriptionEtTitre) {
  struct TCas {
    const char16_t* Nom;
    const char16_t* Descriptif;
    const char16_t* Attendu;
  };
  TEntiteEssai* entite = Creer<TEntiteEssai>();
  for (const TCas& c : {TCas{u"Salle 12", u"", u"Salle 12"},
                        TCas{u"Salle 12", u"Premier étage", u"Salle 12\r\n\r\nPremier étage"},
                        TCas{u"", u"Seul", u"\r\n\r\nSeul"}}) {
    entite->SetLibelles(c.Nom, c.Descriptif);
    EXPECT_EQ(entite->GetDescription(), c.Attendu) << U8(c.Nom) << " / " << U8(c.Descriptif);
  }
  // The title: the application's titled name and four numbers.
  EXPECT_EQ(entite->GetTitre(), u"");
  TRef<IInformationApplication> information = InformationConsole(TypeVersion({2026, 1, 2, 3}));
  entite->SetInformation(information.Get());
  const String titre = entite->GetTitre();
  EXPECT_EQ(titre, information->TexteVersion(4, otvTitre));
  EXPECT_NE(titre.find(u"2026.1.2.3"), String::npos) << U8(titre);
  EXPECT_NE(titre, information->TexteVersion(4, 0));
}

TEST_F(EntiteAdministrable, ActualisableUneFoisParListe) {
  TEntiteEssai* entite = Creer<TEntiteEssai>();
  entite->ActiverActualisation(true);
  TRef<IActualisable> a = Actualisable('a');
  entite->AjouterActualisable(a.Get(), false);
  entite->AjouterActualisable(a.Get(), false);
  entite->AjouterActualisable(a.Get(), true);
  entite->Actualisation()->Actualiser(true);
  EXPECT_EQ(FJournal, "aa") << "once in each list";
  FJournal.clear();
  entite->Actualisation()->Actualiser(false);
  EXPECT_EQ(FJournal, "a");
  FJournal.clear();
  entite->RetirerActualisable(a.Get(), true);
  entite->Actualisation()->Actualiser(true);
  EXPECT_EQ(FJournal, "a");
}

TEST_F(EntiteAdministrable, ActualisationForceeRetardeeRepeteeEtAbandonnee) {
  TEntiteEssai* entite = Creer<TEntiteEssai>();
  TRef<IActualisable> p = Actualisable('p');
  TRef<IActualisable> n = Actualisable('n');
  entite->AjouterActualisable(p.Get(), true);
  entite->AjouterActualisable(n.Get(), false);

  // The service off: dropped, not kept for later.
  entite->ProgrammerActualisation(true);
  EXPECT_EQ(ViderFile(), 1);
  EXPECT_FALSE(FConsole->Traitements->TraitementEnAttente());
  entite->ActiverActualisation(true);
  ViderFile();
  EXPECT_EQ(FJournal, "");

  // Put off by its delay, measured on the entity's clock.
  entite->ProgrammerActualisation(false, 0, 500);
  FConsole->Traitements->Traiter(true);
  EXPECT_EQ(FJournal, "");
  EXPECT_TRUE(FConsole->Traitements->TraitementEnAttente());
  GHorlogeEntite += 499;
  FConsole->Traitements->Traiter(true);
  EXPECT_EQ(FJournal, "");
  GHorlogeEntite += 1;
  FConsole->Traitements->Traiter(true);
  EXPECT_EQ(FJournal, "n") << "without the priority list";
  EXPECT_FALSE(FConsole->Traitements->TraitementEnAttente());

  // Repeated until its deadline, each time put off again.
  FJournal.clear();
  entite->ProgrammerActualisation(true, GHorlogeEntite + 250, 100);
  for (int i = 0; i < 6; ++i) {
    GHorlogeEntite += 100;
    FConsole->Traitements->Traiter(true);
  }
  EXPECT_EQ(FJournal, "pnpnpn") << "at +100, +200 and +300; none posted after the deadline";
  EXPECT_FALSE(FConsole->Traitements->TraitementEnAttente());

  // Posted, then the entity goes: the task runs as nothing.
  FJournal.clear();
  entite->ProgrammerActualisation(true);
  Liberer(entite);
  EXPECT_EQ(ViderFile(), 1);
  EXPECT_FALSE(FConsole->Traitements->TraitementEnAttente());
  EXPECT_EQ(FJournal, "");
}

TEST_F(EntiteAdministrable, AttenteDuTraitementDiffere) {
  auto condition = [&] {
    return TRef<TConditionAttenteTraitementDiffere>(
        Nouveau<TConditionAttenteTraitementDiffere>(FConsole->Traitements.Get(), &HorlogeEntite));
  };
  // Until 2000 ms have passed, then for good.
  TRef<TConditionAttenteTraitementDiffere> c = condition();
  GHorlogeEntite += 2000;
  EXPECT_FALSE(c->EstRemplie(false, false));
  GHorlogeEntite += 1;
  EXPECT_TRUE(c->EstRemplie(false, false));
  GHorlogeEntite -= 2001;
  EXPECT_TRUE(c->EstRemplie(false, false)) << "once held, it holds";
  // The application stopping, or work pending.
  EXPECT_TRUE(condition()->EstRemplie(true, false));
  c = condition();
  EXPECT_FALSE(c->EstRemplie(false, false));
  FConsole->Traitements->AjouterMethode([] {}, true);
  EXPECT_TRUE(c->EstRemplie(false, false));
  ViderFile();
}

TEST_F(EntiteAdministrable, ObjetsParClasseDoublonRefuse) {
  TEntiteEssai* entite = Creer<TEntiteEssai>();
  EXPECT_EQ(entite->GetObjet<TGestionASMessages>(), nullptr);
  auto* messages = Nouveau<TGestionASMessages>(entite, &HorlogeEntite);
  EXPECT_EQ(entite->GetObjet<TGestionASMessages>(), messages);
  EXPECT_EQ(MessageDe([&] { entite->EnregistrerObjet(TGestionASMessages::Classe(), messages, false, false, false); }),
            u"Doublons non autorisés");
}

TEST_F(EntiteAdministrable, MessagesServeurGardesVingtSecondes) {
  TEntiteEssai* entite = Creer<TEntiteEssai>();
  auto* messages = Nouveau<TGestionASMessages>(entite, &HorlogeEntite);
  struct TCas {
    int64_t AgeMs;
    bool Garde;
  };
  for (const TCas& c : {TCas{0, true}, TCas{20000, true}, TCas{20999, true}, TCas{21000, false}, TCas{60000, false}}) {
    messages->SurAjoutMessage(u"vieux", u"T", false);
    GHorlogeEntite += c.AgeMs;
    TypeMessagesServeur m;
    EXPECT_EQ(messages->Extraire(m), c.Garde) << c.AgeMs << " ms";
    if (c.Garde) {
      EXPECT_EQ(m.Message, u"vieux");
    }
    while (messages->Extraire(m)) {
    }
  }
  // The old ones go from the front, the young ones stay in order.
  messages->SurAjoutMessage(u"un", u"", false);
  GHorlogeEntite += 15000;
  messages->SurAjoutMessage(u"deux", u"", true);
  messages->SurAjoutMessage(u"trois", u"", false);
  GHorlogeEntite += 6000;
  TypeMessagesServeur m;
  ASSERT_TRUE(messages->Extraire(m));
  EXPECT_EQ(m.Message, u"deux");
  EXPECT_TRUE(m.FormatHTML);
  ASSERT_TRUE(messages->Extraire(m));
  EXPECT_EQ(m.Message, u"trois");
  EXPECT_FALSE(messages->Extraire(m));
}

TEST_F(EntiteAdministrable, MessagesServeurAffichesQuandLEntiteEstALEcran) {
  TEntiteEssai* entite = Creer<TEntiteEssai>();
  entite->ActiverActualisation(true);
  auto* messages = Nouveau<TGestionASMessages>(entite, &HorlogeEntite);
  Nouveau<TAfficheurMessagesServeurAS>(entite);
  std::vector<String> textes;
  using R = TRepondeurBoites;
  R repondeur({Noter(R::Clic(QLBFermer), textes), Noter(R::Clic(QLBFermer), textes)});
  messages->SurAjoutMessage(u"Sauvegarde terminée", u"Serveur", false);
  messages->SurAjoutMessage(u"<b>Base</b> prête", u"Serveur", true);
  // Not on screen: kept.
  entite->Actualisation()->Actualiser(true);
  EXPECT_TRUE(textes.empty());
  EXPECT_EQ(messages->Messages().size(), 2u);
  // On screen (the main window's tab strip shows it; the entity only
  // tests that one is set): shown oldest first, then gone.
  alignas(8) char controle[8] = {};
  entite->SetControleAffichage(reinterpret_cast<TQLControleCollectionAffichage*>(controle));
  entite->Actualisation()->Actualiser(false);
  entite->SetControleAffichage(nullptr);
  ASSERT_EQ(textes.size(), 2u);
  EXPECT_EQ(textes[0], u"Sauvegarde terminée");
  EXPECT_NE(textes[1].find(u"prête"), String::npos) << U8(textes[1]);
  EXPECT_TRUE(messages->Messages().empty());
}

TEST_F(EntiteAdministrable, EtatsLibellesEtPageInaccessible) {
  auto* session = Creer<TSessionSansLienEssai>();
  struct TCas {
    bool Local;
    TypeEtatServeurAdministre Etat;
    const char16_t* Image;
    const char16_t* Libelle;
  };
  for (const TCas& c : {TCas{true, ESA_NonConnecte, u"", u"Éteint"}, TCas{true, ESA_ServiceInstalle, u"", u"Éteint"},
                        TCas{false, ESA_NonConnecte, u"", u"Injoignable"},
                        TCas{false, ESA_ServiceInstalle, u"", u"Injoignable"},
                        TCas{false, ESA_Arrete, u"DiodeRouge", u"Hors service"},
                        TCas{true, ESA_EnService, u"DiodeVerte", u"En service"}}) {
    session->SetLocal(c.Local);
    session->Etat = c.Etat;
    String image = u"x", libelle = u"x";
    EXPECT_EQ(session->GetLibelleEtat(image, libelle), c.Etat);
    EXPECT_EQ(image, c.Image) << int(c.Etat) << (c.Local ? " local" : " remote");
    EXPECT_EQ(libelle, c.Libelle) << int(c.Etat) << (c.Local ? " local" : " remote");
    EXPECT_EQ(session->EstAccessible(), c.Etat >= ESA_Arrete);
  }
  // A remote server's page: the lines escaped, the identifier too where it
  // stands as an attribute's value.
  session->SetLocal(false);
  session->SetIdentifiantUnique(u"poste \"A\" <1> & co");
  const String page = session->GetTexteInaccessible();
  EXPECT_NE(page.find(u"<p style=\"font-weight: bold;\">Contrôleur injoignable</p><div>Veuillez vérifier :</div>"),
            String::npos)
      << U8(page);
  EXPECT_NE(page.find(u"id=\"IDErreurConnexion\" title=\"poste &quot;A&quot; &lt;1&gt; &amp; co\">Voir la dernière erreur"),
            String::npos)
      << U8(page);
  EXPECT_EQ(page.find(u"<1>"), String::npos);
  // The last error said on the page itself, a block a line, escaped:
  // what failed comes first, under the state's name, before the list of
  // checks.
  session->SetDerniereErreur(u"Le certificat <présenté> a changé.\r\nEmpreinte SHA-256 présentée : AB:CD");
  EXPECT_EQ(session->GetTexteInaccessible().find(
                u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">Contrôleur injoignable</p><div>Le "
                u"certificat &lt;présenté&gt; a changé.</div><div>Empreinte SHA-256 présentée : AB:CD</div><div "
                u"style=\"margin-top: 8px;\">Veuillez vérifier :</div><ul>"),
            0u)
      << U8(session->GetTexteInaccessible());
  // A certificate refused is said first, its first line as the title, the
  // link of what the refusal allows under it, naming the session; the
  // checks of a server out of reach are not offered, the connection
  // parameters and the red line are.
  struct TCasAction {
    TypeActionErreurConnexion Action;
    const char16_t* Lien;
  };
  for (const TCasAction& c :
       {TCasAction{TypeActionErreurConnexion::aecNouveauCertificat, u"Faire confiance au nouveau certificat..."},
        TCasAction{TypeActionErreurConnexion::aecReposerQuestion, u"Vérifier de nouveau le certificat du serveur..."}}) {
    session->Action = c.Action;
    const String refus = session->GetTexteInaccessible();
    EXPECT_EQ(refus.find(u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">Le certificat "
                         u"&lt;présenté&gt; a changé.</p><div>Empreinte SHA-256 présentée :</div>"
                         u"<div style=\"white-space: nowrap;\">AB:CD</div><p><a "
                         u"href=\"action-erreur:poste &quot;A&quot; &lt;1&gt; &amp; co\">" + String(c.Lien) + u"</a>"),
              0u)
        << U8(refus);
    EXPECT_EQ(refus.find(u"injoignable"), String::npos) << U8(refus);
    EXPECT_EQ(refus.find(u"que le serveur est démarré"), String::npos) << U8(refus);
    // The side bar says the certificate, not the network.
    String image = u"x", libelle;
    const TypeEtatServeurAdministre etat = session->Etat;
    session->Etat = ESA_NonConnecte;
    session->GetLibelleEtat(image, libelle);
    session->Etat = etat;
    EXPECT_EQ(libelle, u"Certificat refusé") << int(c.Action);
    EXPECT_EQ(image, u"");
    EXPECT_NE(refus.find(u"Les paramètres de connexion</a>"), String::npos) << U8(refus);
    // The page is the last error whole: no line to open it again.
    EXPECT_EQ(refus.find(u"IDErreurConnexion"), String::npos) << U8(refus);
    EXPECT_EQ(refus.find(u"Voir la dernière erreur"), String::npos) << U8(refus);
  }
  // While the question is open, the page waits for the answer, whatever
  // was said before.
  session->Question = true;
  const String attente = session->GetTexteInaccessible();
  EXPECT_NE(attente.find(u"La console attend votre réponse"), String::npos) << U8(attente);
  EXPECT_EQ(attente.find(u"injoignable"), String::npos) << U8(attente);
  EXPECT_EQ(attente.find(u"Le certificat"), String::npos) << U8(attente);
  session->Question = false;
  // No error, nothing more than the list.
  session->SetDerniereErreur(String());
  session->Action = TypeActionErreurConnexion::aecAucune;
  EXPECT_EQ(session->GetTexteInaccessible(), page);
  session->SetLocal(true);
  EXPECT_EQ(session->GetTexteInaccessible(),
            u"Le service systemd associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter "
            u"votre serveur");
}

// What a box says when a command finds the server out of reach: why, from
// the link's last error, else what to check (without the page's link);
// for this machine's own controller, its service.
TEST_F(EntiteAdministrable, LaBoiteDuServeurInaccessibleDitPourquoi) {
  auto* session = Creer<TSessionSansLienEssai>();
  session->Etat = ESA_NonConnecte;
  struct TCas {
    bool Local;
    const char16_t* Erreur;
    const char16_t* Attendu;
  };
  for (const TCas& c : {
           TCas{false, u"Réseau injoignable : le contrôleur ne répond plus.\r\nVérifiez le réseau.",
                u"Le contrôleur est injoignable.\r\nRéseau injoignable : le contrôleur ne répond plus.\r\nVérifiez le "
                u"réseau."},
           TCas{false, u"",
                u"Le contrôleur est injoignable.\r\nVeuillez vérifier :\r\n- que le serveur est démarré,\r\n- que le "
                u"serveur est administrable à distance,\r\n- que votre adresse IP est autorisée sur le serveur,\r\n- "
                u"que cet applicatif est compatible avec le serveur,\r\n- les paramètres de connexion"},
           TCas{true, u"",
                u"Le service systemd associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter "
                u"votre serveur"}}) {
    session->SetLocal(c.Local);
    session->SetDerniereErreur(c.Erreur);
    EXPECT_EQ(session->TexteServeurInaccessible(), c.Attendu) << (c.Local ? "local" : U8(c.Erreur));
  }
}

TEST_F(EntiteAdministrable, IdentifiantsMemorisesLusUneFoisEtLibellesNotifies) {
  auto* session = Creer<TSessionSansLienEssai>();
  String login = u"avant", motDePasse = u"avant";
  EXPECT_FALSE(session->RecupererIdentifiantsMemorises(login, motDePasse));
  session->MemoriserIdentifiants(u"admin", u"");
  EXPECT_FALSE(session->RecupererIdentifiantsMemorises(login, motDePasse));
  session->MemoriserIdentifiants(u"admin", u"secret");
  ASSERT_TRUE(session->RecupererIdentifiantsMemorises(login, motDePasse));
  EXPECT_EQ(login, u"admin");
  EXPECT_EQ(motDePasse, u"secret");
  EXPECT_FALSE(session->RecupererIdentifiantsMemorises(login, motDePasse)) << "read once";
  // Locking forgets them.
  session->MemoriserIdentifiants(u"admin", u"secret");
  session->SetVerrouille(true);
  EXPECT_FALSE(session->RecupererIdentifiantsMemorises(login, motDePasse));

  TRef<TAbonneLibellesEssai> abonne(Nouveau<TAbonneLibellesEssai>());
  session->GetAbonnesGestionServeurAdministre()->Abonner(abonne.Get(), false);
  session->SurChangementsLibelles(u"Salle", u"");
  session->SurChangementsLibelles(u"Salle", u"");
  EXPECT_EQ(abonne->Modifications, 1);
  session->SurChangementsLibelles(u"Salle", u"Bas");
  EXPECT_EQ(abonne->Modifications, 2);
  EXPECT_EQ(session->GetDescription(), u"Salle\r\n\r\nBas");
  session->GetAbonnesGestionServeurAdministre()->Desabonner(abonne.Get());
}

TEST_F(EntiteAdministrable, FenetresDuServeurParIdentifiant) {
  auto* session = Creer<TSessionSansLienEssai>();
  TRef<IFabriqueProgressionAsync> notifications(Nouveau<TAbonneNotificationsProgression>(session));
  // Unknown: nothing happens.
  notifications->Demarrer(KIdFenetre);
  notifications->SetTexte(KIdFenetre, u"rien");
  notifications->Liberer(KIdFenetre);

  notifications->Creer(KIdFenetre, {}, u"Première");
  TRef<IProgression> premiere;
  ASSERT_TRUE(session->TryGetProgression(KIdFenetre, premiere));
  // Not linked (its refresh off): not shown.
  notifications->Demarrer(KIdFenetre);
  EXPECT_FALSE(premiere->GetEnCours());
  session->ActiverActualisation(true);
  notifications->Demarrer(KIdFenetre);
  EXPECT_TRUE(premiere->GetEnCours());
  EXPECT_TRUE(session->AuMoinsUneProgressionVisible());
  notifications->SetMax(KIdFenetre, 40);
  notifications->SetPosition(KIdFenetre, 12);
  EXPECT_EQ(premiere->GetMax(), 40);
  EXPECT_EQ(premiere->GetPosition(), 12);
  // The call's own wait stays hidden under it.
  TRef<TPatienceInterlocuteurAS> attente(Nouveau<TPatienceInterlocuteurAS>(session, &HorlogeEntite));
  EXPECT_FALSE(attente->DoitAfficher());

  // The same identifier again: the second replaces the first, which goes.
  notifications->Creer(KIdFenetre, {}, u"Seconde");
  TRef<IProgression> seconde;
  ASSERT_TRUE(session->TryGetProgression(KIdFenetre, seconde));
  EXPECT_NE(seconde.Get(), premiere.Get());
  EXPECT_FALSE(premiere->GetEnCours());
  EXPECT_FALSE(session->AuMoinsUneProgressionVisible());
  EXPECT_TRUE(attente->DoitAfficher());
  // Nor over a call a refresh makes on its own (the console idle): a box
  // would take what the administrator types meanwhile.
  {
    TRef<TActualisableAttente> verifieur(Nouveau<TActualisableAttente>(attente.Get()));
    TServiceQuorlinActualisation* actualisation = Nouveau<TServiceQuorlinActualisation>(10, &HorlogeEntite);
    actualisation->SetActif(true);
    actualisation->AjouterActualisable(verifieur.Get(), false);
    actualisation->Actualiser(true);
    actualisation->ArreterEtLiberer();
    EXPECT_EQ(verifieur->Vues, std::vector<bool>{false});
    EXPECT_TRUE(attente->DoitAfficher());
  }

  // Hidden: the pages are refreshed.
  notifications->Demarrer(KIdFenetre);
  EXPECT_TRUE(seconde->GetEnCours());
  notifications->Arreter(KIdFenetre);
  EXPECT_FALSE(seconde->GetEnCours());
  EXPECT_TRUE(FConsole->Traitements->TraitementEnAttente());
  notifications->Liberer(KIdFenetre);
  EXPECT_FALSE(session->TryGetProgression(KIdFenetre, seconde));
}

TEST_F(EntiteAdministrable, OptionsDynamiquesChargeesPuisRenvoyees) {
  auto* session = Creer<TSessionSansLienEssai>();
  session->Options = TRef<TServiceOptionsEssai>(Nouveau<TServiceOptionsEssai>());
  // What the server sends: its "reseau" group at 7, and a group this
  // console does not know.
  {
    std::vector<std::unique_ptr<TOptionsWrapper>> cote;
    cote.push_back(std::make_unique<TOptionsEssai>(u"inconnu", 3));
    cote.push_back(std::make_unique<TOptionsEssai>(u"reseau", 7));
    session->Options->Document = TGestionOptionsDynamiques(session, std::move(cote)).DocumentOptions();
  }
  for (const bool valider : {false, true}) {
    SCOPED_TRACE(valider ? "validated" : "cancelled");
    std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
    wrappers.push_back(std::make_unique<TOptionsEssai>(u"reseau", 1));
    wrappers.push_back(std::make_unique<TOptionsEssai>(u"Reseau", 1));
    auto* reseau = static_cast<TOptionsEssai*>(wrappers[0].get());
    auto* casse = static_cast<TOptionsEssai*>(wrappers[1].get());
    TGestionOptionsDynamiques options(session, std::move(wrappers));
    FConsole->Dialogues->ValiderOptions = valider;
    FConsole->Dialogues->OptionsASauvegarder = {u"reseau"};
    session->Options->Envois.clear();
    options.ChargerOptionsServeur();
    EXPECT_EQ(FConsole->Dialogues->TitresOptions.back(), u"Options dynamiques du serveur");
    EXPECT_EQ(FConsole->Dialogues->WrappersOptions, 2u);
    EXPECT_EQ(reseau->Niveau, 7);
    EXPECT_EQ(casse->Niveau, 1) << "names compare with their case";
    if (!valider) {
      EXPECT_TRUE(session->Options->Envois.empty());
      continue;
    }
    ASSERT_EQ(session->Options->Envois.size(), 1u);
    EXPECT_EQ(session->Options->Envois[0], options.DocumentOptions());
    EXPECT_EQ(session->Options->GroupesASauver, std::vector<String>{u"reseau"});
    TDocumentXml envoye = TDocumentXml::DepuisTexte(session->Options->Envois[0]);
    EXPECT_EQ(envoye.Racine().Nom(), u"root");
    std::vector<String> noms;
    for (const TNoeudXml& e : envoye.Racine().SelectionnerNoeuds(u"optionsdyn")) noms.push_back(e.Attribut(u"nom"));
    EXPECT_EQ(noms, (std::vector<String>{u"reseau", u"Reseau"}));
  }
  // A server without the service, or a document that does not parse: the
  // caller hears of it.
  TGestionOptionsDynamiques options(session, {});
  session->Options->Document = u"<root><optionsdyn";
  EXPECT_THROW(options.ChargerOptionsServeur(), Exception);
  session->Options = nullptr;
  EXPECT_EQ(MessageDe([&] { options.ChargerOptionsServeur(); }),
            u"Service non recensé " + IServiceASOptionsDynamiquesServeur::IID.EnChaine());
}

TEST_F(EntiteAdministrable, CacheSecuriteSansLienNiServiceResteVide) {
  std::unique_ptr<TCacheSecuriteEssai> cache(Nouveau<TCacheSecuriteEssai>());
  cache->Actualiser();
  cache->EffacerListeNoire();
  EXPECT_EQ(cache->Demandes, 2);
  int32_t niveau = -1;
  bool filtrage = true, interdiction = true, consistant = true;
  TypeParametreInterdictionApplication application{};
  TypeBlocsIpBlacklistage blocs;
  cache->LireParametresSecurite(niveau, filtrage, interdiction, application, blocs, consistant);
  EXPECT_EQ(niveau, 0);
  EXPECT_FALSE(filtrage);
  EXPECT_FALSE(interdiction);
  EXPECT_FALSE(consistant);
  EXPECT_TRUE(cache->LirePostesConnectes().empty());
  EXPECT_TRUE(cache->LireDatesSaturation().empty());
  TRef<IServiceSecuriteServeurTCP> service;
  EXPECT_FALSE(cache->ObtenirServiceSecurite(service));
  EXPECT_FALSE(service);
}

} // namespace QuorlinTest::EntiteAdministrableTest
