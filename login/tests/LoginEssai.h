// What the login tests share: the user base of the own protocol, a session
// manager, the login events recorded, a journal that keeps its lines, and a
// gateway that records what it hears.
#pragma once

#include "login/GestionnaireLoginServeurParToken.h"
#include "login/GestionnaireLoginServeurQuorlin.h"
#include "login/tests/FournisseurSamlEssai.h"
#include "sessions/tests/SessionsEssai.h"
#include "userbase/tests/LoginQuorlinEssai.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace EssaiLogin {

using namespace Quorlin;

using namespace EssaiLoginQuorlin;
using SC = TypeStatutConnexion;
using ML = TypeModeDeLogin;
using MT = TypeMethodeDeLogin;

class TJournalEssai : public TImplemente<TObjetInterfacable, ICustomJournal> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void Tracer(const String& AMessage) override { Lignes.push_back(String(Indentation, u' ') + AMessage); }
  void TracerJSON(const nlohmann::ordered_json&) override {}
  void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override {
    Tracer(Format(AFormat, AArgs));
  }
  void Indenter() override { Indentation += 2; }
  void Desindenter() override {
    if (Indentation >= 2) Indentation -= 2;
  }
  bool GetActif() override { return true; }
  void SetActif(bool) override {}
  void SetEntete(const String&) override {}
  std::vector<String> Lignes;
  size_t Indentation = 0;
};

// Records every report, in order, as one line each.
class TPasserelleEssai : public TImplemente<TObjetInterfacable, ICallbackPasserelleLogin> {
  QL_CLASSE(TPasserelleEssai, TObjetInterfacable)
public:
  struct TReponseLogin {
    TGUID IdInterlocuteur;
    SC StatutObtenu;
    uint32_t IdentUtilisateur;
    TypeProtocoleLogin Protocole;
    TypeJetonLogin Jeton;
    String TokenRecu;
    TGUID IdReconnexion;
  };
  void SignalerInitialiser(const String&, const TGUID&, const String& ANomServiceLogin, const String&) override {
    Appels.push_back(u"Initialiser " + ANomServiceLogin);
  }
  void SignalerReponseIdentificationClient(const String&, const TGUID&, TypeResultatReponseLogin AReponse, uint8_t,
                                           uint32_t, const String&) override {
    Appels.push_back(u"Identification " + LibelleResultatReponseLogin(AReponse));
  }
  void SignalerReponseAuthentificationClient(const String&, const TGUID&, TypeResultatReponseLogin AReponse) override {
    Appels.push_back(u"Authentification " + LibelleResultatReponseLogin(AReponse));
  }
  void SignalerVerificationCodePIN(const String&, const TGUID&, bool) override { Appels.push_back(u"PIN"); }
  void SignalerVerificationCodeReinitPIN(const String&, const TGUID&, bool) override { Appels.push_back(u"ReinitPIN"); }
  void SignalerReponseLoginClient(const TGUID& AIdInterlocuteurLogin, const String&, TypeProduitQuorlin,
                                  TypeGenreApplicationQuorlin, const TypeVersion&, SC, SC AStatutObtenu, bool,
                                  uint8_t, uint32_t AIdentUtilisateur, TypeProtocoleLogin AProtocoleLogin,
                                  TypeModeDeLogin, const TypeJetonLogin& AJetonLogin,
                                  const TypeMotDePasseOffusque& ATokenReconnexion, const TGUID& AIdReconnexion) override {
    Appels.push_back(u"Login " + StatutConnexionEnTexte(AStatutObtenu));
    Logins.push_back({AIdInterlocuteurLogin, AStatutObtenu, AIdentUtilisateur, AProtocoleLogin, AJetonLogin,
                      ATokenReconnexion.ValeurOffusquee.empty() ? String() : ATokenReconnexion.GetEnClair(),
                      AIdReconnexion});
  }
  void SignalerClientDelogue(const TGUID&, const std::vector<TGUID>& ASessions) override {
    Appels.push_back(u"Delogue " + String(ASessions.empty() ? u"-" : u"+"));
  }
  std::vector<String> Appels;
  std::vector<TReponseLogin> Logins;
};

// Keeps the login events it hears.
class TEcouteEvenements {
public:
  explicit TEcouteEvenements(TGestionnaireInvocateursMultiples* AInvocateurs) : FInvocateurs(AInvocateurs) {
    FInvocateurs->GetInvocateur<TEvenementReponseLoginServeur>()->Abonner(
        TEvenementReponseLoginServeur::De<&TEcouteEvenements::SurLogin>(this), false);
    FInvocateurs->GetInvocateur<TEvenementInitialisationLoginServeur>()->Abonner(
        TEvenementInitialisationLoginServeur::De<&TEcouteEvenements::SurInitialisation>(this), false);
    FInvocateurs->GetInvocateur<TEvenementSignalementAbsencePasserelle>()->Abonner(
        TEvenementSignalementAbsencePasserelle::De<&TEcouteEvenements::SurAbsence>(this), false);
    FInvocateurs->GetInvocateur<TEvenementAnnulationLoginServeur>()->Abonner(
        TEvenementAnnulationLoginServeur::De<&TEcouteEvenements::SurAnnulation>(this), false);
    FInvocateurs->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Abonner(
        TEvenementReponseAuthentificationServeur::De<&TEcouteEvenements::SurAuthentification>(this), false);
  }
  ~TEcouteEvenements() {
    FInvocateurs->GetInvocateur<TEvenementReponseLoginServeur>()->Desabonner(
        TEvenementReponseLoginServeur::De<&TEcouteEvenements::SurLogin>(this));
    FInvocateurs->GetInvocateur<TEvenementInitialisationLoginServeur>()->Desabonner(
        TEvenementInitialisationLoginServeur::De<&TEcouteEvenements::SurInitialisation>(this));
    FInvocateurs->GetInvocateur<TEvenementSignalementAbsencePasserelle>()->Desabonner(
        TEvenementSignalementAbsencePasserelle::De<&TEcouteEvenements::SurAbsence>(this));
    FInvocateurs->GetInvocateur<TEvenementAnnulationLoginServeur>()->Desabonner(
        TEvenementAnnulationLoginServeur::De<&TEcouteEvenements::SurAnnulation>(this));
    FInvocateurs->GetInvocateur<TEvenementReponseAuthentificationServeur>()->Desabonner(
        TEvenementReponseAuthentificationServeur::De<&TEcouteEvenements::SurAuthentification>(this));
  }
  void SurLogin(const TGUID& AIdInterlocuteur, const TGUID& AIdSession, uint8_t, SC AStatut,
                TypeResultatReponseLogin AResultat) {
    Logins.push_back({AIdInterlocuteur, AIdSession, AStatut, AResultat});
  }
  void SurInitialisation(const TGUID&, const TGUID&, const String&, const String& ANomService, const String&) {
    Initialisations.push_back(ANomService);
  }
  void SurAbsence(const TGUID& AIdPasserelle) { Absences.push_back(AIdPasserelle); }
  void SurAnnulation(const TGUID& AIdSession) { Annulations.push_back(AIdSession); }
  void SurAuthentification(const String&, const TGUID&, bool ADirecte, TypeResultatReponseLogin AResultat) {
    Authentifications.push_back({ADirecte, AResultat});
  }

  struct TLogin {
    TGUID IdInterlocuteur, IdSession;
    SC Statut;
    TypeResultatReponseLogin Resultat;
  };
  std::vector<TLogin> Logins;
  std::vector<String> Initialisations;
  std::vector<TGUID> Absences;
  std::vector<TGUID> Annulations;
  std::vector<std::pair<bool, TypeResultatReponseLogin>> Authentifications;

private:
  TGestionnaireInvocateursMultiples* FInvocateurs;
};

class TEssaiLogin : public TEssaiLoginQuorlin {
protected:
  TEssaiLogin() {
    Sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<EssaiSessions::TInstanciateurEssai>()).Get());
    // The account securing of accepted logins reads the staff's policy.
    TypePolitiqueSecurite p;
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    p.TailleMinMotDePasse = 8;
    Base->PolitiqueSecurite()->CreerArticle(p);
  }
  ~TEssaiLogin() override { Sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1}); }

  // A user allowed to modify, whom an identity provider of that source
  // knows by AIdentifiant.
  uint32_t NouvelUtilisateurDelegue(const String& ANom, TypeSrcIdentifiant ASource, const String& AIdentifiant) {
    const uint32_t utilisateur = NouvelUtilisateur(ANom);
    Affecter(utilisateur, GA::GA_Modif);
    TypeIdSourceIdentifiant id;
    Base->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
    id.NumeroUtilisateur = utilisateur;
    id.SourceIdentifiant = ASource;
    id.Identifiant = TypeLoginOffusque::Create(AIdentifiant);
    Base->IdSourceIdentifiant()->CreerArticle(id);
    return utilisateur;
  }
  TRef<TGestionnaireLoginServeurQuorlin> ManagerQuorlin(IBlacklistageParLogin* ABlacklistage = nullptr) {
    TRef<TGestionnaireLoginServeurQuorlin> m(Nouveau<TGestionnaireLoginServeurQuorlin>(
        Passerelles.Get(), GestionBase.Get(), Evenements.Get(), Journal.Get(), Sessions.Get(), nullptr, ABlacklistage));
    m->AjouterLogueurs(LogueursCompletsQuorlin(GestionBase.Get(), false, nullptr, Memorisation.Get(), Cle.Get()));
    return m;
  }

  struct TLogin {
    TypeResultatReponseLogin Resultat;
    SC Statut;
    TypeJetonLogin Jeton;
    TypeMotDePasseOffusque Token;
  };
  // A login of the user through AManager, reconnection token ATokenEntree.
  TLogin Loguer(TGestionnaireLoginServeur& AManager, uint32_t AIdentUtilisateur, uint32_t AIdentServeur,
                SC AStatut = SC::DemandeModif, TypeDemandeJeton ADemande = TypeDemandeJeton::DJ_Oui,
                const TGUID& AJetonRelogin = TGUID(), GAQ AGenre = GAQ::GAQ_Client, MT AMethode = MT::ML_Standard,
                const String& ATokenEntree = u"", const TGUID& AIdPasserelle = TGUID()) {
    TLogin r{TypeResultatReponseLogin::RRL_LoginOk, SC::AutoriseModif, TGUID(),
             TypeMotDePasseOffusque::Create(ATokenEntree)};
    bool retrograde = true;
    TypeInfosIHMSecurisationCompte ihm;
    r.Resultat = AManager.Loguer(u"{}", AIdPasserelle, IdClient, nullptr, AGenre, TypeProduitQuorlin::PQL_ORVIK,
                                 TypeGenreClientMetier::GCM_ORVIK, ML::ML_ModeAdministratif, AMethode, 0,
                                 AIdentUtilisateur, AIdentUtilisateur, AIdentServeur, AStatut, ADemande, AJetonRelogin,
                                 TypeMotDePasseOffusque::Create(u"P1"), {}, TypeMotDePasseOffusque::Create(u""),
                                 r.Token, r.Statut, retrograde, r.Jeton, ihm);
    EXPECT_FALSE(retrograde);
    return r;
  }

  TRef<EssaiSessions::TInstanciateurEssai> Instanciateur{Nouveau<EssaiSessions::TInstanciateurEssai>()};
  TRef<TGestionSessionsUtilisateurs> Sessions{Nouveau<TGestionSessionsUtilisateurs>()};
  TRef<TGestionEvenementsLogin> Evenements{Nouveau<TGestionEvenementsLogin>()};
  TRef<TGestionCallbackPasserellesLogin> Passerelles{Nouveau<TGestionCallbackPasserellesLogin>(nullptr)};
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TEcouteEvenements Ecoute{Evenements->GetInvocateurs()};
  TGUID IdClient = TGUID::Nouveau();
};

// The outputs of a delegated check (user kind, user, the channel's secret
// enciphered), as a caller keeps them from one call to the next.
struct TSortiesVerification {
  uint8_t Genre = 0xFF;
  uint32_t Ident = 0;
  TBytes Secret;

  // As a call that proved AIdent left them.
  void Remplir(uint32_t AIdent, const TBytes& ASecret) {
    Genre = 3;
    Ident = AIdent;
    Secret = ASecret;
  }
  bool Vides() const { return Genre == 0 && Ident == 0 && Secret.empty(); }
};

} // namespace EssaiLogin
