#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

QL_RESSOURCE(DeclarationServiceInvocable, RS_NomsParametres_SDD,
             u"La méthode %s déclare %d noms de paramètres pour %d paramètres.")
QL_RESSOURCE(DeclarationServiceInvocable, RS_SortieSansReference_SS,
             u"Le paramètre %s de la méthode %s est marqué en sortie sans être passé par référence modifiable.")

namespace Detail {

int32_t Dispatcher(const TExecuteur* ATable, size_t ANombre, IInterface* ACible, int32_t AIndice,
                   const TypeEnregistrementAppel& AAppel) {
  switch (AIndice) {
    case 0:
      *static_cast<int32_t*>(AAppel.Resultat()) = ACible->QueryInterface(
          *static_cast<const TGUID*>(AAppel.Argument(0)), *static_cast<void***>(AAppel.Argument(1)));
      return 0;
    case 1:
      *static_cast<int32_t*>(AAppel.Resultat()) = ACible->_AddRef();
      return 0;
    case 2:
      *static_cast<int32_t*>(AAppel.Resultat()) = ACible->_Release();
      return 0;
    default:
      break;
  }
  if (AIndice < 3 || static_cast<size_t>(AIndice - 3) >= ANombre) throw ERangeError(Res(RS_IndiceHorsLimites_D), {AIndice});
  ATable[AIndice - 3](ACible, AAppel);
  return 0;
}

std::vector<TNomParametre> LireNomsParametres(const char* ANomMethode, const char* ANoms, size_t ANombre) {
  static constexpr std::string_view prefixe = "QlSortie_";
  std::vector<TNomParametre> r;
  std::string_view reste(ANoms);
  while (!reste.empty()) {
    size_t virgule = reste.find(',');
    std::string_view nom = reste.substr(0, virgule);
    while (!nom.empty() && nom.front() == ' ') nom.remove_prefix(1);
    while (!nom.empty() && nom.back() == ' ') nom.remove_suffix(1);
    TNomParametre p;
    if (nom.substr(0, prefixe.size()) == prefixe) {
      p.Sortie = true;
      nom.remove_prefix(prefixe.size());
    }
    p.Nom = Utf8VersChaine(std::string(nom));
    r.push_back(std::move(p));
    if (virgule == std::string_view::npos) break;
    reste.remove_prefix(virgule + 1);
  }
  if (r.size() != ANombre)
    throw EArgumentException(Res(RS_NomsParametres_SDD),
                             {Utf8VersChaine(ANomMethode), static_cast<int64_t>(r.size()), static_cast<int64_t>(ANombre)});
  return r;
}

TypePassageParametre PassageDe(const char* ANomMethode, const TNomParametre& ANom, bool AReferenceModifiable,
                               bool AReferenceConstante, bool AObjet) {
  if (ANom.Sortie) {
    if (!AReferenceModifiable)
      throw EArgumentException(Res(RS_SortieSansReference_SS), {ANom.Nom, Utf8VersChaine(ANomMethode)});
    return TypePassageParametre::ppSortie;
  }
  if (AReferenceModifiable) return TypePassageParametre::ppVar;
  if (AReferenceConstante) return TypePassageParametre::ppConst;
  return AObjet ? TypePassageParametre::ppAdresse : TypePassageParametre::ppValeur;
}

TDeclarationServiceInvocable DeclarerService(const TGUID& AGuid, const char16_t* ANom,
                                             std::vector<TDeclarationMethode> AMethodes,
                                             TInterfaceConcentree* (*AFabrique)(),
                                             TDispatcheurInterface ADispatcheur,
                                             IInfoServiceInvocable* (*ANouvelleDescription)()) {
  TDeclarationServiceInvocable d;
  d.Guid = AGuid;
  d.Nom = ANom;
  d.Methodes = std::move(AMethodes);
  InscrireInterfaceCompilee(
      TInterfaceCompilee{AGuid, static_cast<int32_t>(d.Methodes.size()) + 3, AFabrique, ADispatcheur,
                         ANouvelleDescription});
  return d;
}

} // namespace Detail

} // namespace Quorlin
