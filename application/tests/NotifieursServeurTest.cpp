#include "application/NotifieursServeur.h"
#include "serialisation/Resultat.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace NotifieursServeurTest {
namespace {

class TResultatTexte : public TResultat {
public:
  explicit TResultatTexte(String AMessage) : FMessage(std::move(AMessage)) {}
  String GetMessage() override { return FMessage; }

private:
  String FMessage;
};

TRef<IResultat> Resultat(const char16_t* AMessage) { return TRef<IResultat>(Nouveau<TResultatTexte>(AMessage)); }

TEST(TexteResultatAvecDetail, FormesEnLigneEtEnBloc) {
  TRef<IResultat> seul = Resultat(u"texte");
  TRef<IResultat> arbre = Resultat(u"texte");
  TRef<IResultat> a = Resultat(u"A");
  a->AjouterSousResultat(Resultat(u"A1").Get());
  arbre->AjouterSousResultat(a.Get());
  arbre->AjouterSousResultat(Resultat(u"B").Get());

  struct Cas {
    IResultat* Resultat;
    uint32_t Options;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {seul.Get(), KTexteResultatEnLigne, u"texte"},
      {seul.Get(), 0, u"texte"},
      {arbre.Get(), KTexteResultatEnLigne, u"texte (Détail : A - A1 - B)"},
      {arbre.Get(), 0, u"texte\r\n\r\nDétail :\r\n\r\nA\r\nA1\r\nB"},
      {nullptr, KTexteResultatEnLigne, u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteResultatAvecDetail(c.Resultat, c.Options), c.Attendu);
}

} // namespace
} // namespace NotifieursServeurTest
