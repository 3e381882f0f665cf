#include "outbox/ServicesTablesBBEE.h"

#include "database/persistence/ResultatsBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

TServiceBBEE::TServiceBBEE(TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi)
    : TServiceBaseTransactionnel(AListeProxies, ABaseXi), FBaseBBEE(ABaseXi) {
  if (TDictionnaireExtensions* extensions = ABaseXi->Extensions())
    FJournal = extensions->Get<IJournalisationBEE>(true);
}

void TServiceBBEE::DansUneTransaction(const std::function<void()>& AEtapes) {
  TRef<ITransactionBase> transaction = DemarrerTransaction(false);
  try {
    AEtapes();
  } catch (...) {
    transaction->Annuler();
    throw;
  }
  transaction->Valider();
}

void TServiceBBEE::SupprimerArticle(TXiClientServeur_* ATable, uint32_t ANumero) {
  VerifierSuppressionAutorisee(ATable, ANumero);
  ATable->SupprimerArticles({ANumero});
}

TRef<IResultat> TServiceBBEE::SupprimerTableauDe(TXiClientServeur_* ATable, const std::vector<uint32_t>& ATableau,
                                                 TypeOptionOperationTableau AOption,
                                                 const std::function<void(uint32_t)>& ASupprimer) {
  const bool annulerSiErreur = AOption == TypeOptionOperationTableau::OOT_AnnulerSiErreur;
  TRef<ITransactionBase> transaction = annulerSiErreur ? DemarrerTransaction(false) : nullptr;
  TRef<IEditionResultatOperationTableau> resultat = CreerResultatSuppressionTableauPartielle(false);
  resultat->SetTable(ATable);
  try {
    for (uint32_t numero : ATableau) {
      try {
        ASupprimer(numero);
        resultat->AjouterSucces(std::span<const uint32_t>(&numero, 1));
      } catch (const std::exception& e) {
        // Raised again when the whole array must be undone.
        resultat->AjouterException(e, numero, !annulerSiErreur);
      }
    }
  } catch (...) {
    if (transaction) transaction->Annuler();
    throw;
  }
  TRef<IResultat> r = resultat->GetResultat(AOption);
  if (transaction) transaction->Valider();
  return r;
}

// --- senders ---------------------------------------------------------------------------------------

// The table services change any account's articles without asking whose
// they are: each declares a local proxy, serving the process itself only,
// never a peer.
void TServiceExpediteur::DeclarerProxies() { AjouterProxy(ProxyLocal(IServiceExpediteur::IID).Get()); }

void TServiceExpediteur::Creer(const TypeLoginOffusque& AAdresse, bool AEstPartagee, uint32_t& ANumeroCree) {
  auto verrou = Verrouiller();
  TXiExpediteur* table = FBaseBBEE->Expediteurs();
  TypeExpediteur e;
  table->InitialiserDonnees(&e);
  e.AdresseEMail = AAdresse;
  e.EstPartagee = AEstPartagee;
  ANumeroCree = table->CreerArticle(e);
}

void TServiceExpediteur::Supprimer(uint32_t ANumero) {
  auto verrou = Verrouiller();
  VerifierSuppressionAutorisee(FBaseBBEE->Expediteurs(), ANumero);
  DansUneTransaction([&] {
    const auto option = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    Service<IServiceCleChiffrement>()->SupprimerTableau(FBaseBBEE->ClesChiffrement()->NumerosDeExpediteur(ANumero),
                                                       option);
    Service<IServiceEmail>()->SupprimerTableau(FBaseBBEE->Emails()->NumerosDeExpediteur(ANumero), option);
    Service<IServiceQuestionSecrete>()->SupprimerTableau(
        FBaseBBEE->QuestionsSecretes()->NumerosDeExpediteur(ANumero), option);
    FBaseBBEE->Expediteurs()->SupprimerArticles({ANumero});
  });
}

TRef<IResultat> TServiceExpediteur::SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                                     TypeOptionOperationTableau AOption) {
  auto verrou = Verrouiller();
  return SupprimerTableauDe(FBaseBBEE->Expediteurs(), ATableau, AOption, [this](uint32_t n) { Supprimer(n); });
}

// --- keys ------------------------------------------------------------------------------------------

void TServiceCleChiffrement::DeclarerProxies() { AjouterProxy(ProxyLocal(IServiceCleChiffrement::IID).Get()); }

void TServiceCleChiffrement::Creer(uint32_t ANumeroExpediteur, const TypeMotDePasseOffusque& AEmpreinteCleRecuperation,
                                   const TypeMotDePasseOffusque& ACleChiffrement, uint32_t& ANumeroCree) {
  auto verrou = Verrouiller();
  TXiCleChiffrement* table = FBaseBBEE->ClesChiffrement();
  TypeCleChiffrement c;
  table->InitialiserDonnees(&c);
  c.NumeroExpediteur = ANumeroExpediteur;
  c.EmpreinteCleRecuperation = AEmpreinteCleRecuperation;
  c.CleChiffrement = ACleChiffrement;
  ANumeroCree = table->CreerArticle(c);
}

void TServiceCleChiffrement::Supprimer(uint32_t ANumero) {
  auto verrou = Verrouiller();
  SupprimerArticle(FBaseBBEE->ClesChiffrement(), ANumero);
}

TRef<IResultat> TServiceCleChiffrement::SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                                         TypeOptionOperationTableau AOption) {
  auto verrou = Verrouiller();
  return SupprimerTableauDe(FBaseBBEE->ClesChiffrement(), ATableau, AOption, [this](uint32_t n) { Supprimer(n); });
}

// --- mails -----------------------------------------------------------------------------------------

void TServiceEmail::DeclarerProxies() { AjouterProxy(ProxyLocal(IServiceEmail::IID).Get()); }

void TServiceEmail::Creer(uint32_t ANumeroExpediteur, const String& AIdentifiant, const String& AObjet,
                          TDateTime ADate, const String& ANomExpediteur, bool AAvecAttachement,
                          uint32_t& ANumeroCree) {
  auto verrou = Verrouiller();
  TXiEmail* table = FBaseBBEE->Emails();
  TypeEmail m;
  table->InitialiserDonnees(&m);
  m.NumeroExpediteur = ANumeroExpediteur;
  m.MessageId = AIdentifiant;
  m.Sujet = TypeLoginOffusque::Create(AObjet);
  m.Date = ADate;
  m.NomExpediteur = ANomExpediteur;
  m.AUnePieceJointe = AAvecAttachement;
  m.EstCompresse = true;
  ANumeroCree = table->CreerArticle(m);
}

void TServiceEmail::Supprimer(uint32_t ANumero) {
  auto verrou = Verrouiller();
  VerifierSuppressionAutorisee(FBaseBBEE->Emails(), ANumero);
  DansUneTransaction([&] {
    Service<IServiceDestinataire>()->SupprimerTableau(FBaseBBEE->Destinataires()->NumerosDeEmail(ANumero),
                                                     TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    FBaseBBEE->Emails()->SupprimerArticles({ANumero});
  });
}

TRef<IResultat> TServiceEmail::SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                                TypeOptionOperationTableau AOption) {
  auto verrou = Verrouiller();
  return SupprimerTableauDe(FBaseBBEE->Emails(), ATableau, AOption, [this](uint32_t n) { Supprimer(n); });
}

// --- recipients ------------------------------------------------------------------------------------

void TServiceDestinataire::DeclarerProxies() { AjouterProxy(ProxyLocal(IServiceDestinataire::IID).Get()); }

void TServiceDestinataire::Creer(uint32_t ANumeroEmail, const String& AAdresse, const String& ANom,
                                 TypeGenreDestinataireEMail AGenre, uint32_t& ANumeroCree) {
  auto verrou = Verrouiller();
  TXiDestinataire* table = FBaseBBEE->Destinataires();
  TypeDestinataire d;
  table->InitialiserDonnees(&d);
  d.NumeroEmail = ANumeroEmail;
  d.AdresseDestinataire = TypeLoginOffusque::Create(AAdresse);
  d.NomDestinataire = ANom;
  d.GenreDestinataire = AGenre;
  ANumeroCree = table->CreerArticle(d);
}

void TServiceDestinataire::Supprimer(uint32_t ANumero) {
  auto verrou = Verrouiller();
  SupprimerArticle(FBaseBBEE->Destinataires(), ANumero);
}

TRef<IResultat> TServiceDestinataire::SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                                       TypeOptionOperationTableau AOption) {
  auto verrou = Verrouiller();
  return SupprimerTableauDe(FBaseBBEE->Destinataires(), ATableau, AOption, [this](uint32_t n) { Supprimer(n); });
}

// --- secret questions ------------------------------------------------------------------------------

void TServiceQuestionSecrete::DeclarerProxies() { AjouterProxy(ProxyLocal(IServiceQuestionSecrete::IID).Get()); }

void TServiceQuestionSecrete::Creer(uint32_t ANumeroExpediteur, const TypeLoginOffusque& AQuestionSecrete,
                                    const TypeLoginOffusque& ANomUtilisateur, uint32_t& ANumeroCree) {
  auto verrou = Verrouiller();
  TXiQuestionSecrete* table = FBaseBBEE->QuestionsSecretes();
  TypeQuestionSecrete q;
  table->InitialiserDonnees(&q);
  q.NumeroExpediteur = ANumeroExpediteur;
  q.QuestionSecrete = AQuestionSecrete;
  q.NomUtilisateur = ANomUtilisateur;
  ANumeroCree = table->CreerArticle(q);
}

void TServiceQuestionSecrete::Supprimer(uint32_t ANumero) {
  auto verrou = Verrouiller();
  SupprimerArticle(FBaseBBEE->QuestionsSecretes(), ANumero);
}

TRef<IResultat> TServiceQuestionSecrete::SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                                          TypeOptionOperationTableau AOption) {
  auto verrou = Verrouiller();
  return SupprimerTableauDe(FBaseBBEE->QuestionsSecretes(), ATableau, AOption, [this](uint32_t n) { Supprimer(n); });
}

} // namespace Quorlin
