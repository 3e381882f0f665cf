// The outbox base as stored: the stored record of each table (a reference
// is the referenced article's Ident, never its number), the reader of the
// mails of bases before 1.0.1.0, and the persisted base that declares the
// tables, judges versions and keeps the single-file store the base lives in.
#pragma once

#include "database/commands/NetBaseTrans.h"
#include "outbox/TablesBBEE.h"

namespace Quorlin {

class TMonoFichierTransactionnel;
struct IInterlocuteur;

// The version the outbox base writes; the form of the mails changed at 1.0.1.0.
inline const TypeVersion VersionCouranteBBEE{1, 0, 2, 0};
inline const TypeVersion VersionTablesBBEE{1, 0, 0, 0};
inline const TypeVersion VersionEmailsCompressesBBEE{1, 0, 1, 0};
// Some bases were stamped with this by mistake; they are 1.0.0.0 bases.
inline const TypeVersion VersionErroneeBBEE{2019, 0, 0, 1};
inline constexpr int32_t TailleMoyenneArticleBBEE = 60;

struct TypeNetExpediteur {
  uint32_t Ident = 0;
  TypeLoginOffusque AdresseEMail;
  bool EstPartagee = false;
};
QL_CHAMPS(TypeNetExpediteur, Ident, AdresseEMail, EstPartagee)

struct TypeNetCleChiffrement {
  uint32_t Ident = 0;
  uint32_t IdentExpediteur = 0;
  TypeMotDePasseOffusque EmpreinteCleRecuperation;
  TypeMotDePasseOffusque CleChiffrement;
};
QL_CHAMPS(TypeNetCleChiffrement, Ident, IdentExpediteur, EmpreinteCleRecuperation, CleChiffrement)

// The mails before 1.0.1.0 had no compression flag (AAvecCompression false).
template <bool AAvecCompression> struct TypeNetEmailForme {
  uint32_t Ident = 0;
  uint32_t IdentExpediteur = 0;
  String MessageId;
  TypeLoginOffusque Sujet;
  TDateTime Date = 0;
  String NomExpediteur;
  bool AUnePieceJointe = false;
  bool EstCompresse = false;
};
template <bool C> void QlDeclarerType(TypeNetEmailForme<C>*, TInfoType& a) {
  using T = TypeNetEmailForme<C>;
  a.Nom = u"TypeNetEmail";
  a.Genre = TypeGenreType::tkRecord;
  QL_POUR_CHAQUE(QL_CHAMP_ACCES_, T, Ident, IdentExpediteur, MessageId, Sujet, Date, NomExpediteur, AUnePieceJointe)
  if constexpr (C) QL_CHAMP_ACCES_(T, EstCompresse)
}
using TypeNetEmail = TypeNetEmailForme<true>;
using TypeNetEmailAvant1_0_1_0 = TypeNetEmailForme<false>;

struct TypeNetDestinataire {
  uint32_t Ident = 0;
  uint32_t IdentEmail = 0;
  TypeLoginOffusque AdresseDestinataire;
  TypeGenreDestinataireEMail GenreDestinataire = TypeGenreDestinataireEMail::gdeDirect;
  TypeStatutDestinataire Statut = TypeStatutDestinataire::sdInconnu;
  String DerniereErreur;
  String NomDestinataire;
};
QL_CHAMPS(TypeNetDestinataire, Ident, IdentEmail, AdresseDestinataire, GenreDestinataire, Statut, DerniereErreur,
          NomDestinataire)

struct TypeNetQuestionSecrete {
  uint32_t Ident = 0;
  uint32_t IdentExpediteur = 0;
  TypeLoginOffusque QuestionSecrete;
  TypeLoginOffusque NomUtilisateur;
};
QL_CHAMPS(TypeNetQuestionSecrete, Ident, IdentExpediteur, QuestionSecrete, NomUtilisateur)

class TBaseXiBBEE;

// A stored table of the outbox.
class TNetXiBBEE : public TNetXiTrans {
  QL_OBJET_SERIALISABLE(TNetXiBBEE, TNetXiTrans)
public:
  explicit TNetXiBBEE(const TypeCreationNetXi& ACreation);
  TBaseXiBBEE* BaseBBEE() const { return FBaseBBEE; }

protected:
  // A stored Ident into the article number of ACible, and back; a reference
  // to nothing gives 0 and an error in AErreur.
  uint32_t NumeroDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t AIdent);
  uint32_t IdentDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t ANumero);

private:
  TBaseXiBBEE* FBaseBBEE;  // not owned
};

// A stored table whose in-memory record is T and stored record N.
template <class T, class N> class TNetXiBBEEType : public TNetXiBBEE {
public:
  using TNetXiBBEE::TNetXiBBEE;

  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<N>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    TRef<IErreur> erreur;
    NetVersXi(erreur, *static_cast<const N*>(ADonnees), *static_cast<T*>(AArticle));
    return erreur;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    TRef<IErreur> erreur;
    N& stocke = *static_cast<N*>(ADonnees);
    stocke = N{};
    XiVersNet(erreur, *static_cast<const T*>(AArticle), stocke);
    return erreur;
  }

protected:
  virtual void NetVersXi(TRef<IErreur>& AErreur, const N& ANet, T& AArticle) = 0;
  // Only the current forms are written.
  virtual void XiVersNet(TRef<IErreur>&, const T&, N&) {}
};

#define QL_NET_TABLE_BBEE(NomClasse, TypeT, TypeN)                                                       \
  using NomClasse##_Base = TNetXiBBEEType<TypeT, TypeN>;                                                \
  class NomClasse : public NomClasse##_Base {                                                           \
    QL_OBJET_SERIALISABLE(NomClasse, NomClasse##_Base)                                                  \
  public:                                                                                               \
    using NomClasse##_Base::NomClasse##_Base;                                                           \
                                                                                                        \
  protected:                                                                                            \
    void NetVersXi(TRef<IErreur>& AErreur, const TypeN& ANet, TypeT& AArticle) override;                \
    void XiVersNet(TRef<IErreur>& AErreur, const TypeT& AArticle, TypeN& ANet) override;                \
  };
QL_NET_TABLE_BBEE(TNetExpediteur, TypeExpediteur, TypeNetExpediteur)
QL_NET_TABLE_BBEE(TNetCleChiffrement, TypeCleChiffrement, TypeNetCleChiffrement)
QL_NET_TABLE_BBEE(TNetEmail, TypeEmail, TypeNetEmail)
QL_NET_TABLE_BBEE(TNetDestinataire, TypeDestinataire, TypeNetDestinataire)
QL_NET_TABLE_BBEE(TNetQuestionSecrete, TypeQuestionSecrete, TypeNetQuestionSecrete)
#undef QL_NET_TABLE_BBEE

// Read only: every mail of those bases was stored uncompressed.
using TNetEmailAvant1_0_1_0_Base = TNetXiBBEEType<TypeEmail, TypeNetEmailAvant1_0_1_0>;
class TNetEmailAvant1_0_1_0 : public TNetEmailAvant1_0_1_0_Base {
  QL_OBJET_SERIALISABLE(TNetEmailAvant1_0_1_0, TNetEmailAvant1_0_1_0_Base)
public:
  using TNetEmailAvant1_0_1_0_Base::TNetEmailAvant1_0_1_0_Base;

protected:
  void NetVersXi(TRef<IErreur>& AErreur, const TypeNetEmailAvant1_0_1_0& ANet, TypeEmail& AArticle) override;
};

// Each declares its table on a base (average article size, server cache).
class TNetBaseBBEE;
struct TInstanciateurExpediteur {
  static void Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise);
};
struct TInstanciateurCleChiffrement {
  static void Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise);
};
struct TInstanciateurEmail {
  static void Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise);
};
struct TInstanciateurDestinataire {
  static void Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise);
};
struct TInstanciateurQuestionSecrete {
  static void Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise);
};

// Roles of the base's own peer.
inline constexpr int32_t RolesInterlocuteurBBEE = 1048576;

// The persisted outbox base.  A rolled back transaction also rolls back
// what it wrote to the single-file store the base is kept in.
class TNetBaseBBEE : public TNetBaseTrans {
  QL_CLASSE(TNetBaseBBEE, TNetBaseTrans)
public:
  TNetBaseBBEE(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions, IPersonnalisationNetBase* APersonnalisation,
               IInformationApplication* AInfoApplication);
  ~TNetBaseBBEE() override;
  void AfterConstruction() override;

  TBaseXiBBEE* BaseBBEE() const { return FBaseBBEE; }

  void InstancierTables() override;
  // The outbox's own numbering, whatever the application's version.
  TypeVersion GetVersionLogiciel() override { return VersionCouranteBBEE; }
  static TypeVersion VersionCourante() { return VersionCouranteBBEE; }
  // 2019.0.0.1 is taken as 1.0.0.0.
  void DefinirVersion(const TypeVersion& AVersion, bool AEstVersionFichier) override;
  static bool EstVersionErronee(const TypeVersion& AVersion);
  // The mails of a base of this version have no compression flag (a file
  // header keeps three numbers: 1.0.1 is 1.0.1.0).
  static bool EmailsSansCompression(const TypeVersion& AVersion) {
    return TypeVersion::Create(AVersion, 4, true) < VersionEmailsCompressesBBEE;
  }
  bool AccepteCommandesSurConversion() override;
  // Both versions cut or padded to three numbers: 1.0.0 read by 1.0.1 or
  // 1.0.2, and 1.0.1 read by 1.0.2.
  static bool CommandesLisiblesSurConversion(const TypeVersion& AVersionStockee, const TypeVersion& AVersionCourante);
  // Only a file of a newer version is refused; the manager handles a
  // missing or unreadable base itself.
  int32_t ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete, const TClasseNetFormatter* AClasse,
                           const TypeVersion& AVersionFichier, uint8_t AGenreFichier,
                           TRef<IResultat>& AErreur) override;

  // The store the base is kept in (not owned; nil: none).
  void DefinirMonoFichier(TMonoFichierTransactionnel* AMonoFichier) { FMonoFichier = AMonoFichier; }
  TMonoFichierTransactionnel* MonoFichier() const { return FMonoFichier; }

  // The base's own in-process peer, on which its services are registered.
  IInterlocuteur* InterlocuteurPropre() const { return FInterlocuteurPropre.Get(); }
  // A service created on that peer, kept as long as the base.
  void ConserverService(IInterface* AService) { FServices.emplace_back(AService); }
  bool ServicesInstancies() const { return !FServices.empty(); }

  // A stored table by its name ("EXPEDITEUR", "EMAIL", ...); nil when not declared.
  TNetXiBBEE* TableStockee(const String& ANom);

protected:
  TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation,
                             IInformationApplication* AInfoApplication) override;

private:
  friend struct TInstanciateurExpediteur;
  friend struct TInstanciateurCleChiffrement;
  friend struct TInstanciateurEmail;
  friend struct TInstanciateurDestinataire;
  friend struct TInstanciateurQuestionSecrete;
  void Declarer(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi, const String& ANom, int32_t ATailleMoyenne,
                bool ACacheServeurOptimise);
  void SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction AEvenement);

  TBaseXiBBEE* FBaseBBEE;                              // not owned
  TMonoFichierTransactionnel* FMonoFichier = nullptr;  // not owned
  // A read bracket of the store held for the base's open transaction.
  bool FParentheseTransaction = false;
  TRef<IInterlocuteur> FInterlocuteurPropre;
  std::vector<TRef<IInterface>> FServices;
};

} // namespace Quorlin
