/*
 * Keeps in memory the login each service uses, in one map per kind of server, and mirrors both
 * maps in a section of the controller's settings. The constructor loads the section; after that,
 * each public Memoriser call replaces one entry and rewrites the section, while the Chercher calls
 * read memory only. The public methods differ just by the kind they pass on, 0 or 1, which is also
 * the index into FInfos and the value stored in the file.
 */
#include "login/memorisation/MemorisationLoginsServices.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/EntitesSgml.h"
#include "foundation/XMLUtils.h"
#include "platform/crypto/Crypto.h"
#include "security/ChaineChiffree.h"
#include "security/Chiffreur.h"
#include "sessions/login/IdentificationQuorlin.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "userbase/login/GestionnaireIdentificationQuorlin.h"

namespace Quorlin {

namespace detail_memorisation_logins {

// These names are the file format: Charger looks for exactly what Enregistrer writes, so renaming
// one makes the entries already stored unreadable.
constexpr const char16_t* KInfos = u"Infos";
constexpr const char16_t* KGenrePublication = u"GenrePublication";
constexpr const char16_t* KService = u"Service";
constexpr const char16_t* KLogin = u"LoginUtilisateur";
constexpr const char16_t* KEmpreinte = u"EmpreinteUtilisateur";

// The cipher of the stored fingerprints: its own key, drawn from the
// controller's, so that the key of the decoy salts never enciphers anything.
TRef<IChiffreur> ChiffreurEmpreintes(ISourceCleLeurreIdentification* ACle) {
  // A null cipher is a valid result: DechiffrerEmpreinte then returns false and Enregistrer writes
  // nothing.
  if (!ACle) return nullptr;
  TBytes cle = ACle->GetCle();
  // This label is part of the key derivation. Changing a single character gives another key, and
  // the fingerprints already stored would no longer decipher.
  static const char KUsage[] = "InfosLoginsServices/EmpreinteUtilisateur";
  // The "- 1" leaves the terminating zero of the literal out of the derivation.
  TBytes derivee = HmacSHA256(cle, TBytes(KUsage, KUsage + sizeof KUsage - 1));
  // Both the controller's key and the derived one are wiped as soon as they have served; the
  // cipher object is what remains.
  if (!cle.empty()) EffacerSecret(cle.data(), cle.size());
  TRef<IChiffreur> chiffreur = CreerChiffreurAesDepuisOctets(derivee);
  EffacerSecret(derivee.data(), derivee.size());
  return chiffreur;
}

} // namespace detail_memorisation_logins

TMemorisationLoginsServices::TMemorisationLoginsServices(IPersistanceParametresApplicatif* APersistance,
                                                         ISourceCleLeurreIdentification* ACle,
                                                         IModeRechercheParEmpreinte* AModeRechercheParEmpreinte)
    : FPersistance(APersistance), FModeRechercheParEmpreinte(AModeRechercheParEmpreinte),
      FChiffreur(detail_memorisation_logins::ChiffreurEmpreintes(ACle)) {
  // Runs in the body because it needs FChiffreur, which the initialisers have just set, to read
  // enciphered fingerprints.
  Charger();
}

// The opaque data, left unnamed in the signature, play no part in the search.
bool TMemorisationLoginsServices::ChercherInfosLoginServeurDonnees(const String& AService, const TBytes&,
                                                                   const TBytes& AEmpreinteLogin,
                                                                   TypeInfosLoginService& AInfos) {
  return ChercherInfosLogin(0, AService, AEmpreinteLogin, AInfos);
}

void TMemorisationLoginsServices::MemoriserInfosLoginServeurDonnees(const String& AService,
                                                                    const TypeLoginOffusque& ALogin,
                                                                    const TypeMotDePasseOffusque& AEmpreinteMotDePasse) {
  MemoriserInfosLogin(0, AService, ALogin, AEmpreinteMotDePasse, true);
}

bool TMemorisationLoginsServices::ChercherInfosLoginServeurSecondaire(const String& AService, const TBytes&,
                                                                      const TBytes& AEmpreinteLogin,
                                                                      TypeInfosLoginService& AInfos) {
  return ChercherInfosLogin(1, AService, AEmpreinteLogin, AInfos);
}

void TMemorisationLoginsServices::MemoriserInfosLoginServeurSecondaire(
    const String& AService, const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AEmpreinteMotDePasse) {
  MemoriserInfosLogin(1, AService, ALogin, AEmpreinteMotDePasse, true);
}

// Common path of the public calls and of Charger. The entry is built completely before it replaces
// the one of the same kind and service, so a failure while computing the digest leaves the old
// entry in place.
void TMemorisationLoginsServices::MemoriserInfosLogin(int32_t AGenre, const String& AService,
                                                      const TypeLoginOffusque& ALogin,
                                                      const TypeMotDePasseOffusque& AEmpreinteMotDePasse,
                                                      bool AEnregistrer) {
  if (AService.empty()) throw Exception(Res(RS_MauvaiseUtilisationMemoriserInfosLogin));
  TypeInfosLoginService infos;
  infos.Login = ALogin;
  TEmpreinteSHA256 empreinte;
  CalculerEmpreinteEmpreinteLogin(ALogin, empreinte);
  // Kept beside the login so that a search by digest compares bytes without unscrambling each
  // stored login.
  infos.EmpreinteEmpreinteLogin.assign(empreinte.begin(), empreinte.end());
  infos.EmpreinteMotDePasse = AEmpreinteMotDePasse;
  FInfos[AGenre][AService] = std::move(infos);
  // Charger passes false: it is still walking through the section that a save would rewrite.
  if (AEnregistrer) Enregistrer();
}

bool TMemorisationLoginsServices::ChercherInfosLogin(int32_t AGenre, const String& AService,
                                                     const TBytes& AEmpreinteLogin, TypeInfosLoginService& AInfos) {
  const auto& infos = FInfos[AGenre];
  // The mode is asked at each search, so a change takes effect without reloading. In this mode
  // AService is ignored; otherwise AEmpreinteLogin is.
  if (FModeRechercheParEmpreinte && FModeRechercheParEmpreinte->RechercheParEmpreinte()) {
    // Brings the received digest to the form MemoriserInfosLogin stored, a digest of the digest;
    // the two would not match otherwise.
    const TBytes cle = EmpreinteEmpreinteLoginDepuisOffusquee(AEmpreinteLogin);
    for (const auto& [service, info] : infos) {
      // Several services may share a login; the first in the order of service names wins.
      if (info.EmpreinteEmpreinteLogin == cle) {
        AInfos = info;
        return true;
      }
    }
    return false;
  }
  auto i = infos.find(AService);
  if (i == infos.end()) return false;
  AInfos = i->second;
  return true;
}

// Fills FInfos from the settings. An entry with an unknown kind, no service name or an
// undecipherable fingerprint is skipped alone and the others are still loaded; if two entries have
// the same kind and service, the later one wins.
void TMemorisationLoginsServices::Charger() {
  using namespace detail_memorisation_logins;
  if (!FPersistance) return;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // Credentials found only in the machine's shared settings are not ours.
  if (!FPersistance->AtteindreNoeud(NomSection, section, modele, version) || modele) return;
  for (const TNoeudXml& noeud : section.Fils()) {
    if (noeud.Genre() != TypeNoeudXml::nxElement || noeud.Nom() != KInfos) continue;
    const int32_t genre = TXMLUtils::ValeurAttributInt(noeud, KGenrePublication, 0);
    // The kind indexes an array of two maps without a bounds check, so other values have to stop
    // here.
    if (genre != 0 && genre != 1) continue;
    const String service = TXMLUtils::ValeurTexte(noeud, KService, u"");
    // MemoriserInfosLogin raises on an empty name, which would abort the whole loading.
    if (service.empty()) continue;
    const TypeLoginOffusque login = TypeLoginOffusque::CreateHexa(TXMLUtils::ValeurTexte(noeud, KLogin, u""));
    // Checks the login now: a damaged one stops the start-up here rather
    // than a server's login later.
    (void)login.GetEnClair();
    const String texteEmpreinte = TXMLUtils::ValeurTexte(noeud, KEmpreinte, u"");
    TypeMotDePasseOffusque empreinte;
    // The section's version tells how its fingerprints were written: version 1 goes to the branch
    // that reads the scrambled text directly, version 2 is deciphered first.
    if (version >= VersionSection) {
      // Enciphered under a key that is no longer there: the server stores
      // its credentials again at its next login.
      if (!DechiffrerEmpreinte(texteEmpreinte, empreinte)) continue;
    } else {
      empreinte = TypeMotDePasseOffusque::CreateHexa(texteEmpreinte);
    }
    MemoriserInfosLogin(genre, service, login, empreinte, false);
  }
}

void TMemorisationLoginsServices::Enregistrer() {
  using namespace detail_memorisation_logins;
  // Without the controller's key nothing is written: the fingerprints would
  // have to be stored as good as clear.
  if (!FPersistance || !FChiffreur) return;
  // Writing the current version number is what makes the next Charger decipher the fingerprints,
  // so it must go together with ChiffrerEmpreinte below.
  TNoeudXml section = FPersistance->AjouterNoeud(NomSection, VersionSection, true);
  for (int32_t genre = 0; genre < 2; ++genre) {
    // Both kinds are written whatever entry changed, since the section is built again from memory.
    for (const auto& [service, info] : FInfos[genre]) {
      TNoeudXml noeud = TXMLUtils::AjouterNoeudFils(section, KInfos);
      TXMLUtils::AffecterAttribut(noeud, KGenrePublication, genre == 0 ? u"0" : u"1");
      TXMLUtils::AjouterNoeudTexte(noeud, KService, service);
      TXMLUtils::AjouterNoeudTexte(noeud, KLogin, info.Login.GetHexa());
      TXMLUtils::AjouterNoeudTexte(noeud, KEmpreinte, ChiffrerEmpreinte(info.EmpreinteMotDePasse));
    }
  }
  FPersistance->EcrireFichier();
}

String TMemorisationLoginsServices::ChiffrerEmpreinte(const TypeMotDePasseOffusque& AEmpreinte) {
  // The scrambled form with its mode, enciphered: it reads back identical.
  return OctetsVersHexa(ChiffrerChaine(AEmpreinte.GetHexa(), FChiffreur.Get()), true);
}

bool TMemorisationLoginsServices::DechiffrerEmpreinte(const String& ATexte, TypeMotDePasseOffusque& AEmpreinte) {
  TBytes octets;
  // Text that is not hexadecimal is treated like a wrong key: the caller gets false, not an
  // exception.
  if (!FChiffreur || !TryHexaVersOctets(ATexte, octets)) return false;
  try {
    AEmpreinte = TypeMotDePasseOffusque::CreateHexa(DechiffrerChaine(octets, FChiffreur.Get()));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

} // namespace Quorlin
