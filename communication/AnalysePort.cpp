#include "communication/AnalysePort.h"

#include "platform/communication/ServiceReseau.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace Quorlin {

namespace {

// An optional sign then digits; false for anything else or beyond 64 bits.
bool LireEntier(StringView ATexte, int64_t& AValeur) {
  size_t i = 0;
  bool negatif = false;
  if (i < ATexte.size() && (ATexte[i] == u'-' || ATexte[i] == u'+')) negatif = ATexte[i++] == u'-';
  if (i == ATexte.size()) return false;
  int64_t v = 0;
  for (; i < ATexte.size(); ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return false;
    if (v > (INT64_MAX - 9) / 10) return false;
    v = v * 10 + (ATexte[i] - u'0');
  }
  AValeur = negatif ? -v : v;
  return true;
}

} // namespace

TypeValiditePort GenreDePort(uint16_t APort) {
  if (APort == 0) return TypeValiditePort::vpAucun;
  if (APort <= 1023) return TypeValiditePort::vpReserve;
  if (APort <= 49151) return TypeValiditePort::vpEnregistre;
  return TypeValiditePort::vpDynamique;
}

TypeValiditePort AnalyserPort(StringView ATexte, uint16_t& APort) {
  APort = 0;
  if (ATexte.empty()) return TypeValiditePort::vpAucun;
  int64_t valeur;
  if (LireEntier(ATexte, valeur)) {
    if (valeur < 0 || valeur > 65535) return TypeValiditePort::vpInvalide;
    APort = static_cast<uint16_t>(valeur);
    return GenreDePort(APort);
  }
  if (PortDuService(ATexte, u"tcp", APort) || PortDuService(ATexte, u"6", APort)) return GenreDePort(APort);
  APort = 0;
  return TypeValiditePort::vpServiceInconnu;
}

uint16_t PortDepuisTexte(StringView ATexte) {
  uint16_t port;
  switch (AnalyserPort(ATexte, port)) {
    case TypeValiditePort::vpReserve:
    case TypeValiditePort::vpEnregistre:
    case TypeValiditePort::vpDynamique:
      return port;
    default:
      throw Exception(Format(Res(RS_TextePortInvalide_S), {String(ATexte)}));
  }
}

String PortEnTexte(uint16_t APort) { return APort == 0 ? String() : U(std::to_string(APort)); }

bool VerifierNumeroPort(uint16_t APort, bool AReserveAccepteSansAvertir, const std::vector<uint16_t>& APortsInterdits,
                        String& AMessage) {
  AMessage.clear();
  switch (GenreDePort(APort)) {
    case TypeValiditePort::vpAucun:
      AMessage = Format(Res(RS_PortInvalide_D), {static_cast<int32_t>(APort)});
      return false;
    case TypeValiditePort::vpReserve:
      if (!AReserveAccepteSansAvertir) AMessage = Format(Res(RS_PortReserve_D), {static_cast<int32_t>(APort)});
      break;
    default:
      break;
  }
  if (std::find(APortsInterdits.begin(), APortsInterdits.end(), APort) != APortsInterdits.end()) {
    AMessage = Format(Res(RS_PortNonAutorise_D), {static_cast<int32_t>(APort)});
    return false;
  }
  return true;
}

bool VerifierTextePort(StringView ATexte, bool AReserveAccepteSansAvertir, const std::vector<uint16_t>& APortsInterdits,
                       uint16_t& APort, String& AMessage) {
  switch (AnalyserPort(ATexte, APort)) {
    case TypeValiditePort::vpServiceInconnu:
      AMessage = Format(Res(RS_ServiceInconnu_S), {String(ATexte)});
      return false;
    case TypeValiditePort::vpInvalide:
      AMessage = Format(Res(RS_TextePortInvalide_S), {String(ATexte)});
      return false;
    default:
      return VerifierNumeroPort(APort, AReserveAccepteSansAvertir, APortsInterdits, AMessage);
  }
}

} // namespace Quorlin
