// The statistics export service on a loopback site, over the controller's
// hosting-statistics manager: the setting saved as the manager keeps it,
// the destination held under the export root, and the users
// administrators' gate.
#include "common/foundation/DossierSpecial.h"
#include "application/GestionnaireRepertoire.h"
#include "application/TachePlanifiee.h"
#include "http/soap/SWGestionStatistiques.h"
#include "http/tests/SiteSoapEssai.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "publication/GestionStatistiquesHebergement.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"
#include "userbase/tests/ServicesUTIEssai.h"

namespace SWGestionStatistiquesTest {

using namespace Quorlin;
using namespace QuorlinTest;

// 2026-03-10 at 10:00.
TDateTime MaintenantSWStatsEssai() { return 46091 + 10.0 / 24; }

// Stands in for the list of log providers. It holds none and only notes each transfer it is asked
// for, so a test can read where the logs would have gone and for which day.
class TListeFournisseursEssai : public TImplemente<TObjetInterfacable, IListeFournisseurLogStatistiques> {
  QL_CLASSE(TListeFournisseursEssai, TObjetInterfacable)
public:
  void Ajouter(IFournisseurLogStatistiques*) override {}
  void Supprimer(IFournisseurLogStatistiques*) override {}
  void Vider() override {}
  int32_t GetNombre() override { return 0; }
  TRef<IFournisseurLogStatistiques> GetFournisseur(int32_t) override { return nullptr; }
  void TransfererLogJourPrecedentVers(const String& ADestination, int32_t ADeltaJour) override {
    // One line per request, destination then day offset: an offset of 2 gives "<destination>|2".
    Transferts.push_back(U8(ADestination) + "|" + std::to_string(ADeltaJour));
  }
  std::vector<std::string> Transferts;
};

// Puts the real statistics manager behind the service, with its settings kept in memory, a fixed
// clock and a temporary working folder. Each test speaks to it through the service's operations
// and then looks at the saved text, the planned task and the noted transfers.
class GestionStatistiques : public TEssaiSiteSoap {
protected:
  void SetUp() override {
    TEssaiSiteSoap::SetUp();
    // The clock is shared by all planned tasks, so the former one is kept and put back in
    // TearDown. It is set before the manager exists, so that no start date is computed from the
    // real time.
    FHorlogeAvant = TTachePlanifiee::DefinirHorloge(&MaintenantSWStatsEssai);
    Information = Nouveau<TInformationApplication>(u"Essai", TypeProduitQuorlin::PQL_VN,
                                                    TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                                    TypeVersion{2026, 1, 3}, TypePlateforme::win64,
                                                    TypePaysDistribution::FRANCE, uint8_t(0));
    DossierSpecial = Nouveau<TDossierSpecial>(Information.Get(), nullptr, nullptr);
    // The working folder decides the default export root: its "Exports" subfolder, which Racine
    // spells out for the tests.
    ASSERT_TRUE(DossierSpecial->SetDossierTravail(Dossier.CheminChaine()));
    Racine = U8(Dossier.CheminChaine()) + "/Exports";
    Gestion = Nouveau<TGestionStatistiquesHebergement>(Parametres.Get(), Liste.Get(), false);
    TDictionnaireExtensions dependances;
    // The cast picks the base that matches the IID under which the object is stored. The same
    // holds for the two entries below.
    dependances.AjouterExtension(IGestionStatistiquesHebergement::IID,
                                 static_cast<IGestionStatistiquesHebergement*>(Gestion.Get()));
    dependances.AjouterExtension(IDossierSpecial::IID, static_cast<IDossierSpecial*>(DossierSpecial.Get()));
    dependances.AjouterExtension(IGestionnaireRepertoire::IID,
                                 static_cast<IGestionnaireRepertoire*>(Repertoires.Get()));
    Servir({{&TSWGestionStatistiques::Description, &TSWGestionStatistiques::AffecterClassVar,
             &TSWGestionStatistiques::LibererClassVar}},
           dependances);
    // Tests start with a session that has every right; those about refusals call Administrer again
    // with the rights to leave out.
    Administrer({});
  }
  void TearDown() override {
    // The site is closed first and the clock restored after it, so nothing served by the site sees
    // the time jump.
    TEssaiSiteSoap::TearDown();
    TTachePlanifiee::DefinirHorloge(FHorlogeAvant);
  }

  // A session holding every right but those of ASauf.
  void Administrer(const std::vector<TGUID>& ASauf) {
    TRef<ISessionUtilisateur> s(Nouveau<TSessionUtilisateur>(TypeGenreSession::gsClientHttp, TGUID::Nouveau(),
                                                             TGUID::Vide(), Nouveau<TQuiSoapEssai>(),
                                                             TypeInfosQuiSession{}));
    EssaiServicesUTI::AjouterDroitsSauf(s.Get(), ASauf);
    Rendre(s);
  }
  // Sends the setting as the SOAP operation receives it. The result is empty on success and starts
  // with "faute " on a refusal. The values go into the XML as they are, so a destination must not
  // contain characters such as & or <.
  std::string Definir(bool AActif, const std::string& AHeure, const std::string& ADestination) {
    return Retour("GestionStatistiques", "DefinirParametresExportLogJournaliers",
                  std::string("<t:AParametres><t:Actif>") + (AActif ? "true" : "false") + "</t:Actif><t:Heure>" +
                      AHeure + "</t:Heure><t:Destination>" + ADestination + "</t:Destination></t:AParametres>");
  }
  // The settings as they were last written, used both to look for elements and to prove that a
  // refused call changed nothing.
  std::string Section() const { return U8(Parametres->Texte()); }

  TDossierTemporaire Dossier;
  std::string Racine;
  TRef<TInformationApplication> Information;
  TRef<TDossierSpecial> DossierSpecial;
  // Declared before Gestion, which is built on them in SetUp. Members are destroyed in reverse
  // order, so the manager's reference is released before those of its parameters and of its list.
  TRef<TPersistanceMemoire> Parametres{Nouveau<TPersistanceMemoire>()};
  TRef<TListeFournisseursEssai> Liste{Nouveau<TListeFournisseursEssai>()};
  TRef<TGestionnaireRepertoire> Repertoires{Nouveau<TGestionnaireRepertoire>(nullptr)};
  TRef<TGestionStatistiquesHebergement> Gestion;
  TypeHorlogeDateTime FHorlogeAvant = nullptr;
};

TEST_F(GestionStatistiques, LHeureEnMinutesEstEnregistreeEtProgrammee) {
  const std::string destination = Racine + "/stats";
  EXPECT_EQ(Definir(true, "90", destination), "");
  // The hour is kept in minutes after midnight, as received: 90 stands for 01:30.
  EXPECT_NE(Section().find("<ACTIF>true</ACTIF><HEURE>90</HEURE><DESTINATION>" + destination + "</DESTINATION>"),
            std::string::npos)
      << Section();
  EXPECT_EQ(Parametres->FSauvegardes, 1);
  // At 10:00, half past one is tomorrow's.
  EXPECT_TRUE(Gestion->Tache().GetActif());
  // The clock reads day 46091 at 10:00, when 01:30 has already passed. The start is therefore day
  // 46092 plus 90/1440, that is 46092.0625. The tolerance of 1e-9 day is under a tenth of a
  // millisecond.
  EXPECT_NEAR(Gestion->Tache().GetDateDebut(), 46092 + 90.0 / 1440, 1e-9);
  EXPECT_EQ(Retour("GestionStatistiques", "GetRepertoireLogs"), destination);

  // Off at midnight: the destination is still the one read back.
  EXPECT_EQ(Definir(false, "0", Racine), "");
  // Zero is a real hour, midnight, and is saved as such even though the export is switched off.
  EXPECT_NE(Section().find("<ACTIF>false</ACTIF><HEURE>0</HEURE>"), std::string::npos) << Section();
  EXPECT_FALSE(Gestion->Tache().GetActif());
  EXPECT_EQ(Retour("GestionStatistiques", "GetRepertoireLogs"), Racine);

  // A forced transfer does not need the daily export to be active: it goes to the saved
  // destination, here the root, with the offset passed on unchanged.
  EXPECT_EQ(Retour("GestionStatistiques", "ForcerSauvegardeLogs", "<t:ADeltaJour>2</t:ADeltaJour>"), "");
  EXPECT_EQ(Liste->Transferts, (std::vector<std::string>{Racine + "|2"}));
}

// A destination chosen from afar stays under the export root; a refused
// setting leaves the saved one as it was.
TEST_F(GestionStatistiques, LaDestinationResteSousLaRacineDesExports) {
  ASSERT_EQ(Definir(true, "600", Racine + "/stats"), "");
  const std::string avant = Section();
  // Only the beginning of the message is fixed here; the comparison below cuts the answer to the
  // length of the expected text.
  const std::string hors = "faute La destination de l'export \"";
  struct Cas {
    std::string Heure, Destination, Attendu;
  };
  // Each path fails for its own reason: elsewhere on the disk, out through "..", a sibling folder
  // that merely starts with the same text, a relative path, and "/a/./../../x", which goes down
  // one level and up two. The last case has a good destination and an hour one past the limit, so
  // only the hour can be refused.
  const Cas cas[] = {
      {"60", "/etc/cron.d", hors},
      {"60", Racine + "/../etc", hors},
      {"60", Racine + "2/stats", hors},
      {"60", "stats", hors},
      {"60", Racine + "/a/./../../x", hors},
      {"1440", Racine, "faute Heure d'export incorrecte : 1440 minutes après minuit (de 0 à 1439 attendu)"},
  };
  for (const Cas& c : cas) {
    // Three things are checked for each refusal: the answer, the saved text, and the destination
    // the manager holds in memory. A setting applied before being validated would show in one of
    // the last two.
    EXPECT_EQ(Definir(true, c.Heure, c.Destination).substr(0, c.Attendu.size()), c.Attendu) << c.Destination;
    EXPECT_EQ(Section(), avant) << c.Destination;
    EXPECT_EQ(Gestion->GetDestination(), U(Racine + "/stats")) << c.Destination;
  }
  // Still the single save of the first setting: none of the six refusals wrote anything.
  EXPECT_EQ(Parametres->FSauvegardes, 1);
  // Accepted: the root itself, with or without its final slash, and a path whose ".." stays
  // inside, since "/a/../b/c" comes down to "/b/c" under the root.
  for (const std::string& d : {Racine, Racine + "/", Racine + "/a/../b/c"})
    EXPECT_EQ(Definir(true, "60", d), "") << d;

  // A root set in the controller's directories replaces the data folder's.
  Repertoires->DefinirRepertoire(CodeRepertoireExportsStatistiques, u"STATS", u"/srv/exports", true);
  EXPECT_EQ(Definir(true, "60", "/srv/exports/lycee"), "");
  // The former root is now outside: the new directory takes its place and is not added to it.
  EXPECT_EQ(Definir(true, "60", Racine).substr(0, hors.size()), hors);

  // A final slash on the root makes no difference, but the next character of the path must end the
  // folder's name: "exportsx" is not inside "exports".
  EXPECT_TRUE(DestinationSousRacine(u"/srv/exports", u"/srv/exports/"));
  EXPECT_FALSE(DestinationSousRacine(u"/srv/exportsx", u"/srv/exports"));
  // The explicit length keeps the null character inside the string. Built from the pointer alone,
  // it would stop at "/srv/exports/a", which is under the root, and the case would test nothing.
  EXPECT_FALSE(DestinationSousRacine(String(u"/srv/exports/a\0b", 17), u"/srv/exports"));
}

TEST_F(GestionStatistiques, SansParametresOuSansDroitRienNeChange) {
  ASSERT_EQ(Definir(true, "600", Racine), "");
  const std::string avant = Section();
  // The parameter can be missing in two ways: present but nil, or left out of the call. The first
  // has a fixed message; for the second the test only asks that the answer be a fault.
  const std::string nil = "<t:AParametres xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>";
  EXPECT_EQ(Retour("GestionStatistiques", "DefinirParametresExportLogJournaliers", nil),
            "faute Paramètres d'export absents");
  EXPECT_EQ(Retour("GestionStatistiques", "DefinirParametresExportLogJournaliers").rfind("faute ", 0), 0u);

  // Where the exports go is the super-administrators' (the right to
  // administer the server); the rest is the users' administrators'.
  Administrer({IDroitAdministrationServeur::IID});
  EXPECT_EQ(Definir(false, "0", Racine + "/autre"), "faute Droits insuffisants");
  // Without the server right alone, changing the setting is refused but reading the folder is
  // still allowed.
  EXPECT_EQ(Retour("GestionStatistiques", "GetRepertoireLogs"), Racine);
  // With the users' right gone as well, all three operations are refused, reading included.
  Administrer({IDroitAdministrationUtilisateurs::IID, IDroitAdministrationServeur::IID});
  EXPECT_EQ(Definir(false, "0", Racine + "/autre"), "faute Droits insuffisants");
  EXPECT_EQ(Retour("GestionStatistiques", "GetRepertoireLogs"), "faute Droits insuffisants");
  EXPECT_EQ(Retour("GestionStatistiques", "ForcerSauvegardeLogs", "<t:ADeltaJour>1</t:ADeltaJour>"),
            "faute Droits insuffisants");
  // Ends by showing that no refused call left a trace, either in the saved settings or in the
  // transfers.
  EXPECT_EQ(Section(), avant);
  EXPECT_TRUE(Liste->Transferts.empty());
}

} // namespace SWGestionStatistiquesTest
