/*
 * Walks option records through their runtime type information and checks what it finds. A
 * recursive pass turns the leaf fields into dotted paths, each with its type and its address
 * inside the record; the first test checks the number of leaves and reads some defaults through
 * those addresses. The second test skips the walk and reads the shared default records by member.
 */
#include "common/foundation/OptionsAdminServeur.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "foundation/OptionsLibrairies.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Quorlin;

namespace OptionsTest {

namespace {

// Options of a record as the options wrapper will walk them: depth first, a
// record field being a group.
void Feuilles(const TInfoType& AType, void* ARecord, const String& APrefixe,
              std::vector<std::pair<String, std::pair<const TInfoType*, void*>>>& AResultat) {
  for (const TChampType& c : AType.Champs) {
    // The address is relative to the record passed in, so a nested call must get the group's own
    // address, not the outer record's. For SMS.PortServeurTest the second call has the SMS record
    // and the prefix "SMS.".
    void* adresse = c.Adresse(ARecord);
    if (c.Type->Genre == TypeGenreType::tkRecord)
      Feuilles(*c.Type, adresse, APrefixe + c.Nom + u".", AResultat);
    else
      AResultat.push_back({APrefixe + c.Nom, {c.Type, adresse}});
  }
}

// The pointers in the map lead into ARecord, which must outlive it.
template <class T> std::map<String, std::pair<const TInfoType*, void*>> Options(T& ARecord, size_t& ANombre) {
  std::vector<std::pair<String, std::pair<const TInfoType*, void*>>> v;
  Feuilles(InfoType<T>(), &ARecord, u"", v);
  // Counted before the map is built, since a map drops repeated keys: a path declared twice would
  // leave o.size() below n.
  ANombre = v.size();
  return {v.begin(), v.end()};
}

} // namespace

TEST(Options, ChaqueChampEstDeclare) {
  size_t n = 0;
  TypeOptionsCommunProduits cp;
  auto o = Options(cp, n);
  // An exact count: adding or removing an option means changing this number too.
  EXPECT_EQ(n, 139u);
  EXPECT_EQ(o.size(), n);  // no path twice
  // The address is untyped, so the cast has to match the field's declared type.
  EXPECT_EQ(*static_cast<int32_t*>(o.at(u"SMS.PortServeurTest").second), 443);
  EXPECT_EQ(*static_cast<int32_t*>(o.at(u"DelaiGraceMotDePasseExpire").second), 30);
  EXPECT_EQ(*static_cast<String*>(o.at(u"ClientCASTest.nompartenaire").second), u"ClientCASTest");
  EXPECT_EQ(o.at(u"ApiEmargement").first->Nom, u"typeNiveauTrace");
  EXPECT_EQ(o.at(u"AideContextuelleDyn.PaysDistributionActifs").first->Genre, TypeGenreType::tkSet);
  EXPECT_EQ(o.at(u"IdentUtilisateurSimuleConsoleHebergement").first->Nom, u"Cardinal");

  TypeOptionsLibrairies lib;
  auto l = Options(lib, n);
  EXPECT_EQ(n, 65u);
  EXPECT_EQ(l.size(), n);
  // 64u << 20 is 67108864.
  EXPECT_EQ(*static_cast<uint32_t*>(l.at(u"reseau.TailleMaxMessage").second), 64u << 20);
  EXPECT_EQ(*static_cast<int32_t*>(l.at(u"Interlocuteur.DelaiAttenteMax").second), 300000);
  EXPECT_EQ(*static_cast<int32_t*>(l.at(u"resultatbase.profondeurpileappels").second), -1);
  EXPECT_EQ(l.at(u"assertions.OptionAssertAutreThread").first->Nom, u"TypeOptionAssert");

  TypeOptionsAdminServeur as;
  Options(as, n);
  EXPECT_EQ(n, 2u);
}

TEST(Options, ValeursParDefautNotables) {
  // Here the shared constant is read, where the test above builds a record of its own.
  const TypeOptionsCommunProduits& cp = OptionsCommunProduitsParDefaut;
  EXPECT_FALSE(cp.debug);
  EXPECT_TRUE(cp.SMS.EnvoiServeur && cp.SMS.Envoyer && cp.BackupAutoActif);
  EXPECT_TRUE(cp.HubDelegationAuthentification.serveurProduction);
  EXPECT_FALSE(cp.HubDelegationAuthentification.urltestactive);
  EXPECT_TRUE(cp.DemandeAccesETS.actif && cp.DemandeAccesForum.actif);
  EXPECT_TRUE(cp.NotifAdressesServeursConstatees.active && cp.RechercheAdressesServeurs.active);
  EXPECT_EQ(cp.ApiZIDO.urlApiZIDO, TypeURLZido::urlcpro_Production);
  EXPECT_EQ(cp.Cloud.SimulerAccident, TypeAccidentCloud::cAccidentCloudAucun);
  EXPECT_TRUE(cp.AideContextuelleDyn.PaysDistributionActifs.Contient(TypePaysDistribution::USA));
  EXPECT_FALSE(cp.AideContextuelleDyn.PaysDistributionActifs.Contient(TypePaysDistribution::MAROC));
  EXPECT_EQ(cp.Partenaires.repertoireFichiers, u"C:\\TestDonneesExternesPartenaires");

  const TypeOptionsLibrairies& l = OptionsLibrairiesParDefaut;
  EXPECT_TRUE(l.xi.IgnoreCheckCurrent && l.ComparaisonsParIcu && l.serveurhttp.ActiverKeepAlive);
  EXPECT_EQ(l.reseau.TaillePaquetsFlux, 64u);
  EXPECT_EQ(l.LimiteBlocsRangeurOnglets, 3000);
  EXPECT_EQ(TypeOptionsLibrairies::DeclNomOptions, String(u"Options Librairies"));
  EXPECT_EQ(TypeOptionsAdminServeur::DeclNomOptions, String(u"Options Admin Serveur"));
}

}  // namespace OptionsTest
