// The outbox base in memory: sender accounts, the wrapped copies of each
// account's mail key, its secret questions, the mails sent from it and their
// recipients; with the look-ups the services use and the checks that delete
// what a damaged base left without its sender or mail.
//
// Addresses, subjects, questions, names, fingerprints and wrapped keys are
// held scrambled: they compare by their comparison mode first, then by their
// clear values (addresses ignoring case, fingerprints exactly).
#pragma once

#include "database/bases/BaseXi.h"
#include "database/bases/VerificateurBase.h"
#include "database/bases/XiClientServeur.h"
#include "mail/EnumerationsBoiteEnvoi.h"
#include "mail/settings/NomsEtAdressesEMail.h"
#include "platform/rtl/Exception.h"
#include "security/OffuscationMemoire.h"

#include <mutex>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeStatutDestinataire, sdInconnu, sdEnvoye, sdOuvert, sdSpam, sdBounce)

// The outbox's own errors (message only).
QL_EXCEPTION(BBEEException, Exception)

struct TypeExpediteur {
  uint32_t Ident = 0;
  TypeLoginOffusque AdresseEMail;
  bool EstPartagee = false;
};
QL_CHAMPS(TypeExpediteur, Ident, AdresseEMail, EstPartagee)

// One wrapped copy of a sender's mail key: both texts are upper-case
// hexadecimal.
struct TypeCleChiffrement {
  uint32_t Ident = 0;
  uint32_t NumeroExpediteur = 0;
  TypeMotDePasseOffusque EmpreinteCleRecuperation;
  TypeMotDePasseOffusque CleChiffrement;
};
QL_CHAMPS(TypeCleChiffrement, Ident, NumeroExpediteur, EmpreinteCleRecuperation, CleChiffrement)

struct TypeEmail {
  uint32_t Ident = 0;
  uint32_t NumeroExpediteur = 0;
  String MessageId;  // unique
  TypeLoginOffusque Sujet;
  TDateTime Date = 0;
  String NomExpediteur;
  bool AUnePieceJointe = false;
  // The stored body is compressed: every mail but those of bases before 1.0.1.0.
  bool EstCompresse = false;
};
QL_CHAMPS(TypeEmail, Ident, NumeroExpediteur, MessageId, Sujet, Date, NomExpediteur, AUnePieceJointe, EstCompresse)

struct TypeQuestionSecrete {
  uint32_t Ident = 0;
  uint32_t NumeroExpediteur = 0;
  TypeLoginOffusque QuestionSecrete;
  TypeLoginOffusque NomUtilisateur;
};
QL_CHAMPS(TypeQuestionSecrete, Ident, NumeroExpediteur, QuestionSecrete, NomUtilisateur)

struct TypeDestinataire {
  uint32_t Ident = 0;
  uint32_t NumeroEmail = 0;
  TypeLoginOffusque AdresseDestinataire;
  TypeGenreDestinataireEMail GenreDestinataire = TypeGenreDestinataireEMail::gdeDirect;
  TypeStatutDestinataire Statut = TypeStatutDestinataire::sdInconnu;
  String DerniereErreur;
  String NomDestinataire;
};
QL_CHAMPS(TypeDestinataire, Ident, NumeroEmail, AdresseDestinataire, GenreDestinataire, Statut, DerniereErreur,
          NomDestinataire)

// A delivery status reported for a recipient (address in clear).
struct TypeNouveauStatutDestinataire {
  String MessageId;
  String AdresseDestinataire;
  TypeStatutDestinataire NouveauStatut = TypeStatutDestinataire::sdInconnu;
};
QL_CHAMPS(TypeNouveauStatutDestinataire, MessageId, AdresseDestinataire, NouveauStatut)

// Scrambled values: by comparison mode, then by clear value under the
// combined options.
int32_t ComparerLoginsOffusques(const void* A, const void* B);
int32_t ComparerMotsDePasseOffusques(const void* A, const void* B);

// A table of the outbox; its scrambled fields get their comparers before
// the concrete table builds its keys on them.
template <class T> class TXiTableBBEE : public TXiClientServeur<T> {
  QL_CLASSE(TXiTableBBEE, TXiClientServeur<T>)
public:
  TXiTableBBEE() {
    this->AffecterComparateurType(InfoType<TypeLoginOffusque>(),
                                  ComparateurDeFonctionBBEE(&ComparerLoginsOffusques).Get());
    this->AffecterComparateurType(InfoType<TypeMotDePasseOffusque>(),
                                  ComparateurDeFonctionBBEE(&ComparerMotsDePasseOffusques).Get());
  }
  // A copy of the article; EExceptionArticleInexistant when it is missing.
  T Get(uint32_t ANumero) const {
    if (const T* d = this->DonneesSiExiste(ANumero)) return *d;
    throw EExceptionArticleInexistant(this, ANumero);
  }

private:
  static TRef<IComparateurNonType> ComparateurDeFonctionBBEE(TypeFoncComparaisonNonType AFonction) {
    return TRef<IComparateurNonType>(Nouveau<TComparateurNonTypeFoncComparaison>(AFonction));
  }
};

class TXiExpediteur_Base : public TXiTableBBEE<TypeExpediteur> {
  QL_CLASSE(TXiExpediteur_Base, TXiTableBBEE<TypeExpediteur>)
public:
  // 0 when no sender has the address.
  uint32_t ChercherParAdresse(const TypeLoginOffusque& AAdresse) const;

protected:
  TIndexType<TypeExpediteur> FIndexAdresse = CreerIndex({u"AdresseEMail"}, true);
};

class TXiExpediteur : public TXiExpediteur_Base {
  QL_CLASSE(TXiExpediteur, TXiExpediteur_Base)
};

class TXiCleChiffrement_Base : public TXiTableBBEE<TypeCleChiffrement> {
  QL_CLASSE(TXiCleChiffrement_Base, TXiTableBBEE<TypeCleChiffrement>)
public:
  explicit TXiCleChiffrement_Base(TXiExpediteur* AExpediteurs) : FExpediteurs(AExpediteurs) {}
  void DeclarerReferencements() override;

  std::vector<uint32_t> NumerosDeExpediteur(uint32_t ANumeroExpediteur) const;
  // The first in key order; 0 when none.
  uint32_t ChercherCle(uint32_t ANumeroExpediteur, const TypeMotDePasseOffusque& AEmpreinte) const;

protected:
  TXiExpediteur* FExpediteurs;
  TIndexType<TypeCleChiffrement> FIndexExpediteur = CreerIndex({u"NumeroExpediteur"}, false);
  TIndexType<TypeCleChiffrement> FIndexExpediteurEmpreinte =
      CreerIndex({u"NumeroExpediteur", u"EmpreinteCleRecuperation"}, false);
};

class TXiCleChiffrement : public TXiCleChiffrement_Base {
  QL_CLASSE(TXiCleChiffrement, TXiCleChiffrement_Base)
public:
  using TXiCleChiffrement_Base::TXiCleChiffrement_Base;
};

class TXiEmail_Base : public TXiTableBBEE<TypeEmail> {
  QL_CLASSE(TXiEmail_Base, TXiTableBBEE<TypeEmail>)
public:
  explicit TXiEmail_Base(TXiExpediteur* AExpediteurs) : FExpediteurs(AExpediteurs) {}
  void DeclarerReferencements() override;

  // Newest first.
  std::vector<uint32_t> NumerosDeExpediteur(uint32_t ANumeroExpediteur) const;
  std::vector<String> MessageIdsDeExpediteur(uint32_t ANumeroExpediteur) const;
  // From the first day's midnight to the end of the last day, newest first.
  std::vector<String> MessageIdsDeExpediteurEntre(uint32_t ANumeroExpediteur, TDateTime APremierJour,
                                                  TDateTime ADernierJour) const;
  // 0 when none.
  uint32_t ChercherParMessageId(const String& AMessageId) const;

protected:
  TXiExpediteur* FExpediteurs;
  TIndexType<TypeEmail> FIndexExpediteur = CreerIndex({u"NumeroExpediteur"}, false);
  TIndexType<TypeEmail> FIndexMessageId = CreerIndex({u"MessageId"}, true);
  TIndexType<TypeEmail> FIndexNomExpediteur = CreerIndex({u"NomExpediteur"}, false);
  TIndexType<TypeEmail> FIndexExpediteurDate = CreerIndex({u"NumeroExpediteur", u"!Date"}, false);
};

class TXiEmail : public TXiEmail_Base {
  QL_CLASSE(TXiEmail, TXiEmail_Base)
public:
  using TXiEmail_Base::TXiEmail_Base;
};

class TXiDestinataire_Base : public TXiTableBBEE<TypeDestinataire> {
  QL_CLASSE(TXiDestinataire_Base, TXiTableBBEE<TypeDestinataire>)
public:
  explicit TXiDestinataire_Base(TXiEmail* AEmails) : FEmails(AEmails) {}
  void DeclarerReferencements() override;

  // In address order.
  std::vector<uint32_t> NumerosDeEmail(uint32_t ANumeroEmail) const;
  // The first in key order; 0 when none.
  uint32_t ChercherDestinataire(uint32_t ANumeroEmail, const TypeLoginOffusque& AAdresse) const;

protected:
  TXiEmail* FEmails;
  TIndexType<TypeDestinataire> FIndexEmail = CreerIndex({u"NumeroEmail"}, false);
  TIndexType<TypeDestinataire> FIndexEmailAdresse = CreerIndex({u"NumeroEmail", u"AdresseDestinataire"}, false);
};

class TXiDestinataire : public TXiDestinataire_Base {
  QL_CLASSE(TXiDestinataire, TXiDestinataire_Base)
public:
  using TXiDestinataire_Base::TXiDestinataire_Base;
};

class TXiQuestionSecrete_Base : public TXiTableBBEE<TypeQuestionSecrete> {
  QL_CLASSE(TXiQuestionSecrete_Base, TXiTableBBEE<TypeQuestionSecrete>)
public:
  explicit TXiQuestionSecrete_Base(TXiExpediteur* AExpediteurs) : FExpediteurs(AExpediteurs) {}
  void DeclarerReferencements() override;

  std::vector<uint32_t> NumerosDeExpediteur(uint32_t ANumeroExpediteur) const;

protected:
  TXiExpediteur* FExpediteurs;
  TIndexType<TypeQuestionSecrete> FIndexExpediteur = CreerIndex({u"NumeroExpediteur"}, false);
};

class TXiQuestionSecrete : public TXiQuestionSecrete_Base {
  QL_CLASSE(TXiQuestionSecrete, TXiQuestionSecrete_Base)
public:
  using TXiQuestionSecrete_Base::TXiQuestionSecrete_Base;
};

// The recipient and mail tables, for the mailbox's queries.
class TRequetesEmails : public TRequetesXi {
  QL_CLASSE(TRequetesEmails, TRequetesXi)
public:
  TRequetesEmails(TXiDestinataire* ADestinataires, TXiEmail* AEmails)
      : FDestinataires(ADestinataires), FEmails(AEmails) {}
  TXiDestinataire* Destinataires() const { return FDestinataires; }
  TXiEmail* Emails() const { return FEmails; }

private:
  TXiDestinataire* FDestinataires;  // not owned
  TXiEmail* FEmails;                // not owned
};

// Kind 0: the current base; 1: an earlier base opened for consultation.
class TBaseXiBBEE : public TBaseXi {
  QL_CLASSE(TBaseXiBBEE, TBaseXi)
public:
  using TBaseXi::TBaseXi;

  void CreerTables() override;
  void CreerRequetes() override;

  TXiExpediteur* Expediteurs() const { return FExpediteurs; }
  TXiCleChiffrement* ClesChiffrement() const { return FClesChiffrement; }
  TXiEmail* Emails() const { return FEmails; }
  TXiDestinataire* Destinataires() const { return FDestinataires; }
  TXiQuestionSecrete* QuestionsSecretes() const { return FQuestionsSecretes; }
  TRequetesEmails* RequetesEmails() const { return FRequetesEmails; }

  // No sender at all.
  bool EstVide() const;

  // Held by every service call on the base: calls are served one at a time.
  std::recursive_mutex& VerrouServices() const { return FVerrouServices; }

private:
  mutable std::recursive_mutex FVerrouServices;
  TXiExpediteur* FExpediteurs = nullptr;
  TXiCleChiffrement* FClesChiffrement = nullptr;
  TXiEmail* FEmails = nullptr;
  TXiDestinataire* FDestinataires = nullptr;
  TXiQuestionSecrete* FQuestionsSecretes = nullptr;
  TRequetesEmails* FRequetesEmails = nullptr;
};

// --- checks: an article whose sender (or mail) is gone is deleted ------------------------------

// The table's corrector deletes the article whose reference field designates
// nothing.
class TVerificateurTableBBEE : public TVerificateurTable {
  QL_CLASSE(TVerificateurTableBBEE, TVerificateurTable)
public:
  TVerificateurTableBBEE(TBaseXi* ABaseXi, TXiClientServeur_* AXi, const String& AChampReference)
      : TVerificateurTable(ABaseXi, AXi, true), FChampReference(AChampReference) {}
  void Initialiser() override;

protected:
  virtual void AjouterVerificateurs();

private:
  String FChampReference;
};

#define QL_VERIFICATEUR_BBEE(NomClasse, TypeTable, Champ)                                              \
  class NomClasse : public TVerificateurTableBBEE {                                                   \
    QL_CLASSE(NomClasse, TVerificateurTableBBEE)                                                      \
  public:                                                                                             \
    NomClasse(TBaseXi* ABaseXi, TypeTable* AXi) : TVerificateurTableBBEE(ABaseXi, AXi, Champ) {}      \
  };
QL_VERIFICATEUR_BBEE(TVerificateurCleChiffrement, TXiCleChiffrement, u"NumeroExpediteur")
QL_VERIFICATEUR_BBEE(TVerificateurEmail, TXiEmail, u"NumeroExpediteur")
QL_VERIFICATEUR_BBEE(TVerificateurQuestionSecrete, TXiQuestionSecrete, u"NumeroExpediteur")
QL_VERIFICATEUR_BBEE(TVerificateurDestinataire, TXiDestinataire, u"NumeroEmail")
#undef QL_VERIFICATEUR_BBEE

} // namespace Quorlin
