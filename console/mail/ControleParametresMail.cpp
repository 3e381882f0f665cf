/*
 * Checks the sending settings before mail leaves and asks the user to confirm outside recipients.
 * Both checks read the storage from the extension dictionary and open its editor when something is
 * missing. One reports a refusal by exception, the other by returning false.
 */
#include "console/mail/ControleParametresMail.h"

#include "application/MessageSimple.h"
#include "console/mail/EditeurParametresEMails.h"
#include "foundation/DictionnaireExtensions.h"
#include "mail/settings/StockageParametresInternet.h"
#include "platform/rtl/Format.h"

#include <mutex>

namespace Quorlin {

namespace {

constexpr uint8_t KGenreConfirmation = 5;
constexpr uint16_t KBoutonsOkAnnuler = 12;

TRef<IStockageParametresInternet> Stockage() {
  return TSingletonDictionnaireExtensions::GetExtension<IStockageParametresInternet>(false);
}

bool ParametresIncomplets(IStockageParametresInternet* AStockage) {
  TypeParametresSmtp parametres;
  AStockage->GetParametresSmtp(parametres);
  return parametres.ParametresIncomplets();
}

std::mutex VerrouDomaines;
std::vector<String>& Domaines() {
  static std::vector<String> d;
  return d;
}

} // namespace

TypeParametresEmail& ControlerParametresEnvoiMail(TypeParametresEmail& AParametres) {
  TRef<IStockageParametresInternet> stockage = Stockage();
  bool editer = false;
  String raison;
  if (ParametresIncomplets(stockage.Get())) {
    editer = true;
    raison = Res(RS_ParametresSmtpIncomplets);
  } else if (stockage->ActualiserJetons(true) == sajActualisationImpossible) {
    raison = Res(RS_ActualisationJetonsOAuthEchouee);
    AfficherMessageErreur(raison);
    editer = true;
  }
  if (editer && !TDemandeParametresInternet::EditerParametres(stockage.Get(), false, nullptr)) throw EAbort(raison);
  stockage->GetParametresEmail(AParametres);
  return AParametres;
}

bool TUtilitaireMailSMTP::VerificationParamSMTP() {
  TRef<IStockageParametresInternet> stockage = Stockage();
  TypeParametresSmtp parametres;
  stockage->GetParametresSmtp(parametres);
  // When the server does the sending, incomplete settings on this side do not matter.
  if (parametres.ComptesExpediteur.EnvoyerSurLeServeur || !parametres.ParametresIncomplets()) return true;
  // Reads the storage afresh at each call, because the editor may have changed it since.
  auto verifier = [&] {
    if (!ParametresIncomplets(stockage.Get())) return true;
    AfficherMessageErreur(Res(RS_CompleterParametresMessagerie));
    return false;
  };
  if (verifier()) return true;
  // Ends only when the settings are complete or the user leaves the editor without accepting; each
  // incomplete attempt shows the message again.
  for (;;) {
    if (!TDemandeParametresInternet::EditerParametres(stockage.Get(), false, nullptr)) return false;
    if (verifier()) return true;
  }
}

const std::vector<String>& DomainesMailEditeur() {
  std::lock_guard<std::mutex> verrou(VerrouDomaines);
  return Domaines();
}

void DefinirDomainesMailEditeur(const std::vector<String>& ADomaines) {
  std::lock_guard<std::mutex> verrou(VerrouDomaines);
  Domaines() = ADomaines;
}

bool TProtectionEnvoiCasParCas::ConfirmerEnvoiHorsDomaines(const std::vector<String>& AAdresses) {
  String liste;
  // The separator precedes every address but the first, as in "a, b, c".
  for (const String& a : AAdresses) liste += (liste.empty() ? u"" : u", ") + a;
  // Only the OK answer lets the batch go; any other one counts as a refusal.
  return AfficherMessageSimple(true, Format(Res(RS_ConfirmerEnvoiAdresses_S), {liste}),
                               Res(RS_ConfirmationEnvoiHorsEditeur), KGenreConfirmation, KBoutonsOkAnnuler, nullptr,
                               false, true, 0, 0) == KReponseOk;
}

TRef<IProtectionEnvoi> TInstanciateurProtectionEnvoiCasParCas::CreerProtection() {
  return TRef<IProtectionEnvoi>(Nouveau<TProtectionEnvoiCasParCas>(FDomaines));
}

} // namespace Quorlin
