// The metadata verifier over the controller's manager of downloaded files:
// pending, then the outcome and its file for ten minutes; a second question
// before the outcome subscribes again and one outcome answers both; only
// web addresses are fetched; a destroyed verifier leaves no listener.
#include "sessions/delegation/VerificateurMetadata.h"

#include "application/FournisseurFichierTemporaireApplicatif.h"
#include "application/tests/DossierFixeEssai.h"
#include "platform/http/ClientHttp.h"
#include "tests/support/Support.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace VerificateurMetadataTest {

using namespace Quorlin;
namespace fs = std::filesystem;

// The real manager, its listeners counted.
class TGestionnaireCompte : public TImplemente<TObjetInterfacable, IGestionnaireMiseAjourFichiers> {
  QL_CLASSE(TGestionnaireCompte, TObjetInterfacable)
public:
  // The calls are passed on to the real manager, which this object keeps alive through its
  // reference; only requests and listeners are noted on the way.
  explicit TGestionnaireCompte(TGestionnaireMiseAJourFichiers* AReel) : Reel(AReel) {}
  void AjouterFichier(const TGUID& AId, const String& ANom, const String& AEnregistrement, const String& AOrigine,
                      const std::vector<String>& APool, bool AChiffrer, bool ATracer) override {
    Reel->AjouterFichier(AId, ANom, AEnregistrement, AOrigine, APool, AChiffrer, ATracer);
    // One entry per request, holding its addresses, so the tests can tell a new fetch from an
    // answer taken from a kept outcome.
    Demandes.push_back(APool);
  }
  void SupprimerFichier(const TGUID& AId) override { Reel->SupprimerFichier(AId); }
  void AjouterUrlTelechargement(const TGUID& AId, const String& AUrl) override { Reel->AjouterUrlTelechargement(AId, AUrl); }
  void ModifierPoolUrlTelechargement(const TGUID& AId, const std::vector<String>& APool) override {
    Reel->ModifierPoolUrlTelechargement(AId, APool);
  }
  String GetCheminFichier(const TGUID& AId) override { return Reel->GetCheminFichier(AId); }
  TBytes GetContenuDechiffre(const TGUID& AId) override { return Reel->GetContenuDechiffre(AId); }
  void ForcerTelechargement(const TGUID& AId) override { Reel->ForcerTelechargement(AId); }
  bool Abonner(INotifMiseAJourFichier* AAbonne) override {
    Abonnes.insert(AAbonne);
    return Reel->Abonner(AAbonne);
  }
  bool Desabonner(INotifMiseAJourFichier* AAbonne) override {
    Abonnes.erase(AAbonne);
    return Reel->Desabonner(AAbonne);
  }

  TRef<TGestionnaireMiseAJourFichiers> Reel;
  // Raw pointers used as marks and not as owners: a listener is added on Abonner and removed on
  // Desabonner, and a pointer subscribed twice counts once.
  std::set<INotifMiseAJourFichier*> Abonnes;
  std::vector<std::vector<String>> Demandes;
};

// Members are destroyed in reverse order: the verifier goes first, then the manager and the
// temporary files, and the folder they work in goes last. Keep that order when adding a member.
struct TVerificateurServi {
  QuorlinTest::TDossierTemporaire Dossier;
  int64_t Maintenant = 5000000;
  TRef<TFournisseurFichierTemporaireApplicatif> Temporaires;
  TRef<TGestionnaireCompte> Gestionnaire;
  TRef<TVerificateurMetadata> Verificateur;

  TVerificateurServi() {
    TRef<IDossierSpecial> dossiers(Nouveau<EssaiDossiers::TDossierFixeEssai>(Dossier.CheminChaine()));
    Temporaires = TRef<TFournisseurFichierTemporaireApplicatif>(
        Nouveau<TFournisseurFichierTemporaireApplicatif>(dossiers.Get(), 0, false));
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = u"Essai";
    TRef<TGestionnaireMiseAJourFichiers> reel(Nouveau<TGestionnaireMiseAJourFichiers>(
        std::make_unique<TSessionClientsHttp>(info), nullptr, TBytes(32, 1), TBytes(16, 2),
        Dossier.CheminChaine() + u"/telechargements"));
    Gestionnaire = TRef<TGestionnaireCompte>(Nouveau<TGestionnaireCompte>(reel.Get()));
    // The clock reads Maintenant through this, so the tests move time by changing the field, and
    // the structure must stay where it was built.
    Verificateur = TRef<TVerificateurMetadata>(Nouveau<TVerificateurMetadata>(
        nullptr, Gestionnaire.Get(), Temporaires.Get(), [this] { return Maintenant; }));
  }

  // What the download service hands the manager for that address.
  void Arrivee(const String& AUrl, const std::string& AContenu) {
    const std::string chemin = U8(Dossier.CheminChaine()) + "/arrive.xml";
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the manager is handed the path.
    std::ofstream(chemin, std::ios::binary) << AContenu;
    Gestionnaire->Reel->TraiterResultats({{IdentifiantUrlMetadata(AUrl), U(chemin), false, String()}});
  }
  // A failed result: no path, the failure flag set and a message.
  void Echec(const String& AUrl) {
    Gestionnaire->Reel->TraiterResultats({{IdentifiantUrlMetadata(AUrl), String(), true, u"refusé"}});
  }
  // The return value says whether an outcome is known, not whether it is good: a failure returns
  // true with ASucces false, and a pending check returns false.
  bool Verifier(const String& AUrl, bool& ASucces, String& AFichier) {
    return Verificateur->VerifierMetadata(AUrl, ASucces, AFichier);
  }
};

// A file that cannot be opened reads as an empty string.
std::string ContenuFichier(const String& AChemin) {
  std::ifstream f(U8(AChemin), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Loopback addresses nobody listens on: the download service's own attempts
// stay on this machine and fail at once.
const String UrlIdp = u"https://127.0.0.1:9/metadata";

TEST(VerificateurMetadata, PendingThenTheOutcomeForTenMinutes) {
  TVerificateurServi v;
  // Both outputs start with values a pending answer must replace, so the checks below prove they
  // are written.
  bool succes = true;
  String fichier = u"x";
  EXPECT_FALSE(v.Verifier(UrlIdp, succes, fichier));
  EXPECT_FALSE(succes);
  EXPECT_EQ(fichier, u"");
  // Asked again before the outcome: a second subscription.
  EXPECT_FALSE(v.Verifier(UrlIdp, succes, fichier));
  EXPECT_EQ(v.Verificateur->NombreAbonnements(), 2u);
  ASSERT_EQ(v.Gestionnaire->Demandes.size(), 2u);
  // The address is handed over as it was asked, alone in its pool.
  EXPECT_EQ(v.Gestionnaire->Demandes[0], std::vector<String>{UrlIdp});

  v.Arrivee(UrlIdp, "<EntityDescriptor/>");
  EXPECT_EQ(v.Verificateur->NombreAbonnements(), 0u);
  EXPECT_TRUE(v.Gestionnaire->Abonnes.empty());
  ASSERT_TRUE(v.Verifier(UrlIdp, succes, fichier));
  EXPECT_TRUE(succes);
  EXPECT_EQ(ContenuFichier(fichier), "<EntityDescriptor/>");
  // The path is kept because the expired call below overwrites fichier, and the old file must then
  // be gone.
  const String telecharge = fichier;

  // The outcome was recorded at 5000000 and the clock has not moved since. At exactly the duration
  // it still holds; one millisecond later the same question drops it, deletes its file and
  // subscribes again.
  v.Maintenant += DureeResultatMetadataMs;
  EXPECT_TRUE(v.Verifier(UrlIdp, succes, fichier));  // still within the ten minutes
  v.Maintenant += 1;
  EXPECT_FALSE(v.Verifier(UrlIdp, succes, fichier));  // expired: fetched anew
  EXPECT_FALSE(fs::exists(U8(telecharge)));
  EXPECT_EQ(v.Verificateur->NombreResultats(), 0u);
  EXPECT_EQ(v.Verificateur->NombreAbonnements(), 1u);
}

TEST(VerificateurMetadata, FailuresOtherAddressesAndSchemes) {
  TVerificateurServi v;
  bool succes = true;
  String fichier;
  // Differs from UrlIdp by the case of one letter in the path. Paths are case-sensitive, so the
  // two need separate identifiers and separate outcomes.
  const String majuscules = u"https://127.0.0.1:9/Metadata";
  EXPECT_NE(IdentifiantUrlMetadata(UrlIdp), IdentifiantUrlMetadata(majuscules));
  EXPECT_FALSE(v.Verifier(UrlIdp, succes, fichier));
  EXPECT_FALSE(v.Verifier(majuscules, succes, fichier));
  // The outcome of one address leaves the other pending.
  v.Echec(UrlIdp);
  EXPECT_EQ(v.Verificateur->NombreAbonnements(), 1u);
  ASSERT_TRUE(v.Verifier(UrlIdp, succes, fichier));
  EXPECT_FALSE(succes);
  EXPECT_FALSE(v.Verifier(majuscules, succes, fichier));

  // Nothing but the web is fetched for the console.
  for (const char16_t* url : {u"file:///etc/shadow", u"ftp://127.0.0.1/md", u"gopher://x", u""}) {
    SCOPED_TRACE(U8(String(url)));
    // Set back to true each time round, or the false left by the previous address would satisfy
    // the check.
    succes = true;
    // A refused scheme is answered at once as a known failure and does not stay pending.
    EXPECT_TRUE(v.Verifier(url, succes, fichier));
    EXPECT_FALSE(succes);
  }
  // The three requests are the first question for each address and the repeated one for the
  // address still pending. The question answered from the kept failure and the four refused
  // addresses add none.
  EXPECT_EQ(v.Gestionnaire->Demandes.size(), 3u);
}

// Leaves the verifier with one check pending and one outcome kept, so its destruction has both a
// listener to withdraw and a file to delete.
TEST(VerificateurMetadata, ADestroyedVerifierLeavesNoListener) {
  TVerificateurServi v;
  bool succes = false;
  String fichier;
  v.Verifier(UrlIdp, succes, fichier);
  v.Verifier(u"https://127.0.0.2:9/md", succes, fichier);
  v.Arrivee(u"https://127.0.0.2:9/md", "<EntityDescriptor/>");
  ASSERT_TRUE(v.Verifier(u"https://127.0.0.2:9/md", succes, fichier));
  ASSERT_TRUE(succes);
  EXPECT_EQ(v.Gestionnaire->Abonnes.size(), 1u);
  // Drops the fixture's reference to the verifier while the manager stays alive to be inspected.
  v.Verificateur = nullptr;
  EXPECT_TRUE(v.Gestionnaire->Abonnes.empty());
  EXPECT_FALSE(fs::exists(U8(fichier)));
  // A late outcome reaches nobody.
  v.Arrivee(UrlIdp, "<EntityDescriptor/>");
}

// Neither the downloads under way nor the outcomes kept grow without end.
TEST(VerificateurMetadata, PendingAndOutcomesAreBounded) {
  TVerificateurServi v;
  bool succes = true;
  String fichier;
  // Distinct addresses, so the limit is reached with as many separate checks and not with repeated
  // questions about one.
  for (size_t i = 0; i < NombreMaxVerificationsMetadata; ++i)
    ASSERT_FALSE(v.Verifier(u"https://127.0.0.1:9/" + IntToStr(int32_t(i)), succes, fichier));
  // With no room left, the extra address gets an immediate failure instead of waiting, and the
  // count of subscriptions stays at the limit.
  EXPECT_TRUE(v.Verifier(u"https://127.0.0.1:9/encore", succes, fichier));
  EXPECT_FALSE(succes);
  EXPECT_EQ(v.Verificateur->NombreAbonnements(), NombreMaxVerificationsMetadata);

  // The bound is included, which records one outcome more than may be kept.
  for (size_t i = 0; i <= NombreMaxVerificationsMetadata; ++i) {
    // The clock advances before each recording so that the outcomes differ in age, and number 0 is
    // plainly the oldest.
    v.Maintenant += 1;
    v.Verificateur->EnregistrerResultat(IdentifiantUrlMetadata(u"https://127.0.0.1:9/" + IntToStr(int32_t(i))), true);
  }
  EXPECT_EQ(v.Verificateur->NombreResultats(), NombreMaxVerificationsMetadata);
  // The oldest outcome made room for the newest.
  EXPECT_FALSE(v.Verifier(u"https://127.0.0.1:9/0", succes, fichier));
  // Number 1 still answers from its kept outcome, so just one was given up.
  EXPECT_TRUE(v.Verifier(u"https://127.0.0.1:9/1", succes, fichier));
}

} // namespace VerificateurMetadataTest
