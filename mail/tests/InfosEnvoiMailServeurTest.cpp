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

TEST(InfosEnvoiMailServeur, ChampsDansLOrdreDeLaReponse) {
  // A remote call's answer carries the record field by field, in this order.
  std::vector<String> noms;
  for (const TChampType& c : InfoType<TypeInfosEnvoiMailServeur>().Champs) noms.push_back(c.Nom);
  EXPECT_EQ(noms, (std::vector<String>{u"EnvoiMailParApiPossible", u"EnvoiMailParApi", u"NomExpediteurServeur",
                                       u"AdresseExpediteurServeurApi", u"AdresseExpediteurServeurSmtp",
                                       u"DomaineServeurSmtp", u"ListeDomainesAutorises",
                                       u"DesactivationProtectionDomaineNonAutorise"}));
  TypeInfosEnvoiMailServeur infos;
  infos.DomaineServeurSmtp = u"exemple.fr";
  const TChampType* domaine = InfoType<TypeInfosEnvoiMailServeur>().ChercherChamp(u"DomaineServeurSmtp");
  ASSERT_TRUE(domaine);
  EXPECT_EQ(*static_cast<const String*>(domaine->AdresseConst(&infos)), u"exemple.fr");
}

} // namespace InfosEnvoiMailServeurTest
