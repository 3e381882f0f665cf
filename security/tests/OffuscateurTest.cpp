#include "security/Offuscateur.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace OffuscateurTest {

namespace {

// Knows one folder, "/srv/q" under the code Q, and records the root rule.
class TRepertoiresFictifs : public TImplemente<TObjetInterfacable, IGestionnaireRepertoire> {
  QL_CLASSE(TRepertoiresFictifs, TObjetInterfacable)
public:
  TRepertoiresFictifs() = default;
  void DefinirRepertoire(const String&, const String&, const String&, bool) override {}
  void DefinirCheminsAlternatifs(const String&, const std::vector<String>&, bool) override {}
  void SupprimerRepertoire(const String&) override {}
  String GetChemin(const String&) override { return {}; }
  std::vector<String> GetCheminsAlternatifs(const String&) override { return {}; }
  String GetCodeCategorie(const String&) override { return {}; }
  String ExtraireCode(const String&) override { return {}; }
  String ResoudreChemin(const String& ATexte) override { return ATexte; }
  String EncoderChemin(const String& ATexte, bool ARegleRacine) override {
    FRegleRacine = ARegleRacine;
    return StringReplaceTout(ATexte, u"/srv/q", u"|Q|");
  }
  void OperationInterdite() override {}
  String ExporterCategoriesXml(const std::vector<String>&, int32_t) override { return {}; }
  int32_t GetValeurNonAffectee() override { return 0; }
  void Recharger() override {}
  bool FRegleRacine = false;
};

} // namespace

TEST(Offuscateur, TextesEtNoeudsSousLesElementsFils) {
  TRef<TRepertoiresFictifs> repertoires(Nouveau<TRepertoiresFictifs>());
  TRef<IOffuscateur> o(Nouveau<TOffuscateur>(repertoires.Get()));

  String texte = u"copie de /srv/q/a.bin";
  o->OffusquerTexte(texte);
  EXPECT_EQ(texte, u"copie de |Q|/a.bin");
  EXPECT_TRUE(repertoires->FRegleRacine);
  String inconnu = u"rien ici";
  o->OffusquerTexte(inconnu);
  EXPECT_EQ(inconnu, u"rien ici");

  const String xml = u"<a>/srv/q<b>/srv/q/1</b><c x=\"/srv/q\"><d>/srv/q/2</d></c></a>";
  // From the document, every text of the root element; attributes stay.
  TDocumentXml document = TDocumentXml::DepuisTexte(xml);
  o->OffusquerXml(document);
  EXPECT_EQ(document.Racine().EnTexte(), u"<a>|Q|<b>|Q|/1</b><c x=\"/srv/q\"><d>|Q|/2</d></c></a>");
  // From an element, only the texts under its child elements.
  document = TDocumentXml::DepuisTexte(xml);
  o->OffusquerXml(document.Racine());
  EXPECT_EQ(document.Racine().EnTexte(), u"<a>/srv/q<b>|Q|/1</b><c x=\"/srv/q\"><d>|Q|/2</d></c></a>");
}

}  // namespace OffuscateurTest
