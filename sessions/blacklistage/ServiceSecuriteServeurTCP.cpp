/*
 * Exposes the blacklist's settings and lists to remote consoles, checking the administration right
 * before forwarding each call to FBlackListage. Two checks exist: one asks the session the call
 * carries, the other searches the sessions of the caller behind FPair. The second serves the four
 * readers given special authorisations in DeclarerProxies, and the two choices must stay matched.
 * Clearing the blacklist is the one operation that also leaves a journal entry.
 */
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "foundation/I_JournalException.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "serialisation/I_Interlocuteur.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

namespace DetailServiceSecuriteServeurTCP {

const std::vector<String> CategoriesDeblocage{u"HIST", u"SECURITE"};
// Both masks contain 0x100; 0x1000 is added for the three readers that return lists or settings,
// and GetNiveauSecurite goes without it.
constexpr int32_t OptionsLecture = 0x1100;
constexpr int32_t OptionsNiveau = 0x100;
// The sessions a console logs in with.
constexpr uint8_t GenresSessionsAppelant = (1u << static_cast<int>(TypeGenreSession::gsClientExecutable)) |
                                           (1u << static_cast<int>(TypeGenreSession::gsClientHttp));

// Passed to ChercherSessionAppelant as the test of a candidate session. Holding the right is not
// enough: the session must also be authenticated. The extension is fetched first because the next
// test reads the reference it fills.
bool AdministrateurAuthentifie(ISessionUtilisateur* ASession) {
  TRef<IInterface> droit;
  return ASession->TryGetExtension(IDroitAdministrationServeur::IID, droit) &&
         Supports<IDroitAdministrationServeur>(droit) && SessionAuthentifiee(ASession);
}

} // namespace DetailServiceSecuriteServeurTCP

using namespace DetailServiceSecuriteServeurTCP;

// FPair and FSessions serve only the search for the caller's sessions. FBlackListage is used
// without a test and so must not be null, whereas both journals are tested before use.
TServiceSecuriteServeurTCP::TServiceSecuriteServeurTCP(TListeProxiesServicesInvocables* AListeProxies,
                                                       IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                       IInterlocuteur* APair, IGestionSessionsUtilisateurs* ASessions,
                                                       IBlackListageServeurTCP* ABlackListage,
                                                       IAdminJournalEvenement* AJournalEvenements,
                                                       IJournalException* AJournalException)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FPair(APair), FSessions(ASessions),
      FBlackListage(ABlackListage), FJournalEvenements(AJournalEvenements), FJournalException(AJournalException) {}

// The authorisations are set on the description before the proxy is built from it. Methods are
// found by their names as text, so renaming one in the interface means changing it here too: the
// compiler does not check these strings.
void TServiceSecuriteServeurTCP::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceSecuriteServeurTCP>(0));
  for (const char16_t* nom : {u"GetListePostesConnectes", u"GetDatesSaturation", u"GetParametres"})
    info->GetMethodeParNom(nom)->AutorisationsSpeciales = OptionsLecture;
  info->GetMethodeParNom(u"GetNiveauSecurite")->AutorisationsSpeciales = OptionsNiveau;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

// The extension returned is not used: asking for it is the whole check, and it raises when the
// session lacks the right.
void TServiceSecuriteServeurTCP::VerifierAdministrateur() { GetExtensionSession<IDroitAdministrationServeur>(); }

// The search looks only at the session kinds in GenresSessionsAppelant, and its result counts only
// as found or not found: no session is made current, so the code after this check must not rely on
// the current one.
void TServiceSecuriteServeurTCP::VerifierAdministrateurAppelant() {
  VerifierDroit(bool(
      ChercherSessionAppelant(FPair.Get(), FSessions.Get(), GenresSessionsAppelant, &AdministrateurAuthentifie)));
}

// This reader and the next use the check on the carried session, unlike the four that go through
// VerifierAdministrateurAppelant.
bool TServiceSecuriteServeurTCP::GetModePasDeBlackListage() {
  VerifierAdministrateur();
  return FBlackListage->GetModePasDeBlackListage();
}

bool TServiceSecuriteServeurTCP::GetModeBlackListageMachine() {
  VerifierAdministrateur();
  return FBlackListage->GetModeBlackListageMachine();
}

// The check comes before the list is even requested, since the result names the addresses of
// connected peers.
TArrayIPsPosteConnecte TServiceSecuriteServeurTCP::GetListePostesConnectes() {
  VerifierAdministrateurAppelant();
  return FBlackListage->GetListePostesConnectes();
}

TArrayDatesSaturation TServiceSecuriteServeurTCP::GetDatesSaturation() {
  VerifierAdministrateurAppelant();
  return FBlackListage->GetDatesSaturation();
}

int32_t TServiceSecuriteServeurTCP::GetNiveauSecurite() {
  VerifierAdministrateurAppelant();
  return FBlackListage->GetNiveauSecurite();
}

void TServiceSecuriteServeurTCP::GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                                               bool& AGererParInterdiction,
                                               TypeParametreInterdictionApplication& AInterdictionApplication,
                                               TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) {
  // The outputs are reset before the check, so that a refusal or a failure leaves zero, false and
  // empty lists rather than whatever the caller's variables held.
  ANiveauSecurite = 0;
  AFiltrageDesApplications = AGererParInterdiction = AConsistant = false;
  AInterdictionApplication = TypeParametreInterdictionApplication{};
  ABlocsIpBlacklistage = TypeBlocsIpBlacklistage{};
  VerifierAdministrateurAppelant();
  FBlackListage->GetParametres(ANiveauSecurite, AFiltrageDesApplications, AGererParInterdiction,
                               AInterdictionApplication, ABlocsIpBlacklistage, AConsistant);
}

// The writers accept only the right of the session the call carries; the wider search through the
// caller's sessions is kept for reading. A new setter should start with this same check.
void TServiceSecuriteServeurTCP::SetModePasDeBlackListage(bool AValeur) {
  VerifierAdministrateur();
  FBlackListage->SetModePasDeBlackListage(AValeur);
}

void TServiceSecuriteServeurTCP::SetModeBlackListageMachine(bool AValeur) {
  VerifierAdministrateur();
  FBlackListage->SetModeBlackListageMachine(AValeur);
}

void TServiceSecuriteServeurTCP::SetNiveauSecurite(int32_t ANiveauSecurite) {
  VerifierAdministrateur();
  FBlackListage->SetNiveauSecurite(ANiveauSecurite);
}

void TServiceSecuriteServeurTCP::SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) {
  VerifierAdministrateur();
  FBlackListage->SetOptionsSecurite(AFiltrageDesApplications, AGererParInterdiction);
}

void TServiceSecuriteServeurTCP::SetInterdictionApplication(
    const TypeParametreInterdictionApplication& AInterdictionApplication) {
  VerifierAdministrateur();
  FBlackListage->SetInterdictionApplication(AInterdictionApplication);
}

// Expects one list per address kind, in the enumeration's order and sorted by address; nothing is
// sorted or merged here before the lists are handed over.
void TServiceSecuriteServeurTCP::SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocsIpBlacklistage) {
  VerifierAdministrateur();
  FBlackListage->SetBlocsIpBlackListage(ABlocsIpBlacklistage);
}

// Two separate try blocks give the two steps different outcomes: a failed clearing reaches the
// caller, a failed journal entry does not.
void TServiceSecuriteServeurTCP::EffacerBlackList() {
  VerifierAdministrateur();
  try {
    FBlackListage->EffacerBlackList();
  } catch (const std::exception& e) {
    // Raised again with the cause's message in place of %s; leaving here also means that no
    // journal entry claims a clearing that did not happen.
    throw Exception(Res(RS_EchecDeblocageIPSuspendues_S), {MessageException(e)});
  }
  // The list is cleared: a journal that fails is the journal's problem, not
  // the caller's.
  try {
    if (FJournalEvenements) FJournalEvenements->AjouterEvenement(CategoriesDeblocage, 0, Res(RS_DeblocageIPSuspendues));
  } catch (const std::exception& e) {
    if (FJournalException) {
      // The last resort: if recording the journal's failure fails in turn, that error is dropped,
      // because the caller must still see the clearing as done.
      try {
        FJournalException->JournaliserException(e, u"IServiceSecuriteServeurTCP.EffacerBlackList");
      } catch (...) {
      }
    }
  }
}

} // namespace Quorlin
