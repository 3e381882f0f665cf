#include "security/ResultatsTestsConfigClientsHttp.h"

namespace Quorlin {

TypeTabStrEtatsTestsConfigClientsHttp LibellesEtatsTestsConfigClientsHttp() {
  return {Res(RS_EtatTestEchec), Res(RS_EtatTestAuthNecessaire), Res(RS_EtatTestAvertissement),
          Res(RS_EtatTestSucces)};
}

TypeResultatTestConfigClientsHttp Dupliquer(const TypeResultatTestConfigClientsHttp& AResultat) {
  // std::u16string copies are already unique: a plain copy is deep.
  return AResultat;
}

TypeTabResultatsTestsConfigClientsHttp DupliquerResultatsTests(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  TypeTabResultatsTestsConfigClientsHttp r;
  r.reserve(ATab.size());
  for (const auto& e : ATab) r.push_back(Dupliquer(e));
  return r;
}

bool ChercherResultatTestParUrl(const TypeTabResultatsTestsConfigClientsHttp& ATab, const String& AUrl,
                                TypeResultatTestConfigClientsHttp& AResultat) {
  for (const auto& e : ATab)
    if (SameText(e.UrlTest, AUrl)) {
      AResultat = e;
      return true;
    }
  return false;
}

bool AuMoinsUnTestEnEchec(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  for (const auto& e : ATab)
    if (e.Etat == TypeEtatTestConfigClientsHttp::etcErreurComm ||
        e.Etat == TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire)
      return true;
  return false;
}

bool AuMoinsUnTestHttpsAbouti(const TypeTabResultatsTestsConfigClientsHttp& ATab) {
  for (const auto& e : ATab)
    if (StartsText(u"https://", e.UrlTest) && (e.Etat == TypeEtatTestConfigClientsHttp::etcErreurServeur ||
                                               e.Etat == TypeEtatTestConfigClientsHttp::etcSucces))
      return true;
  return false;
}

String FormaterLibelle(const String& ATexte) { return Format(Res(RS_FormatLibelle_S), {ATexte}); }

} // namespace Quorlin
