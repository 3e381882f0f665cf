// The outbox base's SOAP service on a loopback site: the administrators'
// gate on every operation, the store's fingerprints checked remotely, the
// folders set through it, and its WSDL embedded as its table gives it.
#include "common/foundation/DossiersEcriture.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/RoutesSoap.h"
#include "http/handlers/TraitementRequeteSoap.h"
#include "http/tests/ServeurHttpEssai.h"
#include "http/tests/SessionSoapEssai.h"
#include "outbox/SWBaseBBEE.h"
#include "outbox/tests/GestionBaseBBEEEssai.h"
#include "platform/soap/WsdlSoap.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace SWBaseBBEETest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiBBEE;

namespace fs = std::filesystem;

// Sent by Appeler in its header and carried by the sessions the tests install. Since the
// identifier stays the same, replacing Sessions->Courante changes the caller's rights without
// touching the requests.
const TGUID IdSessionBBEE = TGUID::De("{2B7C4E91-5D3A-4F86-9C1E-7A0B8D2F6E35}");

// Until the store's persistence thread has applied the pending changes.
void AttendreApplication(TGestionBaseEssai& ABase) {
  TMonoFichierTransactionnel* mf = ABase.Gestion->Stockage()->MonoFichier();
  // Polls every 2 ms for at most 20 seconds. Both conditions must hold, deltas persisted and state
  // 0; on a timeout the loop merely ends and the assertion below decides.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((!mf->DeltasPersistes() || mf->GetEtatPersistance() != 0) &&
         std::chrono::steady_clock::now() < fin)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // A recovery file still present means changes are not yet in the store itself. The assertion
  // leaves only this helper: the calling test is marked failed but goes on.
  ASSERT_FALSE(fs::exists(U8(mf->NomFichierRecup())));
}

// Each test gets a fresh base in its own folder and talks to it over HTTP through Appeler, while
// Base gives direct access to the same objects. A test can therefore change the state behind the
// service, or check it when the service refuses to answer.
class ServiceBaseBBEE : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    InscrireServiceAdministrationBaseBBEE();
    Base = std::make_unique<TGestionBaseEssai>(Dossier.CheminChaine());
    Base->Demarrer();
    // This dictionary is gone when SetUp returns, so AffecterClassVar must take the three services
    // from it during the call.
    TDictionnaireExtensions dependances;
    dependances.AjouterExtension(IGestionnaireRepertoire::IID, Base->Repertoires.Get());
    dependances.AjouterExtension(IGestionBaseBBEE::IID, static_cast<IGestionBaseBBEE*>(Base->Gestion.Get()));
    dependances.AjouterExtension(IConfigurationGestionBaseBBEE::IID,
                                 static_cast<IConfigurationGestionBaseBBEE*>(Base->Configuration.Get()));
    TSWBaseBBEE::AffecterClassVar(&dependances);
    // The invoker is reached through a global function and outlives a test, so it is emptied
    // before this service is registered, and again in TearDown.
    InvocateurServicesAdministration().Vider();
    InvocateurServicesAdministration().Enregistrer(&TSWBaseBBEE::Description());
    Sessions = Nouveau<TSessionCouranteSoapEssai>();
    // The two rights together allow reading and configuring. Tests that need a refusal replace
    // this session by one with fewer rights.
    Sessions->Courante = SessionAvecDroits(IdSessionBBEE, {IDroitGestionServeur::IID, IDroitAdministrationServeur::IID});
    DeclarerRoutesSoap(FAiguilleur.Get(), NamespaceServicesAdministration, Sessions.Get());
    // Started last, once the class variables, the invoker and the routes are in place.
    Demarrer();
  }
  // The order matters: the HTTP side is torn down first, then the service drops its class-level
  // references, and only then is the base they point to destroyed.
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    InvocateurServicesAdministration().Vider();
    TSWBaseBBEE::LibererClassVar();
    Base.reset();
  }

  // The answer's body of a SOAP 1.2 call: its "return" text, or "faute " and
  // the fault's reason.
  std::string Appeler(const std::string& AOperation, const std::string& AParametres = "") {
    // AParametres is inserted as it stands, so callers pass complete elements in the t prefix,
    // with their text already escaped.
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    const std::string action = U8(PrefixeActionSoapAdministration) + "-PortBaseBBEE#" + AOperation;
    const TReponseEssai r =
        Requete("POST /BaseBBEE HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
                action + "\"\r\nX-IdSessionAdministrateur: " + U8(IdSessionBBEE.EnChaine()) +
                "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
    // Looked for before the status, because a SOAP fault normally travels with an HTTP error
    // status and its reason would otherwise be lost behind "HTTP 500".
    if (r.Corps.find(":Fault>") != std::string::npos) {
      // Searching for the '>' after "<env:Text" skips attributes such as the language. The reason
      // is returned still escaped, which is why the expected texts contain &quot;.
      const size_t texte = r.Corps.find('>', r.Corps.find("<env:Text")) + 1;
      return "faute " + r.Corps.substr(texte, r.Corps.find("</env:Text>", texte) - texte);
    }
    if (r.Statut != 200) return "HTTP " + std::to_string(r.Statut);
    const size_t retour = r.Corps.find(":return>");
    // An operation without a result gives an empty string, provided a response element is there.
    // Anything else comes back behind a "?", so that it cannot pass for an expected answer.
    if (retour == std::string::npos) return r.Corps.find("Response") != std::string::npos ? "" : "?" + r.Corps;
    // The 8 is the length of ":return>". From "<t:return>true</t:return>" the text between there
    // and the next "</" is "true"; markup inside a result does not cut it short, as it arrives
    // escaped.
    const size_t d = retour + 8;
    return r.Corps.substr(d, r.Corps.find("</", d) - d);
  }
  // The path is not escaped, so it must not contain characters such as & or <.
  static std::string Chemin(const fs::path& AChemin) { return "<t:AChemin>" + AChemin.string() + "</t:AChemin>"; }

  TDossierTemporaire Dossier;
  // Day 45322 is 31 January 2024 and the half is noon.
  THorlogeEssaiBBEE Horloge{45322.5};
  std::unique_ptr<TGestionBaseEssai> Base;
  TRef<TSessionCouranteSoapEssai> Sessions;
};

// The store's check answers nothing on an intact store and counts the
// damaged blocks in its fault; without the right nothing runs.
TEST_F(ServiceBaseBBEE, EtatStatistiquesEtEmpreintes) {
  EXPECT_EQ(Appeler("LaBaseEstChargee"), "true");
  AttendreApplication(*Base);
  EXPECT_EQ(Appeler("GetEtatPersistanceBaseBBEE"), "0");
  for (int i = 0; i < 300; ++i) Base->AjouterExpediteur(u"compte" + IntToStr(i) + u"@lycee.example");
  // The statistics are an XML text carried inside the return element, hence the escaped tags. The
  // count of 300 also relies on the base starting without senders.
  EXPECT_NE(Appeler("GetStatistiquesBaseBBEE").find("&lt;NombreExpediteurs&gt;300&lt;/NombreExpediteurs&gt;"),
            std::string::npos);
  EXPECT_EQ(Appeler("VerifierEmpreintesBaseBBEE"), "");

  // The last commit is applied before the blocks are damaged behind the
  // store's back.
  AttendreApplication(*Base);
  const fs::path magasin = Base->CheminBase() / "emails.bee";
  // Blocks 1 to 3 are damaged below, so the file needs at least four blocks, counted from 0. The
  // 300 senders are there to make it that large, and the fault must then report exactly 3.
  ASSERT_GE(fs::file_size(magasin), 4u * TailleBlocMft);
  QuorlinTest::EndommagerBlocs(magasin, {1, 2, 3}, TailleBlocMft, 100);
  EXPECT_EQ(Appeler("VerifierEmpreintesBaseBBEE"), "faute 3 empreintes incorrectes");

  Sessions->Courante = SessionAvecDroits(IdSessionBBEE, {IDroitBEE::IID});
  EXPECT_EQ(Appeler("LaBaseEstChargee"), "faute Droits insuffisants");
  EXPECT_EQ(Appeler("ForcerRelecture"), "faute Droits insuffisants");
  // Asked of the object directly, since the service now refuses this session: the rejected
  // ForcerRelecture left the base loaded.
  EXPECT_TRUE(Base->Gestion->LaBaseEstChargee());
}

// Folders set remotely are absolute and made private; the base's own moves
// only while the base is empty.
TEST_F(ServiceBaseBBEE, LesDossiers) {
  // Neither "copies" nor "jour" exists yet. Both are checked for mode 0700 below, because a parent
  // created on the way must be as private as the folder itself.
  const fs::path mono = Dossier.Chemin() / "copies" / "jour";
  EXPECT_EQ(Appeler("SetCheminSauvegardeMonoFichier", Chemin(mono)), "");
  EXPECT_EQ(Appeler("GetCheminSauvegardeMonoFichier"), mono.string());
  struct stat s{};
  ASSERT_EQ(::stat(mono.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(mono.parent_path().c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0700u);

  // An empty element and a self-closed one are both an empty path and are refused alike. An offset
  // of 1440 minutes is a full day, already out of bounds, and so is a negative period.
  const struct {
    const char* Operation;
    std::string Parametres;
    std::string Reponse;
  } refus[] = {
      {"SetCheminSauvegardeMonoFichier", "<t:AChemin></t:AChemin>", "faute Impossible de créer le répertoire"},
      {"SetCheminSauvegardeMonoFichierMillesimePrecedent", "<t:AChemin/>", "faute Impossible de créer le répertoire"},
      {"SetCheminSauvegardesNetBase", "<t:AChemin>archives</t:AChemin>",
       "faute Le chemin &quot;archives&quot; n'est pas un chemin absolu."},
      {"ConfigurerSauvegardeMonoFichier", "<t:ADecalageEnMinutes>1440</t:ADecalageEnMinutes>",
       "faute Argument hors limites"},
      {"ConfigurerCompactage", "<t:APeriode>-1</t:APeriode><t:ADecalage>0</t:ADecalage>",
       "faute Argument hors limites"},
  };
  for (const auto& c : refus) EXPECT_EQ(Appeler(c.Operation, c.Parametres), c.Reponse) << c.Operation;
  // None of the refused calls replaced the folder accepted earlier.
  EXPECT_EQ(Appeler("GetCheminSauvegardeMonoFichier"), mono.string());
  EXPECT_FALSE(fs::exists(Dossier.Chemin() / "archives"));

  // An empty archive folder clears the override: the default comes back.
  const fs::path archives = Dossier.Chemin() / "archives";
  EXPECT_EQ(Appeler("SetCheminSauvegardesNetBase", Chemin(archives)), "");
  EXPECT_EQ(Appeler("GetCheminSauvegardesNetBase"), archives.string());
  EXPECT_EQ(Appeler("SetCheminSauvegardesNetBase", "<t:AChemin></t:AChemin>"), "");
  EXPECT_EQ(Appeler("GetCheminSauvegardesNetBase"), (Base->CheminBase() / "SauvegardesBEE").string());

  const std::string actuel = Appeler("GetCheminBase");
  const fs::path ailleurs = Dossier.Chemin() / "ailleurs";
  Base->AjouterExpediteur(u"compte@lycee.example");
  // Naming the current folder again is accepted even though the base now holds a sender; only a
  // real move is refused.
  EXPECT_EQ(Appeler("SetCheminBase", Chemin(actuel)), "");
  EXPECT_EQ(Appeler("SetCheminBase", Chemin(ailleurs)),
            "faute Le chemin de la base BEE ne peut pas être modifié car la base n'est pas vide.");
  EXPECT_EQ(Appeler("GetCheminBase"), actuel);
}

// Where the base and its copies are written is a super-administrator's
// choice, and only below the data folder or a folder the machine's
// administrator opened in the settings file; the others are left as they
// were, nothing made.
TEST_F(ServiceBaseBBEE, LesDossiersRestentOuLeControleurPeutEcrire) {
  TDossierTemporaire dehors;
  const fs::path lien = Dossier.Chemin() / "lien";
  fs::create_directory_symlink(dehors.Chemin(), lien);
  const std::string refus = "faute Le dossier &quot;";
  // The last two paths begin with the data folder's own path, so comparing prefixes would accept
  // them. The ".." pair climbs from "copies" to the data folder and then to its parent, and the
  // link leads into dehors.
  const struct {
    const char* Nom;
    fs::path Chemin;
  } refuses[] = {
      {"outside the data folder", dehors.Chemin() / "copies"},
      {"out through ..", Dossier.Chemin() / "copies" / ".." / ".." / "ailleurs"},
      {"out through a link", lien / "copies"},
  };
  for (const char* operation : {"SetCheminSauvegardeMonoFichier", "SetCheminSauvegardesNetBase", "SetCheminBase"})
    for (const auto& c : refuses) {
      SCOPED_TRACE(std::string(operation) + ", " + c.Nom);
      // Only the start of the message is compared, as the rest depends on the path. Three
      // operations on three paths make nine refusals.
      EXPECT_EQ(Appeler(operation, Chemin(c.Chemin)).rfind(refus, 0), 0u);
    }
  EXPECT_EQ(Appeler("GetCheminSauvegardeMonoFichier"), "");
  EXPECT_TRUE(fs::is_empty(dehors.Chemin()));

  // Opened by the machine's administrator: accepted; a folder others may
  // write into is named as ignored.
  TDossierTemporaire ouvert, partage;
  // Write access for others is what sets this folder apart from ouvert; both are listed in the
  // settings in the same way.
  fs::permissions(partage.Chemin(), fs::perms::others_write, fs::perm_options::add);
  // Added to the live settings while the server runs: the next call already takes it into account,
  // without a restart or a reread.
  TNoeudXml section = Base->Parametres->AjouterNoeud(SectionDossiersEcritureAutorises, 0, true);
  for (const fs::path& d : {ouvert.Chemin(), partage.Chemin()})
    section.AjouterFils(section.Document().CreerElement(ElementDossierEcritureAutorise))
        .AjouterFils(section.Document().CreerTexte(U(d.string())));
  EXPECT_EQ(Appeler("SetCheminSauvegardeMonoFichier", Chemin(ouvert.Chemin() / "jour")), "");
  EXPECT_TRUE(fs::is_directory(ouvert.Chemin() / "jour"));
  const std::string ignore = Appeler("SetCheminSauvegardeMonoFichier", Chemin(partage.Chemin() / "jour"));
  EXPECT_NE(ignore.find(partage.Chemin().string() + "&quot; de DOSSIERSECRITUREAUTORISES est ignoré : son groupe "
                        "ou les autres peuvent y écrire"),
            std::string::npos)
      << ignore;
  EXPECT_FALSE(fs::exists(partage.Chemin() / "jour"));

  // An administrator without the right to configure the outbox base reads
  // the folders but neither changes them nor has a copy written there.
  Sessions->Courante = SessionAvecDroits(IdSessionBBEE, {IDroitGestionServeur::IID});
  // IDroitGestionServeur alone passes the gate for reading. The value read is the last accepted
  // one, which shows that the refusal for partage changed nothing.
  EXPECT_EQ(Appeler("GetCheminSauvegardeMonoFichier"), (ouvert.Chemin() / "jour").string());
  for (const char* operation : {"SetCheminSauvegardeMonoFichier", "SetCheminSauvegardesNetBase", "SetCheminBase",
                                "SetCheminSauvegardesNetBaseMillesimePrecedent",
                                "SetCheminSauvegardeMonoFichierMillesimePrecedent"})
    EXPECT_EQ(Appeler(operation, Chemin(Dossier.Chemin() / "autre")), "faute Droits insuffisants") << operation;
  EXPECT_EQ(Appeler("LancerSauvegardeMonoFichierManuelle"), "faute Droits insuffisants");
  // The refused manual backup is checked on disk too, in the folder where its copy would have
  // gone.
  EXPECT_FALSE(fs::exists(ouvert.Chemin() / "jour" / "emails.bee"));
  EXPECT_FALSE(fs::exists(Dossier.Chemin() / "autre"));
}

// The move is allowed because no sender was added, unlike in LesDossiers. GetCheminBase gives the
// new path at once, and after ForcerRelecture the store must exist there and be loaded.
TEST_F(ServiceBaseBBEE, UneBaseVideChangeDeDossierALaRelecture) {
  const fs::path ailleurs = Dossier.Chemin() / "ailleurs";
  EXPECT_EQ(Appeler("SetCheminBase", Chemin(ailleurs)), "");
  EXPECT_EQ(Appeler("GetCheminBase"), ailleurs.string());
  EXPECT_EQ(Appeler("ForcerRelecture"), "");
  EXPECT_TRUE(fs::exists(ailleurs / "emails.bee"));
  EXPECT_EQ(Appeler("LaBaseEstChargee"), "true");
}

// A real SOAP client (zeep) reads the service's WSDL and calls it; its
// schedule lands in the settings.
TEST_F(ServiceBaseBBEE, ZeepLitLeWsdlEtAppelleLeService) {
  // A missing zeep module fails the test here with a clear message rather than later in the
  // comparison of the output.
  ASSERT_EQ(SortieCommande("/usr/bin/python3 -c 'import zeep; print(1)'"), "1\n") << "python3-zeep manquant";
  AttendreApplication(*Base);
  // QUORLIN_TEST_DATA must be set, since a std::string cannot be built from the null pointer
  // getenv returns otherwise.
  const std::string script = std::string(std::getenv("QUORLIN_TEST_DATA")) + "/zeep_base_bbee.py";
  const std::string sortie =
      Commande("/usr/bin/python3 " + script + " " + std::to_string(FPort) + " " + U8(IdSessionBBEE.EnChaine()));
  // The whole output is compared, so the order of the script's steps counts, and adding or
  // removing an operation of the service changes the 18. The final FIN shows that the script ran
  // to its end.
  EXPECT_EQ(sortie,
            "operations 18\nwsdl ok\nchargee True\netat 0\nempreintes ok\nstatistiques True\n"
            "faute Impossible de créer le répertoire\nfaute Droits insuffisants\nFIN\n");
  const String parametres = Base->Parametres->Texte();
  // The attribute names are matched literally, spelling included.
  EXPECT_NE(parametres.find(u"Periode=\"6\" Decalalage=\"30\""), String::npos) << U8(parametres);
}

// The monitoring source reports the outbox base's store after the process
// figures, and an unloaded base as unreadable.
TEST(SurveillanceBaseBBEE, LaSectionBaseBEE) {
  TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(45322.5);
  TGestionBaseEssai g(dossier.CheminChaine());
  g.Demarrer();
  TRef<TInfosSurveillanceRoduruzivaVN> source(Nouveau<TInfosSurveillanceRoduruzivaVN>(
      nullptr, nullptr, Nouveau<TEtatBaseBBEESurveillance>(g.Gestion.Get())));
  // Each call fills a new document, so the second reading does not add to the first. The order of
  // the sections is checked because the base's section is then taken as the last child.
  auto section = [&] {
    TDocumentXml document = TDocumentXml::Nouveau();
    TNoeudXml racine = document.AjouterFils(document.CreerElement(u"ROOT"));
    source->RemplirInformations(racine);
    std::vector<String> noms;
    for (const TNoeudXml& f : racine.Fils()) noms.push_back(f.Nom());
    EXPECT_EQ(noms, (std::vector<String>{u"VERSION", u"TAILLEPROCESSUS", u"NOMBREOBJETSGDI", u"BASEBEE"}));
    const TNoeudXml base = racine.Fils().back();
    String texte;
    for (const TNoeudXml& f : base.Fils()) texte += f.Nom() + u"=" + f.Texte() + u" ";
    return U8(texte);
  };
  // Without this wait the state could still be other than 0 when the first section is read.
  AttendreApplication(g);
  EXPECT_EQ(section(), "ETATPERSISTANCE=0 BASELISIBLE=true ");
  g.Gestion->Fermer();
  // The source still answers after the manager is closed: the section stays in place, with state
  // -3 and the base unreadable.
  EXPECT_EQ(section(), "ETATPERSISTANCE=-3 BASELISIBLE=false ");
}

// The outbox base's service joins the table once and needs its three
// services; the documents the build embeds are those the tables give.
TEST(WsdlBaseBBEE, LesDocumentsEmbarquesSontCeuxDesTables) {
  TDictionnaireExtensions vide;
  EXPECT_THROW(TSWBaseBBEE::AffecterClassVar(&vide), EExtensionNonSupportee_GraveNePasIgnorer);
  // Clears the class variables after the failed assignment, so that nothing of it is left for
  // later tests.
  TSWBaseBBEE::LibererClassVar();
  // Registered twice on purpose; the count below must still find a single "BaseBBEE" in the table,
  // which lets each SetUp register it again.
  InscrireServiceAdministrationBaseBBEE();
  InscrireServiceAdministrationBaseBBEE();
  int n = 0;
  for (const TInscriptionServiceSoap& i : TableServicesAdministration()) n += i.Description().Nom == u"BaseBBEE";
  EXPECT_EQ(n, 1);
  const std::map<String, std::string> textes = GenererWsdlAdministration();
  // Covers every service of the table, not just this one: a change to any description fails here
  // until its embedded document matches again.
  for (const auto& [nom, texte] : textes) EXPECT_EQ(WsdlServiceAdministration(nom), texte) << U8(nom);
  const std::string wsdl = WsdlServiceAdministration(u"BaseBBEE");
  // The embedded text holds "_PrefixeActionSoap_" literally in front of the port and operation
  // names.
  for (const char* morceau : {"name=\"ISWBaseBBEE\"", "name=\"PortBaseBBEE\"",
                              "_PrefixeActionSoap_-PortBaseBBEE#SetCheminSauvegardeMonoFichierMillesimePrecedent"})
    EXPECT_NE(wsdl.find(morceau), std::string::npos) << morceau;
}

} // namespace SWBaseBBEETest
