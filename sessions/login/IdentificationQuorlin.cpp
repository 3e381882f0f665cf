#include "sessions/login/IdentificationQuorlin.h"

#include "application/PersistanceParametresApplicatif.h"
#include "foundation/EntitesSgml.h"
#include "foundation/XMLUtils.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Guid.h"
#include "security/Chiffreur.h"

namespace Quorlin {

namespace detail_identification_quorlin {

constexpr size_t TailleBlocSHA256 = 64;
constexpr size_t TailleSHA256 = 32;

void HacherSHA256EnDeux(const uint8_t* ABloc, const uint8_t* ASuite, size_t ALongueurSuite, uint8_t* ASortie) {
  TEmpreinteEnCours empreinte(ResoudreHandleBCrypt(BCRYPT_SHA256_ALG_HANDLE));
  empreinte.Ajouter(ABloc, TailleBlocSHA256);
  empreinte.Ajouter(ASuite, ALongueurSuite);
  empreinte.Terminer(ASortie, TailleSHA256);
}

} // namespace detail_identification_quorlin

TBytes HmacSHA256(const TBytes& ACle, const TBytes& AMessage) {
  using namespace detail_identification_quorlin;
  uint8_t cle[TailleBlocSHA256] = {};
  if (ACle.size() > TailleBlocSHA256) {
    const TBytes h = HacherSHA256(ACle);
    std::copy(h.begin(), h.end(), cle);
  } else {
    std::copy(ACle.begin(), ACle.end(), cle);
  }
  uint8_t bloc[TailleBlocSHA256];
  for (size_t i = 0; i < TailleBlocSHA256; ++i) bloc[i] = cle[i] ^ 0x36;
  uint8_t interieur[TailleSHA256];
  HacherSHA256EnDeux(bloc, AMessage.data(), AMessage.size(), interieur);
  for (size_t i = 0; i < TailleBlocSHA256; ++i) bloc[i] = cle[i] ^ 0x5c;
  TBytes resultat(TailleSHA256);
  HacherSHA256EnDeux(bloc, interieur, sizeof interieur, resultat.data());
  EffacerSecret(cle, sizeof cle);
  EffacerSecret(bloc, sizeof bloc);
  return resultat;
}

TypeSecretAuthentification CreerSecretLeurre(const TBytes& ACle, const TBytes& AEmpreinteEmpreinteLogin) {
  const TBytes code = HmacSHA256(ACle, AEmpreinteEmpreinteLogin);
  TypeSecretAuthentification secret;
  secret.Initialiser();
  secret.StatutMDP_ = TypeStatutMotDePasse::SMDP_Personnalise;
  secret.Alea_ = TypeMotDePasseOffusque::Create(TGUID::DepuisOctets(code.data()).EnChaine());
  // Looks like any fingerprint; reaching it would take a preimage of SHA-256.
  TBytes hasard(32);
  RemplirAleatoireCrypto(hasard.data(), hasard.size());
  secret.EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(OctetsVersHexa(hasard, true));
  secret.MotDePasseInitial_ = TypeMotDePasseOffusque::Create(u"◌◌◌◌◌");
  return secret;
}

TSourceCleLeurreIdentification::TSourceCleLeurreIdentification(IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  // Settled at start-up, on the thread that owns the settings.
  FCle = LireCle();
  if (FCle.size() != TailleCleLeurreIdentification) {
    FCle.assign(TailleCleLeurreIdentification, 0);
    RemplirAleatoireCrypto(FCle.data(), FCle.size());
    EnregistrerCle();
  }
}

TSourceCleLeurreIdentification::~TSourceCleLeurreIdentification() {
  if (!FCle.empty()) EffacerSecret(FCle.data(), FCle.size());
}

TBytes TSourceCleLeurreIdentification::GetCle() { return FCle; }

TBytes TSourceCleLeurreIdentification::LireCle() {
  if (!FPersistance) return {};
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // A key in the shared document would be everyone's.
  if (!FPersistance->AtteindreNoeud(NomSection, section, modele, version) || modele) return {};
  TBytes brouille, cle;
  if (!TryHexaVersOctets(TXMLUtils::ValeurTexte(section, NomElementCle, u""), brouille) ||
      !TenterDesoffusquerOctets(brouille, cle))
    return {};
  return cle;
}

void TSourceCleLeurreIdentification::EnregistrerCle() {
  if (!FPersistance) return;
  try {
    TNoeudXml section = FPersistance->AjouterNoeud(NomSection, 1, true);
    if (!section) return;
    TXMLUtils::AjouterNoeudTexte(section, NomElementCle, OctetsVersHexa(ObfusquerOctets(FCle), true));
    FPersistance->EcrireFichier();
  } catch (const Exception&) {
    // The key still serves this process; the next start draws another one.
  }
}

} // namespace Quorlin
