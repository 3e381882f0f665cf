#include "sessions/login/IdentificationQuorlin.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/EntitesSgml.h"
#include "foundation/Temps.h"
#include "foundation/XMLUtils.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Guid.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"

#include <algorithm>

namespace Quorlin {

namespace detail_identification_quorlin {

constexpr size_t TailleBlocSHA256 = 64;

} // namespace detail_identification_quorlin

TBytes HmacSHA256(const TBytes& ACle, const TBytes& AMessage) {
  using detail_identification_quorlin::TailleBlocSHA256;
  // Through the thread's SHA-256 context: no allocation on the login path
  // for the usual short messages.
  uint8_t cle[TailleBlocSHA256] = {};
  if (ACle.size() > TailleBlocSHA256) {
    TEmpreinteSHA256 h;
    HacherSHA256Dans(ACle.data(), ACle.size(), h);
    std::copy(h.begin(), h.end(), cle);
  } else {
    std::copy(ACle.begin(), ACle.end(), cle);
  }
  uint8_t court[TailleBlocSHA256 * 2];
  std::vector<uint8_t> long_;
  uint8_t* tampon = court;
  if (AMessage.size() > TailleBlocSHA256) {
    long_.resize(TailleBlocSHA256 + AMessage.size());
    tampon = long_.data();
  }
  for (size_t i = 0; i < TailleBlocSHA256; ++i) tampon[i] = cle[i] ^ 0x36;
  std::copy(AMessage.begin(), AMessage.end(), tampon + TailleBlocSHA256);
  TEmpreinteSHA256 interieur;
  HacherSHA256Dans(tampon, TailleBlocSHA256 + AMessage.size(), interieur);
  for (size_t i = 0; i < TailleBlocSHA256; ++i) tampon[i] = cle[i] ^ 0x5c;
  std::copy(interieur.begin(), interieur.end(), tampon + TailleBlocSHA256);
  TEmpreinteSHA256 resultat;
  HacherSHA256Dans(tampon, TailleBlocSHA256 + interieur.size(), resultat);
  EffacerSecret(cle, sizeof cle);
  EffacerSecret(tampon, TailleBlocSHA256 + std::max(AMessage.size(), interieur.size()));
  return TBytes(resultat.begin(), resultat.end());
}

TypeSecretAuthentification CreerSecretLeurre(const TBytes& ACle, const TBytes& AEmpreinteEmpreinteLogin) {
  const TBytes code = HmacSHA256(ACle, AEmpreinteEmpreinteLogin);
  // Filled field by field: the fewer values scrambled, the closer an
  // unknown login's answer comes to a known one's in time.
  TypeSecretAuthentification secret;
  secret.StatutMDP_ = TypeStatutMotDePasse::SMDP_Personnalise;
  secret.Alea_ = TypeMotDePasseOffusque::Create(TGUID::DepuisOctets(code.data()).EnChaine());
  // Looks like any fingerprint; reaching it would take the key, then a
  // preimage of SHA-256.  Keyed apart from the salt.
  TBytes message(AEmpreinteEmpreinteLogin);
  message.push_back(0x01);
  secret.EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(OctetsVersHexa(HmacSHA256(ACle, message), true));
  secret.MotDePasseInitial_ = TypeMotDePasseOffusque::Create(u"◌◌◌◌◌");
  secret.Login = TypeLoginOffusque::Create(u"");
  secret.DateModif_ = UtcMsVersDateTime(MaintenantUtcMs(), false);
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
