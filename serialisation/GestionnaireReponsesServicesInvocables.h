// What comes back from a remote call: every call that expects an answer (a
// synchronous call, or a callback handed to an asynchronous one) registers a
// subscriber with its link's response manager and gets a number; the messages
// that come back carry that number and are handed to that subscriber.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Interface.h"

#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

struct IContexteSerialisation;

// The run time's dictionary error for a key already present.
QL_RESSOURCE(GestionnaireReponsesServicesInvocables, RS_DoublonNonAutorise, u"Duplicates not allowed")

// Method index of the final answer of a call (any other index is a call made
// on a callback interface).
inline constexpr int32_t IndiceMethodeReponseFinale = -1;

struct IAbonneReponseServiceInvocable : IInterface {
  QL_INTERFACE(IAbonneReponseServiceInvocable, IInterface, "{0F66AA33-B5A6-48C8-8564-EF2C9076DC5E}")
  virtual void ReponseRecue(int32_t AIndiceMethode, IContexteSerialisation* AContexte, const TBytes& AOctets,
                            int32_t AAutorisations) = 0;
  // The subscriber takes over the exception object.
  virtual void ExceptionRecue(std::unique_ptr<Exception> AException) = 0;
  virtual void Terminer(bool AAnnule, const String& AMessage) = 0;
};

struct IGestionnaireReponsesServicesInvocables : IInterface {
  QL_INTERFACE(IGestionnaireReponsesServicesInvocables, IInterface, "{CBBD55CE-59C9-4428-91BA-9E91A48FB110}")
  virtual int32_t Enregistrer(IAbonneReponseServiceInvocable* AAbonne) = 0;
  virtual void OublierEnregistrements() = 0;
  virtual void AnnulerEnregistrements(const String& AMessage) = 0;
  virtual void TransmettreReponse(int32_t ANumero, int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                                  const TBytes& AOctets, int32_t AAutorisations) = 0;
  virtual void TransmettreException(int32_t ANumero, std::unique_ptr<Exception> AException) = 0;
  virtual void TerminerAttente(int32_t ANumero, bool AAnnule, const String& AMessage) = 0;
  virtual bool EstVide() = 0;
};

struct ICallbackServiceAsynchrone : IInterface {
  QL_INTERFACE(ICallbackServiceAsynchrone, IInterface, "{76E94CC4-7B56-4BDF-B658-983786818A35}")
  virtual void SignalerFin(bool AAnnule, const String& AMessage) = 0;
};

// Used by a single link, on its thread: nothing is locked.
class TGestionnaireReponsesServicesInvocables
    : public TImplemente<TObjetInterfacable, IGestionnaireReponsesServicesInvocables> {
  QL_CLASSE(TGestionnaireReponsesServicesInvocables, TObjetInterfacable)
public:
  TGestionnaireReponsesServicesInvocables() : TImplemente(true) {}

  // Numbers run 1 … 2147483647, then 1 again.
  int32_t Enregistrer(IAbonneReponseServiceInvocable* AAbonne) override;
  void OublierEnregistrements() override;
  // Cancels the subscribers registered since the last OublierEnregistrements.
  void AnnulerEnregistrements(const String& AMessage) override;
  // Unknown numbers are ignored.
  void TransmettreReponse(int32_t ANumero, int32_t AIndiceMethode, IContexteSerialisation* AContexte,
                          const TBytes& AOctets, int32_t AAutorisations) override;
  // For an unknown number the exception object is dropped.
  void TransmettreException(int32_t ANumero, std::unique_ptr<Exception> AException) override;
  // Number 0: every subscriber.
  void TerminerAttente(int32_t ANumero, bool AAnnule, const String& AMessage) override;
  bool EstVide() override { return FAbonnes.empty(); }

protected:
  int32_t FDernierNumero = 0;

private:
  // Removes and returns the subscriber of a number (nil when none).
  TRef<IAbonneReponseServiceInvocable> Retirer(int32_t ANumero);

  std::map<int32_t, TRef<IAbonneReponseServiceInvocable>> FAbonnes;
  std::vector<int32_t> FNumerosDonnes;  // since the last OublierEnregistrements
};

} // namespace Quorlin
