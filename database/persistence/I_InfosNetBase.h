// What a data block asks of its persisted base, and the base's states that
// blocks enter or test.
#pragma once

#include "foundation/Version.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IInformationApplication;

// States of a persisted base (EntrerEtat, SortirEtat, GetEtats bits).
inline constexpr uint8_t EtatLectureDonnees = 0;
inline constexpr uint8_t EtatEcriture = 1;
inline constexpr uint8_t EtatCreation = 2;
inline constexpr uint8_t EtatLectureForcee = 3;
inline constexpr uint8_t EtatEnvoiPartiel = 5;
inline constexpr uint8_t EtatCreationAutorisee = 6;
inline constexpr uint8_t EtatLectureFlux = 7;
inline constexpr uint8_t EtatLectureFluxComplete = 8;
inline constexpr uint8_t EtatLectureIsolee = 9;
inline constexpr uint8_t EtatEcritureCopie = 10;
inline constexpr uint8_t EtatLectureFichiers = 11;
inline constexpr uint8_t EtatEcritureComplete = 12;
// The file holds content that only a whole write settles.
inline constexpr uint8_t EtatCommandesJournalisees = 14;
inline constexpr uint8_t EtatInitialisationComplete = 16;
inline constexpr uint8_t EtatLectureCorrection = 17;
inline constexpr uint8_t EtatRelectureCorrection = 18;

// Options of a persisted base: a detached base gives its tables no
// persistence delegate.
inline constexpr uint8_t OptionBaseDetachee = 1;

struct IInfosNetBase : IInterface {
  QL_INTERFACE(IInfosNetBase, IInterface, "{21D37BB4-E6E1-4725-A068-48BD8F5B9CF1}")
  virtual TRef<IInformationApplication> GetInformationApplication() = 0;
  virtual uint8_t GetProduitEcrivain() = 0;
  virtual TypeVersion GetVersionFichier() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual TypeVersion GetVersionLogiciel() = 0;
  virtual uint32_t GetEtats() = 0;
  virtual uint8_t GetOptions() = 0;
  virtual void EntrerEtat(uint8_t AEtat) = 0;
  virtual bool SortirEtat(uint8_t AEtat) = 0;
  virtual uint32_t GetGenre() = 0;
  virtual bool InitialisationPartielle() = 0;
  virtual bool GetMarqueEntete1() = 0;
  virtual bool GetMarqueEntete2() = 0;
  virtual void SetMarqueEntete1(bool AValeur) = 0;
  virtual void SetMarqueEntete2(bool AValeur) = 0;
};

// The work session of a base: opened by every change made through its
// tables.
struct ISessionDeTravail : IInterface {
  QL_INTERFACE(ISessionDeTravail, IInterface, "{ABDCEADC-0EEF-4706-AD17-CE837023DE36}")
  virtual void FermerSession() = 0;
  virtual void OuvrirSession() = 0;
  virtual bool EstOuverte() = 0;
};

} // namespace Quorlin
