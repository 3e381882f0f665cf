/*
 * Checks which peers the IP filter accepts, given a list of blocks and a flag telling whether the
 * list names the accepted or the refused ones. DefinirBlocs sets both, and Accepter then judges
 * one address at a time, taking an IPv4-mapped IPv6 address as the IPv4 one it contains. A peer
 * that is neither IPv4 nor IPv6 is refused even when nothing is listed.
 */
#include "communication/FiltreSockets.h"

#include "communication/UtilitairesWinsock.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace FiltreSocketsTest {

namespace {

TypeAdresseSocket V4(const char16_t* ATexte) { return ChaineVersAdresseSocket(FamilleIPv4, ATexte); }
TypeAdresseSocket V6(const char16_t* ATexte) { return ChaineVersAdresseSocket(FamilleIPv6, ATexte); }

TEST(FiltreSockets, ListeAutoriseeOuRefusee) {
  TRef<IFiltreSocketsParAdresseIp> filtre(Nouveau<TFiltreSocketsParAdresseIp>());
  const struct {
    TypeAdresseSocket Adresse;
    bool DansLaListe;
  } cas[] = {
      {V4(u"10.1.2.3:5000"), true},
      {V4(u"192.168.0.1"), false},
      // An IPv6 peer is never in IPv4 blocks...
      {V6(u"2001:db8::1"), false},
      // ...unless it is an IPv4 peer seen through a dual-stack socket.
      {V6(u"[::ffff:10.9.9.9]:1234"), true},
  };
  for (bool autorisees : {true, false}) {
    filtre->DefinirBlocs({ChaineVersBlocIp(u"10.0.0.0/8")}, autorisees);
    for (const auto& c : cas)
      EXPECT_EQ(filtre->Accepter(c.Adresse), c.DansLaListe == autorisees)
          << U8(AdresseSocketVersChaine(c.Adresse)) << " autorisees=" << autorisees;
  }
}

TEST(FiltreSockets, ListeVideEtFamillesInconnues) {
  TRef<IFiltreSocketsParAdresseIp> filtre(Nouveau<TFiltreSocketsParAdresseIp>());
  TypeAdresseSocket inconnue;
  inconnue.Famille = 1;  // a local socket, not an IP peer
  // New: nothing is refused.
  EXPECT_TRUE(filtre->Accepter(V4(u"192.0.2.1")));
  EXPECT_TRUE(filtre->Accepter(V6(u"::1")));
  EXPECT_FALSE(filtre->Accepter(inconnue));
  EXPECT_FALSE(filtre->Accepter(TypeAdresseSocket()));

  // An empty list of accepted blocks lets nobody in, while an empty list of refused blocks turns
  // no IP peer away.
  filtre->DefinirBlocs({}, true);
  EXPECT_FALSE(filtre->Accepter(V4(u"192.0.2.1")));
  EXPECT_FALSE(filtre->Accepter(V6(u"::1")));
  filtre->DefinirBlocs({}, false);
  EXPECT_TRUE(filtre->Accepter(V4(u"192.0.2.1")));
  EXPECT_FALSE(filtre->Accepter(inconnue));

  // The filter is the server's as an IFiltreSockets.
  TRef<IFiltreSockets> commeFiltre(filtre);
  EXPECT_TRUE(commeFiltre);
}

TEST(FiltreSockets, BoucleLocaleRefuseeQuelleQueSoitLaFamille) {
  TRef<IFiltreSocketsParAdresseIp> filtre(Nouveau<TFiltreSocketsParAdresseIp>());
  filtre->DefinirBlocs({ChaineVersBlocIp(u"127.0.0.0/8")}, false);
  EXPECT_FALSE(filtre->Accepter(V4(u"127.0.0.1:40000")));
  EXPECT_FALSE(filtre->Accepter(V4(u"127.200.0.9")));
  EXPECT_FALSE(filtre->Accepter(V6(u"[::ffff:127.0.0.1]:40000")));
  EXPECT_TRUE(filtre->Accepter(V6(u"::1")));
  EXPECT_TRUE(filtre->Accepter(V4(u"128.0.0.1")));
}

} // namespace

}  // namespace FiltreSocketsTest
