/*
 * Exercises the web administration settings over an in-memory settings file, then the check on how
 * the server was started and the table of internet file options. The settings object reads its
 * section from the persistence it is built on and writes it back from its setters, so the tests
 * compare the file's text, count its saves and build a second object to reread it. The start check
 * depends on process-wide state, the command line and an option, which its test resets at the end.
 */
#include "application/ParametresServiceWebAdmin.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "foundation/LigneDeCommande.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using QuorlinTest::TPersistanceMemoire;

namespace ParametresServiceWebAdminTest {

TRef<TPersistanceMemoire> Persistance(const String& AElement) {
  return TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>(u"<ROOT>" + AElement + u"</ROOT>"));
}

// An unreadable value falls back to 0 or false, and the good values beside it still count: in the
// fourth row oui and huit give 0 while SECURISE is true. The flag accepts 1 and TRUE but not yes
// or on. ADMINISTRABLE is a number, so 2 stays 2.
TEST(ParametresServiceWebAdmin, LectureTolerante) {
  struct TCas {
    const char16_t* Element;
    uint8_t Administrable;
    bool Securise;
    uint16_t Port;
    const char16_t* Racine;
  } cas[] = {
      {u"", 0, false, 0, u""},
      {u"<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"/>", 0, false, 0, u""},
      {u"<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</ADMINISTRABLE><SECURISE>TRUE</SECURISE>"
       u"<PORTTCP>8443</PORTTCP><RACINEURL>/admin</RACINEURL></PARAMETRESSERVICEWEBADMIN>",
       1, true, 8443, u"/admin"},
      {u"<PARAMETRESSERVICEWEBADMIN><ADMINISTRABLE>oui</ADMINISTRABLE><SECURISE>1</SECURISE>"
       u"<PORTTCP>huit</PORTTCP></PARAMETRESSERVICEWEBADMIN>",
       0, true, 0, u""},
      {u"<PARAMETRESSERVICEWEBADMIN><ADMINISTRABLE>2</ADMINISTRABLE><SECURISE>yes</SECURISE></PARAMETRESSERVICEWEBADMIN>",
       2, false, 0, u""},
      {u"<PARAMETRESSERVICEWEBADMIN><SECURISE>on</SECURISE></PARAMETRESSERVICEWEBADMIN>", 0, false, 0, u""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Element));
    auto p = Persistance(c.Element);
    TRef<IGestionParametresServiceWebAdmin> w(Nouveau<TParametresServiceWebAdmin>(p.Get()));
    EXPECT_EQ(w->GetAdministrable(), c.Administrable);
    EXPECT_EQ(w->GetSecurise(), c.Securise);
    EXPECT_EQ(w->GetPortTCP(), c.Port);
    EXPECT_EQ(w->GetRacineURL(), c.Racine);
    EXPECT_EQ(p->FSauvegardes, 0);
  }
}

TEST(ParametresServiceWebAdmin, EcritureEtRelecture) {
  auto p = Persistance(u"<AUTRE/>");
  TRef<IGestionParametresServiceWebAdmin> w(Nouveau<TParametresServiceWebAdmin>(p.Get()));

  // Off: the element alone, whatever the other values.
  w->SetPortTCP(8080);
  // The port is held in memory only: it shows up in the text once administration is switched on
  // below.
  EXPECT_EQ(p->Texte(),
            u"<ROOT><AUTRE/><PARAMETRESSERVICEWEBADMIN VERSION=\"1\"/></ROOT>");
  w->SetAdministrable(1);
  EXPECT_EQ(p->Texte(), u"<ROOT><AUTRE/><PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</ADMINISTRABLE>"
                        u"<SECURISE>false</SECURISE><PORTTCP>8080</PORTTCP></PARAMETRESSERVICEWEBADMIN></ROOT>")
      << "no RACINEURL while it is empty";
  w->SetSecurise(true);
  w->SetRacineURL(u"/adm");
  // Four setter calls, four saves: the port set while administration was off counts too.
  EXPECT_EQ(p->FSauvegardes, 4);

  TRef<IGestionParametresServiceWebAdmin> relu(Nouveau<TParametresServiceWebAdmin>(p.Get()));
  EXPECT_EQ(relu->GetAdministrable(), 1);
  EXPECT_TRUE(relu->GetSecurise());
  EXPECT_EQ(relu->GetPortTCP(), 8080);
  EXPECT_EQ(relu->GetRacineURL(), u"/adm");

  // Unchanged values do not touch the file, except Administrable.
  w->SetSecurise(true);
  w->SetPortTCP(8080);
  w->SetRacineURL(u"/adm");
  EXPECT_EQ(p->FSauvegardes, 4);
  // The root URL is compared with its case, so going from /adm to /ADM is a change.
  w->SetRacineURL(u"/ADM");
  EXPECT_EQ(p->FSauvegardes, 5);
  w->SetAdministrable(1);
  EXPECT_EQ(p->FSauvegardes, 6);

  // Switching off rewrites the section without its children, so the port and root URL set before
  // are no longer in the file.
  w->SetAdministrable(0);
  EXPECT_EQ(p->Texte(), u"<ROOT><AUTRE/><PARAMETRESSERVICEWEBADMIN VERSION=\"1\"/></ROOT>");
}

TEST(ParametresServiceWebAdmin, UrlAdministration) {
  auto p = Persistance(u"");
  TRef<IGestionParametresServiceWebAdmin> w(Nouveau<TParametresServiceWebAdmin>(p.Get()));
  w->SetAdministrable(1);
  w->SetSecurise(true);
  w->SetPortTCP(8443);
  w->SetRacineURL(u"/admin");
  const String hote = TParametresServiceWebAdmin::NomMachineComplet();
  ASSERT_FALSE(hote.empty());
  // 8443 is not the https default and is spelled out; with http, port 80 is the default and is
  // left out below. An empty root adds nothing after the host, not even a slash.
  EXPECT_EQ(w->GetUrlAdministration(), u"https://" + hote + u":8443/admin");
  w->SetSecurise(false);
  w->SetPortTCP(80);
  EXPECT_EQ(w->GetUrlAdministration(), u"http://" + hote + u"/admin");
  w->SetRacineURL(u"");
  EXPECT_EQ(w->GetUrlAdministration(), u"http://" + hote);
}

// The start is accepted with an svc switch, as -svc or /SVC, or with the option on. A -- before
// the switch cancels it, so the fourth row is refused.
TEST(ParametresServiceWebAdmin, VerificationDuLancementEnService) {
  const String message = Res(RS_LancementServiceWindowsObligatoire);
  // The option is global, so its value is kept here and restored after the loop; a failed EXPECT
  // does not leave the test early.
  const bool autorise = OptionsCommunProduits.autoriserlancementserveursansservicent;
  struct TCas {
    std::vector<String> Parametres;
    bool Option;
    bool Accepte;
  } cas[] = {{{u"controleur"}, false, false},
             {{u"controleur", u"-svc"}, false, true},
             {{u"controleur", u"/SVC"}, false, true},
             {{u"controleur", u"--", u"-svc"}, false, false},
             {{u"controleur"}, true, true}};
  for (const auto& c : cas) {
    TLigneDeCommande::DefinirParametres(c.Parametres);
    OptionsCommunProduits.autoriserlancementserveursansservicent = c.Option;
    EXPECT_EQ(QuorlinTest::MessageDe(VerifierLancementEnServiceWindows), c.Accepte ? String() : message)
        << c.Parametres.size() << " " << c.Option;
  }
  TLigneDeCommande::DefinirParametres({});
  OptionsCommunProduits.autoriserlancementserveursansservicent = autorise;
}

TEST(ParametresServiceWebAdmin, OptionsDesFichiersInternet) {
  TOptionsWrapperCommunProduitsFichiersInternet wrapper;
  EXPECT_EQ(wrapper.NomOptions(), u"Options CommunProduits Fichiers Internet");
  const auto& infos = wrapper.InfosOptions();
  // Fatal, because the indexes 11, 16 and 19 below need the full list. Those positions are checked
  // too: an option inserted ahead of them shifts them.
  ASSERT_EQ(infos.size(), 23u);
  for (const auto& info : infos) EXPECT_FALSE(info.Description.empty()) << U8(info.Chemin);
  EXPECT_EQ(infos[11].Chemin, u"Offuscateur.ActiverOffuscateurJs");
  EXPECT_EQ(infos[16].Description, u"Supprimer les zones DEBUG \"/*[IFDEBUG]*/\"");
  EXPECT_EQ(infos[19].Chemin, u"TelechargementRessources.RepertoireImagesServeurLocal");
  EXPECT_EQ(OptionsCommunProduitsFichiersInternet.TelechargementRessources.RepertoireImagesServeurLocal, u"images");
  EXPECT_EQ(OptionsCommunProduitsFichiersInternet.DureeVieMaxPolling, 120);
}

} // namespace ParametresServiceWebAdminTest
