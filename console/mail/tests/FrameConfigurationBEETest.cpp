// The mail accounts window: the previous year's archive and folder chosen.
#include "console/mail/FrameConfigurationBEE.h"

#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/MessagesEssai.h"

#include <gtest/gtest.h>

#include <memory>

namespace QuorlinTest::FrameConfigurationBEETest {

using namespace Quorlin;

class TServiceBEE : public TImplemente<TObjetInterfacable, IServiceASConfigBEERoduruzivaVN> {
  QL_CLASSE(TServiceBEE, TObjetInterfacable)
public:
  void SetEmplacementArchivesBEE(const String&) override {}
  String GetEmplacementArchivesBEE() override { return u"/srv/archives"; }
  void SetEmplacementMonofichierPrecedent(const String&) override {}
  String GetEmplacementMonofichierPrecedent() override { return {}; }
  bool LaBEEEstVide() override { return Vide; }
  void InitialiserBEE(const String& AChemin) override { Recuperees.push_back(AChemin); }
  bool Vide = true;
  std::vector<String> Recuperees;
};

// Gives the path it is told to, and notes where it was asked to start.
class TChoixFichier : public TImplemente<TObjetInterfacable, IGUIChoixFichier> {
  QL_CLASSE(TChoixFichier, TObjetInterfacable)
public:
  bool ChoisirFichierAOuvrir(String& AChemin, int32_t, const String&, const String&, const String& ADossierInitial,
                             const String&, const TypeDefinitionsFiltre&) override {
    Departs.push_back(ADossierInitial + u"|" + AChemin);
    if (Reponse.empty()) return false;
    AChemin = Reponse;
    return true;
  }
  bool FichierUtilisable(const String&, bool) override { return true; }
  bool LireFichier(const String&, TBytes&) override { return false; }
  bool ChoisirFichierAEnregistrer(String&, int32_t, const String&, const String&, const String&, const String&,
                                  const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool EcrireFichier(const String&, const TBytes&) override { return false; }
  String Reponse;
  std::vector<String> Departs;
};

class TChoixDossier : public TImplemente<TObjetInterfacable, IGUIChoixRepertoire> {
  QL_CLASSE(TChoixDossier, TObjetInterfacable)
public:
  bool ChoisirRepertoire(String& AChemin, int32_t, const String&, const String&) override {
    Departs.push_back(AChemin);
    AChemin = Reponse;
    return !Reponse.empty();
  }
  bool RepertoireUtilisable(const String&, bool) override { return true; }
  void OuvrirRepertoire(const String&) override {}
  String Reponse;
  std::vector<String> Departs;
};

class FrameConfigurationBEE : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FService = TRef<TServiceBEE>(Nouveau<TServiceBEE>());
    FChoix = TRef<TChoixFichier>(Nouveau<TChoixFichier>());
    FDossiers = TRef<TChoixDossier>(Nouveau<TChoixDossier>());
    FFrame.reset(Nouveau<TFrameConfigurationBEE>(nullptr, FService.Get(), FDossiers.Get(), FChoix.Get(), false));
  }
  void TearDown() override {
    FFrame.reset();
    TEssaiIhm::TearDown();
  }
  struct TLibereur {
    void operator()(TFrameConfigurationBEE* A) const { A->Free(); }
  };
  TRef<TServiceBEE> FService;
  TRef<TChoixFichier> FChoix;
  TRef<TChoixDossier> FDossiers;
  std::unique_ptr<TFrameConfigurationBEE, TLibereur> FFrame;
};

// The archive picked: an empty base takes its sender accounts at once (it
// has no e-mails to lose); a base that holds e-mails is warned of first and
// recovers only on "Oui"; a cancelled choice recovers nothing.
TEST_F(FrameConfigurationBEE, LArchiveChoisieEstRecupereeAussitotOuApresAvertissement) {
  struct TCas {
    const char* Nom;
    bool Vide;
    const char16_t* Choix;
    int32_t Reponse;
    size_t Questions, Recuperees;
  } cas[] = {
      {"cancelled", true, u"", KReponseOui, 0, 0},
      {"empty base: at once", true, u"/srv/archives/2025.archbee", KReponseOui, 0, 1},
      {"base with e-mails, no", false, u"/srv/archives/2025.archbee", KReponseNon, 1, 1},
      {"base with e-mails, yes", false, u"/srv/archives/2025.archbee", KReponseOui, 1, 2},
  };
  TMessagesInstalles boites;
  TMessagesVus& vus = *boites.Messages;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FService->Vide = c.Vide;
    FChoix->Reponse = c.Choix;
    vus.Vus.clear();
    vus.Reponses = {c.Reponse};
    const size_t avant = FService->Recuperees.size();
    FFrame->btnParcourirComptesPrecedentsClick();
    const bool recuperee = c.Recuperees > avant;
    ASSERT_EQ(FService->Recuperees.size(), c.Recuperees);
    // The question when asked, then what was done: never silent.
    ASSERT_EQ(vus.Vus.size(), c.Questions + (recuperee ? 1u : 0u));
    if (c.Questions) EXPECT_NE(vus.Vus[0].Texte.find(u"vous ne pourrez plus consulter les e-mails déjà envoyés"), String::npos);
    if (recuperee) {
      EXPECT_EQ(FService->Recuperees.back(), u"/srv/archives/2025.archbee");
      EXPECT_NE(vus.Vus.back().Texte.find(u"ont été récupérés"), String::npos) << U8(vus.Vus.back().Texte);
    }
  }
  // Browsed from the archives' folder.
  ASSERT_FALSE(FChoix->Departs.empty());
  EXPECT_EQ(FChoix->Departs[0].substr(0, 14), u"/srv/archives|");
}

// The previous year's folder chosen from where it is, else from the
// archives' folder (not from the top of the controller's disk).
TEST_F(FrameConfigurationBEE, LeDossierPrecedentSeChoisitDepuisSonChampOuLesArchives) {
  FDossiers->Reponse = u"/srv/2025";
  FFrame->btnParcourirMonoPrecClick();
  EXPECT_EQ(FFrame->EditEmplacementMonoPrec->Text(), u"/srv/2025");
  FDossiers->Reponse.clear();
  FFrame->btnParcourirMonoPrecClick();
  EXPECT_EQ(FFrame->EditEmplacementMonoPrec->Text(), u"/srv/2025") << "cancelled: kept";
  EXPECT_EQ(FDossiers->Departs, (std::vector<String>{u"/srv/archives", u"/srv/2025"}));
}

} // namespace QuorlinTest::FrameConfigurationBEETest
