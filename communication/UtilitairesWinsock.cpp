#include "communication/UtilitairesWinsock.h"

#include "foundation/ExceptionSysteme.h"
#include "platform/communication/PortTerminaison.h"
#include "platform/rtl/Format.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace Quorlin {

namespace {

bool EstChiffreDecimal(char16_t c) { return c >= u'0' && c <= u'9'; }

// Leading zeros of each group dropped, an empty group written "0": the
// system's IPv4 reader would take "010" for octal.
String SansZerosDeTete(StringView ATexte) {
  String sortie;
  bool debutGroupe = true;
  for (char16_t c : ATexte) {
    if (debutGroupe && c == u'0') continue;
    if (debutGroupe && !EstChiffreDecimal(c)) sortie += u'0';
    sortie += c;
    debutGroupe = !EstChiffreDecimal(c);
  }
  if (debutGroupe) sortie += u'0';
  return sortie;
}

} // namespace

String EnCoursDePhrase(const String& ATexte) {
  if (ATexte.empty() || (ATexte.size() > 1 && AnsiUpperCase(ATexte.substr(1, 1)) == ATexte.substr(1, 1) &&
                         AnsiLowerCase(ATexte.substr(1, 1)) != ATexte.substr(1, 1)))
    return ATexte;
  return AnsiLowerCase(ATexte.substr(0, 1)) + ATexte.substr(1);
}

bool EstErreurSocketFatale(int32_t ACode) {
  return ACode != ErreurConnexionInterrompue && ACode != ErreurConnexionReinitialisee;
}

int32_t ErreurWinsockSiEchec(bool ASucces) { return ASucces ? 0 : errno; }

String FormaterErreurWinsock(StringView AFormat, StringView AContexte) {
  return FormaterErreurSysteme(AFormat, uint32_t(errno), AContexte);
}

Exception CreerExceptionWinsock(StringView AFormat, StringView AContexte) {
  return Exception(FormaterErreurWinsock(AFormat, AContexte));
}

bool EssayerChaineVersAdresseSocket(uint16_t AFamille, StringView ATexte, TypeAdresseSocket& AAdresse) {
  InitialiserWinsock();
  if (AFamille == FamilleIPv4) return TexteVersAdresseSocket(AFamille, SansZerosDeTete(ATexte), AAdresse);
  return TexteVersAdresseSocket(AFamille, ATexte, AAdresse);
}

void ChaineVersAdresseSocket(uint16_t AFamille, StringView ATexte, TypeAdresseSocket& AAdresse) {
  if (!EssayerChaineVersAdresseSocket(AFamille, ATexte, AAdresse))
    throw Exception(FormaterErreurSystemeRes(RS_EchecWSAStringToAddress_DS, ErreurAdresseInvalide, u""));
}

TypeAdresseSocket ChaineVersAdresseSocket(uint16_t AFamille, StringView ATexte) {
  TypeAdresseSocket adresse;
  ChaineVersAdresseSocket(AFamille, ATexte, adresse);
  return adresse;
}

void VerifierEcoutePossible(StringView AAdresse, uint16_t APort, bool ADatagramme, bool AEssayer) {
  if (APort == 0) throw Exception(Format(Res(RS_PortEcouteHorsLimites_D), {int32_t(APort)}));
  const String texte = AAdresse.empty() ? String(u"0.0.0.0") : String(AAdresse);
  TypeAdresseSocket adresse;
  if (EssayerChaineVersAdresseSocket(FamilleIPv4, texte, adresse)) SetPortIPv4(adresse, APort);
  else if (EssayerChaineVersAdresseSocket(FamilleIPv6, texte, adresse)) SetPortIPv6(adresse, APort);
  else throw Exception(Format(Res(RS_AdresseEcouteInconnue_S), {texte}));
  auto essayer = [&](const String& ATexte, const TypeAdresseSocket& AAdresse, bool AFamilleAbsentePossible) {
    const int32_t erreur = EssayerLierAdresse(AAdresse, ADatagramme);
    if (erreur == 0 || (AFamilleAbsentePossible && erreur == EAFNOSUPPORT)) return;
    const String raison = EnCoursDePhrase(TexteErreurSysteme(uint32_t(erreur)));
    String tenant;
    if (erreur == EADDRINUSE) {
      if (AAdresse.Famille == FamilleIPv4)
        tenant = ProgrammeTenantPort(ADatagramme ? TypeTablePorts::tpUdpIPv4 : TypeTablePorts::tpTcpIPv4, APort);
      else if (ADatagramme)
        tenant = ProgrammeTenantPort(TypeTablePorts::tpUdpIPv6, APort);
    }
    if (tenant.empty()) throw Exception(Format(Res(RS_EcouteImpossible_SDS), {ATexte, int32_t(APort), raison}));
    throw Exception(Format(Res(RS_EcouteImpossibleProgramme_SDSS), {ATexte, int32_t(APort), raison, tenant}));
  };
  if (!AEssayer) {
    // The caller's own listener holds the port: the address alone is tried,
    // on a port of the system's choosing.
    TypeAdresseSocket seule = adresse;
    if (seule.Famille == FamilleIPv4) SetPortIPv4(seule, 0);
    else SetPortIPv6(seule, 0);
    essayer(texte, seule, false);
    return;
  }
  essayer(texte, adresse, false);
  // The announcement's datagrams are received on both families at once: the
  // port must be free on IPv6 as well (a machine without IPv6 aside).
  if (ADatagramme && AAdresse.empty()) {
    TypeAdresseSocket v6;
    ChaineVersAdresseSocket(FamilleIPv6, u"::", v6);
    SetPortIPv6(v6, APort);
    essayer(u"::", v6, true);
  }
}

String AdresseSocketVersChaine(const void* AAdresse, size_t ALongueur) {
  InitialiserWinsock();
  String texte;
  if (!AdresseSocketVersTexte(AAdresse, ALongueur, texte))
    throw Exception(FormaterErreurSystemeRes(RS_EchecWSAAddressToString_DS, ErreurAdresseInvalide, u""));
  return texte;
}

String AdresseSocketVersChaine(const TypeAdresseSocket& AAdresse) {
  return AdresseSocketVersChaine(&AAdresse, sizeof(AAdresse));
}

const TypeAdresseSocketIPv4& VerifierAdresseIPv4(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille != FamilleIPv4) throw Exception(Res(RS_MauvaisProtocole));
  return *reinterpret_cast<const TypeAdresseSocketIPv4*>(&AAdresse);
}

TypeAdresseSocketIPv4& VerifierAdresseIPv4(TypeAdresseSocket& AAdresse) {
  return const_cast<TypeAdresseSocketIPv4&>(VerifierAdresseIPv4(static_cast<const TypeAdresseSocket&>(AAdresse)));
}

const TypeAdresseSocketIPv6& VerifierAdresseIPv6(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille != FamilleIPv6) throw Exception(Res(RS_MauvaisProtocole));
  return *reinterpret_cast<const TypeAdresseSocketIPv6*>(&AAdresse);
}

TypeAdresseSocketIPv6& VerifierAdresseIPv6(TypeAdresseSocket& AAdresse) {
  return const_cast<TypeAdresseSocketIPv6&>(VerifierAdresseIPv6(static_cast<const TypeAdresseSocket&>(AAdresse)));
}

namespace {
uint16_t OrdreReseau(uint16_t APort) { return uint16_t((APort >> 8) | (APort << 8)); }
} // namespace

// Ports are stored big-endian; this system is little-endian.
static_assert(std::endian::native == std::endian::little);

uint16_t GetPortIPv4(const TypeAdresseSocket& AAdresse) { return OrdreReseau(VerifierAdresseIPv4(AAdresse).Port); }
void SetPortIPv4(TypeAdresseSocket& AAdresse, uint16_t APort) { VerifierAdresseIPv4(AAdresse).Port = OrdreReseau(APort); }
uint16_t GetPortIPv6(const TypeAdresseSocket& AAdresse) { return OrdreReseau(VerifierAdresseIPv6(AAdresse).Port); }
void SetPortIPv6(TypeAdresseSocket& AAdresse, uint16_t APort) { VerifierAdresseIPv6(AAdresse).Port = OrdreReseau(APort); }

TBytes AdresseIPv4EnOctets(const TypeAdresseSocket& AAdresse) {
  const auto& a = *reinterpret_cast<const TypeAdresseSocketIPv4*>(&AAdresse);
  return TBytes(a.Adresse, a.Adresse + 4);
}

TBytes AdresseIPv6EnOctets(const TypeAdresseSocket& AAdresse) {
  const auto& a = *reinterpret_cast<const TypeAdresseSocketIPv6*>(&AAdresse);
  return TBytes(a.Adresse, a.Adresse + 16);
}

std::vector<TypeAdresseSocket> ResoudreNomDns(StringView ANom, StringView AService, int32_t AIndicateurs,
                                              int32_t AFamille, int32_t ATypeSocket, int32_t AProtocole) {
  InitialiserWinsock();
  std::vector<TypeAdresseSocket> adresses;
  int32_t code = ResoudreNom(ANom, AService, AIndicateurs, AFamille, ATypeSocket, AProtocole, adresses);
  if (code != 0) throw Exception(Res(RS_EchecGetAddrInfo_SDS), {ANom, code, EnCoursDePhrase(TexteErreurResolution(code))});
  return adresses;
}

TypeAdresseSocket PremiereAdresseIPv4(const std::vector<TypeAdresseSocket>& AAdresses) {
  for (const TypeAdresseSocket& a : AAdresses)
    if (a.Famille == FamilleIPv4) return a;
  return AAdresses.front();
}

} // namespace Quorlin
