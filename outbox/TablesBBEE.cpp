/*
 * Gives the outbox tables their look-ups, declares the references between them, and builds the
 * tables and the checks that drop orphans. A look-up fills a blank article with the wanted key
 * fields and hands it to an index, which answers with article numbers; 0 or an empty vector means
 * no match. Senders are the root: keys, mails and secret questions refer to a sender, and
 * recipients refer to a mail. That dependency fixes the order in which the base creates its
 * tables, and the query object is built from the finished tables.
 */
#include "outbox/TablesBBEE.h"

#include "foundation/Temps.h"

#include <cmath>

namespace Quorlin {

// Both pointers must designate TypeLoginOffusque values, since the casts check nothing. The table
// constructor registers this function for that type alone.
int32_t ComparerLoginsOffusques(const void* A, const void* B) {
  return TypeLoginOffusque::ComparerAvecMode(*static_cast<const TypeLoginOffusque*>(A),
                                             *static_cast<const TypeLoginOffusque*>(B));
}

int32_t ComparerMotsDePasseOffusques(const void* A, const void* B) {
  return TypeMotDePasseOffusque::ComparerAvecMode(*static_cast<const TypeMotDePasseOffusque*>(A),
                                                  *static_cast<const TypeMotDePasseOffusque*>(B));
}

// --- look-ups --------------------------------------------------------------------------------------

uint32_t TXiExpediteur_Base::ChercherParAdresse(const TypeLoginOffusque& AAdresse) const {
  TypeExpediteur cle;
  cle.AdresseEMail = AAdresse;
  return FIndexAdresse.ChercherNumero(cle);
}

void TXiCleChiffrement_Base::DeclarerReferencements() {
  TXiTableBBEE::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroExpediteur", FExpediteurs, false);
}

// The 1 limits the match to the first key field, the sender, so the fingerprint left blank in the
// probe plays no part.
std::vector<uint32_t> TXiCleChiffrement_Base::NumerosDeExpediteur(uint32_t ANumeroExpediteur) const {
  TypeCleChiffrement cle;
  cle.NumeroExpediteur = ANumeroExpediteur;
  return FIndexExpediteurEmpreinte.ChercherNumeros(cle, 1);
}

// Matches both key fields. The index accepts duplicates, so several numbers can come back and the
// first is kept.
uint32_t TXiCleChiffrement_Base::ChercherCle(uint32_t ANumeroExpediteur,
                                             const TypeMotDePasseOffusque& AEmpreinte) const {
  TypeCleChiffrement cle;
  cle.NumeroExpediteur = ANumeroExpediteur;
  cle.EmpreinteCleRecuperation = AEmpreinte;
  const std::vector<uint32_t> numeros = FIndexExpediteurEmpreinte.ChercherNumeros(cle);
  return numeros.empty() ? 0 : numeros.front();
}

void TXiEmail_Base::DeclarerReferencements() {
  TXiTableBBEE::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroExpediteur", FExpediteurs, false);
}

// Goes through the sender and date index, whose "!Date" field gives the descending order, and
// matches on the sender only.
std::vector<uint32_t> TXiEmail_Base::NumerosDeExpediteur(uint32_t ANumeroExpediteur) const {
  TypeEmail cle;
  cle.NumeroExpediteur = ANumeroExpediteur;
  return FIndexExpediteurDate.ChercherNumeros(cle, 1);
}

// Uses the index on the sender alone, so unlike the date-bounded look-up this one promises no date
// order.
std::vector<String> TXiEmail_Base::MessageIdsDeExpediteur(uint32_t ANumeroExpediteur) const {
  TypeEmail cle;
  cle.NumeroExpediteur = ANumeroExpediteur;
  std::vector<String> r;
  for (uint32_t n : FIndexExpediteur.ChercherNumeros(cle)) r.push_back(Donnees(n).MessageId);
  return r;
}

std::vector<String> TXiEmail_Base::MessageIdsDeExpediteurEntre(uint32_t ANumeroExpediteur, TDateTime APremierJour,
                                                               TDateTime ADernierJour) const {
  // Days are whole numbers of the date: the last day ends one millisecond
  // before the next midnight.
  const TDateTime debut = std::floor(APremierJour);
  // Both bounds drop the time of day and are inclusive. With 45321.7 and 45322.2, mails from
  // 45321.0 up to the last millisecond of day 45322 are kept; giving the same day twice covers
  // that whole day, and a first day after the last one gives an empty list.
  const TDateTime fin = std::floor(ADernierJour) + double(MsParJour - 1) / double(MsParJour);
  std::vector<String> r;
  for (uint32_t n : NumerosDeExpediteur(ANumeroExpediteur)) {
    const TypeEmail& e = Donnees(n);
    if (e.Date >= debut && e.Date <= fin) r.push_back(e.MessageId);
  }
  return r;
}

uint32_t TXiEmail_Base::ChercherParMessageId(const String& AMessageId) const {
  TypeEmail cle;
  cle.MessageId = AMessageId;
  return FIndexMessageId.ChercherNumero(cle);
}

void TXiDestinataire_Base::DeclarerReferencements() {
  TXiTableBBEE::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroEmail", FEmails, false);
}

std::vector<uint32_t> TXiDestinataire_Base::NumerosDeEmail(uint32_t ANumeroEmail) const {
  TypeDestinataire cle;
  cle.NumeroEmail = ANumeroEmail;
  return FIndexEmailAdresse.ChercherNumeros(cle, 1);
}

uint32_t TXiDestinataire_Base::ChercherDestinataire(uint32_t ANumeroEmail, const TypeLoginOffusque& AAdresse) const {
  TypeDestinataire cle;
  cle.NumeroEmail = ANumeroEmail;
  cle.AdresseDestinataire = AAdresse;
  const std::vector<uint32_t> numeros = FIndexEmailAdresse.ChercherNumeros(cle);
  return numeros.empty() ? 0 : numeros.front();
}

void TXiQuestionSecrete_Base::DeclarerReferencements() {
  TXiTableBBEE::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroExpediteur", FExpediteurs, false);
}

std::vector<uint32_t> TXiQuestionSecrete_Base::NumerosDeExpediteur(uint32_t ANumeroExpediteur) const {
  TypeQuestionSecrete cle;
  cle.NumeroExpediteur = ANumeroExpediteur;
  return FIndexExpediteur.ChercherNumeros(cle);
}

// --- the base --------------------------------------------------------------------------------------

void TBaseXiBBEE::CreerTables() {
  // A referenced table must exist before the tables that receive its pointer: senders come first,
  // and mails come before recipients. Otherwise a constructor would store a null pointer.
  FExpediteurs = Nouveau<TXiExpediteur>();
  AjouterTable(FExpediteurs);
  FClesChiffrement = Nouveau<TXiCleChiffrement>(FExpediteurs);
  AjouterTable(FClesChiffrement);
  FEmails = Nouveau<TXiEmail>(FExpediteurs);
  AjouterTable(FEmails);
  FDestinataires = Nouveau<TXiDestinataire>(FEmails);
  AjouterTable(FDestinataires);
  FQuestionsSecretes = Nouveau<TXiQuestionSecrete>(FExpediteurs);
  AjouterTable(FQuestionsSecretes);
}

void TBaseXiBBEE::CreerRequetes() {
  TBaseXi::CreerRequetes();
  // The pointers are copied at this moment, so CreerTables must already have run.
  FRequetesEmails = Nouveau<TRequetesEmails>(FDestinataires, FEmails);
  AjouterRequetes(FRequetesEmails);
}

// Needs the sender table, hence CreerTables first. The other tables are not consulted.
bool TBaseXiBBEE::EstVide() const { return FExpediteurs->NbArticles() == 0; }

// --- checks ----------------------------------------------------------------------------------------

void TVerificateurTableBBEE::Initialiser() {
  TVerificateurTable::Initialiser();
  // Called from here and not from the constructor, where a derived class's override would not be
  // reached.
  AjouterVerificateurs();
}

void TVerificateurTableBBEE::AjouterVerificateurs() {
  // The field name comes from the concrete checker: "NumeroEmail" for recipients,
  // "NumeroExpediteur" for the other three.
  DeclarerCorrecteurReference(Nouveau<TCorrecteurSuppression>(FChampReference));
}

} // namespace Quorlin
