#include "login/services/ServicesLogin.h"

#include "communication/Autorisation.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "login/ChiffrementCanal.h"
#include "login/services/TunnelTLSServiceLogin.h"
#include "platform/rtl/Guid.h"
#include "security/Chiffreur.h"
#include "security/Hachage.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "serialisation/InfoServiceInvocableAuto.h"

#include <nlohmann/json.hpp>

namespace Quorlin {

namespace detail_services_login {

constexpr int32_t OptionsEtape = 256;
constexpr int32_t OptionsSeLoguer = 0x800000;
constexpr int32_t OptionsSeDeloguer = 0x20100;

constexpr const char16_t* TraceSeLoguer = u"TServiceLogin.SeLoguer (AStatutDemande=%s, ADemanderJeton=%s)";
constexpr const char16_t* TraceSeLoguerFin = u"TServiceLogin.SeLoguer (AStatutObtenu=%s, AJetonLogin=%s) Result=%s";
constexpr const char16_t* TraceIdentification =
    u"TServiceLoginQuorlin.DemanderIdentification (AModeLogin=%s, AMethodeLogin=%s, AGUIDService=%s, "
    u"AGenreBaseDemandee=%s, AIdentifiantBase=%s)";
constexpr const char16_t* TraceIdentificationFin =
    u"TServiceLoginQuorlin.DemanderIdentification (AGenreUtilisateur=%d, AIdUtilisateur=%d) Result=%s";
constexpr const char16_t* TraceAuthentification = u"TServiceLoginQuorlin.DemanderAuthentification (IdInterlocuteur %s)";
constexpr const char16_t* TraceAuthentificationFin = u"TServiceLoginQuorlin.DemanderAuthentification () Result=%s";

// The client kinds a data server's or a secondary server's service logins
// are remembered for.
constexpr uint8_t KServeurDonnees = 2;
bool EstServeurSecondaire(uint8_t AGenre) { return AGenre == 3 || AGenre == 4 || AGenre == 6 || AGenre == 16; }

} // namespace detail_services_login

using namespace detail_services_login;

TGUID GuidAleatoireLogin() {
  uint8_t octets[16];
  RemplirOctetsAleatoires(octets, sizeof octets);
  return TGUID::DepuisOctets(octets);
}

TypeMotDePasseOffusque AleaAleatoireLogin() { return TypeMotDePasseOffusque::Create(GuidAleatoireLogin().EnChaine()); }

// --- TypeReponseAuthentificationUtilisateur ------------------------------------------------------

TBytes TypeReponseAuthentificationUtilisateur::EnOctets() const {
  TBytes r{GenreUtilisateur, static_cast<uint8_t>(IdentUtilisateur), static_cast<uint8_t>(IdentUtilisateur >> 8),
           static_cast<uint8_t>(IdentUtilisateur >> 16), static_cast<uint8_t>(IdentUtilisateur >> 24)};
  r.insert(r.end(), SecretChiffrement.begin(), SecretChiffrement.end());
  return r;
}

bool TypeReponseAuthentificationUtilisateur::DepuisOctets(const TBytes& AOctets,
                                                          TypeReponseAuthentificationUtilisateur& AReponse) {
  if (AOctets.size() < 5) return false;
  AReponse.GenreUtilisateur = AOctets[0];
  AReponse.IdentUtilisateur = uint32_t(AOctets[1]) | uint32_t(AOctets[2]) << 8 | uint32_t(AOctets[3]) << 16 |
                              uint32_t(AOctets[4]) << 24;
  AReponse.SecretChiffrement.assign(AOctets.begin() + 5, AOctets.end());
  return true;
}

// --- TServiceLogin -------------------------------------------------------------------------------

TServiceLogin::TServiceLogin(const String& ANomServiceLogin, TListeProxiesServicesInvocables* AListeProxies,
                             IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                             IInterlocuteur* AInterlocuteur, IGestionnaireLoginServeur* AGestionnaireLogin,
                             ICustomJournal* AJournal, IGestionDonneesLogin* AGestionDonneesLogin)
    : TServiceInvocableAvecSession(AListeProxies, AAccesseurSessionCourante), FNomServiceLogin(ANomServiceLogin),
      FInterlocuteur(AInterlocuteur), FGestionnaireLogin(AGestionnaireLogin), FJournal(AJournal),
      FGestionDonneesLogin(AGestionDonneesLogin) {
  if (!FGestionDonneesLogin) FGestionDonneesLogin = TRef<IGestionDonneesLogin>(Nouveau<TGestionDonneesLogin>());
}

TGUID TServiceLogin::IdAppelant() { return FInterlocuteur->GetIdInterlocuteurImage(); }

void TServiceLogin::BloquerAppelant() { FInterlocuteur->Bloquer(IdAppelant(), 0, Res(RS_PlusAutoriseAAuthentifier)); }

bool TServiceLogin::OuvrirDonnees(const TBytes& ADonneesOpaques, TypeDonneesClientLogin& ADonnees) {
  return FGestionDonneesLogin->GetDonneesClientLogin(ADonneesOpaques, ADonnees) && ADonnees.IdSource == IdAppelant();
}

bool TServiceLogin::OuvrirDonneesAvantJeton(const TBytes& ADonneesOpaques, TTunnelTLSServiceLogin& ATunnel,
                                            uint32_t AIdUsage, TypeDonneesClientLogin& ADonnees) {
  if (OuvrirDonnees(ADonneesOpaques, ADonnees) && ADonnees.IdentUtilisateur == 0) return true;
  // A block replayed, foreign or expired: this peer goes no further, and
  // what it sent in the tunnel is dropped now rather than at its departure.
  ATunnel.Liberer(AIdUsage);
  BloquerAppelant();
  return false;
}

TBytes TServiceLogin::InitialiserLogin(TypeGenreApplicationQuorlin AGenreClient, TypeProduitQuorlin AGenreProduit,
                                       TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                                       const String& AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                       const String& AIdentifiantBase, uint32_t AIdentServeurDonnees,
                                       const String& AContexte) {
  const TGUID idSource = IdAppelant();
  const TypeEtapesItineraire etapes = FInterlocuteur->GetInfoItineraire(idSource);
  TRef<IRefJsonObject> description = GetInfoCanal(etapes);
  const String nomCanal = U(description->ObjetJson()->dump());
  TGUID idPasserelle;
  if (!IdInterlocuteurDistant(etapes, idPasserelle)) idPasserelle = TGUID();
  const TBytes bloc = FGestionDonneesLogin->SetDonneesClientLogin(
      TypeDonneesClientLogin::Create(nomCanal, idPasserelle, idSource, AGenreClient, AGenreProduit, AGUIDService,
                                     AModeLogin, AMethodeLogin, AGenreBaseDemandee, AIdentifiantBase,
                                     AIdentServeurDonnees));
  FGestionnaireLogin->InitialiserLogin(nomCanal, idPasserelle, idSource, FNomServiceLogin, AContexte);
  return bloc;
}

TypeResultatReponseLogin TServiceLogin::SeLoguer(
    TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton, const TypeJetonLogin& AJetonRelogin,
    const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
    const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
    const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, const TBytes& ADonneesOpaques,
    TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu, bool& ARetrogradeEnConsult,
    TypeJetonLogin& AJetonObtenu, TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) {
  // The call's lines reach the journal together, in one write.
  TLotJournal lot(FJournal.Get());
  if (FJournal)
    FJournal->FormatterEtTracer(TraceSeLoguer, {StatutConnexionEnTexte(AStatutDemande), LibelleDemandeJeton(ADemanderJeton)});
  TIndentationJournal indentation(FJournal.Get());
  // A refusal is never the zero value, which reads as a granted login.
  TypeResultatReponseLogin resultat = TypeResultatReponseLogin::RRL_ConnexionRefusee;
  AStatutObtenu = TypeStatutConnexion::NonAutorise;
  ARetrogradeEnConsult = false;
  AJetonObtenu = TGUID();
  TypeDonneesClientLogin d;
  if (!OuvrirDonnees(ADonneesOpaques, d)) {
    BloquerAppelant();
  } else if (!PretPourLogin(d)) {
    // Never proved its password: answered as a wrong one.
    resultat = TypeResultatReponseLogin::RRL_MotDePasseIncorrect;
  } else {
    resultat = FGestionnaireLogin->Loguer(
        d.NomCanal, d.IdPasserelle, IdAppelant(), FInterlocuteur.Get(), d.GenreClient, d.GenreProduit,
        d.GenreClientMetier, d.ModeDeLogin, d.MethodeDeLogin, d.GenreUtilisateur, d.IdentUtilisateur,
        d.IdentUtilisateurAnneePublication, d.IdentServeurDonnees, AStatutDemande, ADemanderJeton, AJetonRelogin,
        AIdentifiantSystemeSourceConnexion, AAnciensIdentifiantsSystemeSourceConnexion, AJetonReconnexionDoubleAuth,
        ATokenReconnexion, AStatutObtenu, ARetrogradeEnConsult, AJetonObtenu, AInfosIHMSecurisationCompte);
  }
  indentation.Fin();
  if (FJournal)
    FJournal->FormatterEtTracer(TraceSeLoguerFin, {StatutConnexionEnTexte(AStatutObtenu),
                                                   u"#" + EmpreinteIdentifiant(AJetonObtenu),
                                                   LibelleResultatReponseLogin(resultat)});
  return resultat;
}

void TServiceLogin::SeDeloguer(const TGUID& AIdSession) {
  try {
    if (!AIdSession.EstVide()) FGestionnaireLogin->Deloguer(AIdSession, IdAppelant(), FInterlocuteur.Get());
  } catch (...) {
    ArreterChiffrementCanal(FInterlocuteur.Get());
    throw;
  }
  ArreterChiffrementCanal(FInterlocuteur.Get());
}

// --- TServiceLoginQuorlin ------------------------------------------------------------------------

TServiceLoginQuorlin::TServiceLoginQuorlin(TListeProxiesServicesInvocables* AListeProxies,
                                           IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                           IInterlocuteur* AInterlocuteur,
                                           IGestionnaireLoginServeurQuorlin* AGestionnaireLogin,
                                           ICustomJournal* AJournal,
                                           IMemorisationLoginsServices* AMemorisationLoginsServices,
                                           IGestionDonneesLogin* AGestionDonneesLogin, TypeHorlogeTicks AHorloge)
    : TServiceLoginProtocole(NomServiceLoginQuorlin, AListeProxies, AAccesseurSessionCourante, AInterlocuteur,
                             AGestionnaireLogin, AJournal, AGestionDonneesLogin),
      FGestionnaireLoginQuorlin(AGestionnaireLogin), FMemorisationLoginsServices(AMemorisationLoginsServices),
      FHorloge(AHorloge) {}

void TServiceLoginQuorlin::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceLoginQuorlin>(0));
  for (const char16_t* nom : {u"InitialiserLogin", u"IdentifierUtilisateur", u"AuthentifierUtilisateur"})
    info->GetMethodeParNom(nom)->AutorisationsSpeciales = OptionsEtape;
  info->GetMethodeParNom(u"SeLoguer")->AutorisationsSpeciales = OptionsSeLoguer;
  info->GetMethodeParNom(u"SeDeloguer")->AutorisationsSpeciales = OptionsSeDeloguer;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

uint32_t TServiceLoginQuorlin::AjouterChiffreur(IChiffreur* AChiffreur) {
  std::lock_guard<std::mutex> verrou(FVerrouChiffreurs);
  if (++FCompteurChiffreurs == KAuthentifie) FCompteurChiffreurs = 1;
  FChiffreurs.push_back({FCompteurChiffreurs, TRef<IChiffreur>(AChiffreur), FHorloge() + DureeChiffreurMs});
  return FCompteurChiffreurs;
}

TRef<IChiffreur> TServiceLoginQuorlin::ExtraireChiffreur(uint32_t AIdentifiant) {
  std::lock_guard<std::mutex> verrou(FVerrouChiffreurs);
  const int64_t maintenant = FHorloge();
  TRef<IChiffreur> resultat;
  for (size_t i = FChiffreurs.size(); i-- > 0;) {
    if (FChiffreurs[i].TickcountMax < maintenant) {
      FChiffreurs.erase(FChiffreurs.begin() + static_cast<ptrdiff_t>(i));
    } else if (FChiffreurs[i].Identifiant == AIdentifiant && !resultat) {
      resultat = FChiffreurs[i].Chiffreur;
      FChiffreurs.erase(FChiffreurs.begin() + static_cast<ptrdiff_t>(i));
    }
  }
  return resultat;
}

size_t TServiceLoginQuorlin::NombreChiffreursGardes() {
  std::lock_guard<std::mutex> verrou(FVerrouChiffreurs);
  return FChiffreurs.size();
}

TypeReponseIdentificationUtilisateurLoginQuorlin TServiceLoginQuorlin::IdentifierUtilisateur(
    TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) {
  TLotJournal lot(FJournal.Get());
  TypeReponseIdentificationUtilisateurLoginQuorlin resultat{};
  TypeDonneesClientLogin d;
  if (!OuvrirDonnees(ADonneesOpaques, d) || d.IdentUtilisateur != 0) {
    BloquerAppelant();
    return resultat;
  }
  if (FJournal)
    FJournal->FormatterEtTracer(TraceIdentification,
                                {ModeDeLoginEnTexte(d.ModeDeLogin), MethodeDeLoginEnTexte(d.MethodeDeLogin),
                                 d.GUIDService, StrGenreBaseDemandee(d.GenreBaseDemandee), d.IdentifiantBase});
  TIndentationJournal indentation(FJournal.Get());
  TRef<IChiffreur> chiffreur;
  TypeMotDePasseOffusque alea;
  const TypeResultatReponseLogin reponse = FGestionnaireLoginQuorlin->IdentifierUtilisateur(
      IdAppelant(), d.NomCanal, d.IdPasserelle, d.GenreClient, ADonneesOpaques, AEmpreinteLoginOffusquee,
      d.ModeDeLogin, d.MethodeDeLogin, d.GUIDService, d.GenreBaseDemandee, d.IdentifiantBase, d.GenreUtilisateur,
      d.IdentUtilisateur, d.IdentUtilisateurAnneePublication, resultat.ModeComparaisonLogin,
      resultat.ModeComparaisonMotDePasse, alea, chiffreur);
  if (reponse != TypeResultatReponseLogin::RRL_LoginOk || !chiffreur) {
    // Answered as for a known login: the modes of every login, and the
    // manager's salt for that login (the same at each try), else a random one.
    resultat.ModeComparaisonLogin = ModeComparaisonLoginParDefaut();
    resultat.ModeComparaisonMotDePasse = ModeComparaisonMotDePasseParDefaut();
    const bool sansAlea = alea.ValeurOffusquee.empty() || alea.GetEnClair().empty();
    resultat.AleaPourEmpreinteMotDePasse = sansAlea ? AleaAleatoireLogin() : alea;
    d.IdChiffreurDefiAuth = 0;
  } else {
    resultat.AleaPourEmpreinteMotDePasse = alea;
    d.IdChiffreurDefiAuth = AjouterChiffreur(chiffreur.Get());
  }
  ADonneesOpaques = FGestionDonneesLogin->SetDonneesClientLogin(d);
  indentation.Fin();
  if (FJournal)
    FJournal->FormatterEtTracer(TraceIdentificationFin, {int32_t(d.GenreUtilisateur), int64_t(d.IdentUtilisateur),
                                                         LibelleResultatReponseLogin(reponse)});
  return resultat;
}

TBytes TServiceLoginQuorlin::AuthentifierUtilisateur(TBytes& ADonneesOpaques,
                                                     const TBytes& AReponseDefiAuthentification) {
  TLotJournal lot(FJournal.Get());
  TypeDonneesClientLogin d;
  if (!OuvrirDonnees(ADonneesOpaques, d)) {
    BloquerAppelant();
    return {};
  }
  TRef<IChiffreur> chiffreur = d.IdentUtilisateur != 0 ? ExtraireChiffreur(d.IdChiffreurDefiAuth) : nullptr;
  if (FJournal) FJournal->FormatterEtTracer(TraceAuthentification, {d.IdSource.EnChaine()});
  TIndentationJournal indentation(FJournal.Get());
  const TypeResultatReponseLogin reponse = FGestionnaireLoginQuorlin->AuthentifierUtilisateur(
      IdAppelant(), d.NomCanal, d.IdPasserelle, d.ModeDeLogin, d.MethodeDeLogin, d.GenreClient, ADonneesOpaques,
      AReponseDefiAuthentification, chiffreur.Get());
  TBytes resultat;
  if (reponse == TypeResultatReponseLogin::RRL_LoginOk && chiffreur) {
    TypeReponseAuthentificationUtilisateur r;
    r.SecretChiffrement = GetSecretChiffrementCanal(FInterlocuteur.Get());
    r.GenreUtilisateur = d.GenreUtilisateur;
    r.IdentUtilisateur = d.IdentUtilisateur;
    resultat = chiffreur->Chiffrer(r.EnOctets());
    d.IdChiffreurDefiAuth = KAuthentifie;
  }
  ADonneesOpaques = FGestionDonneesLogin->SetDonneesClientLogin(d);
  indentation.Fin();
  if (FJournal) FJournal->FormatterEtTracer(TraceAuthentificationFin, {LibelleResultatReponseLogin(reponse)});
  return resultat;
}

void TServiceLoginQuorlin::VerifierSessionServeur() { VerifierDroit(EstSessionServeur(GetSession().Get())); }

void TServiceLoginQuorlin::GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitQuorlin AProduit,
                                         TypeGenreApplicationQuorlin AGenreApplicatif, const TypeVersion&,
                                         TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                                         uint8_t AGenreUtilisateur, uint32_t AIdent, TypeProtocoleLogin AProtocole,
                                         TypeModeDeLogin AModeLogin, bool AAttribuerNouveauJeton, bool ACreerSession,
                                         const String& ANomEspace, const TGUID& AIdReconnexion,
                                         TypeJetonLogin& AJetonLogin) {
  VerifierSessionServeur();
  FGestionnaireLoginQuorlin->GetJetonLogin(AGenreSession, AProduit, AGenreApplicatif, IdAppelant(),
                                           FInterlocuteur.Get(), AStatutDemande, AStatut, AGenreUtilisateur, AIdent,
                                           AProtocole, AModeLogin, AAttribuerNouveauJeton, ACreerSession, ANomEspace,
                                           AIdReconnexion, AJetonLogin);
}

void TServiceLoginQuorlin::RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitQuorlin AGenreProduit,
                                               TypeGenreApplicationQuorlin AGenreApplication,
                                               TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                                               uint32_t AIdentUtilisateur) {
  VerifierSessionServeur();
  if (TRef<ISessionUtilisateur> session = GetSession()) session->SetIdInterlocuteur(IdAppelant());
  FGestionnaireLoginQuorlin->RetrouverJetonLogin(FInterlocuteur.Get(), AIdentServeurDonnees, AGenreProduit,
                                                 AGenreApplication, AStatut, AGenreUtilisateur, AIdentUtilisateur);
}

void TServiceLoginQuorlin::FermerSessionUtilisateurDId(const TypeJetonLogin& AJetonLogin) {
  VerifierSessionServeur();
  FGestionnaireLoginQuorlin->FermerSessionUtilisateurDId(FInterlocuteur.Get(), AJetonLogin);
}

void TServiceLoginQuorlin::MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                                      const TypeMotDePasseOffusque& AEmpreinteNumerique) {
  if (!FMemorisationLoginsServices) return;
  TRef<IInformationsSessionClientExecutable> client;
  if (!TryGetExtensionSession<IInformationsSessionClientExecutable>(client)) return;
  const uint8_t genre = client->GetGenreApplication();
  if (genre == KServeurDonnees)
    FMemorisationLoginsServices->MemoriserInfosLoginServeurDonnees(AIdentService, ALogin, AEmpreinteNumerique);
  else if (EstServeurSecondaire(genre))
    FMemorisationLoginsServices->MemoriserInfosLoginServeurSecondaire(AIdentService, ALogin, AEmpreinteNumerique);
}

} // namespace Quorlin
