#include "serialisation/JournalInvocationsServices.h"

#include "foundation/TraceurAsync.h"
#include "platform/rtl/Format.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace Quorlin {

String NomClasseException(const std::exception& AException) {
  if (auto* e = dynamic_cast<const Exception*>(&AException)) return String(e->ClassName());
  // Exceptions of the C++ library: their demangled type name.
  const char* brut = typeid(AException).name();
  int statut = 0;
  char* nom = abi::__cxa_demangle(brut, nullptr, nullptr, &statut);
  String resultat = Utf8VersChaine(statut == 0 && nom ? nom : brut);
  std::free(nom);
  return resultat;
}

TJournalInvocationsServices::TJournalInvocationsServices(const String& ANomDossier)
    : TImplemente(true), FTraceur(Nouveau<TTraceurAsync>(ANomDossier, NbFichiersConserves)) {}

TJournalInvocationsServices::~TJournalInvocationsServices() = default;

String TJournalInvocationsServices::LigneInvocation(const String& ANomService, const String& ANomMethode) {
  return u"Service invoqué : " + ANomService + u"." + ANomMethode;
}

String TJournalInvocationsServices::LigneException(const std::exception& AException, const TGUID& AGuidService,
                                                   int32_t AIndiceMethode, int32_t AAutorisations) {
  return Format(u"[%0:s - %2:s, %3:d - %4:.8x] %1:s",
                {NomClasseException(AException), MessageException(AException), AGuidService.EnChaine(),
                 AIndiceMethode, static_cast<uint32_t>(AAutorisations)});
}

String TJournalInvocationsServices::LigneInformation(const String& ATexte) {
  return u"Information complémentaire : " + ATexte;
}

void TJournalInvocationsServices::JournaliserInvocation(const String& ANomService, const String& ANomMethode) {
  FTraceur->Tracer(LigneInvocation(ANomService, ANomMethode));
}

void TJournalInvocationsServices::JournaliserException(const std::exception& AException, const TGUID& AGuidService,
                                                       int32_t AIndiceMethode, int32_t AAutorisations) {
  FTraceur->Tracer(LigneException(AException, AGuidService, AIndiceMethode, AAutorisations));
}

void TJournalInvocationsServices::JournaliserInformation(const String& ATexte) {
  FTraceur->Tracer(LigneInformation(ATexte));
}

} // namespace Quorlin
