/*
 * Pins down values that other parts depend on: the texts shown for login modes, methods and
 * connection statuses, the ordinals and names of the enumerations, and the packed date taken from
 * an open file. The enumeration tests are plain tables of expected values, so inserting or
 * reordering an enumerator makes them fail. The archive test sets a known file time first, then
 * compares the packed result bit by bit.
 */
#include "communication/Autorisation.h"
#include "communication/InformationsArchiveStream.h"
#include "communication/Type_GenreProcess.h"
#include "communication/Type_MethodeDeLogin.h"
#include "communication/Type_ModeDeLogin.h"
#include "communication/Type_ProtocoleLogin.h"

#include "platform/rtl/Flux.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <utime.h>

using namespace Quorlin;

namespace TypesConnexionTest {

namespace {

TEST(TypesConnexion, LibellesDesModesMethodesEtStatuts) {
  // The mode labels do not follow the order of any list shown elsewhere.
  EXPECT_EQ(ModeDeLoginEnTexte(TypeModeDeLogin::ML_ModeAdministratif), u"Administratif");
  EXPECT_EQ(ModeDeLoginEnTexte(static_cast<TypeModeDeLogin>(1)), u"Enseignant");
  EXPECT_EQ(ModeDeLoginEnTexte(static_cast<TypeModeDeLogin>(2)), u"Vie Scolaire");
  EXPECT_EQ(ModeDeLoginEnTexte(static_cast<TypeModeDeLogin>(3)), u"???");

  EXPECT_EQ(MethodeDeLoginEnTexte(TypeMethodeDeLogin::ML_Standard), u"Standard");
  EXPECT_EQ(MethodeDeLoginEnTexte(TypeMethodeDeLogin::ML_ServiceAuto), u"Service Auto");
  // A declared enumerator can lack a label too, and then gets the same fallback.
  EXPECT_EQ(MethodeDeLoginEnTexte(TypeMethodeDeLogin::ML_ReloginAuto), u"???");

  // Several statuses share one text: restricted modification reads like full modification, and the
  // three statuses not yet authorised all read as in progress.
  const struct {
    TypeStatutConnexion Statut;
    const char16_t* Libelle;
  } statuts[] = {
      {TypeStatutConnexion::AutoriseModif, u"Connecté en modification"},
      {TypeStatutConnexion::AutoriseModifRestreinte, u"Connecté en modification"},
      {TypeStatutConnexion::AutoriseConsult, u"Connecté en consultation"},
      {TypeStatutConnexion::NonAutorise, u"Connexion en cours"},
      {TypeStatutConnexion::DemandeInvite, u"Connexion en cours"},
      {TypeStatutConnexion::DemandeAdmin, u"Connexion en cours"},
  };
  for (const auto& c : statuts) EXPECT_EQ(StatutConnexionEnTexte(c.Statut), c.Libelle) << int(c.Statut);
}

TEST(TypesConnexion, OrdinauxEtNomsFixes) {
  // Ordinals travel in binary streams, names in the host exchange.
  EXPECT_EQ(int(TypeStatutConnexion::NonAutorise), 6);
  EXPECT_EQ(int(TypeStatutConnexion::DemandeInvite), 7);
  EXPECT_EQ(int(TypeStatutConnexion::DemandeAdmin), 8);
  // Ordinal 9, just after DemandeAdmin, must still have a name.
  EXPECT_EQ(InfoType<TypeStatutConnexion>().NomValeur(9).empty(), false);
  EXPECT_EQ(int(TypeGenreProcess::GP_ClientEchangeData), 8);
  EXPECT_EQ(NomValeur(TypeGenreProcess::GP_AdminClientRoduruziva), u"GP_AdminClientRoduruziva");
  EXPECT_EQ(int(TypeProtocoleLogin::PL_SAML), 7);
  EXPECT_EQ(NomValeur(TypeProtocoleLogin::PL_QuorlinJetonSAV), u"PL_QuorlinJetonSAV");
  // One byte per status: a wider underlying type would change the size of what is written in
  // binary.
  EXPECT_EQ(sizeof(TypeStatutConnexion), 1u);
}

TEST(TypesConnexion, InformationsArchiveDateDuFichierOuvert) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/entree.bin";
  TFileStream flux(nom, fmCreate);
  // 2021-03-04 05:06:08 local time.
  struct tm local {};
  // struct tm counts years from 1900 and months from 0, so 121 and 2 mean March 2021.
  local.tm_year = 121;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 8;
  // Lets mktime work out whether daylight saving applies; a fixed value could shift the hour.
  local.tm_isdst = -1;
  const time_t instant = mktime(&local);
  const struct utimbuf dates {instant, instant};
  // Set through the path while flux is open; nothing is written afterwards, as a write would move
  // the date again.
  ASSERT_EQ(utime(ChaineVersUtf8(nom).c_str(), &dates), 0);

  TypeInformationsArchiveStream infos;
  EXPECT_FALSE(infos.AvecDerniereModification);
  infos.SetDerniereModificationForFileStream(flux);
  EXPECT_TRUE(infos.AvecDerniereModification);
  // DOS date and time: the year counts from 1980 (2021 gives 41) and the seconds are halved (8
  // gives 4). The date half is 0x5264 and the time half 0x28C4, so the whole is 0x526428C4.
  const uint32_t attendu = ((41u << 9 | 3u << 5 | 4u) << 16) | (5u << 11 | 6u << 5 | 4u);
  EXPECT_EQ(uint32_t(infos.DerniereModification), attendu);
  EXPECT_FALSE(infos.AvecBaseDirectory);
  infos.SetBaseDirectory(u"Données/");
  EXPECT_TRUE(infos.AvecBaseDirectory);
  EXPECT_EQ(infos.BaseDirectory, u"Données/");
}

} // namespace

}  // namespace TypesConnexionTest
