#include "serialisation/SerialisateurFabriqueProgression.h"

#include "foundation/FabriqueProgression.h"

namespace Quorlin {

QL_RESSOURCE(SerialisateurFabriqueProgression, RS_PasUneFabriqueProgression_S,
             u"L'interface transmise n'est pas une fabrique de progression (%s)")

namespace {

template <class I> TRef<I> Exiger(IInterface* AValeur) {
  TRef<I> resultat = Supports<I>(AValeur);
  if (!resultat) throw EInvalidCast(Format(Res(RS_PasUneFabriqueProgression_S), {I::IID.EnChaine()}));
  return resultat;
}
} // namespace

TGUID TConvertisseurFabriqueProgression::GetGuidInterface() { return IFabriqueProgression::IID; }

TRef<IInterface> TConvertisseurFabriqueProgression::ConvertirVersAsync(IInterface* AValeur) {
  TRef<IFabriqueProgressionAsync> async = Exiger<IFabriqueProgression>(AValeur)->GetFabriqueAsync();
  return TRef<IInterface>(static_cast<IInterface*>(async.Get()));
}

TRef<IInterface> TConvertisseurFabriqueProgression::ConvertirDepuisAsync(IInterface* AValeur) {
  TRef<IFabriqueProgression> locale = CreerFabriqueProgression(Exiger<IFabriqueProgressionAsync>(AValeur).Get());
  return TRef<IInterface>(static_cast<IInterface*>(locale.Get()));
}

TRef<IConvertisseurInterfaceAsync> TSerialisateurFabriqueProgression::GetConvertisseur() {
  return TRef<IConvertisseurInterfaceAsync>(Nouveau<TConvertisseurFabriqueProgression>());
}

} // namespace Quorlin
