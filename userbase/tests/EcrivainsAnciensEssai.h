// Files of older versions of the user base, made by writers of the older
// stored forms that only the tests have: each reader of an older form gets a
// writer that stores an in-memory article the way that version did.
#pragma once

#include "userbase/tests/NetBaseUTIFichierEssai.h"

#include <string_view>

namespace EssaiBaseXiUTI {

// The stored bytes of a value as the versions before 8.0.10 enciphered it:
// with the normal cipher, sensitive or not.
inline TBytes OctetsChiffrementNormal(const TypeChaineChiffreeSensible& AValeur, IFournisseurChiffreurs* AFournisseur) {
  // The stored bytes of a sensitive value cannot be copied as they are, because the two types use
  // different ciphers. The value goes through clear text and is enciphered again.
  const String clair = TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(AValeur, AFournisseur);
  return TypeChaineChiffree::CreateAvecFournisseur(clair, AFournisseur).FValeurChiffree;
}

// The two overloads let the user writer below ask for the clear text in the same way whether a
// field is of the normal or the sensitive type.
inline String EnClair(const TypeChaineChiffree& AValeur, IFournisseurChiffreurs* AFournisseur) {
  return TypeChaineChiffree::DechiffrerAvecFournisseur(AValeur, AFournisseur);
}
inline String EnClair(const TypeChaineChiffreeSensible& AValeur, IFournisseurChiffreurs* AFournisseur) {
  return TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(AValeur, AFournisseur);
}

inline TypeNetSecretAuthentificationAvantExpirationMDP SecretAvantExpiration(const TypeSecretAuthentification& S) {
  // The values are given by position, so their order must follow the fields of the older
  // structure.
  return {S.StatutMDP_, S.EmpreinteMotDePasse_, S.Alea_, S.DateModif_, S.MotDePasseInitial_, S.Login};
}

// The kind a user had before 7.0.1, told by the test through its name.
inline TypeOldGenreUtilisateur GenreAncienEssai(const TypeUtilisateur& A) {
  // The name is looked at before the functions: a super administrator named "SSO" is written as
  // OGU_SSO. Only the remaining names are sorted by function.
  if (A.Nom == u"Invité") return TypeOldGenreUtilisateur::OGU_Invite;
  if (A.Nom == u"ENT") return TypeOldGenreUtilisateur::OGU_ENT;
  if (A.Nom == u"SSO") return TypeOldGenreUtilisateur::OGU_SSO;
  return A.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur)
             ? TypeOldGenreUtilisateur::OGU_SuperAdministrateur
             : TypeOldGenreUtilisateur::OGU_Standard;
}

// Writes the users as the reader L reads them, every enciphered value with
// the normal cipher as the versions before 8.0.10 did.
template <class L> class TEcrivainUtilisateursAncien : public L {
public:
  using L::L;
  using N = typename L::TypeStocke;

protected:
  // One writer serves all the older forms. The fields each form has are detected at compile time,
  // and since N depends on the template parameter, the branches for absent fields are not
  // compiled. A new older form needs a change here only if its fields differ from those tested.
  void ConvertirVersNet(TRef<IErreur>& E, const TypeUtilisateur& A, N& ANet) override {
    TBaseXiUTI* base = this->BaseUTI();
    TRef<IFournisseurChiffreurs> f = base->GetFournisseurChiffreurs();
    ANet.Ident = A.Ident;
    ANet.Civilite = A.Civilite;
    ANet.Nom = A.Nom;
    ANet.Prenom = A.Prenom;
    // An article refers to another by number, while the file holds identifiers. IdentDe
    // translates, through the table given, and reports through E. The this-> is required because
    // the base class depends on the template parameter.
    ANet.NumeroVille = this->IdentDe(E, base->VilleBU(), A.NumeroVille, false);
    ANet.NumeroRegion = this->IdentDe(E, base->RegionBU(), A.NumeroRegion, false);
    ANet.NumeroPays = this->IdentDe(E, base->PaysBU(), A.NumeroPays, false);
    // A constant, not read from the article.
    ANet.IdentO365 = 365;
    ANet.AutorisationAccesConsoleHebergement = A.AutorisationAccesConsoleHebergement;
    ANet.MotDePasseTelechargementCertificat = A.MotDePasseTelechargementCertificat;
    ANet.DateGenerationMotDePasseTelechargementCertificat = A.DateGenerationMotDePasseTelechargementCertificat;
    if constexpr (requires { ANet.GenreUtilisateur; }) {
      // These forms have no set of functions: it is reduced to one kind and one Boolean. A user
      // with both functions is written as OGU_SuperAdministrateur with AdminPotentiel true.
      ANet.GenreUtilisateur = GenreAncienEssai(A);
      ANet.AdminPotentiel = A.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
      // In these forms the address, the postcode, the email and the telephone are plain texts, so
      // the values are deciphered and not enciphered again.
      ANet.Adresse1 = EnClair(A.Adresse1, f.Get());
      ANet.CodePostal = EnClair(A.CodePostal, f.Get());
      ANet.Email = EnClair(A.Email, f.Get());
      ANet.TelephonePortable.FIndicatif = EnClair(A.TelephonePortable.FIndicatif, f.Get());
      ANet.TelephonePortable.FNumero = EnClair(A.TelephonePortable.FNumero, f.Get());
      // The oldest shape has the login and password as fields of the user himself. The password
      // comes from the initial one, since the secret otherwise holds only an imprint.
      if constexpr (requires { ANet.LoginUtilisateur; }) {
        ANet.LoginUtilisateur = A.SecretAuthentification.Login;
        ANet.MotDePasse = A.SecretAuthentification.MotDePasseInitial_;
        ANet.MDPTemporaire = true;
      } else {
        ANet.SecretAuthentification = SecretAvantExpiration(A.SecretAuthentification);
      }
    } else {
      ANet.FonctionsUtilisateur = A.FonctionsUtilisateur;
      ANet.CaracteristiquesUtilisateur = A.CaracteristiquesUtilisateur;
      ANet.SecretAuthentification = SecretAvantExpiration(A.SecretAuthentification);
      using G = typename N::TypeDoubleAuthentification;
      const TypeNetGestionDoubleAuthentification gda = A.GestionDoubleAuthentification.Depuis();
      // Forms older than double authentication declare TypeChampAbsent as the type of the field,
      // and nothing is written for them.
      if constexpr (!std::is_same_v<G, TypeChampAbsent>) {
        ANet.GestionDoubleAuthentification.Mode = gda.Mode;
        ANet.GestionDoubleAuthentification.DateModif = gda.DateModif;
        // Mode and date are taken from the converted record, but Alea_ is taken from the article
        // itself, because it must be enciphered again with the normal cipher.
        ANet.GestionDoubleAuthentification.Alea.FValeurChiffree =
            OctetsChiffrementNormal(A.GestionDoubleAuthentification.Alea_, f.Get());
      }
      // These two are already enciphered with the normal cipher, so their bytes are taken over
      // unchanged. The email and the telephone that follow are sensitive values and must be
      // converted.
      ANet.Adresse1.DepuisChaineChiffree(A.Adresse1);
      ANet.CodePostal.DepuisChaineChiffree(A.CodePostal);
      ANet.Email.FValeurChiffree = OctetsChiffrementNormal(A.Email, f.Get());
      ANet.TelephonePortable.Indicatif.FValeurChiffree =
          OctetsChiffrementNormal(A.TelephonePortable.FIndicatif, f.Get());
      ANet.TelephonePortable.Numero.FValeurChiffree = OctetsChiffrementNormal(A.TelephonePortable.FNumero, f.Get());
    }
  }
};

// Writes the groups of the versions before 9.0.0: the second client's rights
// are { 7, 7 }.
template <class L> class TEcrivainGroupesAncien : public L {
public:
  using L::L;
  using N = typename L::TypeStocke;

protected:
  // The error parameter has no name because a group refers to no other article, so no identifier
  // has to be looked up.
  void ConvertirVersNet(TRef<IErreur>&, const TypeGroupeUtilisateurs& A, N& ANet) override {
    ANet.Ident = A.Ident;
    ANet.Nom = A.Nom;
    ANet.Autorisations = static_cast<uint32_t>(A.Autorisations);
    ANet.ConnexionAutorisee = A.ConnexionAutorisee;
    // The article has one set of rights and the older form one for each client. The article's
    // rights go to one entry and constant bytes to the other, so a reader that took the wrong
    // entry would give a visibly different group.
    ANet.Droits[TypeGenreClientMetier::GCM_ORVIK] = A.Droits;
    ANet.Droits[TypeGenreClientMetier::GCM_DODOZEZAVOD] = {7, 7};
    ANet.DeconnexionAuto = A.DeconnexionAuto;
    ANet.DelaiDeconnexion = A.DelaiDeconnexion;
    ANet.IdentO365 = 365;
    ANet.OrigineCreation = A.OrigineCreation;
  }
};

// The publication parameters before 8.0.3: ports as texts.  The public port
// is written as a text that is not a number.
inline TypeParametresPublicationV1 ParametresV1Essai(const TypeParametresPublication& P) {
  TypeParametresPublicationV1 v1;
  v1.AdresseIPEcoute = P.AdresseIPEcoute;
  // Port 0 becomes an empty text and not "0"; port 8080 becomes "8080". The administration port
  // below follows the same rule.
  v1.PortTcpEcoute = P.PortTcpEcoute ? IntToStr(P.PortTcpEcoute) : String();
  v1.AdresseIPEcouteAdmin = P.AdresseIPEcouteAdmin;
  v1.PortTcpAdmin = P.PortTcpAdmin ? IntToStr(P.PortTcpAdmin) : String();
  v1.Chiffre = P.Chiffre;
  v1.Racine = P.Racine;
  v1.AdressesIPLocale = P.AdressesIPLocale;
  v1.NomMachineLocal = P.NomMachineLocal;
  v1.AdressePublique = P.AdressePublique;
  // Port 443 gives "port 443", which makes the reader meet a text it cannot convert. Unlike the
  // two other ports, 0 is not turned into an empty text here.
  v1.PortTcpPublic = u"port " + IntToStr(P.PortTcpPublic);
  v1.DateDerniereUtilisation = P.DateDerniereUtilisation;
  return v1;
}

// Derives from the reader of the same form, so that both share one stored structure, and replaces
// only the conversion towards the file.
class TEcrivainServeursDonneesAvant_8_0_3 : public TNetServeurDonneesAvant_8_0_3 {
public:
  using TNetServeurDonneesAvant_8_0_3::TNetServeurDonneesAvant_8_0_3;

protected:
  void ConvertirVersNet(TRef<IErreur>&, const TypeServeurDonnees& A, TypeNetServeurDonneesAvant_8_0_3& N) override {
    N.Ident = A.Ident;
    N.GUID = A.GUID;
    N.NomSysteme = A.NomSysteme;
    N.NomPublie = A.NomPublie;
    N.FichierBase = A.FichierBase;
    N.ParametresPublication = ParametresV1Essai(A.ParametresPublication);
  }
};

class TEcrivainServeursSecondairesAvant_8_0_3 : public TNetServeurSecondaireAvant_8_0_3 {
public:
  using TNetServeurSecondaireAvant_8_0_3::TNetServeurSecondaireAvant_8_0_3;

protected:
  void ConvertirVersNet(TRef<IErreur>& E, const TypeServeurSecondaire& A,
                        TypeNetServeurSecondaireAvant_8_0_3& N) override {
    N.Ident = A.Ident;
    N.GUID = A.GUID;
    N.NomPublie = A.NomPublie;
    N.Genre = A.Genre;
    // The main server is stored by identifier, so the table of servers is asked to translate the
    // article's number. This is why the error parameter is used here and not for the data servers.
    N.IdentServeurDonnees = IdentDe(E, BaseUTI()->ServeurDonnees(), A.NumeroServeurDonnees);
    N.ParametresPublication = ParametresV1Essai(A.ParametresPublication);
  }
};

// The password-entry block the versions before 10 wrote in "PARAM".
class TFichierProfilsAncien : public TNetFichierParametresUtilisateurs {
public:
  using TNetFichierParametresUtilisateurs::TNetFichierParametresUtilisateurs;

  // Each letter stands for one value: i for an Int32 of -1, u for a cardinal of 1000, b for the
  // Boolean true. The reader takes values in sequence without names, so one letter too many or out
  // of place would shift all that follows.
  void EcrireParametres(TRef<IResultat>& AResultat, IFormatter* AFormateur) override {
    AResultat = nullptr;
    const TypeVersion v = GetNetBase()->GetVersion();
    // From version 10 on nothing is written, not even the marker.
    if (!(v < TypeVersion{10})) return;
    // The first limit above the version wins, so the limits must stay in ascending order. Version
    // 7.0.1 is not below 6.0.1 but is below 8, so it gets "iuib": -1, 1000, -1, true. Versions
    // from 8.0.7 up to 10 get the seven values of the last line.
    std::string_view valeurs = v < TypeVersion{6, 0, 1}   ? "iu"
                               : v < TypeVersion{8}       ? "iuib"
                               : v < TypeVersion{8, 0, 1} ? "iuibbu"
                               : v < TypeVersion{8, 0, 7} ? "iuiibu"
                                                          : "iuiibub";
    AFormateur->EcrireString(u"PSM");
    for (char c : valeurs) {
      if (c == 'i') AFormateur->EcrireInt32(-1);
      if (c == 'u') AFormateur->EcrireCardinal(1000);
      if (c == 'b') AFormateur->EcrireBoolean(true);
    }
  }
};

// The version the next old base writes (asked while the base is built).
inline TypeVersion VersionProfilsAnciensEssai;

// A user base that writes its file as an older version did.
class TNetBaseUTIAncienne : public TNetBaseUTI {
  QL_CLASSE(TNetBaseUTIAncienne, TNetBaseUTI)
public:
  using TNetBaseUTI::TNetBaseUTI;

  // Reads the shared variable at each call. It must hold the wanted version before the base is
  // created, as the question is already asked during its construction.
  TypeVersion GetVersionLogiciel() override { return VersionProfilsAnciensEssai; }
  // The base declares its tables with the creators of the readers. This override recognises a
  // reader of an older form by the address of its creator and puts the matching writer in its
  // place; any other table is declared unchanged.
  TCustomNetDonnee* DeclarerDonnee(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi, const String& ANom,
                                   const TypeVersion& AVersionApparition, int32_t ATailleMoyenne,
                                   bool ACacheServeurOptimise, bool APersistanceChiffree,
                                   TypeSensibiliteDonnees ASensibilite) override {
    // Each pair is a reader's creator and its writer's. A reader missing from this list would keep
    // its own conversion towards the file, so a new older form needs its pair here.
    const std::pair<TCreateurNetDonnee, TCreateurNetDonnee> ecrivains[] = {
        {&CreerNetDonnee<TNetUtilisateurAvant_8_0_10>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_8_0_10>>},
        {&CreerNetDonnee<TNetUtilisateurAvant_8_0_5>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_8_0_5>>},
        {&CreerNetDonnee<TNetUtilisateurAvant_8_0_4>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_8_0_4>>},
        {&CreerNetDonnee<TNetUtilisateurAvant_8_0_2>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_8_0_2>>},
        {&CreerNetDonnee<TNetUtilisateurAvant_8_0_0>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_8_0_0>>},
        {&CreerNetDonnee<TNetUtilisateurAvant_7_0_1>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_7_0_1>>},
        {&CreerNetDonnee<TNetUtilisateurAvant_6_0_1>,
         &CreerNetDonnee<TEcrivainUtilisateursAncien<TNetUtilisateurAvant_6_0_1>>},
        {&CreerNetDonnee<TNetGroupeUtilisateursAvant_9_0_0>,
         &CreerNetDonnee<TEcrivainGroupesAncien<TNetGroupeUtilisateursAvant_9_0_0>>},
        {&CreerNetDonnee<TNetGroupeUtilisateursAvant_8_0_4>,
         &CreerNetDonnee<TEcrivainGroupesAncien<TNetGroupeUtilisateursAvant_8_0_4>>},
        {&CreerNetDonnee<TNetServeurDonneesAvant_8_0_3>, &CreerNetDonnee<TEcrivainServeursDonneesAvant_8_0_3>},
        {&CreerNetDonnee<TNetServeurSecondaireAvant_8_0_3>,
         &CreerNetDonnee<TEcrivainServeursSecondairesAvant_8_0_3>},
    };
    // The loop goes on after a match, which is harmless because no writer in the list is also
    // listed as a reader: a creator is replaced once at most.
    for (const auto& [lecteur, ecrivain] : ecrivains)
      if (ACreateur == lecteur) ACreateur = ecrivain;
    return TNetBaseUTI::DeclarerDonnee(ACreateur, AClasseXi, ANom, AVersionApparition, ATailleMoyenne,
                                       ACacheServeurOptimise, APersistanceChiffree, ASensibilite);
  }
};

class TInstanciateurProfilsAnciens : public TInstanciateurProfilsEssai {
  QL_CLASSE(TInstanciateurProfilsAnciens, TInstanciateurProfilsEssai)
public:
  // The version goes into a variable shared by the whole program, not into this object. The last
  // instantiator constructed therefore decides for every old base that asks; build the base before
  // constructing one for another version.
  explicit TInstanciateurProfilsAnciens(const TypeVersion& AVersion) { VersionProfilsAnciensEssai = AVersion; }
  // The in-memory base must be created first, because the file base receives it in its
  // constructor.
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiUTI>(3, nullptr, nullptr, OptionsBaseUTIControleur);
    ANetBase = Nouveau<TNetBaseUTIAncienne>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
  }
  // Gives the file the parameter block of the old versions. The tables are handled apart, by the
  // creators replaced in TNetBaseUTIAncienne, and both parts are needed for a complete old file.
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override {
    return TRef<IFichierNetBase>(Nouveau<TFichierProfilsAncien>(ABase));
  }
};

} // namespace EssaiBaseXiUTI
