#include "communication/UtilitairesIpHlpApi.h"

#include "communication/AdressesIp.h"
#include "foundation/ExceptionSysteme.h"
#include "platform/reseau/Reseau.h"

#include <cstring>

namespace Quorlin {

void NomEtDomainePosteLocal(String& AHote, String& ADomaine) {
  AHote.clear();
  ADomaine.clear();
  if (int32_t code = NomEtDomaineHote(AHote, ADomaine)) {
    AHote.clear();
    ADomaine.clear();
    throw CreerExceptionSystemeRes(RS_EchecGetNetworkParams_DS, uint32_t(code), u"");
  }
}

String NomCompletPosteLocal() {
  String hote, domaine;
  NomEtDomainePosteLocal(hote, domaine);
  return domaine.empty() ? hote : hote + u'.' + domaine;
}

String ApplicationUtilisantPortTcp(uint16_t APort) { return ProgrammeTenantPort(TypeTablePorts::tpTcpIPv4, APort); }
String ApplicationUtilisantPortUdp(uint16_t APort) { return ProgrammeTenantPort(TypeTablePorts::tpUdpIPv4, APort); }
String ApplicationUtilisantPortUdpIPv6(uint16_t APort) {
  return ProgrammeTenantPort(TypeTablePorts::tpUdpIPv6, APort);
}

void AdressesIPv4DeLHote(bool AEnTexte, std::vector<String>& ATextes, std::vector<uint32_t>& ANombres) {
  ATextes.clear();
  ANombres.clear();
  for (const TypeInterfaceReseau& i : InterfacesReseau()) {
    if (!i.Active || i.BoucleLocale) continue;
    for (const TBytes& a : i.Adresses) {
      if (a.size() != 4) continue;
      if (AEnTexte) {
        ATextes.push_back(AdresseIpVersChaine(a));
      } else {
        uint32_t nombre;
        std::memcpy(&nombre, a.data(), 4);
        ANombres.push_back(nombre);
      }
    }
  }
}

std::vector<String> AdressesIPv4DeLHoteEnTexte() {
  std::vector<String> textes;
  std::vector<uint32_t> nombres;
  AdressesIPv4DeLHote(true, textes, nombres);
  return textes;
}

String JoindreParVirgules(const std::vector<String>& ATextes) {
  String r;
  for (const String& t : ATextes) {
    if (!r.empty()) r += u", ";
    r += t;
  }
  return r;
}

String AdressesIPv4DeLHoteEnUneLigne() { return JoindreParVirgules(AdressesIPv4DeLHoteEnTexte()); }

bool EstAdresseLocale(StringView AAdresse, bool AReponseBoucleLocale) {
  TBytes adresse;
  if (!TryChaineVersAdresseIp(AAdresse, adresse) || adresse.empty()) return false;
  adresse = NormaliserAdresseIp(adresse);
  if (EstAdresseIpBoucleLocale(adresse)) return AReponseBoucleLocale;
  for (const TypeInterfaceReseau& i : InterfacesReseau())
    for (const TBytes& a : i.Adresses)
      if (a == adresse) return true;
  return false;
}

} // namespace Quorlin
