/*
 * Checks how the controller fills its own application session, and how a caller's interface
 * languages travel with a call. The language tests write the annex data to bytes, read them back
 * as a transaction, and let that transaction change the serving thread's languages between Debuter
 * and Terminer. The thread's language list and the process environment are shared state, so the
 * tests put back what they change.
 */
#include "common/foundation/InformationApplication.h"
#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "login/sessions/PreferencesLinguistiques.h"
#include "login/sessions/RemplisseursSessionsControleur.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/rights/Droits.h"
#include "tests/support/Support.h"

#include <cstdlib>
#include <memory>
#include <thread>

using namespace Quorlin;

namespace SessionsEtLanguesTest {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TEST(RemplisseursSessionsControleur, LaSessionApplicativeRecoitTousLesDroitsDuControleur) {
  TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2));
  TRef<IGestionSessionsUtilisateurs> sessions(
      Nouveau<TGestionSessionsUtilisateurs>(information.Get(), nullptr, nullptr, 0, nullptr));
  TRef<TInstanciateurQuiApplication> instanciateur(Nouveau<TInstanciateurQuiApplication>(information.Get()));
  TRef<TRemplisseurSessionApplicative> remplisseur(Nouveau<TRemplisseurSessionApplicative>());
  EXPECT_FALSE(instanciateur->EstConcernePar(TypeGenreSession::gsClientExecutable, TGUID(), nullptr, 0, 1));
  // Both are registered before the session is created, so that they can take part in making it.
  sessions->AjouterInstanciateurQui(instanciateur.Get());
  sessions->AjouterRemplisseurSession(remplisseur.Get());
  sessions->CreerSessionApplicative();
  TRef<ISessionUtilisateur> session = sessions->GetAccesseurSessionCourante()->GetSessionCourante();
  ASSERT_TRUE(session);
  ASSERT_TRUE(remplisseur->EstConcerne(session.Get()));
  // Each right is looked up by its interface identifier, and a failure prints the one that is
  // missing.
  for (const TGUID& droit : {IDroitGestionServeur::IID, IDroitGestionSecuriteUTI::IID,
                             IDroitAdministrationUtilisateurs::IID, IDroitBEE::IID,
                             IDroitGestionNotifsApplicatives::IID, IDroitsImportExportBaseProduit::IID}) {
    TRef<IInterface> extension;
    EXPECT_TRUE(session->TryGetExtension(droit, extension)) << U8(droit.EnChaine());
  }
  sessions->ChangerSessionCourante(nullptr, 0);
  sessions->Finaliser();
}

// The thread's own languages are put back after each test.
class PreferencesLinguistiques : public ::testing::Test {
protected:
  // Saves the thread's own list, not the effective one: an empty list must come back empty, not as
  // the environment's languages.
  void SetUp() override { FSauvees = GetLanguesInterfaceThreadPropres(); }
  void TearDown() override { SetLanguesInterfaceThread(FSauvees); }

  static TBytes Ecrire(int32_t AAutorisations) {
    TBytesStream flux;
    // The formatter writes into flux through a pointer, so flux is declared first and destroyed
    // last.
    TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<TGestionDonneesAnnexesPreferencesLinguistiques> annexe(Nouveau<TGestionDonneesAnnexesPreferencesLinguistiques>());
    annexe->EcrireDonneesAnnexes(f.get(), AAutorisations);
    return flux.Bytes();
  }
  static TRef<ITransactionBackendServices> Lire(const TBytes& AOctets, int32_t AAutorisations) {
    TBytesStream flux;
    flux.Write(AOctets.data(), static_cast<int64_t>(AOctets.size()));
    // Writing leaves the position at the end; without this the reader would find nothing.
    flux.SetPosition(0);
    TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<TGestionDonneesAnnexesPreferencesLinguistiques> annexe(Nouveau<TGestionDonneesAnnexesPreferencesLinguistiques>());
    return annexe->LireDonneesAnnexes(f.get(), AAutorisations);
  }
  static TypeLanguesInterface Recues(const TBytes& AOctets) {
    TRef<ITransactionBackendServices> t = Lire(AOctets, 0);
    auto* p = dynamic_cast<TTransactionBackendServicesPreferencesLinguistiques*>(t.Get());
    // 0xFFFF marks a missing or different transaction, so that it cannot pass for an empty list.
    return p ? p->LanguesRecues : TypeLanguesInterface{0xFFFF};
  }

private:
  TypeLanguesInterface FSauvees;
};

TEST_F(PreferencesLinguistiques, LAppelantEnvoieSesLanguesEtSinonCellesDeSonEnvironnement) {
  SetLanguesInterfaceThread({0x0409, 0x040C});
  // Each language is followed by its neutral form, the low ten bits: 0x0409 gives 0x0009 and
  // 0x040C gives 0x000C.
  EXPECT_EQ(Recues(Ecrire(0)), (TypeLanguesInterface{0x0409, 0x0009, 0x040C, 0x000C}));
  // With the option that leaves annex data out, nothing travels.
  EXPECT_TRUE(Ecrire(AutorisationSansDonneesAnnexesBase).empty());
  EXPECT_FALSE(Lire(Ecrire(0), AutorisationSansDonneesAnnexesBase));

  // A thread with no preference of its own speaks the environment's
  // language, then its neutral language, on a thread of its own.
  TypeLanguesInterface envoyees;
  const char* lang = std::getenv("LANG");
  const std::string ancienLang = lang ? lang : "";
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  const char* messages = std::getenv("LC_MESSAGES");
  const char* tout = std::getenv("LC_ALL");
  // Copied before the variables are removed, since the pointers from getenv may not survive a
  // change to the environment. LC_ALL, LC_MESSAGES and LANGUAGE would otherwise take precedence
  // over LANG.
  const std::string ancienMessages = messages ? messages : "", ancienTout = tout ? tout : "";
  ::unsetenv("LC_MESSAGES");
  ::unsetenv("LC_ALL");
  const char* langage = std::getenv("LANGUAGE");
  const std::string ancienLangage = langage ? langage : "";
  ::unsetenv("LANGUAGE");
  // A new thread starts without a list of its own. It is joined before the environment is
  // restored, so it reads the values set above.
  std::thread([&] { envoyees = Recues(Ecrire(0)); }).join();
  auto remettre = [](const char* ANom, const std::string& AValeur) {
    if (AValeur.empty()) ::unsetenv(ANom);
    else ::setenv(ANom, AValeur.c_str(), 1);
  };
  remettre("LANG", ancienLang);
  remettre("LC_MESSAGES", ancienMessages);
  remettre("LC_ALL", ancienTout);
  remettre("LANGUAGE", ancienLangage);
  // 1036 is 0x040C, French for France, and 12 is 0x000C, neutral French.
  EXPECT_EQ(envoyees, (TypeLanguesInterface{1036, 12}));
}

TEST_F(PreferencesLinguistiques, LeThreadServantParleLaLangueDeLAppelPuisRetrouveLaSienne) {
  struct TCas {
    TypeLanguesInterface Propres;  // the serving thread's own list before the call
  };
  for (const TCas& c : {TCas{{}}, TCas{{0x0407}}}) {
    SetLanguesInterfaceThread({0x0C0A});
    const TBytes octets = Ecrire(0);
    // One thread plays both sides: the bytes hold the caller's language, and from here on the
    // thread has the server's own list.
    SetLanguesInterfaceThread(c.Propres);
    TRef<ITransactionBackendServices> t = Lire(octets, 0);
    ASSERT_TRUE(t);
    t->Debuter(nullptr);
    // The caller's list replaces the thread's own: 0x0407 does not appear in the second case.
    EXPECT_EQ(GetLanguesInterfaceThread(), (TypeLanguesInterface{0x0C0A, 0x000A}));
    t->Terminer(false);
    EXPECT_EQ(GetLanguesInterfaceThreadPropres(), c.Propres);
  }
}

TEST_F(PreferencesLinguistiques, UnPairQuiAnnonceTropDeLanguesEstRefuse) {
  for (uint32_t nombre : {64u, 65u, 0xFFFFFFFFu}) {
    TBytesStream flux;
    TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireCardinal(nombre);
    // At most 64 words are written, so for 65 and 0xFFFFFFFF the refusal must come from the
    // announced count, before the list is read.
    for (uint32_t i = 0; i < std::min<uint32_t>(nombre, 64); ++i) f->EcrireWord(0x040C);
    const String message = QuorlinTest::MessageDe([&] { Lire(flux.Bytes(), 0); });
    // The wider cast keeps the largest count positive in the expected text: 4294967295, not -1.
    if (nombre <= NombreMaxLanguesAnnexe) EXPECT_EQ(message, u"");
    else EXPECT_EQ(message, u"Trop de langues reçues (" + IntToStr(static_cast<int64_t>(nombre)) + u")");
  }
}

} // namespace SessionsEtLanguesTest
