// The recipient kinds and a server's own sending settings as they travel:
// the kinds by name in their stored order, the settings field by field.
#include "mail/settings/InfosEnvoiMailServeur.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace InfosEnvoiMailServeurTest {

namespace {

template <class T> T AllerRetour(const T& AValeur) {
  TBytesStream flux;
  {
    std::unique_ptr<TCustomFormateur, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->MethodesParametrees()->Ecrire(AValeur);
  }
  flux.SetPosition(0);
  std::unique_ptr<TCustomFormateur, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  return f->MethodesParametrees()->Lire<T>();
}

} // namespace

TEST(InfosEnvoiMailServeur, GenresDeDestinatairesDansLeurOrdre) {
  const TInfoType& info = InfoType<TypeEmailDestinataire>();
  ASSERT_EQ(info.NomsValeurs.size(), 33u);
  EXPECT_EQ(NomValeur(TypeEmailDestinataire::ED_Eleve), u"ED_Eleve");
  EXPECT_EQ(static_cast<int>(TypeEmailDestinataire::ED_Aucun), 9);
  EXPECT_EQ(static_cast<int>(TypeEmailDestinataire::ED_ChargeContrat), 32);
  for (auto genre : {TypeEmailDestinataire::ED_Eleve, TypeEmailDestinataire::ED_TuteurPedagogique,
                     TypeEmailDestinataire::ED_ChargeContrat})
    EXPECT_EQ(AllerRetour(genre), genre);
}

TEST(InfosEnvoiMailServeur, AllerRetourChampParChamp) {
  TypeInfosEnvoiMailServeur infos;
  infos.EnvoiMailParApiPossible = true;
  infos.NomExpediteurServeur = u"Lycée Varnelle";
  infos.AdresseExpediteurServeurApi = u"api@exemple.fr";
  infos.AdresseExpediteurServeurSmtp = u"smtp@exemple.fr";
  infos.DomaineServeurSmtp = u"exemple.fr";
  infos.ListeDomainesAutorises = u"exemple.fr;ac-essai.fr";
  infos.DesactivationProtectionDomaineNonAutorise = true;
  const TypeInfosEnvoiMailServeur lu = AllerRetour(infos);
  EXPECT_TRUE(lu.EnvoiMailParApiPossible);
  EXPECT_FALSE(lu.EnvoiMailParApi);
  EXPECT_EQ(lu.NomExpediteurServeur, infos.NomExpediteurServeur);
  EXPECT_EQ(lu.AdresseExpediteurServeurApi, infos.AdresseExpediteurServeurApi);
  EXPECT_EQ(lu.AdresseExpediteurServeurSmtp, infos.AdresseExpediteurServeurSmtp);
  EXPECT_EQ(lu.DomaineServeurSmtp, infos.DomaineServeurSmtp);
  EXPECT_EQ(lu.ListeDomainesAutorises, infos.ListeDomainesAutorises);
  EXPECT_TRUE(lu.DesactivationProtectionDomaineNonAutorise);
}

} // namespace InfosEnvoiMailServeurTest
