// Identification: finding out which user is logging in before the login is
// checked.  The requests and results travel through interfaces; the generic
// manager serves the delegated logins (CAS, SAML, WS-Federation): a search by
// unique identifier first, then, when that identifier is unknown, a secondary
// search whose match is recorded for the next login.
#pragma once

#include "communication/Type_MethodeDeLogin.h"
#include "communication/Type_ModeDeLogin.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/ObjetInterfacable.h"
#include "sessions/login/ResultatAuthentification.h"
#include "sessions/login/Type_GenreUtilisateur.h"
#include "sessions/login/Type_ResultatReponseLogin.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <memory>
#include <vector>

namespace Quorlin {

// Which copy of a timetable base a client asks for.
QL_ENUMERATION(TypeGenreBaseDemandee, GBD_Nul, GBD_BasePubliee, GBD_BaseAnneePrecedente, GBD_BaseArchive,
               GBD_BaseSauvegarde, GBD_BaseLocaleClient, GBD_BaseSnapshot)
// "???" for a value outside the enumeration.
String StrGenreBaseDemandee(TypeGenreBaseDemandee AGenre);


// %0:s receives the text of the error code. The string starts without a space, so it follows the
// title directly unless the title ends with one.
QL_RESSOURCE(ImplEchecIdentification, RS_ErreurIdentification_S, u"(erreur %0:s)")
QL_RESSOURCE(GestionnaireIdentification, RS_RecherchePrimaireSansResultat,
             u"La recherche par identifiant unique DOIT retourner un résultat")
QL_RESSOURCE(GestionnaireIdentification, RS_RechercheSecondaireSansResultat,
             u"La recherche secondaires DOIT retourner un résultat")

struct IInformationsIdentificationUtilisateur : IInterface {
  QL_INTERFACE(IInformationsIdentificationUtilisateur, IInterface, "{4324D585-FF44-4C20-8890-4A0C3C346F19}")
  virtual TypeGenreApplicationQuorlin GetGenreClient() = 0;
  virtual TypeModeDeLogin GetModeLogin() = 0;
  virtual TypeMethodeDeLogin GetMethodeLogin() = 0;
};

// Carries a digest of the login rather than the login itself, so whoever serves the request has to
// find the user by digest.
struct IInformationsIdentificationUtilisateurQuorlin : IInformationsIdentificationUtilisateur {
  QL_INTERFACE(IInformationsIdentificationUtilisateurQuorlin, IInformationsIdentificationUtilisateur,
               "{E59481FC-8DDB-4CD8-9564-58ACF6ED0928}")
  virtual TBytes GetDonneesOpaques() = 0;
  // Scrambled, as the name says: it has to be unscrambled before the digest itself can be hashed
  // or compared.
  virtual TBytes GetEmpreinteLoginOffusquee() = 0;
  virtual String GetGUIDService() = 0;
  virtual TypeGenreBaseDemandee GetGenreBaseDemandee() = 0;
  virtual String GetIdentifiantBase() = 0;
};

// Common face of successes and failures, and nothing in it tells one from the other. Query for
// IEchecIdentification first: on a TEchecIdentification, every getter here except GetValeurPivot
// throws ENotImplemented.
struct IResultatIdentification : IInterface {
  QL_INTERFACE(IResultatIdentification, IInterface, "{B210498E-184D-4782-8836-54D784CFFED4}")
  virtual TypeGenreUtilisateur GetGenreUtilisateur() = 0;
  virtual uint32_t GetIdentUtilisateurBaseDemandee() = 0;
  virtual uint32_t GetIdentUtilisateurBasePubliee() = 0;
  virtual String GetStrIdentiteClient() = 0;
  virtual TypeSecretAuthentification GetSecretAuth() = 0;
  // The reverse of the other getters: TEchecIdentification answers it, while
  // TResultatIdentificationQuorlin and TResultatIdentificationSamlAssertion throw.
  virtual TypeLoginOffusque GetValeurPivot() = 0;
};

struct IResultatIdentificationQuorlin : IResultatIdentification {
  QL_INTERFACE(IResultatIdentificationQuorlin, IResultatIdentification, "{6755ABF4-0E97-4B08-9818-48E1309BD443}")
  virtual TypeResultatReponseLogin GetResultatReponseLogin() = 0;
};

// Declares the same extra getter as IResultatIdentificationQuorlin, but neither interface derives
// from the other. Code that wants the login answer from either kind of success has to query for
// both.
struct IResultatIdentificationSamlAssertion : IResultatIdentification {
  QL_INTERFACE(IResultatIdentificationSamlAssertion, IResultatIdentification,
               "{353897CA-8267-4FBD-B5E5-F5B7960D8DF3}")
  virtual TypeResultatReponseLogin GetResultatReponseLogin() = 0;
};

// Does not derive from IResultatIdentification. TEchecIdentification implements the two side by
// side, which lets a failure travel in a result reference and be recognised with Supports.
struct IEchecIdentification : IInterface {
  QL_INTERFACE(IEchecIdentification, IInterface, "{D3FEE714-90AC-493B-B412-C9F24AFCDB8A}")
  // The failure's own exception, alive as long as the failure.
  virtual Exception& GetException() = 0;
  // The message alone; the text that joins title, code and message is in the exception.
  virtual String GetMessage() = 0;
  virtual String GetTitre() = 0;
  // Not just for display: TGestionnaireIdentification compares this code to decide whether a
  // secondary search follows.
  virtual TypeErreurAuthentification GetTypeErreurAuthentification() = 0;
};

struct IResultatVerificationUtilisateurQuorlin : IInterface {
  QL_INTERFACE(IResultatVerificationUtilisateurQuorlin, IInterface, "{C6DB5AB0-945B-426C-AF1F-62C39E805819}")
  virtual TypeResultatReponseLogin GetResultatReponseLogin() = 0;
};

// Empty on purpose of typing: it offers no data, so an identification method that needs some must
// query for a derived interface and allow for its absence.
struct IInformationsConnexionProduit : IInterface {
  QL_INTERFACE(IInformationsConnexionProduit, IInterface, "{BDD805B2-CF45-423E-8194-5EC9800419EE}")
};

// Repeats getters of the identification requests without deriving from them, so an object of one
// family cannot be passed for the other. The login mode is read through GetModeDeLogin here and
// GetModeLogin there.
struct IInformationsConnexionProduitClientLourd : IInformationsConnexionProduit {
  QL_INTERFACE(IInformationsConnexionProduitClientLourd, IInformationsConnexionProduit,
               "{C4238899-A981-49A1-BCC3-3E66AC5A8DAE}")
  virtual TypeGenreApplicationQuorlin GetGenreClient() = 0;
  virtual TypeModeDeLogin GetModeDeLogin() = 0;
  virtual TypeGenreBaseDemandee GetGenreBaseDemandee() = 0;
  virtual String GetIdentifiantBase() = 0;
};

// The parameter is a bare IInterface, so the compiler accepts a request of the wrong kind; a
// mismatch shows only at run time, when the verifier casts it.
struct IGestionnaireVerificationLoginMotDePasse : IInterface {
  QL_INTERFACE(IGestionnaireVerificationLoginMotDePasse, IInterface, "{2C5087F3-0BDF-4BE1-BD17-1B0022B06479}")
  // The request is cast to the interface the verifier serves.
  virtual TRef<IResultatVerificationUtilisateurQuorlin> Verifier(IInterface* ARequete) = 0;
};

// Two entry points with different inputs: a request object, or an identity vector with product
// information. An implementation may serve just one, as TGestionnaireIdentification does with
// Identifier2.
struct IGestionnaireIdentification : IInterface {
  QL_INTERFACE(IGestionnaireIdentification, IInterface, "{EFDDD294-D319-4CDF-84F5-CB023EC263FA}")
  virtual TRef<IResultatIdentification> Identifier(IInformationsIdentificationUtilisateur* ARequete) = 0;
  // The outcome comes back through AResultat, and a failed identification is a result too, not an
  // exception. TGestionnaireIdentification throws only when a method leaves no result at all.
  virtual void Identifier2(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                           IInformationsConnexionProduit* AInformationsProduit) = 0;
};

// One way of searching for a user. A primary method that does not know the identifier must report
// the failure eCAS_AucunTrouve_IdCAS_sansSAML for the secondary search to run; with another code,
// its failure is the final answer.
struct IMethodeIdentification : IInterface {
  QL_INTERFACE(IMethodeIdentification, IInterface, "{B389E638-DF67-44F9-8312-BDCEF00E86B2}")
  // A success or a TEchecIdentification; nullptr only from a faulty method.
  virtual void Identifier(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                          IInformationsConnexionProduit* AInformationsProduit) = 0;
};

// Called by Identifier2 after a successful secondary search, before the result reaches the caller.
// An exception thrown here therefore reaches the caller of the identification, even though the
// user was found.
struct IRapprochementIdentite : IInterface {
  QL_INTERFACE(IRapprochementIdentite, IInterface, "{0654F725-B7BA-4C7B-9D62-A63F3BF051F8}")
  virtual void Rapprocher(IResultatIdentification* AResultat) = 0;
};

// Derives from Exception, so a handler for Exception also catches a call to a getter that the
// class does not serve.
QL_EXCEPTION(ENotImplemented, Exception)

// ENotImplemented "<class>.<method>" for getters a class does not serve.
[[noreturn]] void LeverNonImplemente(const TObjet* AObjet, const char16_t* AMethode);

// Holds one request, fixed at construction: there are no setters, and the getters return by value,
// so a reader cannot alter what the next one sees.
class TInformationsIdentificationUtilisateurQuorlin
    : public TImplemente<TObjetInterfacable, IInformationsIdentificationUtilisateurQuorlin> {
  QL_CLASSE(TInformationsIdentificationUtilisateurQuorlin, TObjetInterfacable)
public:
  // The opaque data and the scrambled digest are neighbouring parameters of the same type, so
  // swapping them compiles without a warning.
  TInformationsIdentificationUtilisateurQuorlin(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeLogin,
                                                TypeMethodeDeLogin AMethodeLogin, TBytes ADonneesOpaques,
                                                TBytes AEmpreinteLoginOffusquee, String AGUIDService,
                                                TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase);
  TypeGenreApplicationQuorlin GetGenreClient() override { return FGenreClient; }
  TypeModeDeLogin GetModeLogin() override { return FModeLogin; }
  TypeMethodeDeLogin GetMethodeLogin() override { return FMethodeLogin; }
  // Returns a new copy on each call. Keep it in a local before iterating, since begin and end
  // taken from two calls would belong to different arrays.
  TBytes GetDonneesOpaques() override { return FDonneesOpaques; }
  TBytes GetEmpreinteLoginOffusquee() override { return FEmpreinteLoginOffusquee; }
  String GetGUIDService() override { return FGUIDService; }
  TypeGenreBaseDemandee GetGenreBaseDemandee() override { return FGenreBaseDemandee; }
  String GetIdentifiantBase() override { return FIdentifiantBase; }

private:
  TypeGenreApplicationQuorlin FGenreClient;
  TypeModeDeLogin FModeLogin;
  TypeMethodeDeLogin FMethodeLogin;
  TBytes FDonneesOpaques;
  TBytes FEmpreinteLoginOffusquee;
  String FGUIDService;
  TypeGenreBaseDemandee FGenreBaseDemandee;
  String FIdentifiantBase;
};

// A success that carries the secret the password is then checked against, along with the user's
// numbers and the answer for the client. Nothing is computed here: each served getter returns what
// the constructor received.
class TResultatIdentificationQuorlin : public TImplemente<TObjetInterfacable, IResultatIdentificationQuorlin> {
  QL_CLASSE(TResultatIdentificationQuorlin, TObjetInterfacable)
public:
  // The requested base's number comes before the published base's. Both are uint32_t, so a swap
  // compiles silently.
  TResultatIdentificationQuorlin(TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentBaseDemandee,
                                 uint32_t AIdentBasePubliee, String AStrIdentiteClient,
                                 TypeSecretAuthentification ASecret, TypeResultatReponseLogin AResultat);
  TypeGenreUtilisateur GetGenreUtilisateur() override { return FGenreUtilisateur; }
  uint32_t GetIdentUtilisateurBaseDemandee() override { return FIdentBaseDemandee; }
  uint32_t GetIdentUtilisateurBasePubliee() override { return FIdentBasePubliee; }
  String GetStrIdentiteClient() override { return FStrIdentiteClient; }
  TypeSecretAuthentification GetSecretAuth() override { return FSecret; }
  // Throws ENotImplemented, although the base interface declares it.
  TypeLoginOffusque GetValeurPivot() override;
  TypeResultatReponseLogin GetResultatReponseLogin() override { return FResultat; }

private:
  TypeGenreUtilisateur FGenreUtilisateur;
  uint32_t FIdentBaseDemandee;
  uint32_t FIdentBasePubliee;
  String FStrIdentiteClient;
  TypeSecretAuthentification FSecret;
  TypeResultatReponseLogin FResultat;
};

class TResultatVerificationQuorlin
    : public TImplemente<TObjetInterfacable, IResultatVerificationUtilisateurQuorlin> {
  QL_CLASSE(TResultatVerificationQuorlin, TObjetInterfacable)
public:
  // Explicit, so a bare answer code does not turn into a verification result by accident.
  explicit TResultatVerificationQuorlin(TypeResultatReponseLogin AResultat) : FResultat(AResultat) {}
  TypeResultatReponseLogin GetResultatReponseLogin() override { return FResultat; }

private:
  TypeResultatReponseLogin FResultat;
};

// Differs from TResultatIdentificationQuorlin in keeping two candidate numbers for the published
// base and choosing between them by user kind on each read.
class TResultatIdentificationSamlAssertion
    : public TImplemente<TObjetInterfacable, IResultatIdentificationSamlAssertion> {
  QL_CLASSE(TResultatIdentificationSamlAssertion, TObjetInterfacable)
public:
  // Three uint32_t in a row, with the requested base last, whereas TResultatIdentificationQuorlin
  // takes it first. Check the order when moving a call from one class to the other.
  TResultatIdentificationSamlAssertion(TypeGenreUtilisateur AGenreUtilisateur, uint32_t AIdentBaseUti,
                                       uint32_t AIdentUtilisateurServeurDonnees, uint32_t AIdentBaseDemandee,
                                       String AStrIdentiteClient, TypeSecretAuthentification ASecret,
                                       TypeResultatReponseLogin AResultat);
  TypeGenreUtilisateur GetGenreUtilisateur() override { return FGenreUtilisateur; }
  uint32_t GetIdentUtilisateurBaseDemandee() override { return FIdentBaseDemandee; }
  // Picks FIdentBaseUti for GU_BaseUti and FIdentUtilisateurServeurDonnees for the other kinds;
  // the number not picked cannot be read through this class.
  uint32_t GetIdentUtilisateurBasePubliee() override;
  String GetStrIdentiteClient() override { return FStrIdentiteClient; }
  TypeSecretAuthentification GetSecretAuth() override { return FSecret; }
  TypeLoginOffusque GetValeurPivot() override;
  TypeResultatReponseLogin GetResultatReponseLogin() override { return FResultat; }

private:
  TypeGenreUtilisateur FGenreUtilisateur;
  // Read only when FGenreUtilisateur is GU_BaseUti; for another kind its value has no effect.
  uint32_t FIdentBaseUti;
  uint32_t FIdentUtilisateurServeurDonnees;
  uint32_t FIdentBaseDemandee;
  String FStrIdentiteClient;
  TypeSecretAuthentification FSecret;
  TypeResultatReponseLogin FResultat;
};

// A failure that can stand wherever a result is expected. It keeps the pivot value of the login
// that was not identified, so the caller can still read it after the search has failed.
class TEchecIdentification : public TImplemente<TObjetInterfacable, IEchecIdentification, IResultatIdentification> {
  QL_CLASSE(TEchecIdentification, TObjetInterfacable)
public:
  // The exception reads: title, "(erreur <code>)", a line break, message.
  TEchecIdentification(TypeLoginOffusque AValeurPivot, String ATitre, String AMessage,
                       TypeErreurAuthentification ATypeErreur);

  // Refers to a member, not a copy: keep a reference to the failure for as long as the exception
  // is used.
  Exception& GetException() override { return FException; }
  String GetMessage() override { return FMessage; }
  String GetTitre() override { return FTitre; }
  TypeErreurAuthentification GetTypeErreurAuthentification() override { return FTypeErreur; }

  // This getter and the four after it throw ENotImplemented, because a failure has no user to
  // describe.
  TypeGenreUtilisateur GetGenreUtilisateur() override;
  uint32_t GetIdentUtilisateurBaseDemandee() override;
  uint32_t GetIdentUtilisateurBasePubliee() override;
  String GetStrIdentiteClient() override;
  TypeSecretAuthentification GetSecretAuth() override;
  TypeLoginOffusque GetValeurPivot() override { return FValeurPivot; }

private:
  TypeLoginOffusque FValeurPivot;
  String FTitre;
  String FMessage;
  TypeErreurAuthentification FTypeErreur;
  // Must stay declared after FTitre and FMessage: members are initialised in declaration order,
  // and the constructor builds this text from those two.
  Exception FException;
};

// Product information for IMethodeIdentification implementations. Identifier2 hands it to the
// primary and secondary methods without reading it, so both searches see the same values.
class TInformationsConnexionProduitClientLourd
    : public TImplemente<TObjetInterfacable, IInformationsConnexionProduitClientLourd> {
  QL_CLASSE(TInformationsConnexionProduitClientLourd, TObjetInterfacable)
public:
  TInformationsConnexionProduitClientLourd(TypeGenreApplicationQuorlin AGenreClient, TypeModeDeLogin AModeDeLogin,
                                           TypeGenreBaseDemandee AGenreBaseDemandee, String AIdentifiantBase)
      : FGenreClient(AGenreClient), FModeDeLogin(AModeDeLogin), FGenreBaseDemandee(AGenreBaseDemandee),
        FIdentifiantBase(std::move(AIdentifiantBase)) {}
  TypeGenreApplicationQuorlin GetGenreClient() override { return FGenreClient; }
  TypeModeDeLogin GetModeDeLogin() override { return FModeDeLogin; }
  TypeGenreBaseDemandee GetGenreBaseDemandee() override { return FGenreBaseDemandee; }
  String GetIdentifiantBase() override { return FIdentifiantBase; }

private:
  TypeGenreApplicationQuorlin FGenreClient;
  TypeModeDeLogin FModeDeLogin;
  TypeGenreBaseDemandee FGenreBaseDemandee;
  String FIdentifiantBase;
};

// Keeps only its collaborators and nothing about a request, so successive calls to Identifier2 do
// not influence each other through this object.
class TGestionnaireIdentification : public TImplemente<TObjetInterfacable, IGestionnaireIdentification> {
  QL_CLASSE(TGestionnaireIdentification, TObjetInterfacable)
public:
  // ASecondaires may be empty, ARapprochement nil.
  TGestionnaireIdentification(IMethodeIdentification* APrimaire,
                              std::vector<TRef<IMethodeIdentification>> ASecondaires,
                              IRapprochementIdentite* ARapprochement);
  // Throws ENotImplemented whatever the request; callers of this manager must use Identifier2.
  TRef<IResultatIdentification> Identifier(IInformationsIdentificationUtilisateur* ARequete) override;
  void Identifier2(TRef<IResultatIdentification>& AResultat, const TypeVecteurIdentite& AVecteurIdentite,
                   IInformationsConnexionProduit* AInformationsProduit) override;

private:
  // Must not be nil: Identifier2 calls it without a check.
  TRef<IMethodeIdentification> FPrimaire;
  // Identifier2 calls the first element, so the order given to the constructor decides which
  // secondary method answers.
  std::vector<TRef<IMethodeIdentification>> FSecondaires;
  // When nil, a secondary success is still returned, but without being reconciled.
  TRef<IRapprochementIdentite> FRapprochement;
};

} // namespace Quorlin
