#include "sessions/login/IdentificationUtilisateur.h"
#include "sessions/login/ResultatAuthentification.h"
#include "sessions/login/Type_ResultatReponseLogin.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace IdentificationTest {
using ErrAuth = TypeErreurAuthentification;

TEST(ResultatReponseLogin, Libelles) {
  const struct {
    int Ordinal;
    String Texte;
  } cas[] = {{0, u"Ok"},
             {1, u"Login inconnu"},
             {5, u"Demande incompatible avec le groupe de l'utilisateur"},
             {6, u"Limite maximum de connexion atteinte"},
             {7, u"???"},
             {9, u"???"},
             {10, u"Connexion refusée"},
             {12, u"???"},
             {14, u"Utilisateur inconnu d'une année antérieure"},
             {15, u"Le token authentification est expiré"},
             {16, u"???"},
             {17, u"???"},
             {18, u"Utilisateur désactivé"},
             {19, u"???"},
             {255, u"???"}};
  for (const auto& c : cas)
    EXPECT_EQ(LibelleResultatReponseLogin(static_cast<TypeResultatReponseLogin>(c.Ordinal)), c.Texte) << c.Ordinal;
  EXPECT_EQ(LibelleDemandeJeton(TypeDemandeJeton::DJ_Oui), u"Oui");
  EXPECT_EQ(LibelleDemandeJeton(TypeDemandeJeton::DJ_Non), u"Non");
  EXPECT_EQ(LibelleDemandeJeton(TypeDemandeJeton::DJ_Forcee), u"Forcée");
  EXPECT_EQ(LibelleDemandeJeton(static_cast<TypeDemandeJeton>(3)), u"???");
}

TEST(ResultatAuthentification, CodesDesErreurs) {
  const struct {
    ErrAuth Erreur;
    String Code;
  } cas[] = {{ErrAuth::eCAS_IdentifiantSujet, u"11a"},
             {ErrAuth::eCAS_MethodeValidation, u"13h"},
             {ErrAuth::eCAS_AucunTrouve_IdCAS_sansSAML, u"21a"},
             {ErrAuth::eCAS_AucunTrouve_AccesRefuse, u"25"},
             {ErrAuth::eCAS_Conf_Certificat_errService, u"34c"},
             {ErrAuth::eCAS_Plusieurs_IdBelvane, u"43"},
             {ErrAuth::eCAS_PersonnelVSEtDirection, u""},
             {ErrAuth::eEduConnect_Academie, u"Educnt_Academie"},
             {ErrAuth::eEduConnect_VecteurIdentiteIncorrect, u"Educnt_VecteurIdentite"},
             {ErrAuth::eCAS_ErreurFormatDateNaissance, u"22c"},
             {static_cast<ErrAuth>(200), u""}};
  for (const auto& c : cas) EXPECT_EQ(TTypeErreurAuthentification::StrCode(c.Erreur), c.Code);
  // The stored order: the journal keeps the ordinal.
  EXPECT_EQ(static_cast<int>(ErrAuth::eCAS_AucunTrouve_IdCAS_sansSAML), 11);
  EXPECT_EQ(static_cast<int>(ErrAuth::eCAS_ErreurFormatDateNaissance), 37);

  TExceptionCas e(u"Ticket absent", ErrAuth::eCAS_TicketManquant);
  std::unique_ptr<Exception> copie(e.Cloner());
  EXPECT_EQ(dynamic_cast<TExceptionCas&>(*copie).ErreurCas(), ErrAuth::eCAS_TicketManquant);
  EXPECT_EQ(copie->Message(), u"Ticket absent");
}

TEST(ResultatAuthentification, VecteurIdentite) {
  auto succes = TResultatAuthentification::CreerSucces();
  succes->AjouterIdentite(u"mail", u"a@x.fr");
  succes->AjouterIdentite(u"mail", u"b@x.fr");
  succes->AjouterIdentite(u"uid", u"Dupont");
  ASSERT_NE(succes->VecteurIdentite(), nullptr);
  EXPECT_TRUE(succes->MessageErreur().empty());
  const TypeVecteurIdentite& v = *succes->VecteurIdentite();

  std::vector<String> valeurs{u"reste"};
  EXPECT_TRUE(TrouverValeursAttribut(v, u"mail", valeurs));
  EXPECT_EQ(valeurs, (std::vector<String>{u"a@x.fr", u"b@x.fr"}));
  EXPECT_FALSE(TrouverValeursAttribut(v, u"absent", valeurs));
  EXPECT_TRUE(valeurs.empty());

  String valeur = u"reste";
  EXPECT_FALSE(TrouverValeurUniqueAttribut(v, u"mail", valeur));  // two values
  EXPECT_EQ(valeur, u"");
  EXPECT_TRUE(TrouverValeurUniqueAttribut(v, u"uid", valeur));
  EXPECT_EQ(valeur, u"Dupont");
  TypeLoginOffusque login;
  EXPECT_TRUE(TrouverLoginUniqueAttribut(v, u"uid", login));
  EXPECT_TRUE(login.MemeValeurQue(TypeLoginOffusque::Create(u"dupont")));
  EXPECT_FALSE(TrouverLoginUniqueAttribut(v, u"absent", login));
  EXPECT_EQ(login.GetEnClair(), u"");

  auto echec = TResultatAuthentification::CreerEchec(u"Titre", u"Message", u"Trace", ErrAuth::eCAS_Conf_RNE);
  echec->AjouterIdentite(u"uid", u"x");
  EXPECT_FALSE(echec->EstUnSucces());
  EXPECT_EQ(echec->VecteurIdentite(), nullptr);
  EXPECT_EQ(echec->TraceErreur(), u"Trace");
  EXPECT_EQ(echec->TypeErreur(), ErrAuth::eCAS_Conf_RNE);
}

namespace {

const TGUID IdDelegation = TGUID::DepuisChaine(u"{01020304-0506-0708-090A-0B0C0D0E0F10}");

TBytes DonneesPrefixees(const TBytes& AValeur) {
  TBytes r;
  r.reserve(16 + AValeur.size());
  for (uint8_t o : IdDelegation.Octets()) r.push_back(o);
  for (uint8_t o : AValeur) r.push_back(o);
  return r;
}

TBytes DonneesSaml(const TBytes& AId, std::initializer_list<String> ATextes) {
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireBytes(AId);
    for (const String& t : ATextes) f->EcrireString(t);
  }
  return flux.ExtraireBytes();
}

} // namespace

TEST(ResultatAuthentification, DonneesDeConnexionDeleguee) {
  // The in-memory GUID layout: the first three fields little-endian.
  const TBytes id = DonneesPrefixees({});
  EXPECT_EQ(id[0], 0x04);
  EXPECT_EQ(id[4], 0x06);
  const TypeLoginOffusque ticket = TypeLoginOffusque::Create(u"ST-12345");
  const TypeDataLoginCas cas = TypeDataLoginCas::Create(DonneesPrefixees(ticket.ValeurOffusquee));
  EXPECT_EQ(cas.IdParametresDelegation, IdDelegation);
  EXPECT_EQ(cas.TicketCas.GetEnClair(), u"ST-12345");
  EXPECT_TRUE(cas.TicketCas.ModeComparaison.EstVide());
  EXPECT_EQ(TypeDataIdentifiantCas::Create(DonneesPrefixees(ticket.ValeurOffusquee)).IdentifiantCas.GetEnClair(),
            u"ST-12345");
  const TypeDataLoginWsFed vide = TypeDataLoginWsFed::Create(id);  // exactly 16 bytes: empty token
  EXPECT_EQ(vide.IdParametresDelegation, IdDelegation);
  EXPECT_TRUE(vide.JetonSaml.ValeurOffusquee.empty());

  // Shorter than the identifier: refused by all four records alike.
  const TBytes court(id.begin(), id.begin() + 15);
  EXPECT_THROW(TypeDataLoginCas::Create(court), EArgumentException);
  EXPECT_THROW(TypeDataIdentifiantCas::Create({}), EArgumentException);
  EXPECT_THROW(TypeDataLoginWsFed::Create(court), EArgumentException);
  EXPECT_THROW(TypeDataLoginSaml::Create(DonneesSaml(court, {u"r", u"s", u"a"})), EArgumentException);

  const TypeDataLoginSaml saml =
      TypeDataLoginSaml::Create(DonneesSaml(id, {u"<Response/>", u"c2ln", u"rsa-sha256"}));
  EXPECT_EQ(saml.IdParametresDelegation, IdDelegation);
  EXPECT_EQ(saml.Reponse, u"<Response/>");
  EXPECT_EQ(saml.Signature, u"c2ln");
  EXPECT_EQ(saml.SigAlg, u"rsa-sha256");
  TBytes tronque = DonneesSaml(id, {u"<Response/>", u"c2ln", u"rsa-sha256"});
  tronque.resize(tronque.size() - 3);
  EXPECT_ANY_THROW(TypeDataLoginSaml::Create(tronque));
}

namespace {

// A search whose answers the test sets, counting its calls.
class TMethodeEssai : public TImplemente<TObjetInterfacable, IMethodeIdentification> {
  QL_CLASSE(TMethodeEssai, TObjetInterfacable)
public:
  explicit TMethodeEssai(TRef<IResultatIdentification> AReponse) : FReponse(std::move(AReponse)) {}
  void Identifier(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite&,
                  IInformationsConnexionProduit*) override {
    ++Appels;
    AResultat = FReponse;
  }
  int Appels = 0;

private:
  TRef<IResultatIdentification> FReponse;
};

class TRapprochementEssai : public TImplemente<TObjetInterfacable, IRapprochementIdentite> {
  QL_CLASSE(TRapprochementEssai, TObjetInterfacable)
public:
  void Rapprocher(IResultatIdentification* AResultat) override { Rapproches.push_back(AResultat); }
  std::vector<IResultatIdentification*> Rapproches;
};

TRef<IResultatIdentification> Echec(ErrAuth AErreur) {
  return TRef<IResultatIdentification>(Nouveau<TEchecIdentification>(TypeLoginOffusque::Create(u"pivot"),
                                                                      u"Titre", u"Message", AErreur));
}

TRef<IResultatIdentification> Succes() {
  TypeSecretAuthentification s;
  s.Initialiser();
  return TRef<IResultatIdentification>(Nouveau<TResultatIdentificationSamlAssertion>(
      TypeGenreUtilisateur::GU_BaseUti, 7, 9, 11, u"Dupont Jean (jdupont)", s,
      TypeResultatReponseLogin::RRL_LoginOk));
}

} // namespace

TEST(Identification, RechercheSecondaireSeulementPourUnIdentifiantInconnu) {
  struct Cas {
    const char* Nom;
    TRef<IResultatIdentification> Primaire;
    bool AvecSecondaire;
    TRef<IResultatIdentification> Secondaire;
    int AppelsSecondaire;
    bool Rapproche;
    bool ResultatSecondaire;
  };
  const TRef<IResultatIdentification> succes = Succes();
  const Cas cas[] = {
      {"primary success", succes, true, Echec(ErrAuth::eCAS_IdentifiantSujet), 0, false, false},
      {"other failure kept", Echec(ErrAuth::eCAS_IdentifiantSujet), true, succes, 0, false, false},
      {"unknown, no secondary", Echec(ErrAuth::eCAS_AucunTrouve_IdCAS_sansSAML), false, nullptr, 0, false, false},
      {"unknown, secondary finds", Echec(ErrAuth::eCAS_AucunTrouve_IdCAS_sansSAML), true, succes, 1, true, true},
      {"unknown, secondary fails", Echec(ErrAuth::eCAS_AucunTrouve_IdCAS_sansSAML), true,
       Echec(ErrAuth::eCAS_AucunTrouve_Identite), 1, false, true},
  };
  for (const Cas& c : cas) {
    TRef<TMethodeEssai> primaire(Nouveau<TMethodeEssai>(c.Primaire));
    TRef<TMethodeEssai> secondaire(Nouveau<TMethodeEssai>(c.Secondaire));
    TRef<TRapprochementEssai> rapprochement(Nouveau<TRapprochementEssai>());
    std::vector<TRef<IMethodeIdentification>> secondaires;
    if (c.AvecSecondaire) secondaires.push_back(TRef<IMethodeIdentification>(secondaire.Get()));
    TRef<IGestionnaireIdentification> gestionnaire(
        Nouveau<TGestionnaireIdentification>(primaire.Get(), secondaires, rapprochement.Get()));
    TRef<IResultatIdentification> resultat;
    gestionnaire->Identifier2(resultat, TypeVecteurIdentite{{u"uid", {u"x"}}}, nullptr);
    EXPECT_EQ(primaire->Appels, 1) << c.Nom;
    EXPECT_EQ(secondaire->Appels, c.AppelsSecondaire) << c.Nom;
    EXPECT_EQ(resultat.Get(), (c.ResultatSecondaire ? c.Secondaire : c.Primaire).Get()) << c.Nom;
    EXPECT_EQ(rapprochement->Rapproches.size(), c.Rapproche ? 1u : 0u) << c.Nom;
    if (c.Rapproche) {
      EXPECT_EQ(rapprochement->Rapproches[0], resultat.Get()) << c.Nom;
    }
  }
}

TEST(Identification, MethodesFautives) {
  TRef<TMethodeEssai> muette(Nouveau<TMethodeEssai>(nullptr));
  TRef<TMethodeEssai> inconnu(Nouveau<TMethodeEssai>(Echec(ErrAuth::eCAS_AucunTrouve_IdCAS_sansSAML)));
  TRef<IResultatIdentification> resultat;
  TRef<IGestionnaireIdentification> g1(Nouveau<TGestionnaireIdentification>(
      muette.Get(), std::vector<TRef<IMethodeIdentification>>{}, nullptr));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g1->Identifier2(resultat, {}, nullptr); }),
            u"La recherche par identifiant unique DOIT retourner un résultat");
  TRef<IGestionnaireIdentification> g2(Nouveau<TGestionnaireIdentification>(
      inconnu.Get(), std::vector<TRef<IMethodeIdentification>>{TRef<IMethodeIdentification>(muette.Get())},
      nullptr));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g2->Identifier2(resultat, {}, nullptr); }),
            u"La recherche secondaires DOIT retourner un résultat");
  EXPECT_EQ(QuorlinTest::ClasseEtMessageDe([&] { g2->Identifier(nullptr); }),
            u"ENotImplemented: TGestionnaireIdentification.Identifier");
}

TEST(Identification, EchecEtResultats) {
  TRef<IResultatIdentification> r(Nouveau<TEchecIdentification>(
      TypeLoginOffusque::Create(u"jdupont"), u"Échec de l'authentification",
      u"L'identifiant de l'utilisateur est introuvable", ErrAuth::eCAS_IdentifiantSujet));
  TRef<IEchecIdentification> echec = Supports<IEchecIdentification>(r);
  ASSERT_TRUE(echec);
  EXPECT_EQ(echec->GetException().Message(),
            u"Échec de l'authentification(erreur 11a)\r\nL'identifiant de l'utilisateur est introuvable");
  EXPECT_EQ(&echec->GetException(), &echec->GetException());
  EXPECT_EQ(echec->GetTitre(), u"Échec de l'authentification");
  EXPECT_EQ(r->GetValeurPivot().GetEnClair(), u"jdupont");
  const struct {
    std::function<void()> Appel;
    String Message;
  } nonServis[] = {
      {[&] { r->GetGenreUtilisateur(); }, u"TEchecIdentification.GetGenreUtilisateur"},
      {[&] { r->GetIdentUtilisateurBaseDemandee(); }, u"TEchecIdentification.GetIdentUtilisateurBaseDemandee"},
      {[&] { r->GetIdentUtilisateurBasePubliee(); }, u"TEchecIdentification.GetIdentUtilisateurBasePubliee"},
      {[&] { r->GetStrIdentiteClient(); }, u"TEchecIdentification.GetStrIdentiteClient"},
      {[&] { r->GetSecretAuth(); }, u"TEchecIdentification.GetSecretAuth"},
      {[&] { Succes()->GetValeurPivot(); }, u"TResultatIdentificationSamlAssertion.GetValeurPivot"},
  };
  for (const auto& n : nonServis) EXPECT_EQ(QuorlinTest::MessageDe(n.Appel), n.Message);

  TRef<IResultatIdentification> saml = Succes();
  EXPECT_FALSE(Supports<IEchecIdentification>(saml));
  EXPECT_EQ(saml->GetIdentUtilisateurBasePubliee(), 7u);
  EXPECT_EQ(saml->GetIdentUtilisateurBaseDemandee(), 11u);
  TypeSecretAuthentification s;
  s.Initialiser();
  TRef<IResultatIdentification> donnees(Nouveau<TResultatIdentificationSamlAssertion>(
      TypeGenreUtilisateur::GU_ServeurDonnees, 7, 9, 11, u"x", s, TypeResultatReponseLogin::RRL_LoginOk));
  EXPECT_EQ(donnees->GetIdentUtilisateurBasePubliee(), 9u);
  EXPECT_TRUE(Supports<IResultatIdentificationSamlAssertion>(donnees));
  EXPECT_TRUE(Supports<IResultatIdentification>(donnees));

  EXPECT_EQ(StrGenreBaseDemandee(TypeGenreBaseDemandee::GBD_BaseSnapshot), u"Copie de travail");
  EXPECT_EQ(StrGenreBaseDemandee(TypeGenreBaseDemandee::GBD_BaseAnneePrecedente), u"Année Précédente");
  EXPECT_EQ(StrGenreBaseDemandee(static_cast<TypeGenreBaseDemandee>(7)), u"???");
}

TEST(InfosSecurisationCompte, CodePinNomEtAdresse) {
  using A = TypeActionIHMSecurisationCompte;
  auto mdp = [](StringView t) { return TypeMotDePasseOffusque::Create(t); };
  TypeInfosSecurisationCompte infos = TypeInfosSecurisationCompte::Create(mdp(u"poste-1"));
  EXPECT_FALSE(infos.AuMoinsUneActionEstNecessaire());
  EXPECT_TRUE(infos.FAvecEnregistrementSource);
  EXPECT_EQ(infos.FIdentifiantSysteme.GetEnClair(), u"poste-1");

  infos.AffecterCodePIN(mdp(u"123"), A::AIHMSC_SaisieCodePINetSource);
  EXPECT_EQ(infos.GetCodePIN().GetEnClair(), u"");
  EXPECT_FALSE(infos.AuMoinsUneActionEstNecessaire());
  infos.AffecterCodePIN(mdp(u"1234"), A::AIHMSC_SaisieCodePINetSource);
  EXPECT_EQ(infos.GetCodePIN().GetEnClair(), u"1234");
  EXPECT_TRUE(infos.ActionAFaire(A::AIHMSC_SaisieCodePINetSource));
  infos.AjouterAction(A::AIHMSC_SaisieCodePINetSource);
  infos.SupprimerAction(A::AIHMSC_SaisieCodePINetSource);
  EXPECT_FALSE(infos.AuMoinsUneActionEstNecessaire());

  infos.AffecterLibelleSaisi(mdp(u"Mon portable"));
  infos.AffecterLibelleSaisi(mdp(u""));
  EXPECT_EQ(infos.FLibelleSaisi.GetEnClair(), u"Mon portable");

  const struct {
    String Adresse, Masquee;
  } adresses[] = {{u"jean.dupont@ecole.fr", u"je***@ecole.fr"},
                  {u"j@ecole.fr", u"j***@ecole.fr"},
                  {u"@ecole.fr", u"***@ecole.fr"},
                  {u"sans-arobase", u""}};
  for (const auto& a : adresses) {
    infos.AffecterEmail(a.Adresse);
    EXPECT_EQ(infos.FEmailOcculte, a.Masquee) << U8(a.Adresse);
  }

  const auto mode = TypeInfosSecurisationCompte::CreatePourAffectationMode(
      TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
  EXPECT_TRUE(mode.ActionAFaire(A::AIHMSC_ChoixStrategie));
  EXPECT_FALSE(mode.FAvecEnregistrementSource);
  EXPECT_EQ(mode.GetModeChoisi(), TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN);
  const auto pin = TypeInfosSecurisationCompte::CreatePourAffectationCodePin(mdp(u"98765"));
  EXPECT_TRUE(pin.ActionAFaire(A::AIHMSC_ChoixCodePINetSource));
  EXPECT_EQ(pin.GetCodePIN().GetEnClair(), u"98765");
  EXPECT_FALSE(TypeInfosSecurisationCompte::CreatePourAffectationCodePin(mdp(u"98")).AuMoinsUneActionEstNecessaire());

  EXPECT_EQ(LibelleGenreSourceConnexion(TypeGenreSourceConnexion::GSC_ClientLourd), u"Logiciel Client");
  EXPECT_EQ(LibelleGenreSourceConnexion(TypeGenreSourceConnexion::GSC_Navigateur), u"Navigateur");
  EXPECT_EQ(LibelleGenreSourceConnexion(static_cast<TypeGenreSourceConnexion>(3)), u"");
}

}  // namespace IdentificationTest
