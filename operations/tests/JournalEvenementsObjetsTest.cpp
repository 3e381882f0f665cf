// Events that carry objects, the journal's hooks and sources, and the journal
// and log-statistics requests that travel between programs.
#include "communication/tests/ProcessusCanauxEssai.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "operations/journals/AdminServeurJournalEvenement.h"
#include "operations/journals/ServiceFournisseurJournalEvenements.h"
#include "serialisation/ObjetSerialisable.h"
#include "tests/support/Support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace JournalEvenementsObjetsTest {

// A connection refused, with the address and the attempts as its content.
class TEvenementConnexionEssai : public TImplemente<TObjetSerialisable, IEvenementJournal> {
  QL_OBJET_SERIALISABLE(TEvenementConnexionEssai, TObjetSerialisable)
public:
  explicit TEvenementConnexionEssai(bool = true) : TImplemente(true) {}
  String Adresse;
  int32_t Tentatives = 0;
  // Failures in the middle of the writing or of the text.
  bool EchecEcriture = false;
  bool EchecTexte = false;

  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return MetaInfo(); }
  void EcrireDansXml(TNoeudXml AElement) override {
    AElement.AffecterAttribut(u"adresse", Adresse);
    if (EchecEcriture) throw Exception(u"écriture impossible");
    TNoeudXml fils = AElement.Document().CreerElement(u"TENTATIVES");
    fils.AjouterFils(AElement.Document().CreerTexte(IntToStr(Tentatives)));
    AElement.AjouterFils(fils);
  }
  void LireDepuisXml(TNoeudXml AElement) override {
    Adresse = AElement.Attribut(u"adresse");
    for (const TNoeudXml& f : AElement.Fils())
      if (f.Nom() == u"TENTATIVES") Tentatives = StrToInt(f.Texte());
  }
  String GetTexteJournal() override {
    if (EchecTexte) throw Exception(u"texte impossible");
    return u"Connexion refusée de " + Adresse + u" après " + IntToStr(Tentatives) + u" essais";
  }
};

TRef<TEvenementConnexionEssai> EvenementConnexion(const String& AAdresse, int32_t ATentatives) {
  TRef<TEvenementConnexionEssai> e(Nouveau<TEvenementConnexionEssai>());
  e->Adresse = AAdresse;
  e->Tentatives = ATentatives;
  return e;
}

std::vector<String> NomsFils(const TNoeudXml& AElement) {
  std::vector<String> r;
  for (const TNoeudXml& f : AElement.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement) r.push_back(f.Nom());
  return r;
}

// The descriptors the extractor was given, and the text it answers.
class TExtracteurEssai : public TImplemente<TObjetInterfacable, IExtracteurJournalEvenement> {
  QL_CLASSE(TExtracteurEssai, TObjetInterfacable)
public:
  String Extraire(const String& ANomFichier, const TypeDescripteurArticleJournal& ADescripteur) override {
    Fichiers.push_back(ANomFichier);
    Descripteurs.push_back(ADescripteur);
    return Reponse;
  }
  String Reponse;
  std::vector<String> Fichiers;
  std::vector<TypeDescripteurArticleJournal> Descripteurs;
};

TEST(JournalEvenementsObjets, AnObjectIsKeptInItsEventAndItsTextIsTheMessage) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  IAdminJournalEvenement* journal = j.Get();
  journal->AjouterEvenementObjet({u"SECURITE"}, 1, EvenementConnexion(u"10.0.0.7 <\"lab\">", 3).Get());

  // As stored: the object's name and content first, then the event's own
  // children in their usual order.
  TDocumentXml relu = TDocumentXml::DepuisFichier(j->GetNomFichier());
  TNoeudXml evenement = relu.SelectionnerNoeud(u"/ROOT/EVENTS/EVENT");
  ASSERT_TRUE(evenement);
  EXPECT_EQ(evenement.Attribut(u"metainfo"), u"TEVENEMENTCONNEXIONESSAI");
  EXPECT_EQ(NomsFils(evenement), (std::vector<String>{u"TENTATIVES", u"CATEGORIE", u"STATUT", u"MESSAGE", u"DATE"}));
  EXPECT_EQ(relu.SelectionnerNoeud(u"/ROOT/EVENTS/EVENT/MESSAGE").Texte(),
            u"Connexion refusée de 10.0.0.7 <\"lab\"> après 3 essais");

  // A reader builds the same object back from the element of a consultation.
  TNoeudXml consulte = journal->GetEvenements({u"SECURITE"}, 0);
  ASSERT_TRUE(consulte);
  TRef<IInterface> lu = TFSSerialisationXml::DeserialiserDepuisXml(consulte.SelectionnerNoeud(u"EVENTS/EVENT"));
  TRef<IEvenementJournal> objet = Supports<IEvenementJournal>(lu);
  ASSERT_TRUE(objet);
  EXPECT_EQ(objet->GetTexteJournal(), u"Connexion refusée de 10.0.0.7 <\"lab\"> après 3 essais");
}

// Whatever fails while an object is written or asked for its text, the event
// is lost alone: nothing half-written stays in the journal.
TEST(JournalEvenementsObjets, AFailingObjectLosesOnlyItsOwnEvent) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"avant");
  struct Cas {
    bool EchecEcriture, EchecTexte;
  };
  for (const Cas c : {Cas{true, false}, Cas{false, true}}) {
    TRef<TEvenementConnexionEssai> e = EvenementConnexion(u"10.0.0.8", 1);
    e->EchecEcriture = c.EchecEcriture;
    e->EchecTexte = c.EchecTexte;
    EXPECT_NO_THROW(j->AjouterEvenementObjet({u"SECURITE"}, 1, e.Get()));
  }
  j->AjouterEvenementObjet({u"SECURITE"}, 1, nullptr);
  j->AjouterEvenement({u"HIST"}, 0, u"après");
  TDocumentXml relu = TDocumentXml::DepuisFichier(j->GetNomFichier());
  std::vector<String> messages;
  for (const TNoeudXml& m : relu.SelectionnerNoeuds(u"/ROOT/EVENTS/EVENT/MESSAGE")) messages.push_back(m.Texte());
  EXPECT_EQ(messages, (std::vector<String>{u"avant", u"après"}));
  EXPECT_FALSE(relu.SelectionnerNoeud(u"//@adresse"));
}

TEST(JournalEvenementsObjets, TheDecoratorSeesTheElementAndRewritesTheMessage) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  std::vector<String> vus;
  j->SetDecorateur([&](TNoeudXml AEvenement, String& AMessage) {
    vus.push_back(AEvenement.Nom() + u"/" + AEvenement.Attribut(u"adresse"));
    AMessage = u"[poste 12] " + AMessage;
  });
  j->AjouterEvenementObjet({u"SECURITE"}, 1, EvenementConnexion(u"10.0.0.9", 2).Get());
  j->AjouterEvenement({u"HIST"}, 0, u"simple");
  EXPECT_EQ(vus, (std::vector<String>{u"EVENT/10.0.0.9", u"EVENT/"}));
  TDocumentXml relu = TDocumentXml::DepuisFichier(j->GetNomFichier());
  std::vector<String> messages;
  for (const TNoeudXml& m : relu.SelectionnerNoeuds(u"/ROOT/EVENTS/EVENT/MESSAGE")) messages.push_back(m.Texte());
  EXPECT_EQ(messages,
            (std::vector<String>{u"[poste 12] Connexion refusée de 10.0.0.9 après 2 essais", u"[poste 12] simple"}));
}

TEST(JournalEvenementsObjets, ExtractionsComeFromTheExtractorOnly) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  ISourceJournalEvenements* source = j.Get();
  const TypeDescripteurArticleJournal descripteur{{3, 42, u"Dupré", 45000.5}};
  EXPECT_EQ(j->GetExtraction(descripteur), u"");
  EXPECT_FALSE(source->GetDocumentExtraction(descripteur));

  TRef<TExtracteurEssai> extracteur(Nouveau<TExtracteurEssai>());
  j->SetExtracteur(extracteur.Get());
  extracteur->Reponse = u"<ROOT><EVENTS/></ROOT>";
  EXPECT_EQ(j->GetExtraction(descripteur), u"<ROOT><EVENTS/></ROOT>");
  TDocumentXml d = source->GetDocumentExtraction(descripteur);
  ASSERT_TRUE(d);
  EXPECT_EQ(d.Racine().Nom(), u"ROOT");
  EXPECT_EQ(extracteur->Fichiers, (std::vector<String>{j->GetNomFichier(), j->GetNomFichier()}));
  ASSERT_EQ(extracteur->Descripteurs.size(), 2u);
  EXPECT_EQ(extracteur->Descripteurs[0], descripteur);
  // A text that is not XML gives no document rather than a failure.
  extracteur->Reponse = u"<ROOT>";
  EXPECT_FALSE(source->GetDocumentExtraction(descripteur));
}

TEST(JournalEvenementsObjets, TheSourceAnswersAConsultationThatOutlivesTheNextEvents) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"un");
  j->AjouterEvenement({u"BASE"}, 2, u"deux");
  TDocumentXml page = static_cast<ISourceJournalEvenements*>(j.Get())->GetDocumentEvenements({u"BASE"}, 0);
  j->AjouterEvenement({u"BASE"}, 2, u"trois");
  ASSERT_TRUE(page);
  EXPECT_EQ(page.SelectionnerNoeuds(u"/ROOT/EVENTS/EVENT").size(), 1u);
  EXPECT_EQ(TDocumentXml::DepuisTexte(j->GetEvenementsXml({u"BASE"}, 0)).SelectionnerNoeuds(u"/ROOT/EVENTS/EVENT").size(),
            2u);
  EXPECT_EQ(page.SelectionnerNoeud(u"/ROOT/EVENTS/EVENT/MESSAGE").Texte(), u"deux");
}

} // namespace JournalEvenementsObjetsTest

namespace JournalEvenementsObjetsTest {

// Encrypts nothing: the archive's format is tested elsewhere.
class TCertificatEssaiNotif : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymCertificatBasNiveau> {
  QL_CLASSE(TCertificatEssaiNotif, TObjetInterfacable)
public:
  TBytes ChiffrerAsym(const TBytes& ADonnees, TypeStrategieCertificatChiffrement, TBytes& AEmpreinte) override {
    AEmpreinte = TBytes(20, 1);
    return ADonnees;
  }
  TBytes DechiffrerAsym(const TBytes&, const TBytes&) override { return {}; }
};

// A client program's provider: the file of the day it is asked for.
class TFournisseurJourEssai : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques> {
  QL_CLASSE(TFournisseurJourEssai, TObjetInterfacable)
public:
  explicit TFournisseurJourEssai(fs::path ADossier) : FDossier(std::move(ADossier)) {}
  std::vector<String> GetFichiersJour(int32_t ADeltaJour) override {
    Deltas.push_back(ADeltaJour);
    return {U((FDossier / ("jour-" + std::to_string(ADeltaJour) + ".log")).string())};
  }
  String GetNomFournisseur() override { return u"Poste"; }
  std::vector<int32_t> Deltas;

private:
  fs::path FDossier;
};

// A controller whose journal service and log-statistics notifier are
// offered on a pipe, and a console connected to it.
class JournalEntreProgrammes : public ::testing::Test {
protected:
  void SetUp() override {
    Journal = TAdminServeurJournalEvenement::CreerDansDossier(Dossier.CheminChaine());
    Journal->DefinirNbEvenementsArchives(2);
    const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\JournalOperations";
    Serveur = std::make_unique<TServeurCanauxEssai>(Attente.Get(), nom);
    TInterlocuteurServiceCommunication* interlocuteur = Serveur->Interlocuteur();
    Service = Nouveau<TServiceFournisseurJournalEvenements>(
        interlocuteur->GetListeProxies(), Journal.Get(), AutorisationChiffrementFixe,
        [this](TypeGenreApplicationQuorlin AGenre) {
          auto it = Annexes.find(AGenre);
          return it == Annexes.end() ? String() : it->second;
        });
    DeclarerNotifCSFournisseurLogStatistiques(
        interlocuteur->GetGestionnaireInvocateursMultiplesCS(),
        CreerInvocateurNotificationInterlocuteur(interlocuteur->CommeInterlocuteur(), TypeClientCanauxEssai).Get(),
        AutorisationChiffrementFixe);
    Client = std::make_unique<TClientCanauxEssai>(Attente.Get(), nom);
    ASSERT_TRUE(Client->Connecter());
    for (const TRef<IInterlocuteur>& i : Client->Interlocuteur()->GetInterlocuteursConnectes())
      if (i->EstImage())
        Distant = Supports<IServiceFournisseurJournalEvenements>(
            i->GetListeProxies()->GetServiceDeGuid(IServiceFournisseurJournalEvenements::IID));
    ASSERT_TRUE(Distant);
  }
  void TearDown() override {
    Distant = nullptr;
    Client.reset();
    Service = nullptr;
    Serveur.reset();
  }

  TEnvironnementCanaux Environnement;
  TDossierTemporaire Dossier;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  TRef<TAdminServeurJournalEvenement> Journal;
  std::map<TypeGenreApplicationQuorlin, String> Annexes;
  std::unique_ptr<TServeurCanauxEssai> Serveur;
  TRef<TServiceFournisseurJournalEvenements> Service;
  std::unique_ptr<TClientCanauxEssai> Client;
  TRef<IServiceFournisseurJournalEvenements> Distant;
};

TEST_F(JournalEntreProgrammes, PagesAndExtractionsAnswerAsTheJournalItself) {
  for (int i = 0; i < 5; ++i) Journal->AjouterEvenement({i % 2 ? u"BASE" : u"HIST"}, i % 3, u"é" + IntToStr(i));
  struct Cas {
    std::vector<String> Categories;
    int32_t Indice;
  };
  for (const Cas& c : {Cas{{}, 0}, Cas{{u"HIST"}, 0}, Cas{{u"BASE", u"HIST"}, 1}, Cas{{}, 2}, Cas{{}, 9},
                       Cas{{}, -1}}) {
    SCOPED_TRACE(c.Indice);
    EXPECT_EQ(Distant->GetJournal(c.Categories, c.Indice), Journal->GetEvenementsXml(c.Categories, c.Indice));
  }
  EXPECT_NE(Distant->GetJournal({u"HIST"}, 0).find(u"<MESSAGE>é4</MESSAGE>"), String::npos);

  // The descriptor crosses whole, accents and date included.
  TRef<TExtracteurEssai> extracteur(Nouveau<TExtracteurEssai>());
  extracteur->Reponse = u"<ROOT>extrait</ROOT>";
  Journal->SetExtracteur(extracteur.Get());
  const TypeDescripteurArticleJournal descripteur{{1, 7, u"Élève \"Noé\"", 45123.25}, {2, -1, u"", 0}};
  EXPECT_EQ(Distant->GetExtractionJournal(descripteur), u"<ROOT>extrait</ROOT>");
  ASSERT_EQ(extracteur->Descripteurs.size(), 1u);
  EXPECT_EQ(extracteur->Descripteurs[0], descripteur);
}

TEST_F(JournalEntreProgrammes, AnAnnexServersJournalIsReadWithoutTouchingItsFolder) {
  const fs::path annexe = Dossier.Chemin() / "annexe";
  {
    TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(U(annexe.string()));
    j->AjouterEvenement({u"MAJ"}, 0, u"mise à jour du relais");
  }
  const fs::path vide = Dossier.Chemin() / "sans-journal";
  fs::create_directories(vide);
  Annexes[TypeGenreApplicationQuorlin::GAQ_Relais] = U(annexe.string());
  Annexes[TypeGenreApplicationQuorlin::GAQ_ServeurHttp] = U(vide.string());

  const String texte = Distant->GetJournalServeurAnnexe(TypeGenreApplicationQuorlin::GAQ_Relais, {u"MAJ"}, 0);
  EXPECT_NE(texte.find(u"<MESSAGE>mise à jour du relais</MESSAGE>"), String::npos);
  EXPECT_EQ(Distant->GetJournalServeurAnnexe(TypeGenreApplicationQuorlin::GAQ_ServiceWeb, {}, 0), u"");
  EXPECT_EQ(Distant->GetJournalServeurAnnexe(TypeGenreApplicationQuorlin::GAQ_ServeurHttp, {}, 0), u"");
  EXPECT_TRUE(fs::is_empty(vide));
  EXPECT_EQ(std::distance(fs::directory_iterator(annexe / "JournalOperations"), fs::directory_iterator()), 1);
}

// The controller asks the connected programs for their own files: the
// request reaches the client's list, which transfers its providers.
TEST_F(JournalEntreProgrammes, TheLogStatisticsRequestReachesTheClientsList) {
  const fs::path traces = Dossier.Chemin() / "traces";
  fs::create_directories(traces);
  std::ofstream(traces / "jour-1.log") << "hier";
  TRef<TCertificatEssaiNotif> certificat(Nouveau<TCertificatEssaiNotif>());
  TRef<TListeFournisseurLogStatistiques> liste(Nouveau<TListeFournisseurLogStatistiques>(
      nullptr, certificat.Get(), u"Client", TypeProduitQuorlin::PQL_VN, U(Dossier.Chemin().string())));
  TRef<TFournisseurJourEssai> fournisseur(Nouveau<TFournisseurJourEssai>(traces));
  liste->Ajouter(fournisseur.Get());
  Client->Notifications().GetInvocateur<INotifCSFournisseurLogStatistiques>()->Abonner(liste.Get(), false);

  const fs::path destination = Dossier.Chemin() / "export é";
  Serveur->Interlocuteur()
      ->GetGestionnaireInvocateursMultiplesCS()
      ->GetInvocateur<INotifCSFournisseurLogStatistiques>()
      ->Invocateur()
      ->TransfererLogJourPrecedentVers(U(destination.string()), 1);
  const fs::path archive = destination / "Client" / "Poste" / "jour-1.logs";
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return fs::exists(archive); }));
  EXPECT_EQ(fournisseur->Deltas, std::vector<int32_t>{1});
}

} // namespace JournalEvenementsObjetsTest

namespace JournalEvenementsObjetsTest {

class TDossiersEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
  QL_CLASSE(TDossiersEssai, TObjetInterfacable)
public:
  explicit TDossiersEssai(String ADonnees) : FDonnees(std::move(ADonnees)) {}
  String CheminDossier(uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier, const String&) override {
    return {};
  }
  String CheminDossierApplication(const String&, uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier,
                                  const String&) override {
    return {};
  }
  String CheminDossierContexte(IContexteExecution*) override { return {}; }
  String GetDossierTravail() override { return FDonnees; }
  bool SetDossierTravail(const String&) override { return false; }

private:
  String FDonnees;
};

TEST(JournalEvenementsObjets, TheControllersJournalLivesUnderItsDataFoldersJournals) {
  TDossierTemporaire dossier;
  TRef<TDossiersEssai> dossiers(Nouveau<TDossiersEssai>(dossier.CheminChaine() + u"/"));
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::Creer(dossiers.Get());
  EXPECT_EQ(j->GetNomFichier(), dossier.CheminChaine() + u"/Journaux/JournalOperations/JournalOperations.xml");
  EXPECT_TRUE(fs::is_regular_file(dossier.Chemin() / "Journaux" / "JournalOperations" / "JournalOperations.xml"));
}

} // namespace JournalEvenementsObjetsTest

namespace JournalEvenementsObjetsTest {

// Without a journal of its own the service answers from the one registered
// in the process, and says so when there is none.
TEST(ServiceFournisseurJournalEvenements, WithoutItsOwnJournalItAsksTheProcesssExtensions) {
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"enregistré");
  TListeProxiesServicesInvocables liste;
  TRef<TServiceFournisseurJournalEvenements> service(Nouveau<TServiceFournisseurJournalEvenements>(&liste));
  TSingletonDictionnaireExtensions::AjouterExtension(IAdminJournalEvenement::IID,
                                                     static_cast<IAdminJournalEvenement*>(j.Get()));
  EXPECT_EQ(service->GetJournal({u"HIST"}, 0), j->GetEvenementsXml({u"HIST"}, 0));
  TSingletonDictionnaireExtensions::SupprimerExtension(IAdminJournalEvenement::IID);
  EXPECT_THROW(service->GetJournal({}, 0), EExtensionNonSupportee_GraveNePasIgnorer);
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
}

} // namespace JournalEvenementsObjetsTest
