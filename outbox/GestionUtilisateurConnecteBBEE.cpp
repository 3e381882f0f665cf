/*
 * Holds the address and mail key that belong to the token of the call being served, and loads them
 * only when a getter first asks. SetJeton drops what was held and notes the new token; the getters
 * go through Charger, which checks the token against the caller's connection and then unwraps the
 * key. GetEtat and SetEtat carry only the token and the loaded flag, so a saved state holds no
 * key.
 */
#include "outbox/GestionUtilisateurConnecteBBEE.h"

#include "outbox/TablesBBEE.h"
#include "outbox/UtilitaireBBBE.h"
#include "platform/crypto/Crypto.h"

namespace Quorlin {

TGUID IdConnexionAppelanteBBEE(IAccesseurLectureSessionCourante* ASessions) {
  if (!ASessions) return TGUID();
  TRef<ISessionUtilisateur> session = ASessions->GetSessionCourante();
  if (!session || !session->EstValide()) return TGUID();
  // The application's own session serves no remote caller.
  if (session->GetIdSession().EstVide()) return TGUID();
  return session->GetIdInterlocuteur();
}

TGestionUtilisateurConnecteBBEE::TGestionUtilisateurConnecteBBEE(TBaseXiBBEE* ABaseXi, IGestionJetonsLoginBBEE* AJetons,
                                                                 IAccesseurLectureSessionCourante* ASessions)
    : FBaseXi(ABaseXi), FJetons(AJetons), FSessions(ASessions) {}

TGestionUtilisateurConnecteBBEE::~TGestionUtilisateurConnecteBBEE() { Oublier(); }

TypeLoginOffusque TGestionUtilisateurConnecteBBEE::GetAdresseExpediteur() {
  Charger();
  return FAdresse;
}

TBytes TGestionUtilisateurConnecteBBEE::GetCleChiffrement() {
  Charger();
  return FCleChiffrement;
}

void TGestionUtilisateurConnecteBBEE::SetEtat(const TypeEtatUtilisateurConnecteBBEE& AEtat) {
  // The loaded values stay only for the token they were loaded for.
  if (AEtat.Jeton != FJeton || !AEtat.Charge) Oublier();
  FJeton = AEtat.Jeton;
  // Example: 7 is loaded, a nested call sets 9, then {7, true} is restored. 9 differs from 7, so
  // the key is wiped and the flag ends false; the next getter loads 7 again.
  FCharge = AEtat.Charge && !FCleChiffrement.empty();
}

void TGestionUtilisateurConnecteBBEE::SetJeton(TypeJetonLoginBBEE AJeton) {
  Oublier();
  FJeton = AJeton;
  FCharge = false;
}

// The base's service lock: its calls and its services' own work are served
// one at a time.
void TGestionUtilisateurConnecteBBEE::Verrouiller() { FBaseXi->VerrouServices().lock(); }
void TGestionUtilisateurConnecteBBEE::Deverrouiller() { FBaseXi->VerrouServices().unlock(); }

void TGestionUtilisateurConnecteBBEE::Oublier() {
  // Wiped before clear(), which resets the size but can leave the bytes in memory.
  EffacerSecret(FCleChiffrement.data(), FCleChiffrement.size());
  FCleChiffrement.clear();
  FAdresse = TypeLoginOffusque{};
  FCleRecuperation = TypeMotDePasseOffusque{};
  FDateLogin = 0;
}

void TGestionUtilisateurConnecteBBEE::Charger() {
  if (FCharge) return;
  TypeInfosUtilisateurConnecteBBEE infos;
  const TGUID connexion = IdConnexionAppelanteBBEE(FSessions.Get());
  if (FJeton == 0 || connexion.EstVide() || !FJetons->GetInfosUtilisateur(FJeton, connexion, infos))
    LeverAccesEmailsInterdit();
  Oublier();
  FAdresse = infos.AdresseExpediteur;
  FCleRecuperation = infos.CleRecuperation;
  FDateLogin = infos.DateLogin;
  // The key's row is found by the sender's number and the text fingerprint of the derivation; the
  // same derivation then unwraps the stored key.
  const uint32_t expediteur = FBaseXi->Expediteurs()->ChercherParAdresse(FAdresse);
  const TypeDerivationSecretBBBE derivation = TUtilitaireBBBE::Deriver(FCleRecuperation, FAdresse);
  const uint32_t numeroCle =
      FBaseXi->ClesChiffrement()->ChercherCle(expediteur, TUtilitaireBBBE::EmpreinteEnTexte(derivation));
  const TypeCleChiffrement cle = FBaseXi->ClesChiffrement()->Get(numeroCle);
  FCleChiffrement = TUtilitaireBBBE::DesoffusquerCleChiffrement(derivation, cle.CleChiffrement);
  // Set last, so an exception on the way leaves the next getter to load again.
  FCharge = true;
}

} // namespace Quorlin
