// An outbox base for the tests: in memory, or kept in a store in a
// temporary folder; with a few helpers that fill it.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "outbox/InstanciateurBaseBBEE.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <memory>

namespace EssaiBBEE {

using namespace Quorlin;

inline TRef<IInformationApplication> InformationEssaiBBEE() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2026, 1, 5},
      TypePlateforme::win64, TypePaysDistribution::BELGIQUE, 0));
}

// A base and its tables, freed in that order.
struct TBaseBBEEOuverte {
  TRef<TInstanciateurBaseBBEE> Instanciateur;
  TBaseXi* BaseXi = nullptr;
  TNetBase* Base = nullptr;

  // Creates the base and its tables but no content: a test calls NouvelleEnMemoire, or opens a
  // store, before adding articles. A test that passes its own instantiator works on what that one
  // makes; otherwise a default one is built.
  explicit TBaseBBEEOuverte(TInstanciateurBaseBBEE* AInstanciateur = nullptr, uint32_t AGenre = 0)
      : Instanciateur(AInstanciateur ? AInstanciateur
                                     : Nouveau<TInstanciateurBaseBBEE>(InformationEssaiBBEE().Get(),
                                                                       OptionNotificationBBEE)) {
    Instanciateur->InstancierBase(AGenre, BaseXi, Base);
  }
  ~TBaseBBEEOuverte() {
    Base->Liberer();
    delete BaseXi;
  }
  // Both raw pointers are owned here and freed by the destructor, so a copy would free them a
  // second time.
  TBaseBBEEOuverte(const TBaseBBEEOuverte&) = delete;
  TBaseBBEEOuverte& operator=(const TBaseBBEEOuverte&) = delete;

  // Unchecked casts: they hold because the pointers come from a TInstanciateurBaseBBEE, and they
  // need InstancierBase to have filled them.
  TNetBaseBBEE* Net() const { return static_cast<TNetBaseBBEE*>(Base); }
  TBaseXiBBEE* Tables() const { return static_cast<TBaseXiBBEE*>(BaseXi); }
  void NouvelleEnMemoire() { Base->NouvelleBase(true, nullptr, false); }

  // Returns the number of the new article, which the helpers for keys, e-mails and questions take
  // as AExpediteur: the sender comes first.
  uint32_t AjouterExpediteur(const String& AAdresse, bool AEstPartagee = false) {
    TypeExpediteur e;
    e.AdresseEMail = TypeLoginOffusque::Create(AAdresse);
    e.EstPartagee = AEstPartagee;
    return Tables()->Expediteurs()->CreerArticle(e);
  }
  // Both texts are stored as given. The fingerprint is not computed from a key, so a test that
  // needs a key to match must pass its real fingerprint.
  uint32_t AjouterCle(uint32_t AExpediteur, const String& AEmpreinte, const String& ACle) {
    TypeCleChiffrement c;
    c.NumeroExpediteur = AExpediteur;
    c.EmpreinteCleRecuperation = TypeMotDePasseOffusque::Create(AEmpreinte);
    c.CleChiffrement = TypeMotDePasseOffusque::Create(ACle);
    return Tables()->ClesChiffrement()->CreerArticle(c);
  }
  // The subject derives from the identifier, "m1" giving "Sujet de m1", so a test can tell which
  // e-mail it got back. The returned number is what AjouterDestinataire expects.
  uint32_t AjouterEmail(uint32_t AExpediteur, const String& AMessageId, TDateTime ADate, bool AEstCompresse = true) {
    TypeEmail m;
    m.NumeroExpediteur = AExpediteur;
    m.MessageId = AMessageId;
    m.Sujet = TypeLoginOffusque::Create(u"Sujet de " + AMessageId);
    m.Date = ADate;
    m.NomExpediteur = u"Secrétariat";
    m.EstCompresse = AEstCompresse;
    return Tables()->Emails()->CreerArticle(m);
  }
  // Each recipient is added as a copy recipient with the same display name; only the address
  // varies.
  uint32_t AjouterDestinataire(uint32_t AEmail, const String& AAdresse) {
    TypeDestinataire d;
    d.NumeroEmail = AEmail;
    d.AdresseDestinataire = TypeLoginOffusque::Create(AAdresse);
    d.NomDestinataire = u"Élève";
    d.GenreDestinataire = TypeGenreDestinataireEMail::gdeEnCopie;
    return Tables()->Destinataires()->CreerArticle(d);
  }
  uint32_t AjouterQuestion(uint32_t AExpediteur, const String& AQuestion) {
    TypeQuestionSecrete q;
    q.NumeroExpediteur = AExpediteur;
    q.QuestionSecrete = TypeLoginOffusque::Create(AQuestion);
    q.NomUtilisateur = TypeLoginOffusque::Create(u"Durand");
    return Tables()->QuestionsSecretes()->CreerArticle(q);
  }
};

} // namespace EssaiBBEE
