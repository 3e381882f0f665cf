#include "login/GestionnaireLoginServeurQuorlin.h"

#include "communication/AdressesIp.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitaireInterlocuteursDistants.h"
#include "foundation/RefJsonObject.h"
#include "login/MembresTexteJson.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "sessions/login/VerificationIdentifiants.h"

namespace Quorlin {

namespace DetailLoginQuorlin {

constexpr const char16_t* TraceIdentifier =
    u"TGestionnaireLoginServeurQuorlin.IdentifierUtilisateur (AGenreClient=%s, AModeLogin=%s, AMethodeLogin=%s, "
    u"AGUIDService=%s, AGenreBaseDemandee=%s, AIdentifiantBase=%s)";
constexpr const char16_t* TraceIdentifierFin =
    u"TGestionnaireLoginServeurQuorlin.IdentifierUtilisateur () Result=%s (AGenreUtilisateur=%d, AIdentUtilisateur=%d, "
    u"AModeCompMdp=%s)";
constexpr const char16_t* TraceAuthentifier = u"TGestionnaireLoginServeurQuorlin.AuthentifierUtilisateur (IdInterlocuteurLogin=%s)";
constexpr const char16_t* TraceAuthentifierFin = u"TGestionnaireLoginServeurQuorlin.AuthentifierUtilisateur () Result=%s";

String LibelleGenreClient(TypeGenreApplicationQuorlin AGenre) {
  using G = TypeGenreApplicationQuorlin;
  switch (AGenre) {
  case G::GAQ_Monoposte: return u"Monoposte";
  case G::GAQ_Client: return u"Client";
  case G::GAQ_ServeurDonnees: return u"Serveur";
  case G::GAQ_Relais: return u"Relais";
  case G::GAQ_ServeurHttp: return u"Serveur Http";
  case G::GAQ_Roduruziva: return u"Roduruziva";
  case G::GAQ_ServiceWeb: return u"Service Web";
  case G::GAQ_AdminServeurDonnees: return u"Admin Serveur";
  case G::GAQ_AdminRelais: return u"Admin Relais";
  case G::GAQ_AdminServeurHttp: return u"Admin Serveur Http";
  case G::GAQ_AdminRoduruziva: return u"Admin Contrôleur";
  case G::GAQ_AdminServiceWeb: return u"Admin Service Web";
  case G::GAQ_Tarvisel: return u"Tarvisel";
  case G::GAQ_Surveillant: return u"Surveillant";
  case G::GAQ_AdminClientEchangeData: return u"Admin Client Echange Data";
  case G::GAQ_ClientEchangeData: return u"Client Echange Data";
  default: return u"Indéfini";
  }
}

// The challenge cipher of an identified user, with the login whose
// password failures are counted.
struct IChiffreurDefiLogin : IInterface {
  QL_INTERFACE(IChiffreurDefiLogin, IInterface, "{3C8E5B27-9A14-4F6D-8E21-7B5D0C9A4E13}")
  virtual const TypeLoginOffusque& GetLogin() = 0;
};

class TChiffreurDefiLogin : public TImplemente<TObjetInterfacable, IChiffreur, IChiffreurDefiLogin> {
  QL_CLASSE(TChiffreurDefiLogin, TObjetInterfacable)
public:
  TChiffreurDefiLogin(TRef<IChiffreur> AChiffreur, TypeLoginOffusque ALogin)
      : FChiffreur(std::move(AChiffreur)), FLogin(std::move(ALogin)) {}
  const TypeLoginOffusque& GetLogin() override { return FLogin; }
  TBytes ChiffrerTampon(const void* A, int32_t N) override { return FChiffreur->ChiffrerTampon(A, N); }
  TBytes Chiffrer(const TBytes& A) override { return FChiffreur->Chiffrer(A); }
  bool PeutDechiffrer() override { return FChiffreur->PeutDechiffrer(); }
  bool TenterDechiffrerTampon(const void* A, int32_t N, TBytes& R) override {
    return FChiffreur->TenterDechiffrerTampon(A, N, R);
  }
  bool TenterDechiffrer(const TBytes& A, TBytes& R) override { return FChiffreur->TenterDechiffrer(A, R); }
  TBytes DechiffrerTampon(const void* A, int32_t N) override { return FChiffreur->DechiffrerTampon(A, N); }
  TBytes Dechiffrer(const TBytes& A) override { return FChiffreur->Dechiffrer(A); }
  bool EstChiffrementDe(const TBytes& C, const TBytes& X) override { return FChiffreur->EstChiffrementDe(C, X); }
  void VerifierChiffrementDe(const TBytes& C, const TBytes& X) override { FChiffreur->VerifierChiffrementDe(C, X); }

private:
  TRef<IChiffreur> FChiffreur;
  TypeLoginOffusque FLogin;
};

} // namespace DetailLoginQuorlin

using namespace DetailLoginQuorlin;
using RRL = TypeResultatReponseLogin;

TypeProvenanceLogin ProvenanceClientDeNomCanal(const String& ANomCanal) {
  if (ANomCanal.empty()) return {};
  // Only the two members the address comes from, when they can be read
  // alone; else the whole description (which also reports a text that is
  // not JSON).
  const std::string json = ChaineVersUtf8(ANomCanal);
  TMembreTexteJson membres[] = {{"type"}, {"remoteaddress"}};
  TRef<IRefJsonObject> description;
  if (ImbricationJsonAcceptable(reinterpret_cast<const uint8_t*>(json.data()), json.size()) &&
      LireMembresTexteJson(json, membres, std::size(membres))) {
    description = CreerRefJsonObject(nullptr, true);
    for (TMembreTexteJson& m : membres)
      if (m.Trouve) (*description->ObjetJson())[std::string(m.Nom)] = std::move(m.Valeur);
  } else {
    description = TexteVersRefJson(ANomCanal);
  }
  // The local socket's channels are of the kind the pipe end point names.
  if (TObjetJson* o = description ? description->ObjetJson() : nullptr; o && o->is_object()) {
    const auto genre = o->find("type");
    if (genre != o->end() && genre->is_string() && genre->get_ref<const std::string&>() == "namedpipe")
      return TypeProvenanceLogin::Locale();
  }
  String texte;
  if (!TUtilitaireInfoProtection::TryGetAdresseIp(description.Get(), texte) || texte.empty()) return {};
  if (texte.size() > 2 && texte.front() == u'[' && texte.back() == u']') texte = texte.substr(1, texte.size() - 2);
  TBytes adresse;
  if (!TryChaineVersAdresseIp(texte, adresse)) return {};
  return adresse;
}

TBytes AdresseClientDeNomCanal(const String& ANomCanal) { return ProvenanceClientDeNomCanal(ANomCanal).Adresse; }

TGestionnaireLoginServeurQuorlin::TGestionnaireLoginServeurQuorlin(
    IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles, IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
    IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
    IGestionSessionsUtilisateurs* AGestionSessions, IGestionDeconnexions* AGestionDeconnexions,
    IBlacklistageParLogin* ABlacklistageParLogin)
    : TGestionnaireLoginServeurProtocole(TypeProtocoleLogin::PL_Quorlin, AGestionCallbacksPasserelles, AGestionBaseUtilisateurs,
                  AGestionEvenementsLogin, AJournal, AGestionSessions),
      FGestionDeconnexions(AGestionDeconnexions), FBlacklistageParLogin(ABlacklistageParLogin) {}

TypeResultatReponseLogin TGestionnaireLoginServeurQuorlin::IdentifierUtilisateur(
    const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle,
    TypeGenreApplicationQuorlin AGenreClient, const TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
    TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, uint8_t& AGenreUtilisateur,
    uint32_t& AIdentUtilisateurBaseDemandee, uint32_t& AIdentUtilisateurBasePubliee,
    TCompareOptions& AModeComparaisonLogin, TCompareOptions& AModeComparaisonMotDePasse, TypeMotDePasseOffusque& AAlea,
    TRef<IChiffreur>& AChiffreur) {
  AAlea = TypeMotDePasseOffusque::Create(u"");
  AChiffreur = nullptr;
  AGenreUtilisateur = 0;
  AIdentUtilisateurBaseDemandee = AIdentUtilisateurBasePubliee = 0;
  AModeComparaisonLogin = ModeComparaisonLoginParDefaut();
  AModeComparaisonMotDePasse = ModeComparaisonMotDePasseParDefaut();
  RRL resultat = RRL::RRL_LoginInconnu;
  if (FJournal)
    FJournal->FormatterEtTracer(TraceIdentifier,
                                {LibelleGenreClient(AGenreClient), ModeDeLoginEnTexte(AModeLogin),
                                 MethodeDeLoginEnTexte(AMethodeLogin), AGUIDService,
                                 StrGenreBaseDemandee(AGenreBaseDemandee), AIdentifiantBase});
  TIndentationJournal indentation(FJournal.Get());

  int32_t trouve = 0;
  String identite;
  TypeSecretAuthentification secret;
  auto* logueurQuorlin = dynamic_cast<TLogueurCompletQuorlin*>(GetLogueurConcerne(AGenreClient, AModeLogin, AMethodeLogin));
  if (logueurQuorlin) {
    TypeGenreUtilisateur genre = TypeGenreUtilisateur::GU_BaseUti;
    if (logueurQuorlin->IdentifierUtilisateur(AGenreClient, ADonneesOpaques, AEmpreinteLoginOffusquee, AModeLogin, AMethodeLogin,
                                       AGUIDService, AGenreBaseDemandee, AIdentifiantBase, genre,
                                       AIdentUtilisateurBaseDemandee, AIdentUtilisateurBasePubliee, identite, secret,
                                       resultat)) {
      trouve = 1;
      AGenreUtilisateur = static_cast<uint8_t>(genre);
    }
  }
  auto offrirLeurre = [&] {
    // Whatever refuses the login, the client gets the salt an unknown login
    // always gets, and cannot tell why.
    TypeSecretAuthentification leurre;
    if (logueurQuorlin && logueurQuorlin->GetSecretLeurre(AEmpreinteLoginOffusquee, leurre)) AAlea = leurre.GetAlea();
  };
  if (trouve == 1 && resultat == RRL::RRL_LoginOk) {
    if (secret.EstUnMotDePasseVide() && AMethodeLogin != TypeMethodeDeLogin::ML_ServiceAuto) {
      offrirLeurre();
      return RRL::RRL_MotDePasseIncorrect;
    }
    AAlea = secret.GetAlea();
    AModeComparaisonLogin = secret.Login.ModeComparaison;
    AModeComparaisonMotDePasse = secret.GetModeComparaisonMotDePasse();
    AChiffreur = TRef<IChiffreur>(Nouveau<TChiffreurDefiLogin>(
        CreerChiffreurDefiAuthentification(secret.Login, AModeComparaisonLogin, secret.GetEmpreinteMotDePasse()),
        secret.Login));
    TRef<ICallbackPasserelleLogin> callback = GetCallbackPasserelle(AIdPasserelle);
    if (callback)
      callback->SignalerReponseIdentificationClient(ANomCanal, AIdInterlocuteur, resultat, AGenreUtilisateur,
                                                    AIdentUtilisateurBasePubliee, identite);
    if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
      invocateurs->GetInvocateur<TEvenementReponseIdentificationServeur>()->Invocateur()(
          ANomCanal, AIdInterlocuteur, !callback, AGenreUtilisateur, AIdentUtilisateurBasePubliee, identite, resultat);
  } else {
    offrirLeurre();
  }
  indentation.Fin();
  if (FJournal)
    FJournal->FormatterEtTracer(TraceIdentifierFin, {LibelleResultatReponseLogin(resultat), int32_t(AGenreUtilisateur),
                                                     int32_t(AIdentUtilisateurBaseDemandee), String(u"????")});
  return resultat;
}

TypeResultatReponseLogin TGestionnaireLoginServeurQuorlin::AuthentifierUtilisateur(
    const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle, TypeModeDeLogin,
    TypeMethodeDeLogin, TypeGenreApplicationQuorlin, const TBytes& ADefi, const TBytes& AReponse, IChiffreur* AChiffreur) {
  if (FJournal) FJournal->FormatterEtTracer(TraceAuthentifier, {AIdInterlocuteur.EnChaine()});
  TIndentationJournal indentation(FJournal.Get());
  RRL resultat = RRL::RRL_MotDePasseIncorrect;
  if (AChiffreur) {
    TRef<IChiffreurDefiLogin> defiLogin = Supports<IChiffreurDefiLogin>(AChiffreur);
    // The user was identified with the challenge; a suspended login is
    // answered as a wrong password, whatever it sent.  A cipher that names
    // no login counts nothing.
    static const TypeLoginOffusque sansLogin;
    const TypeVerificationIdentifiants verification = VerifierIdentifiants(
        defiLogin ? FBlacklistageParLogin.Get() : nullptr, defiLogin ? defiLogin->GetLogin() : sansLogin,
        ProvenanceClientDeNomCanal(ANomCanal), nullptr,
        [&](uint32_t) { return AChiffreur->EstChiffrementDe(ADefi, AReponse); });
    if (verification.Accepte()) resultat = RRL::RRL_LoginOk;
  }
  TRef<ICallbackPasserelleLogin> callback = GetCallbackPasserelle(AIdPasserelle);
  if (TGestionnaireInvocateursMultiples* invocateurs = Invocateurs())
    invocateurs->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Invocateur()(ANomCanal, AIdInterlocuteur,
                                                                                          !callback, resultat);
  if (callback) callback->SignalerReponseAuthentificationClient(ANomCanal, AIdInterlocuteur, resultat);
  indentation.Fin();
  if (FJournal) FJournal->FormatterEtTracer(TraceAuthentifierFin, {LibelleResultatReponseLogin(resultat)});
  return resultat;
}

void TGestionnaireLoginServeurQuorlin::GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitQuorlin AProduit,
                                                     TypeGenreApplicationQuorlin AGenreApplicatif,
                                                     const TGUID& AIdInterlocuteur, IInterlocuteur* AInterlocuteur,
                                                     TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                                                     uint8_t AGenreUtilisateur, uint32_t AIdent,
                                                     TypeProtocoleLogin AProtocole, TypeModeDeLogin AModeLogin,
                                                     bool AAttribuerNouveauJeton, bool ACreerSession,
                                                     const String& ANomEspace, const TGUID& AIdReconnexion,
                                                     TypeJetonLogin& AJetonLogin) {
  if (AAttribuerNouveauJeton) AJetonLogin = TGUID::Nouveau();
  if (!ACreerSession || !FGestionSessions) return;
  switch (AGenreSession) {
  case TypeGenreSession::gsClientExecutable: {
    String nomPoste;
    TypeVersion version;
    if (AInterlocuteur) PosteEtVersionDistants(AInterlocuteur, AIdInterlocuteur, nomPoste, version);
    FGestionSessions->CreerSessionClientExecutable(
        static_cast<uint8_t>(AProduit), static_cast<uint8_t>(AGenreApplicatif), version, nomPoste, true, TGUID(), false,
        AJetonLogin, AIdReconnexion, AIdInterlocuteur, AInterlocuteur, static_cast<uint8_t>(AStatutDemande),
        static_cast<uint8_t>(AStatut), AGenreUtilisateur, AIdent, static_cast<uint8_t>(AProtocole),
        static_cast<uint8_t>(AModeLogin), false, 0);
    break;
  }
  case TypeGenreSession::gsClientHttp:
    FGestionSessions->CreerSessionClientHttp(AJetonLogin, AIdInterlocuteur, AInterlocuteur,
                                             static_cast<uint8_t>(AStatutDemande), static_cast<uint8_t>(AStatut),
                                             AGenreUtilisateur, AIdent, static_cast<uint8_t>(AProtocole), false,
                                             ANomEspace);
    break;
  default: break;
  }
}

void TGestionnaireLoginServeurQuorlin::FermerSessionUtilisateurDId(IInterlocuteur* AInterlocuteur,
                                                                   const TypeJetonLogin& AJetonLogin) {
  if (FGestionSessions) FGestionSessions->FermerSessionClient(AJetonLogin, AInterlocuteur);
}

void TGestionnaireLoginServeurQuorlin::RetrouverJetonLogin(IInterlocuteur* AInterlocuteur, uint32_t,
                                                           TypeProduitQuorlin, TypeGenreApplicationQuorlin AGenreApplication,
                                                           TypeStatutConnexion AStatut, uint8_t, uint32_t) {
  if (AGenreApplication != TypeGenreApplicationQuorlin::GAQ_Client)
    throw Exception(Res(RS_RetrouverJetonLoginNonApplicable));
  if (AStatut != TypeStatutConnexion::AutoriseModif && AStatut != TypeStatutConnexion::AutoriseModifRestreinte &&
      AStatut != TypeStatutConnexion::AutoriseConsult)
    throw Exception(Res(RS_MauvaisParametre));
  if (FGestionDeconnexions && AInterlocuteur)
    FGestionDeconnexions->DemarrerSurveillance(AInterlocuteur->GetIdInterlocuteurImage(), AInterlocuteur,
                                                  Res(RS_RaisonReconnexionClient));
}

} // namespace Quorlin
