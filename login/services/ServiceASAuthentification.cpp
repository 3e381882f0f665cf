#include "login/services/ServiceASAuthentification.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/AdressesIp.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "foundation/EntitesSgml.h"
#include "foundation/XMLUtils.h"
#include "login/ChiffrementCanal.h"
#include "login/services/ServicesLogin.h"
#include "platform/rtl/Guid.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <nlohmann/json.hpp>

namespace Quorlin {

namespace detail_service_as_authentification {

constexpr int32_t OptionsAS = 256;
constexpr int32_t OptionsSeLoguerAS = 0x800000;
constexpr size_t TailleBlocAS = 40;

constexpr const char16_t* KCleAmorce = u"CleAmorce";
constexpr const char16_t* KPremiereConnexionDistante = u"PremiereConnexionDistante";

void EcrireCardinalLE(TBytes& A, uint32_t V) {
  for (int i = 0; i < 4; ++i) A.push_back(static_cast<uint8_t>(V >> (8 * i)));
}
uint32_t LireCardinalLE(const uint8_t* A) {
  return uint32_t(A[0]) | uint32_t(A[1]) << 8 | uint32_t(A[2]) << 16 | uint32_t(A[3]) << 24;
}

} // namespace detail_service_as_authentification

using namespace detail_service_as_authentification;

// --- replies -------------------------------------------------------------------------------------

TBytes TypeParametresAuthentificationAS::CleAmorceParDefaut() { return CleAmorceAuthentificationASParDefaut(); }

TypeParametresAuthentificationAS TypeParametresAuthentificationAS::Lire(IPersistanceParametresApplicatif* APersistance) {
  TypeParametresAuthentificationAS p;
  p.CleAmorce = CleAmorceParDefaut();
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  if (!APersistance || !APersistance->AtteindreNoeud(NomSection, section, modele, version)) return p;
  TBytes cle;
  if (TryHexaVersOctets(TXMLUtils::ValeurTexte(section, KCleAmorce, u""), cle) && cle.size() == 32) p.CleAmorce = cle;
  p.PremiereConnexionDistante = TXMLUtils::ValeurBool(section, KPremiereConnexionDistante, false);
  return p;
}

// --- TServiceASAuthentification ------------------------------------------------------------------

TServiceASAuthentification::TServiceASAuthentification(TListeProxiesServicesInvocables* AListeProxies,
                                                       IInterlocuteur* AInterlocuteur,
                                                       IGestionSessionsUtilisateurs* AGestionSessions,
                                                       IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                                       IBlacklistageAdminServeur* ABlacklistage,
                                                       const TypeParametresAuthentificationAS& AParametres,
                                                       TypeHorlogeTicks AHorloge)
    : TImplemente(AListeProxies), FInterlocuteur(AInterlocuteur), FGestionSessions(AGestionSessions),
      FGestionBaseUtilisateurs(AGestionBaseUtilisateurs), FBlacklistage(ABlacklistage), FParametres(AParametres),
      FScelleur(Nouveau<TGestionDonneesLogin>(u"ASAuthentification", AHorloge)) {}

void TServiceASAuthentification::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASAuthentification>(OptionsAS));
  info->GetMethodeParNom(u"SeLoguer")->AutorisationsSpeciales = OptionsSeLoguerAS;
  AjouterProxy(ProxyGenerique(info.Get(), IdentifiantProxy, false).Get());
}

TGUID TServiceASAuthentification::IdAppelant() { return FInterlocuteur->GetIdInterlocuteurImage(); }

void TServiceASAuthentification::BloquerAppelant() {
  FInterlocuteur->Bloquer(IdAppelant(), 0, Res(RS_PlusAutoriseAAuthentifier));
}

TBytes TServiceASAuthentification::Sceller(const TypeBloc& ABloc) {
  const auto source = ABloc.IdSource.Octets();
  TBytes clair(source.begin(), source.end());
  const auto id = ABloc.IdBlacklistage.Octets();
  clair.insert(clair.end(), id.begin(), id.end());
  EcrireCardinalLE(clair, ABloc.Utilisateur);
  EcrireCardinalLE(clair, ABloc.Authentifie ? 1 : 0);
  return FScelleur->Sceller(clair, DureeValiditeMs);
}

bool TServiceASAuthentification::Ouvrir(const TBytes& ADonneesOpaques, TypeBloc& ABloc) {
  TBytes clair;
  if (FScelleur->Ouvrir(ADonneesOpaques, clair) && clair.size() == TailleBlocAS) {
    ABloc.IdSource = TGUID::DepuisOctets(clair.data());
    ABloc.IdBlacklistage = TGUID::DepuisOctets(clair.data() + 16);
    ABloc.Utilisateur = LireCardinalLE(clair.data() + 32);
    ABloc.Authentifie = LireCardinalLE(clair.data() + 36) == 1;
    if (ABloc.IdSource == IdAppelant()) return true;
  }
  BloquerAppelant();
  return false;
}

TBytes TServiceASAuthentification::InitialiserLoginInterne(uint32_t AUtilisateur, bool AAuthentifie) {
  const TGUID idSource = IdAppelant();
  TRef<IRefJsonObject> identite = IdentiteDistante(FInterlocuteur.Get(), idSource);
  TGUID idBlacklistage;
  if (!identite || !TUtilitaireInfoProtection::TryGetIDBlackListage(identite.Get(), idBlacklistage)) {
    BloquerAppelant();
    return {};
  }
  if (FBlacklistage &&
      !FBlacklistage->AutoriserDemandeAuthentification(idBlacklistage, FInterlocuteur->GetInfoItineraire(idSource)))
    return {};
  return Sceller({idSource, idBlacklistage, AUtilisateur, AAuthentifie});
}

TBytes TServiceASAuthentification::InitialiserLogin() { return InitialiserLoginInterne(0, false); }

bool TServiceASAuthentification::AppelantLocal() {
  TRef<IRefJsonObject> canal;
  String texte;
  // Unknown channels are not taken for local ones.
  if (!InfoCanal(FInterlocuteur->GetInfoItineraire(IdAppelant()), canal) || !canal ||
      !TUtilitaireInfoProtection::TryGetAdresseIp(canal.Get(), texte))
    return false;
  if (texte.empty()) {
    // A local socket, or a TCP channel whose peer address cannot be read.
    return !(canal->ObjetJson()->contains("type") && (*canal->ObjetJson())["type"] == "tcp");
  }
  if (texte.size() >= 2 && texte.front() == u'[' && texte.back() == u']') texte = texte.substr(1, texte.size() - 2);
  TBytes adresse;
  return TryChaineVersAdresseIp(texte, adresse) && EstAdresseIpBoucleLocale(NormaliserAdresseIp(adresse));
}

TBaseXiUTI* TServiceASAuthentification::Base() {
  return FGestionBaseUtilisateurs ? FGestionBaseUtilisateurs->BaseXiUTI() : nullptr;
}

TBytes TServiceASAuthentification::AuthentificationNecessaire(bool /*ACasHeberge*/, TBytes& ADonneesOpaques) {
  ADonneesOpaques.clear();
  TBaseXiUTI* base = Base();
  if (!base || !base->Utilisateur() || base->Utilisateur()->ExisteSuperAdministrateurActif(false)) return {};
  // Entering without a password is for the machine the controller runs on,
  // unless the settings open it wider.
  if (!FParametres.PremiereConnexionDistante && !AppelantLocal()) return {};
  TypeReponseAuthentificationASUtilisateur reponse;
  reponse.IdentUtilisateur = IdentAdministrateurPremiereConnexion;
  reponse.NecessiteCreationSuperAdministrateur = true;
  reponse.SecretChiffrement = GetSecretChiffrementCanal(FInterlocuteur.Get());
  const TBytes resultat = CreerChiffreurAesCbc(FParametres.CleAmorce)->Chiffrer(reponse.EnOctets());
  ADonneesOpaques = InitialiserLoginInterne(IdentAdministrateurPremiereConnexion, true);
  return resultat;
}

TypeReponseIdentificationASUtilisateur TServiceASAuthentification::IdentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) {
  TypeReponseIdentificationASUtilisateur resultat{};
  TypeBloc bloc;
  if (!Ouvrir(ADonneesOpaques, bloc)) return resultat;
  if (bloc.Utilisateur != 0) {
    BloquerAppelant();
    return resultat;
  }
  TBytes empreinte;
  TBaseXiUTI* base = Base();
  uint32_t numero = 0;
  if (base && TenterDesoffusquerOctets(AEmpreinteLoginOffusquee, empreinte)) {
    numero = base->Utilisateur()->NumeroParEmpreinteLogin(HacherSHA256(empreinte));
  }
  if (numero != 0) {
    const TypeSecretAuthentification& secret = base->Utilisateur()->Get(numero).SecretAuthentification;
    if (!secret.EstUnMotDePasseVide()) {
      bloc.Utilisateur = numero;
      ADonneesOpaques = Sceller(bloc);
      resultat.ModeComparaisonLogin = secret.Login.ModeComparaison;
      resultat.ModeComparaisonMotDePasse = secret.GetModeComparaisonMotDePasse();
      resultat.AleaPourEmpreinteMotDePasse = secret.GetAlea();
      return resultat;
    }
  }
  ADonneesOpaques = Sceller(bloc);
  resultat.ModeComparaisonLogin = TCompareOptions{TCompareOption::coIgnoreCase};
  resultat.ModeComparaisonMotDePasse = TCompareOptions{};
  resultat.AleaPourEmpreinteMotDePasse = AleaAleatoireLogin();
  if (FBlacklistage) FBlacklistage->EnregistrerResultatAuthentification(bloc.IdBlacklistage, false);
  return resultat;
}

TBytes TServiceASAuthentification::AuthentifierUtilisateur(TBytes& ADonneesOpaques,
                                                           const TBytes& AReponseDefiAuthentification) {
  TypeBloc bloc;
  const TBytes defi = ADonneesOpaques;
  if (!Ouvrir(ADonneesOpaques, bloc)) return {};
  if (bloc.Utilisateur == 0) {
    // An unknown login goes on as a known one with a wrong password: a
    // block opens once, so it is handed back renewed the same way.
    ADonneesOpaques = Sceller(bloc);
    return {};
  }
  TBytes resultat;
  TBaseXiUTI* base = Base();
  if (base && bloc.Utilisateur != IdentAdministrateurPremiereConnexion) {
    const TypeUtilisateur u = base->Utilisateur()->Get(bloc.Utilisateur);
    const TypeSecretAuthentification& secret = u.SecretAuthentification;
    TRef<IChiffreur> chiffreur = CreerChiffreurDefiAuthentification(secret.Login, secret.Login.ModeComparaison,
                                                                    secret.GetEmpreinteMotDePasse());
    if (chiffreur->EstChiffrementDe(defi, AReponseDefiAuthentification)) {
      TypeReponseAuthentificationASUtilisateur reponse;
      reponse.IdentUtilisateur = u.Ident;
      reponse.SecretChiffrement = GetSecretChiffrementCanal(FInterlocuteur.Get());
      resultat = chiffreur->Chiffrer(reponse.EnOctets());
      bloc.Authentifie = true;
    }
  }
  ADonneesOpaques = Sceller(bloc);
  if (FBlacklistage) FBlacklistage->EnregistrerResultatAuthentification(bloc.IdBlacklistage, !resultat.empty());
  return resultat;
}

bool TServiceASAuthentification::SeLoguer(const TBytes& ADonneesOpaques, TypeJetonLogin& AJetonObtenu,
                                          String& AMessageRefus) {
  AMessageRefus.clear();
  AJetonObtenu = TGUID();
  TypeBloc bloc;
  if (!Ouvrir(ADonneesOpaques, bloc)) return false;
  uint32_t ident = 0;
  // Nobody was identified in this exchange, or no password proved.
  if (bloc.Utilisateur == 0 || !bloc.Authentifie) return false;
  if (bloc.Utilisateur == IdentAdministrateurPremiereConnexion) {
    ident = IdentAdministrateurPremiereConnexion;
  } else {
    TBaseXiUTI* base = Base();
    if (!base) return false;
    const TypeUtilisateur u = base->Utilisateur()->Get(bloc.Utilisateur);
    ident = u.Ident;
    if (TXiUtilisateur::ConnexionInterdite(u)) {
      AMessageRefus = Res(RS_CompteDesactive);
      return false;
    }
    if (!u.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel)) {
      AMessageRefus = Res(RS_DroitsNonSuffisants);
      return false;
    }
  }
  CreerSessionAS(ident, AJetonObtenu);
  return true;
}

void TServiceASAuthentification::CreerSessionAS(uint32_t AIdent, TypeJetonLogin& AJetonObtenu) {
  const TGUID idSource = IdAppelant();
  TypeOptionsLancementExecutable options;
  TRef<IInformationApplication> app = InfoApplicationDistante(FInterlocuteur.Get(), idSource, options);
  const uint8_t produit = app ? static_cast<uint8_t>(app->GetProduit()) : 0;
  const uint8_t genre = app ? static_cast<uint8_t>(app->GetGenre()) : 0;
  const TypeVersion version = app ? app->GetVersion() : TypeVersion();
  AJetonObtenu = GuidAleatoireLogin();
  FGestionSessions->CreerSessionClientExecutable(
      produit, genre, version, u"", false, TGUID(), false, AJetonObtenu, GuidAleatoireLogin(), idSource,
      FInterlocuteur.Get(), static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
      static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, AIdent,
      static_cast<uint8_t>(TypeProtocoleLogin::PL_Quorlin), static_cast<uint8_t>(TypeModeDeLogin::ML_ModeAdministratif),
      false, 0);
}

TypeEtatBaseUtilisateurPrete TServiceASAuthentification::BaseUtilisateursPrete() {
  // The controller holds its user base itself.
  TBaseXiUTI* base = Base();
  if (!base) return TypeEtatBaseUtilisateurPrete::EBUP_NonConnecte;
  return base->Utilisateur() && base->Utilisateur()->NbArticles() > 0 ? TypeEtatBaseUtilisateurPrete::EBUP_Prete
                                                                      : TypeEtatBaseUtilisateurPrete::EBUP_EnAttente;
}

// --- TServiceASAuthentificationAsync -------------------------------------------------------------

TServiceASAuthentificationAsync::TServiceASAuthentificationAsync(TListeProxiesServicesInvocables* AListeProxies,
                                                                 IInterlocuteur* AInterlocuteur,
                                                                 IGestionSessionsUtilisateurs* AGestionSessions)
    : TImplemente(AListeProxies), FInterlocuteur(AInterlocuteur), FGestionSessions(AGestionSessions) {}

void TServiceASAuthentificationAsync::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASAuthentificationAsync>(OptionsAS));
  AjouterProxy(ProxyGenerique(info.Get(), TServiceASAuthentification::IdentifiantProxy, true).Get());
}

void TServiceASAuthentificationAsync::SeDeloguer() {
  try {
    FGestionSessions->FermerSessionsInterlocuteur(FInterlocuteur->GetIdInterlocuteurImage(), FInterlocuteur.Get(), {},
                                                  false);
  } catch (...) {
    ArreterChiffrementCanal(FInterlocuteur.Get());
    throw;
  }
  ArreterChiffrementCanal(FInterlocuteur.Get());
}

} // namespace Quorlin
