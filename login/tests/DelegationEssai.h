// What the delegation tests share: the factory filled as the controller
// fills it (and emptied after each test), settings in memory, a journal that
// keeps its lines, and delegation objects and instantiators of their own.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/ParametresDelegationCas.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/tests/ClientCasEssai.h"
#include "login/tests/LoginEssai.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

namespace EssaiDelegation {

using namespace Quorlin;
using DA = TypeDelegationAuthentification;
using DC = TypeDelegationClient;
using EssaiLogin::TJournalEssai;
using QuorlinTest::TPersistanceMemoire;

inline const TGUID KIdA = TGUID::De("{0A0A0A0A-0000-4000-8000-00000000000A}");
inline const TGUID KIdB = TGUID::De("{0B0B0B0B-0000-4000-8000-00000000000B}");
inline const TGUID KSource = TGUID::De("{1EA5E584-FD10-4C2E-970C-769F88922141}");

// A delegation object that identifies nobody.
class TDelegationEssai : public TDelegationAuthentification {
  QL_CLASSE(TDelegationEssai, TDelegationAuthentification)
public:
  using TDelegationAuthentification::TDelegationAuthentification;
  TRef<ICustomJournal> GetJournal() override { return nullptr; }
  TRef<IResultatIdentification> Identifier(const TypeVecteurIdentite&, IInformationsConnexionProduit*) override {
    return nullptr;
  }
};

// Builds TDelegationEssai objects; those whose settings are named in
// Refuses raise as a delegation without its certificate would.
class TInstanciateurDelegationEssai : public TInstanciateurDelegation {
  QL_CLASSE(TInstanciateurDelegationEssai, TInstanciateurDelegation)
public:
  TInstanciateurDelegationEssai() : TInstanciateurDelegation(nullptr) {}
  std::vector<String> Refuses;
  int Creations = 0;

protected:
  TDelegationAuthentification* CreerDelegation(TypeDelegationClient, IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification*) override {
    for (const String& nom : Refuses)
      if (nom == AParametres->GetNom()) throw Exception(u"Certificat non défini pour " + nom);
    ++Creations;
    return Nouveau<TDelegationEssai>(AParametres);
  }
};

// WS-Federation settings without a file manager: their metadata are
// never fetched.
inline void EnregistrerParametresWsFedEssai() {
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daWsFed, TRef<IInstanciateurParametresDelegationAuthentification>(
                       Nouveau<TInstanciateurParametresDelegationWsFed>(nullptr))
                       .Get());
}

// A manager over settings in memory, without journal, notices or files.
inline TRef<TGestionDelegationDAuthentificationMaitre> GestionDelegationEnMemoire(TPersistanceMemoire* APersistance) {
  return TRef<TGestionDelegationDAuthentificationMaitre>(
      Nouveau<TGestionDelegationDAuthentificationMaitre>(APersistance, nullptr, nullptr, nullptr, nullptr));
}

// The controller's registrations for CAS (EduConnect gets none).
class TEssaiFabrique : public ::testing::Test {
protected:
  TEssaiFabrique() { EssaiClientCas::EnregistrerParametresCasEssai(); }
  ~TEssaiFabrique() override { TFabriqueDelegationAuthentification::Nettoyer(); }

  TRef<TInstanciateurDelegationEssai> EnregistrerInstanciateurDelegation() {
    TRef<TInstanciateurDelegationEssai> i(Nouveau<TInstanciateurDelegationEssai>());
    TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(DA::daCAS, i.Get());
    return i;
  }
  static TRef<IParametresDelegationAuthentificationCAS> Cas(const TGUID& AId, const String& ANom) {
    return Supports<IParametresDelegationAuthentificationCAS>(
        TFabriqueDelegationAuthentification::InstancierParametres(DA::daCAS, AId, ANom, KSource));
  }
};

} // namespace EssaiDelegation
