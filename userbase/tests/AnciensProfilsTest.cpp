// Files of older versions, made by a writer of their stored forms that only
// the tests have, read back by the current user base.
#include "userbase/tests/NetBaseUTIFichierEssai.h"

using namespace EssaiBaseXiUTI;

namespace {

// Writes the users as the versions 11 to 12 stored them.
class TEcrivainUtilisateursAvant_13_0 : public TNetUtilisateurAvant_13_0 {
  QL_OBJET_SERIALISABLE(TEcrivainUtilisateursAvant_13_0, TNetUtilisateurAvant_13_0)
public:
  using TNetUtilisateurAvant_13_0::TNetUtilisateurAvant_13_0;

protected:
  void ConvertirVersNet(TRef<IErreur>& E, const TypeUtilisateur& A, TypeNetUtilisateurAvant_13_0& N) override {
    // The current form less the login's double hash.
    N.Ident = A.Ident;
    N.FonctionsUtilisateur = A.FonctionsUtilisateur;
    N.CaracteristiquesUtilisateur = A.CaracteristiquesUtilisateur;
    N.Civilite = A.Civilite;
    N.Nom = A.Nom;
    N.Prenom = A.Prenom;
    const TypeSecretAuthentification& s = A.SecretAuthentification;
    N.SecretAuthentification = {s.StatutMDP_, s.EmpreinteMotDePasse_, s.Alea_, s.DateModif_,
                                s.DateSignalementMDPExpire_, s.MotDePasseInitial_, s.Login};
    N.GestionDoubleAuthentification = A.GestionDoubleAuthentification.Depuis();
    N.Adresse1.DepuisChaineChiffree(A.Adresse1);
    N.CodePostal.DepuisChaineChiffree(A.CodePostal);
    N.NumeroVille = IdentDe(E, BaseUTI()->VilleBU(), A.NumeroVille, false);
    N.Email.DepuisChaineChiffree(A.Email);
    N.AutorisationAccesConsoleHebergement = A.AutorisationAccesConsoleHebergement;
  }
};

// A user base that writes files of version 11.
class TNetBaseUTIVersion11 : public TNetBaseUTI {
  QL_CLASSE(TNetBaseUTIVersion11, TNetBaseUTI)
public:
  using TNetBaseUTI::TNetBaseUTI;
  TypeVersion GetVersionLogiciel() override { return {11, 0, 2}; }
  TCustomNetDonnee* DeclarerDonnee(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi, const String& ANom,
                                   const TypeVersion& AVersionApparition, int32_t ATailleMoyenne,
                                   bool ACacheServeurOptimise, bool APersistanceChiffree,
                                   TypeSensibiliteDonnees ASensibilite) override {
    if (ANom == u"Utilisateur") ACreateur = &CreerNetDonnee<TEcrivainUtilisateursAvant_13_0>;
    return TNetBaseUTI::DeclarerDonnee(ACreateur, AClasseXi, ANom, AVersionApparition, ATailleMoyenne,
                                       ACacheServeurOptimise, APersistanceChiffree, ASensibilite);
  }
};

class TInstanciateurVersion11 : public TInstanciateurProfilsEssai {
  QL_CLASSE(TInstanciateurVersion11, TInstanciateurProfilsEssai)
public:
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiUTI>(3, nullptr, nullptr, OptionsBaseUTIControleur);
    ANetBase = Nouveau<TNetBaseUTIVersion11>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
  }
};

} // namespace

TEST(AnciensProfils, UtilisateursDeLaVersion11) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ancien.profils";
  {
    TBaseProfilsOuverte ancien(Nouveau<TInstanciateurVersion11>());
    ancien.Creer(nom);
    TBaseXiUTI* B = ancien.Base();
    TypeVilleBU ville;
    B->VilleBU()->InitialiserNouvelArticle(&ville);
    ville.Nom = u"Namur";
    const uint32_t nVille = B->VilleBU()->CreerArticle(ville);
    TypeUtilisateur u;
    B->Utilisateur()->InitialiserNouvelArticle(&u);
    u.Nom = u"Lambert";
    u.Prenom = u"Jules";
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"jlambert"));
    u.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(u"jules@ecole.be", B->GetFournisseurChiffreurs().Get());
    u.NumeroVille = nVille;
    B->Utilisateur()->CreerArticle(u);
    ancien.Enregistrer();
  }
  TBaseProfilsOuverte b;
  b.Lire(nom);
  // Read in the older form (the current one would misread the secret).
  EXPECT_EQ(ChaineVersUtf8(b.Net->GetVersionFichier().EnChaine()), "11.0.2");
  TBaseXiUTI* B = b.Base();
  ASSERT_EQ(B->Utilisateur()->NbArticles(), 1);
  const TypeUtilisateur u = B->Utilisateur()->Get(B->Utilisateur()->GetNumeros()[0]);
  EXPECT_EQ(u.Nom, u"Lambert");
  EXPECT_EQ(u.SecretAuthentification.Login.GetEnClair(), u"jlambert");
  // The login's double hash, absent from that form, is computed on reading.
  EXPECT_FALSE(u.SecretAuthentification.EmpreinteEmpreinteLogin.empty());
  EXPECT_EQ(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(u.Email, B->GetFournisseurChiffreurs().Get()),
            u"jules@ecole.be");
  EXPECT_EQ(B->VilleBU()->Get(u.NumeroVille).Nom, u"Namur");
  EXPECT_TRUE(u.Synchronise);
}
