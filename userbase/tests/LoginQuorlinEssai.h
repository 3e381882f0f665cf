// A user base for the own login protocol: users with a password and
// functions, one data server with a group per authorisation, a fixed decoy
// key and a memory of service logins that answers what the test puts in it.
#pragma once

#include "sessions/login/I_MemorisationLoginsServices.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/login/GestionnaireIdentificationQuorlin.h"
#include "userbase/login/Logueurs.h"
#include "userbase/tests/BaseUtiEssai.h"
#include "userbase/tests/SecurisationCompteEssai.h"

#include <map>

namespace EssaiLoginQuorlin {

using namespace Quorlin;
using RRL = TypeResultatReponseLogin;
using GA = TypeGenreAutorisation;
using FU = TypeFonctionUtilisateur;
using GAQ = TypeGenreApplicationQuorlin;

// Gives the same key at each call, so results that depend on it can be repeated from one run to
// the next.
class TSourceCleFixe : public TImplemente<TObjetInterfacable, ISourceCleLeurreIdentification> {
  QL_CLASSE(TSourceCleFixe, TObjetInterfacable)
public:
  // Fills the key with 32 copies of one byte: AOctet = 7 gives thirty-two bytes of value 7. Two
  // sources built with different bytes thus have different keys.
  explicit TSourceCleFixe(uint8_t AOctet) : Cle(32, AOctet) {}
  TBytes GetCle() override { return Cle; }
  TBytes Cle;
};

// Service logins by kind and service name; records the lookups.
class TMemorisationLoginsEssai : public TImplemente<TObjetInterfacable, IMemorisationLoginsServices> {
  QL_CLASSE(TMemorisationLoginsEssai, TObjetInterfacable)
public:
  // The two byte arguments are ignored: the service name alone selects the entry. Kind 0 stands
  // for a data server, and kind 1 below for a secondary server.
  bool ChercherInfosLoginServeurDonnees(const String& AService, const TBytes&, const TBytes&,
                                        TypeInfosLoginService& AInfos) override {
    return Chercher(0, AService, AInfos);
  }
  // Stores the login and the fingerprint and leaves the field between them empty. A second call
  // for the same service replaces the first entry.
  void MemoriserInfosLoginServeurDonnees(const String& AService, const TypeLoginOffusque& ALogin,
                                         const TypeMotDePasseOffusque& AEmpreinte) override {
    Infos[{0, AService}] = {ALogin, {}, AEmpreinte};
  }
  bool ChercherInfosLoginServeurSecondaire(const String& AService, const TBytes&, const TBytes&,
                                           TypeInfosLoginService& AInfos) override {
    return Chercher(1, AService, AInfos);
  }
  void MemoriserInfosLoginServeurSecondaire(const String& AService, const TypeLoginOffusque& ALogin,
                                            const TypeMotDePasseOffusque& AEmpreinte) override {
    Infos[{1, AService}] = {ALogin, {}, AEmpreinte};
  }
  bool Chercher(int AGenre, const String& AService, TypeInfosLoginService& AInfos) {
    // Recorded before the search, so a lookup that finds nothing is counted as well. On such a
    // miss AInfos keeps what the caller had put in it.
    Recherches.push_back(AGenre);
    auto i = Infos.find({AGenre, AService});
    if (i == Infos.end()) return false;
    AInfos = i->second;
    return true;
  }
  // The kind is part of the key, so a data server and a secondary server of the same name keep
  // separate logins.
  std::map<std::pair<int, String>, TypeInfosLoginService> Infos;
  std::vector<int> Recherches;
};

// What a client sends in place of its login.
inline TBytes EmpreinteLoginClient(const String& ALogin) { return ObfusquerOctets(CalculerEmpreinteLogin(ALogin)); }

class TEssaiLoginQuorlin : public ::testing::Test {
protected:
  // Prepares the server and its groups but no user: tests add users with NouvelUtilisateur and
  // give them access with Affecter.
  TEssaiLoginQuorlin() : Base(EssaiBaseXiUTI::NouvelleBaseXiUTI()) {
    GestionBase = TRef<EssaiSecurisationCompte::TGestionBaseUTIEssai>(
        Nouveau<EssaiSecurisationCompte::TGestionBaseUTIEssai>(Base.get()));
    Serveur = EssaiBaseXiUTI::NouveauServeurUTI(Base.get(), u"{11111111-2222-3333-4444-555555555555}", u"Lycée");
    for (GA a : {GA::GA_Admin, GA::GA_Modif, GA::GA_ModifRestreinte, GA::GA_Consult}) {
      TypeGroupeUtilisateurs g;
      Base->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
      g.Nom = u"Groupe " + NomValeur(a);
      g.Autorisations = a;
      // Each group admits the client kind that Loguer uses by default and bars the other, so a
      // test can obtain a refusal by passing the other kind.
      g.ConnexionAutorisee[TypeGenreClientMetier::GCM_ORVIK] = true;
      g.ConnexionAutorisee[TypeGenreClientMetier::GCM_DODOZEZAVOD] = false;
      Groupes[a] = Base->GroupeUtilisateurs()->CreerArticle(g);
    }
  }

  uint32_t NouvelUtilisateur(const String& ALogin, TypeFonctionsUtilisateur AFonctions = {FU::FU_UtilisateurBase},
                             const String& AMotDePasse = u"Secret-42!") {
    const uint32_t n = EssaiBaseXiUTI::NouvelUtilisateurUTI(Base.get(), u"Nom " + ALogin, ALogin);
    // The record is read back after creation so that the functions and the password are added to
    // what the helper stored, not written over it. The value returned is the record number, not
    // the identifier.
    TypeUtilisateur u = Base->Utilisateur()->Get(n);
    u.FonctionsUtilisateur = AFonctions;
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(AMotDePasse));
    Base->Utilisateur()->ModifierArticle(n, u);
    return n;
  }
  // Accepts only the four authorisations given a group in the constructor. For another value the
  // map's operator[] would insert 0 and pass it as the group number.
  void Affecter(uint32_t AUtilisateur, GA AAutorisation) {
    EssaiBaseUti::Affecter(Base->AffectationUtilisateur(), Serveur, AUtilisateur, Groupes[AAutorisation]);
  }
  // Sets only the prohibition to connect: the password, the functions and the assignments remain
  // as they were.
  void Desactiver(uint32_t AUtilisateur) {
    TypeUtilisateur u = Base->Utilisateur()->Get(AUtilisateur);
    TXiUtilisateur::SetConnexionInterdite(u, true);
    Base->Utilisateur()->ModifierArticle(AUtilisateur, u);
  }
  // Tables work with record numbers, while the login call takes identifiers. Loguer converts the
  // user itself but expects the server already converted, as IdentServeur returns it.
  uint32_t Ident(uint32_t AUtilisateur) const { return Base->Utilisateur()->IdentParNumero(AUtilisateur); }
  uint32_t IdentServeur() const { return Base->ServeurDonnees()->IdentParNumero(Serveur); }

  // Accepte is the return value of the call, while the other two are its output arguments.
  // Securisation remains null if the logger does not fill it.
  struct TReponse {
    bool Accepte;
    RRL Resultat;
    TRef<IGestionSecurisationCompteServeurComplet> Securisation;
  };
  // The caller's code before the call is RRL_LoginInconnu.
  template <class L>
  TReponse Loguer(L& ALogueur, uint32_t AUtilisateur, uint32_t AIdentServeur,
                  TypeStatutConnexion AStatut = TypeStatutConnexion::DemandeModif, GAQ AGenre = GAQ::GAQ_Client,
                  TypeModeDeLogin AMode = TypeModeDeLogin::ML_ModeAdministratif,
                  TypeMethodeDeLogin AMethode = TypeMethodeDeLogin::ML_Standard,
                  TypeGenreClientMetier AClientMetier = TypeGenreClientMetier::GCM_ORVIK) {
    TReponse r{false, RRL::RRL_LoginInconnu, nullptr};
    // The same user identifier is passed twice, and the user kind and the password arguments are
    // fixed, so tests vary only what the parameters of Loguer expose.
    r.Accepte = ALogueur.LoguerUtilisateur(AGenre, TypeProduitQuorlin::PQL_ORVIK, AClientMetier, AMode, AMethode,
                                           AStatut, TypeGenreUtilisateur::GU_BaseUti, Ident(AUtilisateur),
                                           Ident(AUtilisateur), AIdentServeur, TypeMotDePasseOffusque::Create(u"P1"),
                                           {}, TypeMotDePasseOffusque::Create(u""), r.Resultat, r.Securisation);
    return r;
  }

  // Declared before GestionBase, which works on its raw pointer: members are destroyed in reverse
  // order, so the base is still there when that reference is released.
  std::unique_ptr<TBaseXiUTI> Base;
  TRef<EssaiSecurisationCompte::TGestionBaseUTIEssai> GestionBase;
  TRef<TSourceCleFixe> Cle{Nouveau<TSourceCleFixe>(7)};
  TRef<TMemorisationLoginsEssai> Memorisation{Nouveau<TMemorisationLoginsEssai>()};
  uint32_t Serveur = 0;
  // Filled by the constructor with the record number of the group created for each authorisation,
  // and read by Affecter.
  std::map<GA, uint32_t> Groupes;
};

} // namespace EssaiLoginQuorlin
