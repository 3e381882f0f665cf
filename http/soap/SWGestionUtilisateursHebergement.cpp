#include "http/soap/SWGestionUtilisateurs.h"

#include "communication/AdressesIp.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/XMLUtils.h"
#include "http/soap/SWInfosServeurs.h"
#include "platform/rtl/Format.h"
#include "serialisation/Erreur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/login/NormaliserPourComparaison.h"
#include "sessions/login/VerificationIdentifiants.h"
#include "sessions/rights/Droits.h"
#include "sessions/session/NotificationsSessions.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/mail/UtilitaireCP_EMailUtilisateurs.h"
#include "userbase/services/HorlogeServicesUTI.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

TRef<INotifCPSessionConsoleHeb> CVSWGUNotifSessionConsoleHeb;
// The address blocks, besides the loopback, the hosting operator calls from.
TypeBlocsIp GSWGUBlocsHebergement;

// The identity of the server administrator's first connection.
constexpr uint32_t SWGUIdentPremiereConnexion = 4294967295u;
// Whole minutes a certificate download key is accepted.
constexpr int32_t SWGUValiditeCleMinutes = 15;
// The user's name as the administration shows it.
constexpr uint8_t SWGULibelleAdministrateur = 5;

// The configured blocks, or the loopback when none is.
bool SWGUDepuisHebergeur(const TAppelantSoap& AAppelant) {
  TBytes adresse;
  if (!TryChaineVersAdresseIp(AAppelant.AdresseIP, adresse)) return false;
  return GSWGUBlocsHebergement.empty() ? EstAdresseIpBoucleLocale(adresse)
                                       : EstDansBlocs(GSWGUBlocsHebergement, adresse);
}

// Work the controller does for a caller it has just identified (erasing or
// drawing his key): in the application's own session, whatever session the
// call runs in, and back to that one afterwards.
class TSectionApplicationSWGU {
public:
  explicit TSectionApplicationSWGU(IGestionSessionsUtilisateurs* ASessions)
      : FSessions(ASessions), FContexte(ASessions->GetContexteRestauration()) {
    auto* sessions = dynamic_cast<TGestionSessionsUtilisateurs*>(ASessions);
    if (!sessions) throw Exception(Res(RS_SessionApplicativeInvalide));
    sessions->BasculerSurLaSessionApplicative();
  }
  ~TSectionApplicationSWGU() { FSessions->RestaurerContexte(FContexte); }
  TSectionApplicationSWGU(const TSectionApplicationSWGU&) = delete;
  TSectionApplicationSWGU& operator=(const TSectionApplicationSWGU&) = delete;

private:
  IGestionSessionsUtilisateurs* FSessions;
  TypeContexteRestaurationSession FContexte;
};

// The address the running call came from, which failed logins are counted
// against: a stranger's failures then never suspend the owner's login
// elsewhere.  Empty outside a SOAP call (no trusted place).
TBytes SWGUAdresseAppelant() {
  const TAppelantSoap* appelant = AppelantSoapCourant();
  return appelant ? appelant->AdresseClient : TBytes();
}

TValeurSoap SWGUValeurSession(const TInfosSessionConsoleHebergement& AInfos) {
  return TValeurSoap::Objet({TValeurSoap(AInfos.IdSession), ValeurSoap(AInfos.IdentUtilisateur)});
}

} // namespace

void DefinirBlocsIpConsoleHebergement(const TypeBlocsIp& ABlocs) { GSWGUBlocsHebergement = ABlocs; }

void TSWGestionUtilisateurs::AffecterClassVarHebergement(TDictionnaireExtensions* ADependances) {
  CVSWGUNotifSessionConsoleHeb = ADependances->Get<INotifCPSessionConsoleHeb>(true);
}

void TSWGestionUtilisateurs::LibererClassVarHebergement() { CVSWGUNotifSessionConsoleHeb = nullptr; }

// --- What the operations share ----------------------------------------------------------------------

uint32_t TSWGestionUtilisateurs::AuthentifierConsoleHebergement(const TypeLoginOffusque& ALogin,
                                                                 const TypeMotDePasseOffusque& AMotDePasse,
                                                                 bool AAccesConsoleExige,
                                                                 const std::function<void(uint32_t)>& AApresPreuve) const {
  TXiUtilisateur* utilisateurs = nullptr;
  // What keeps a user the password proved out, told to the journal; the
  // words he is told are those of the cases below.
  enum class TypeRefus { Aucun, Desactive, SansAccesAdministrateur, SansAcces } refus = TypeRefus::Aucun;
  const TypeVerificationIdentifiants verification = VerifierIdentifiants(
      FBlacklistageParLogin.Get(), ALogin, SWGUAdresseAppelant(),
      [&] {
        utilisateurs = BaseExigee().Utilisateur();
        return utilisateurs->NumeroParLogin(ALogin);
      },
      [&](uint32_t ANumero) {
        return utilisateurs->Get(ANumero).SecretAuthentification.VerifierMotDePasse(AMotDePasse);
      },
      [&](uint32_t ANumero) {
        if (AApresPreuve) AApresPreuve(ANumero);
        const TypeUtilisateur& u = utilisateurs->Donnees(ANumero);
        if (TXiUtilisateur::ConnexionInterdite(u)) {
          refus = TypeRefus::Desactive;
          return Res(RS_RefusCompteDesactive);
        }
        if (AAccesConsoleExige && !u.AutorisationAccesConsoleHebergement) {
          refus = u.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel)
                      ? TypeRefus::SansAccesAdministrateur
                      : TypeRefus::SansAcces;
          return Res(RS_RefusSansAccesConsole);
        }
        return String();
      });
  switch (verification.Issue) {
  case TypeIssueIdentifiants::Accepte: return verification.Utilisateur;
  case TypeIssueIdentifiants::Suspendu: throw Exception(Res(RS_CompteTemporairementSuspendu));
  case TypeIssueIdentifiants::Ralenti:
    // Whole seconds, never "0": the next attempt is due after them.
    throw Exception(Format(Res(RS_EssaisRalentis_D), {static_cast<int32_t>((verification.Attente + 999) / 1000)}));
  case TypeIssueIdentifiants::Refuse:
    if (verification.DureeSuspension > 0) break;
    // Only an administrator learns from the answer that his password was
    // right: anybody else reads what a wrong one gets.
    if (refus == TypeRefus::Desactive) throw Exception(Res(RS_CompteUtilisateurDesactive));
    if (refus == TypeRefus::SansAccesAdministrateur) throw Exception(Res(RS_PasDAccesConsoleHebergement));
    break;
  default: break;
  }
  if (verification.DureeSuspension > 0)
    throw Exception(Format(Res(RS_CompteSuspenduPour_D), {static_cast<int32_t>(verification.DureeSuspension / 60000)}));
  throw Exception(Res(RS_DonneesNonIdentifiees));
}

int32_t TSWGestionUtilisateurs::SessionsSiteParCompte() const {
  if (FListePersistanceParametresApplicatif)
    if (TRef<IPersistanceParametresApplicatif> parametres =
            FListePersistanceParametresApplicatif->Persistance(TypeNiveauDossierSpecial::NDS_Application)) {
      TNoeudXml noeud;
      bool modele = false;
      int32_t version = 0;
      if (parametres->AtteindreNoeud(u"SESSIONSSITEPARCOMPTE", noeud, modele, version)) {
        const uint64_t valeur = TXMLUtils::ValeurTexteUInt64(noeud, 0);
        if (valeur >= 1 && valeur <= 1000000) return static_cast<int32_t>(valeur);
      }
    }
  return SessionsSiteParCompteParDefaut;
}

void TSWGestionUtilisateurs::LimiterSessionsSiteDuCompte(uint32_t AIdent, int32_t ABorne) {
  std::vector<TRef<ISessionUtilisateur>> siennes;
  for (TRef<ISessionUtilisateur>& s :
       FGestionSessionsUtilisateurs->GetSessions(uint8_t(1u << static_cast<int>(TypeGenreSession::gsClientHttp)))) {
    const TypeInfosQuiSession qui = s->GetInfosQui();
    if (qui.GenreUtilisateur == 0 && qui.IdentUtilisateur == AIdent && s->EstValide()) siennes.push_back(std::move(s));
  }
  // Room for the one about to open.
  if (static_cast<int64_t>(siennes.size()) < ABorne) return;
  std::sort(siennes.begin(), siennes.end(), [](const TRef<ISessionUtilisateur>& A, const TRef<ISessionUtilisateur>& B) {
    return A->GetDateDerniereActivite() < B->GetDateDerniereActivite();
  });
  const size_t fermer = siennes.size() - static_cast<size_t>(ABorne) + 1;
  const String raison = Format(Res(RS_FinSessionBorneCompte_D), {ABorne});
  for (size_t i = 0; i < fermer; ++i) FGestionSessionsUtilisateurs->TerminerSession(siennes[i]->GetIdSession(), raison);
  // A journal that fails does not stop the login.
  if (FAdminJournalEvenement) {
    try {
      FAdminJournalEvenement->AjouterEvenement(
          {u"HIST", u"SECURITE"}, 1, Format(Res(RS_SessionPlusAncienneFermee_DD), {static_cast<int32_t>(AIdent), ABorne}));
    } catch (const std::exception&) {
    }
  }
}

TInfosSessionConsoleHebergement TSWGestionUtilisateurs::OuvrirSessionConsoleHebergement(uint32_t AIdent,
                                                                                        bool ARendreCourante) {
  LimiterSessionsSiteDuCompte(AIdent, SessionsSiteParCompte());
  // The identifier is drawn from the system's secure random source.
  TRef<ISessionUtilisateur> session = FGestionSessionsUtilisateurs->CreerSessionClientHttp(
      TGUID::Nouveau(), TGUID(), nullptr, 3, 0, 0, AIdent, 0, ARendreCourante, String());
  const TGUID id = session->GetIdSession();
  if (CVSWGUNotifSessionConsoleHeb) CVSWGUNotifSessionConsoleHeb->CreationSessionUtilisateur(id, AIdent);
  return {id.EnChaine(), AIdent};
}

// --- Logins of the hosting console -----------------------------------------------------------------

TValeurSoap TSWGestionUtilisateurs::GetConnexionExterneAutorisee(const String& ALogin, const String& AMotDePasse) {
  const uint32_t numero =
      AuthentifierConsoleHebergement(TypeLoginOffusque::Create(ALogin), TypeMotDePasseOffusque::Create(AMotDePasse));
  TXiUtilisateur* utilisateurs = BaseExigee().Utilisateur();
  const TypeUtilisateur u = utilisateurs->Get(numero);
  const String nom = u.Nom.empty() ? utilisateurs->GetLogin(numero).GetEnClair() : u.Nom + u" " + u.Prenom;
  return TValeurSoap::Objet(
      {ValeurSoap(u.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel)),
       ValeurSoap(u.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur)), TValeurSoap(nom),
       ValeurSoap(u.Ident)});
}

TValeurSoap TSWGestionUtilisateurs::GetConnexionAdministrateurServeurAutorisee(const String& ALoginChiffre,
                                                                               const String& AMotDePasseChiffre) {
  TBaseXiUTI& base = BaseExigee();
  // Once the password proved the user, his key goes, whatever follows.
  const uint32_t numero = AuthentifierConsoleHebergement(
      TypeLoginOffusque::CreateHexa(ALoginChiffre), TypeMotDePasseOffusque::CreateHexa(AMotDePasseChiffre), true,
      [&](uint32_t AProuve) {
        TSectionApplicationSWGU application(FGestionSessionsUtilisateurs.Get());
        base.GetServiceUtilisateur()->EffacerMotDePasseTelechargementCertificat(AProuve);
      });
  TXiServeurDonnees* serveurs = base.ServeurDonnees();
  const std::vector<uint32_t> administres =
      ServeursDonneesParNomSysteme(serveurs, base.AffectationUtilisateur()->ServeursAdministres(numero));
  if (administres.empty()) throw Exception(Res(RS_AdministrateurDAucunServeur));
  TValeurSoap guids;
  for (uint32_t n : administres) guids.Fils.emplace_back(serveurs->Get(n).GUID);
  const TypeUtilisateur u = base.Utilisateur()->Get(numero);
  const bool superAdministrateur = u.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur);
  return TValeurSoap::Objet({ValeurSoap(superAdministrateur),
                             TValeurSoap(base.Utilisateur()->GetLibelleUtilisateur(numero, SWGULibelleAdministrateur)),
                             ValeurSoap(u.Ident), guids});
}

void TSWGestionUtilisateurs::VerifierAutorisationTelechargementCertificatAdministrateur(
    const String& ALoginChiffre, const String& AMotDePasseChiffre, const String& AMotDePasseTelechargementChiffre,
    const String& ANouveauMotDePasseChiffre) {
  const TypeLoginOffusque login = TypeLoginOffusque::CreateHexa(ALoginChiffre);
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::CreateHexa(AMotDePasseChiffre);
  const TypeMotDePasseOffusque cle = TypeMotDePasseOffusque::CreateHexa(AMotDePasseTelechargementChiffre);
  const TypeMotDePasseOffusque nouveau = TypeMotDePasseOffusque::CreateHexa(ANouveauMotDePasseChiffre);
  const uint32_t numero = AuthentifierConsoleHebergement(login, motDePasse);
  TBaseXiUTI& base = BaseExigee();
  const TypeUtilisateur u = base.Utilisateur()->Get(numero);
  if (u.Ident == 0) throw Exception(Res(RS_DonneesNonIdentifiees));
  // No key stored (or erased) matches anything, an empty one included; a
  // wrong key counts as a failed login.
  const TypeMotDePasseOffusque& stockee = u.MotDePasseTelechargementCertificat;
  if (stockee.ValeurOffusquee.empty() || stockee.GetEnClair().empty() || !cle.MemeValeurQue(stockee)) {
    if (FBlacklistageParLogin) {
      int64_t suspension = 0;
      FBlacklistageParLogin->EnregistrerEchec(login, SWGUAdresseAppelant(), suspension);
    }
    throw Exception(Res(RS_CleAutorisationIncorrecte));
  }
  const double ecart = std::fabs(MaintenantServicesUTI() - u.DateGenerationMotDePasseTelechargementCertificat);
  const double minutes = std::floor(ecart * 1440.0 + 1e-6);
  if (minutes > SWGUValiditeCleMinutes) throw Exception(Res(RS_CleAutorisationObsolete));
  {
    // A key serves once.
    TSectionApplicationSWGU application(FGestionSessionsUtilisateurs.Get());
    base.GetServiceUtilisateur()->EffacerMotDePasseTelechargementCertificat(numero);
  }
  OuvrirSessionConsoleHebergement(u.Ident, true);
  try {
    // In the user's own session.
    if (!nouveau.ValeurOffusquee.empty() && !nouveau.GetEnClair().empty())
      base.GetServiceUtilisateur()->AffecterMotDePassePersonnalise(numero, nouveau, 0);
  } catch (...) {
    FGestionSessionsUtilisateurs->FermerSessionCourante();
    throw;
  }
  FGestionSessionsUtilisateurs->FermerSessionCourante();
}

TValeurSoap TSWGestionUtilisateurs::DemandeGenerationMotDePasseTelechargementCertificat(
    const String& ALoginChiffre, const String& AMotDePasseChiffre) {
  const uint32_t numero = AuthentifierConsoleHebergement(TypeLoginOffusque::CreateHexa(ALoginChiffre),
                                                         TypeMotDePasseOffusque::CreateHexa(AMotDePasseChiffre), true);
  TBaseXiUTI& base = BaseExigee();
  TypeMotDePasseOffusque cle;
  {
    TSectionApplicationSWGU application(FGestionSessionsUtilisateurs.Get());
    base.GetServiceUtilisateur()->GenererMotDePasseTelechargementCertificat(numero, cle);
  }
  const String envoi = TUtilitaireCP_EMailUtilisateurs::EnvoyerMailCleAutorisation(
      base.Utilisateur(), numero, cle.GetEnClair(), FGestionEnvoiMail.Get());
  return TValeurSoap::Objet(
      {TValeurSoap(base.Utilisateur()->GetEmail(numero)), TValeurSoap(envoi),
       ValeurSoap(base.Utilisateur()->Get(numero).SecretAuthentification.EstUnMotDePasseTemporaire())});
}

uint32_t TSWGestionUtilisateurs::VerifierAccesUrlConsoleHebergement(const String& ALoginChiffre,
                                                                   const String& AMotDePasseChiffre) {
  const uint32_t numero = AuthentifierConsoleHebergement(TypeLoginOffusque::CreateHexa(ALoginChiffre),
                                                         TypeMotDePasseOffusque::CreateHexa(AMotDePasseChiffre), true);
  return BaseExigee().Utilisateur()->IdentParNumero(numero);
}

TInfosSessionConsoleHebergement
TSWGestionUtilisateurs::VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur(
    const String& ALoginChiffre, const String& AMotDePasseChiffre) {
  const uint32_t ident = VerifierAccesUrlConsoleHebergement(ALoginChiffre, AMotDePasseChiffre);
  TXiUtilisateur* utilisateurs = BaseExigee().Utilisateur();
  // No console for a temporary password: its owner chooses his own first.
  if (utilisateurs->Get(utilisateurs->NumeroParIdent(ident)).SecretAuthentification.EstUnMotDePasseTemporaire())
    throw EExceptionRemotableSoap(NomFautePersonnalisationMotDePasseRequise, Res(RS_PersonnalisationMotDePasseRequise),
                                  {});
  return OuvrirSessionConsoleHebergement(ident, false);
}

TInfosSessionConsoleHebergement TSWGestionUtilisateurs::PersonnaliserMotDePasseEtCreerSessionPourAdministrateur(
    const String& ALoginChiffre, const String& AMotDePasseChiffre, const String& ANouveauMotDePasseChiffre) {
  const TypeMotDePasseOffusque nouveau = TypeMotDePasseOffusque::CreateHexa(ANouveauMotDePasseChiffre);
  const uint32_t ident = VerifierAccesUrlConsoleHebergement(ALoginChiffre, AMotDePasseChiffre);
  TBaseXiUTI& base = BaseExigee();
  const uint32_t numero = base.Utilisateur()->NumeroParIdent(ident);
  const TypeUtilisateur u = base.Utilisateur()->Get(numero);
  if (u.SecretAuthentification.VerifierMotDePasse(nouveau)) throw Exception(Res(RS_NouveauMotDePasseIdentique));
  VerifierMotDePasse(u.Nom, u.SecretAuthentification.Login.GetEnClair(), nouveau.GetEnClair());
  // The change is the user's own, made in his session; the request then
  // goes on in the session it came with.
  const TypeContexteRestaurationSession contexte = FGestionSessionsUtilisateurs->GetContexteRestauration();
  const TInfosSessionConsoleHebergement session = OuvrirSessionConsoleHebergement(ident, true);
  try {
    base.GetServiceUtilisateur()->AffecterMotDePassePersonnalise(numero, nouveau, 0);
  } catch (...) {
    FGestionSessionsUtilisateurs->FermerSessionCourante();
    FGestionSessionsUtilisateurs->RestaurerContexte(contexte);
    throw;
  }
  FGestionSessionsUtilisateurs->RestaurerContexte(contexte);
  return session;
}

// --- Sessions of the hosting operator ---------------------------------------------------------------

TInfosSessionConsoleHebergement TSWGestionUtilisateurs::CreerSessionPourResponsableHebergement() {
  TXiUtilisateur* utilisateurs = BaseExigee().Utilisateur();
  for (uint32_t numero : utilisateurs->GetNumeros())
    if (utilisateurs->EstUtilisateurInitial(numero))
      return OuvrirSessionConsoleHebergement(utilisateurs->IdentParNumero(numero), false);
  // The refusal says which of the two cases it is.
  throw Exception(Res(NecessiteCreationPremierSuperAdministrateur() ? RS_AucunResponsableHebergement
                                                                     : RS_AucunUtilisateurInitial));
}

bool TSWGestionUtilisateurs::NecessiteCreationPremierSuperAdministrateur() {
  return !BaseExigee().Utilisateur()->ExisteSuperAdministrateurActif(true);
}

TInfosSessionConsoleHebergement TSWGestionUtilisateurs::CreerSessionPourCreationPremierSuperAdministrateur() {
  // Only while the base has no active super-administrator.
  if (!NecessiteCreationPremierSuperAdministrateur()) LeverDroitsInsuffisants();
  return OuvrirSessionConsoleHebergement(SWGUIdentPremiereConnexion, false);
}

TInfosSessionConsoleHebergement TSWGestionUtilisateurs::CreerPremierSuperAdministrateur(const String& ANom,
                                                                                         const String& APrenom,
                                                                                         const String& ALogin,
                                                                                         const String& AMotDePasse) {
  if (!NecessiteCreationPremierSuperAdministrateur()) LeverDroitsInsuffisants();
  VerifierMotDePasse(ANom, ALogin, AMotDePasse);
  TBaseXiUTI& base = BaseExigee();
  const TypeLoginOffusque login = TypeLoginOffusque::Create(ALogin);
  base.GetServiceUtilisateur()->CreerPremierSuperAdministrateur(ANom, APrenom, login,
                                                                TypeMotDePasseOffusque::Create(AMotDePasse));
  const uint32_t numero = base.Utilisateur()->NumeroParLogin(login);
  return OuvrirSessionConsoleHebergement(base.Utilisateur()->IdentParNumero(numero), false);
}

void TSWGestionUtilisateurs::FermerSessionConsoleHebergement(const String& AIdSession) {
  TGUID id;
  if (!TGUID::Lire(AIdSession, id)) throw EConvertError(Format(Res(RS_IdSessionIncorrect_S), {AIdSession}));
  FGestionSessionsUtilisateurs->TerminerSession(id, Res(RS_FinSessionDeconnexion));
  if (CVSWGUNotifSessionConsoleHeb) CVSWGUNotifSessionConsoleHeb->FermetureSessionUtilisateur(id);
}

// --- The hosting base -------------------------------------------------------------------------------

uint32_t TSWGestionUtilisateurs::SynchroniserUtilisateurBaseHebergement(const String& AIdentifiant, const String& ANom,
                                                                       const String& APrenom, const String& ALogin,
                                                                       const String& AMotDePasseInitial,
                                                                       const std::vector<String>& AFonctions) {
  using F = TypeFonctionUtilisateur;
  TBaseXiUTI& base = BaseExigee();
  if (!base.ServeurDonnees()->EstBaseMonoProfil()) throw Exception(Res(RS_PasUneBaseMonoProfil));
  TypeFonctionsUtilisateur fonctions;
  const std::vector<String>& noms = InfoType<TypeFonctionUtilisateur>().NomsValeurs;
  for (const String& nom : AFonctions) {
    const auto p = std::find(noms.begin(), noms.end(), nom);
    if (p == noms.end()) throw Exception(Format(Res(RS_NEstPasUneFonctionUtilisateur_S), {nom}));
    fonctions.Inclure(static_cast<F>(p - noms.begin()));
  }
  if (!fonctions.Contient(F::FU_SuperAdministrateur)) throw Exception(Res(RS_ManqueFonctionSuperAdministrateur));
  if (!fonctions.Contient(F::FU_AdministrateurReseau)) throw Exception(Res(RS_ManqueFonctionAdministrateurReseau));
  const TypeLoginOffusque identifiant = TypeLoginOffusque::Create(AIdentifiant);
  TXiIdSourceIdentifiant* identifiants = base.IdSourceIdentifiant();
  if (identifiants->NumeroParSourceEtIdentifiant(TypeSrcIdentifiant::SI_BaseHeberge, identifiant))
    throw Exception(Format(Res(RS_IdentifiantHebergementExiste_S), {AIdentifiant}));

  // The user of exactly that name, else the only one of that name but for
  // case and accents.
  TXiUtilisateur* utilisateurs = base.Utilisateur();
  uint32_t numero = utilisateurs->NumeroParNomPrenom(ANom, APrenom);
  if (!numero) {
    const TCompareOptions options{TCompareOption::coIgnoreCase, TCompareOption::coIgnoreNonSpace};
    const String nom = NormaliserPourComparaison(ANom, options, false);
    const String prenom = NormaliserPourComparaison(APrenom, options, false);
    std::vector<uint32_t> candidats;
    for (uint32_t n : utilisateurs->GetNumeros()) {
      const TypeUtilisateur& u = utilisateurs->Donnees(n);
      if (NormaliserPourComparaison(u.Nom, options, false) == nom &&
          NormaliserPourComparaison(u.Prenom, options, false) == prenom)
        candidats.push_back(n);
    }
    if (candidats.size() > 1) throw Exception(Res(RS_PlusieursCandidatsNomPrenom));
    if (!candidats.empty()) numero = candidats.front();
  }
  const uint32_t precedent = utilisateurs->PremierSuperAdministrateurAvecMotDePasse();
  TRef<IServiceUtilisateur> service = ServiceUtilisateur();
  TRef<IServiceIdSourceIdentifiant> serviceIdentifiants =
      Supports<IServiceIdSourceIdentifiant>(base.GetService(IServiceIdSourceIdentifiant::IID));
  EnTransaction([&] {
    if (numero) {
      service->AjouterFonctions(numero, fonctions);
    } else {
      const uint32_t protege = base.ServeurDonnees()->GetNumeroServeurProtege();
      service->CreerEtAffecterAuGroupe(String(), ANom, APrenom, fonctions, TypeLoginOffusque::Create(ALogin), protege,
                                       base.GroupeUtilisateurs()->GetNumeroGroupeAdministrateur(), numero);
      service->AffecterMotDePasseInitial(numero, TypeMotDePasseOffusque::Create(AMotDePasseInitial), protege);
    }
    // The identifiers first: the previous super-administrator, who may be
    // the one asking, sets them while he still is one.
    uint32_t cree = 0;
    serviceIdentifiants->Creer(numero, TypeSrcIdentifiant::SI_BaseHeberge, identifiant, cree);
    if (precedent && precedent != numero) {
      if (const uint32_t n = identifiants->NumeroParUtilisateurEtSource(precedent, TypeSrcIdentifiant::SI_BaseHeberge))
        serviceIdentifiants->Supprimer(n);
      service->RetirerFonctions(precedent, {F::FU_AdministrateurReseau, F::FU_Directeur, F::FU_SuperAdministrateur});
    }
  });
  return utilisateurs->IdentParNumero(numero);
}

uint32_t TSWGestionUtilisateurs::GetIdentUtilisateurFromIdentifiantBaseHebergement(const String& AIdentifiant) {
  TBaseXiUTI& base = BaseExigee();
  const uint32_t numero = base.IdSourceIdentifiant()->NumeroUtilisateurParSourceEtIdentifiant(
      TypeSrcIdentifiant::SI_BaseHeberge, TypeLoginOffusque::Create(AIdentifiant));
  return numero ? base.Utilisateur()->IdentParNumero(numero) : 0;
}

void TSWGestionUtilisateurs::DefinirInfosApiRestSynchoBaseHebergement(const String&, const String&) {
  // Nothing of this controller keeps these settings.
}

void TSWGestionUtilisateurs::SupprimerIdentifiantHebergementDUtilisateur(uint32_t AIdentUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  const uint32_t numero = NumeroUtilisateur(AIdentUtilisateur);
  if (!numero) throw Exception(Res(RS_UtilisateurInexistant));
  const uint32_t identifiant =
      base.IdSourceIdentifiant()->NumeroParUtilisateurEtSource(numero, TypeSrcIdentifiant::SI_BaseHeberge);
  if (identifiant)
    Supports<IServiceIdSourceIdentifiant>(base.GetService(IServiceIdSourceIdentifiant::IID))->Supprimer(identifiant);
}

// --- The description --------------------------------------------------------------------------------

TPartieServiceSoap PartieHebergementGestionUtilisateurs() {
  using T = TSWGestionUtilisateurs;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  const TTypeSoap* booleen = &TTypesSoap::Booleen;
  const TTypeSoap* cardinal = &TTypesSoap::Cardinal;
  static const TTypeSoap listeGuid = TTypeSoap::Tableau(u"TListeGUID", chaine);
  static const TTypeSoap connexionExterne = TTypeSoap::Classe(
      u"TInfosPourConnexionExterne", {{u"EstGroupeAdmin", booleen}, {u"EstSPR", booleen},
                                      {u"NomUtilisateur", chaine}, {u"IdentUtilisateur", cardinal}});
  static const TTypeSoap connexionAdministrateur =
      TTypeSoap::Classe(u"TInfosConnexionAdministrateurServeur",
                        {{u"EstSPR", booleen}, {u"NomUtilisateur", chaine}, {u"IdentUtilisateur", cardinal},
                         {u"ListeGUIDServeursAdministrables", &listeGuid}});
  static const TTypeSoap retourCle = TTypeSoap::Classe(
      u"TRetourDemandeGenerationMotDePasseTelechargementCertificat",
      {{u"EmailUtilise", chaine}, {u"IdentifiantEnvoiMail", chaine}, {u"ForcerPersonnalisationMdP", booleen}});
  static const TTypeSoap session =
      TTypeSoap::Classe(u"TInfosSessionUtilisateur", {{u"IdSession", chaine}, {u"IdentUtilisateur", cardinal}});
  static const TTypeSoap fautePersonnalisation = TTypeSoap::Classe(NomFautePersonnalisationMotDePasseRequise, {});

  const TPolitiqueAccesSoap anonyme = TPolitiqueAccesSoap::PourTous();
  const TPolitiqueAccesSoap hebergeur = TPolitiqueAccesSoap::PourTous().Si(&SWGUDepuisHebergeur);
  const TPolitiqueAccesSoap baseHebergement = TPolitiqueAccesSoap::AvecDroit(IDroitHebergement::IID);
  // What changes the users or the settings of the hosting base: the
  // super-administrators'.
  const TPolitiqueAccesSoap reglagesHebergement =
      AccesAdministrationServeur(&IDroitAdministrationServeur::PeutAdministrerServeur);
  const std::vector<TMembreSoap> chiffres{{u"ALoginChiffre", chaine}, {u"AMotDePasseChiffre", chaine}};
  auto sessionDe = [](TInfosSessionConsoleHebergement (T::*AOperation)()) {
    return AppelGestionUtilisateurs([AOperation](T& S, const auto&) { return SWGUValeurSession((S.*AOperation)()); });
  };

  TPartieServiceSoap partie;
  partie.Types = {&listeGuid, &connexionExterne, &connexionAdministrateur, &retourCle, &session, &fautePersonnalisation};
  partie.Operations = {
      {u"GetConnexionExterneAutorisee", {{u"ALogin", chaine}, {u"AMotDePasse", chaine}}, &connexionExterne, {}, anonyme,
       AppelGestionUtilisateurs(
           [](T& S, const auto& P) { return S.GetConnexionExterneAutorisee(P[0].Texte, P[1].Texte); })},
      {u"GetConnexionAdministrateurServeurAutorisee", chiffres, &connexionAdministrateur, {}, anonyme,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return S.GetConnexionAdministrateurServeurAutorisee(P[0].Texte, P[1].Texte);
       })},
      {u"VerifierAutorisationTelechargementCertificatAdministrateur",
       {{u"ALoginChiffre", chaine},
        {u"AMotDePasseChiffre", chaine},
        {u"AMotDePasseTelechargementCertificatChiffre", chaine},
        {u"ANouveauMotDePasseChiffre", chaine}},
       nullptr,
       {},
       anonyme,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         S.VerifierAutorisationTelechargementCertificatAdministrateur(P[0].Texte, P[1].Texte, P[2].Texte, P[3].Texte);
         return TValeurSoap();
       })},
      {u"DemandeGenerationMotDePasseTelechargementCertificat", chiffres, &retourCle, {}, anonyme,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return S.DemandeGenerationMotDePasseTelechargementCertificat(P[0].Texte, P[1].Texte);
       })},
      {u"VerifierAccesUrlConsoleHebergement", chiffres, cardinal, {}, anonyme,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return ValeurSoap(S.VerifierAccesUrlConsoleHebergement(P[0].Texte, P[1].Texte));
       })},
      {u"VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur", chiffres, &session,
       {NomFautePersonnalisationMotDePasseRequise}, anonyme,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return SWGUValeurSession(S.VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur(P[0].Texte,
                                                                                                     P[1].Texte));
       })},
      {u"PersonnaliserMotDePasseEtCreerSessionPourAdministrateur",
       {{u"ALoginChiffre", chaine}, {u"AMotDePasseChiffre", chaine}, {u"ANouveauMotDePasseChiffre", chaine}},
       &session,
       {NomFauteMotDePasseNonValide},
       anonyme,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return SWGUValeurSession(
             S.PersonnaliserMotDePasseEtCreerSessionPourAdministrateur(P[0].Texte, P[1].Texte, P[2].Texte));
       })},
      {u"CreerSessionPourResponsableHebergement", {}, &session, {}, hebergeur,
       sessionDe(&T::CreerSessionPourResponsableHebergement)},
      {u"NecessiteCreationPremierSuperAdministrateur", {}, booleen, {}, anonyme,
       AppelGestionUtilisateurs(
           [](T& S, const auto&) { return ValeurSoap(S.NecessiteCreationPremierSuperAdministrateur()); })},
      {u"CreerSessionPourCreationPremierSuperAdministrateur", {}, &session, {}, hebergeur,
       sessionDe(&T::CreerSessionPourCreationPremierSuperAdministrateur)},
      {u"CreerPremierSuperAdministrateur",
       {{u"ANom", chaine}, {u"APrenom", chaine}, {u"ALogin", chaine}, {u"AMotDePasse", chaine}},
       &session,
       {NomFauteMotDePasseNonValide},
       hebergeur,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return SWGUValeurSession(S.CreerPremierSuperAdministrateur(P[0].Texte, P[1].Texte, P[2].Texte, P[3].Texte));
       })},
      {u"FermerSessionConsoleHebergement", {{u"AIdSession", chaine}}, nullptr, {}, AccesGestionUtilisateurs(),
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         S.FermerSessionConsoleHebergement(P[0].Texte);
         return TValeurSoap();
       })},
      {u"SynchroniserUtilisateurBaseHebergement",
       {{u"AIdentifiant", chaine},
        {u"ANom", chaine},
        {u"APrenom", chaine},
        {u"ALogin", chaine},
        {u"AMotDePasseInitial", chaine},
        {u"AFonctions", &TypeListeFonctionUtilisateurSoap()}},
       cardinal,
       {},
       reglagesHebergement,
       AppelGestionUtilisateurs([](T& S, const auto& P) {
         return ValeurSoap(S.SynchroniserUtilisateurBaseHebergement(P[0].Texte, P[1].Texte, P[2].Texte, P[3].Texte,
                                                                    P[4].Texte, TextesSoap(P[5])));
       })},
      {u"GetIdentUtilisateurFromIdentifiantBaseHebergement", {{u"AIdentifiant", chaine}}, cardinal, {},
       baseHebergement, AppelGestionUtilisateurs([](T& S, const auto& P) {
         return ValeurSoap(S.GetIdentUtilisateurFromIdentifiantBaseHebergement(P[0].Texte));
       })},
      {u"DefinirInfosApiRestSynchoBaseHebergement", {{u"AUrl", chaine}, {u"AApiKey", chaine}}, nullptr, {},
       reglagesHebergement, AppelGestionUtilisateurs([](T& S, const auto& P) {
         S.DefinirInfosApiRestSynchoBaseHebergement(P[0].Texte, P[1].Texte);
         return TValeurSoap();
       })},
      {u"SupprimerIdentifiantHebergementDUtilisateur", {{u"AIdentUtilisateur", cardinal}}, nullptr, {},
       reglagesHebergement, AppelGestionUtilisateurs([](T& S, const auto& P) {
         S.SupprimerIdentifiantHebergementDUtilisateur(CardinalSoap(P[0]));
         return TValeurSoap();
       })},
  };
  return partie;
}

} // namespace Quorlin
