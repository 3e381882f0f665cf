// The recovery of a previous year's sender accounts: the archive picked
// into its field, the recovery done by its own button once confirmed.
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

// Picking an archive only fills the field; "Récupérer", greyed until then
// with its reason, asks and recovers only on "Oui"; a base that holds
// e-mails is warned of.
TEST_F(FrameConfigurationBEE, ParcourirRemplitLeChampEtRecupererDemandeAvant) {
  TQLFlatBoutonImage* recuperer = FFrame->btnRecupererComptesPrecedents;
  ASSERT_TRUE(recuperer);
  EXPECT_FALSE(recuperer->Enabled());
  EXPECT_NE(recuperer->Hint().find(u"Choisissez d'abord l'archive"), String::npos) << U8(recuperer->Hint());

  // Cancelled: nothing changes.  Picked: the field only.
  FFrame->btnParcourirComptesPrecedentsClick();
  EXPECT_EQ(FFrame->EditArchiveComptesPrecedents->Text(), u"");
  FChoix->Reponse = u"/srv/archives/2025.archbee";
  FFrame->btnParcourirComptesPrecedentsClick();
  EXPECT_EQ(FFrame->EditArchiveComptesPrecedents->Text(), u"/srv/archives/2025.archbee");
  EXPECT_TRUE(FService->Recuperees.empty());
  EXPECT_TRUE(recuperer->Enabled());
  // The archives' folder first, then the archive's own folder and name.
  FFrame->btnParcourirComptesPrecedentsClick();
  EXPECT_EQ(FChoix->Departs,
            (std::vector<String>{u"/srv/archives|", u"/srv/archives|", u"/srv/archives/|2025.archbee"}));

  struct TCas {
    const char* Nom;
    bool Vide;
    TQLBDBouton Reponse;
    const char16_t* Question;
    size_t Recuperees;
  } cas[] = {
      {"empty base, no", true, QLBNo, u"Récupérer les comptes expéditeurs de l'archive «\u00A0/srv/archives/2025.archbee", 0},
      {"empty base, yes", true, QLBYes, u"Récupérer les comptes expéditeurs de l'archive «\u00A0/srv/archives/2025.archbee", 1},
      {"base with e-mails, no", false, QLBNo, u"vous ne pourrez plus consulter les e-mails déjà envoyés", 1},
      {"base with e-mails, yes", false, QLBYes, u"vous ne pourrez plus consulter les e-mails déjà envoyés", 2},
  };
  TMessagesInstalles boites;
  TMessagesVus& vus = *boites.Messages;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FService->Vide = c.Vide;
    vus.Vus.clear();
    vus.Reponses = {c.Reponse == QLBYes ? KReponseOui : KReponseNon};
    FFrame->btnRecupererComptesPrecedentsClick();
    ASSERT_GE(vus.Vus.size(), 1u);
    EXPECT_NE(vus.Vus[0].Texte.find(c.Question), String::npos) << U8(vus.Vus[0].Texte);
    ASSERT_EQ(FService->Recuperees.size(), c.Recuperees);
    if (c.Reponse == QLBYes) {
      EXPECT_EQ(FService->Recuperees.back(), u"/srv/archives/2025.archbee");
      ASSERT_EQ(vus.Vus.size(), 2u);
      EXPECT_NE(vus.Vus[1].Texte.find(u"ont été récupérés"), String::npos) << U8(vus.Vus[1].Texte);
    } else {
      EXPECT_EQ(vus.Vus.size(), 1u);
    }
  }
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
