#include "serialisation/GestionnaireReponsesServicesInvocables.h"

#include <exception>
#include <limits>

namespace Quorlin {

int32_t TGestionnaireReponsesServicesInvocables::Enregistrer(IAbonneReponseServiceInvocable* AAbonne) {
  FDernierNumero = FDernierNumero == std::numeric_limits<int32_t>::max() ? 1 : FDernierNumero + 1;
  const int32_t numero = FDernierNumero;
  // A number comes round again only after two thousand million calls: one
  // still waiting by then is a fault of the caller, reported as such.
  if (FAbonnes.contains(numero)) throw EListError(Res(RS_DoublonNonAutorise));
  FAbonnes.emplace(numero, TRef<IAbonneReponseServiceInvocable>(AAbonne));
  FNumerosDonnes.push_back(numero);
  return numero;
}

void TGestionnaireReponsesServicesInvocables::OublierEnregistrements() { FNumerosDonnes.clear(); }

void TGestionnaireReponsesServicesInvocables::AnnulerEnregistrements(const String& AMessage) {
  std::vector<int32_t> numeros;
  numeros.swap(FNumerosDonnes);
  for (int32_t n : numeros) TerminerAttente(n, true, AMessage);
}

TRef<IAbonneReponseServiceInvocable> TGestionnaireReponsesServicesInvocables::Retirer(int32_t ANumero) {
  auto it = FAbonnes.find(ANumero);
  if (it == FAbonnes.end()) return nullptr;
  TRef<IAbonneReponseServiceInvocable> abonne = std::move(it->second);
  FAbonnes.erase(it);
  return abonne;
}

void TGestionnaireReponsesServicesInvocables::TransmettreReponse(int32_t ANumero, int32_t AIndiceMethode,
                                                                 IContexteSerialisation* AContexte,
                                                                 const TBytes& AOctets, int32_t AAutorisations) {
  if (AIndiceMethode == IndiceMethodeReponseFinale) {
    TRef<IAbonneReponseServiceInvocable> abonne = Retirer(ANumero);
    if (!abonne) return;
    abonne->ReponseRecue(AIndiceMethode, AContexte, AOctets, AAutorisations);
    abonne->Terminer(false, String());
    return;
  }
  // A call on a callback: the subscriber stays for the next ones.
  auto it = FAbonnes.find(ANumero);
  if (it == FAbonnes.end()) return;
  TRef<IAbonneReponseServiceInvocable> abonne = it->second;  // kept alive through the call
  abonne->ReponseRecue(AIndiceMethode, AContexte, AOctets, AAutorisations);
}

void TGestionnaireReponsesServicesInvocables::TransmettreException(int32_t ANumero,
                                                                   std::unique_ptr<Exception> AException) {
  TRef<IAbonneReponseServiceInvocable> abonne = Retirer(ANumero);
  if (!abonne) return;
  abonne->ExceptionRecue(std::move(AException));
  abonne->Terminer(false, String());
}

void TGestionnaireReponsesServicesInvocables::TerminerAttente(int32_t ANumero, bool AAnnule,
                                                              const String& AMessage) {
  if (ANumero != 0) {
    if (TRef<IAbonneReponseServiceInvocable> abonne = Retirer(ANumero)) abonne->Terminer(AAnnule, AMessage);
    return;
  }
  // The subscribers are taken out first: a subscriber may register a new call
  // while it ends, and one that raises must not leave the others waiting.
  std::map<int32_t, TRef<IAbonneReponseServiceInvocable>> abonnes;
  abonnes.swap(FAbonnes);
  std::exception_ptr premiere;
  for (auto& [numero, abonne] : abonnes) {
    try {
      abonne->Terminer(AAnnule, AMessage);
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

} // namespace Quorlin
