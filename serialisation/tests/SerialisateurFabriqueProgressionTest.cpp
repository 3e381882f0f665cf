/*
 * Checks the converter that lets a progress factory cross a link as its asynchronous interface and
 * become an ordinary factory again on the other side. The caller's local factory is converted to
 * the asynchronous object beneath it, and the receiver wraps that object in a new factory. Calls
 * on the new factory must then reach the recording display object in order.
 */
#include "serialisation/SerialisateurFabriqueProgression.h"

#include "foundation/FabriqueProgression.h"
#include "serialisation/InfoServiceInvocable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;

namespace SerialisateurFabriqueProgressionTest {

namespace {

// The caller's display side: records what the peer's progress asks for.
class TFabriqueAsyncTemoin : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync> {
  QL_CLASSE(TFabriqueAsyncTemoin, TObjetInterfacable)
public:
  void Creer(const TGUID&, TQLPatienceOptions, const String& ATitre) override { Appels.push_back(u"créer " + ATitre); }
  void Liberer(const TGUID&) override {}
  void Demarrer(const TGUID&) override { Appels.push_back(u"démarrer"); }
  void Arreter(const TGUID&) override {}
  void SetTexte(const TGUID&, const String&) override {}
  void SetTexteSecondaire(const TGUID&, const String&) override {}
  void SetPosition(const TGUID&, int32_t) override {}
  void SetMin(const TGUID&, int32_t) override {}
  void SetMax(const TGUID&, int32_t) override {}
  void SetOptions(const TGUID&, TQLPatienceOptions) override {}
  std::vector<String> Appels;
};

TEST(SerialisateurFabriqueProgression, LaFabriqueVoyageParSonInterfaceAsynchroneEtRedevientLocale) {
  // The converter, not the description, gives the parameter's interface.
  TRef<IInfoServiceInvocable> info(Nouveau<TInfoServiceInvocable>(0));
  TRef<TSerialisateurParametreCallback> s(Nouveau<TSerialisateurFabriqueProgression>(info.Get(), nullptr));
  // The description passed in was created without this interface; the converter supplies the
  // identifier instead.
  EXPECT_EQ(s->Guid, IFabriqueProgression::IID);
  TRef<IConvertisseurInterfaceAsync> c = s->GetConvertisseur();
  ASSERT_TRUE(c);

  TRef<TFabriqueAsyncTemoin> affichage(Nouveau<TFabriqueAsyncTemoin>());
  TRef<IFabriqueProgression> locale = CreerFabriqueProgression(affichage.Get());
  TRef<IInterface> envoyee = c->ConvertirVersAsync(locale.Get());
  // The conversion unwraps the local factory: what is sent is the display object itself, not
  // another layer around it.
  EXPECT_TRUE(MemeObjet(envoyee.Get(), static_cast<IFabriqueProgressionAsync*>(affichage.Get())));

  // The owning side works with an ordinary factory over what it received.
  TRef<IFabriqueProgression> recue = Supports<IFabriqueProgression>(c->ConvertirDepuisAsync(envoyee.Get()));
  ASSERT_TRUE(recue);
  // Creation and start both pass through the rebuilt factory to the display object, which records
  // them in that order.
  recue->CreerProgression({}, u"Import")->Demarrer();
  EXPECT_EQ(affichage->Appels, (std::vector<String>{u"créer Import", u"démarrer"}));

  // Each direction accepts its own kind of interface only, so converting an already converted
  // object raises instead of passing it through.
  EXPECT_THROW(c->ConvertirVersAsync(static_cast<IFabriqueProgressionAsync*>(affichage.Get())), EInvalidCast);
  EXPECT_THROW(c->ConvertirDepuisAsync(locale.Get()), EInvalidCast);
}

} // namespace

}  // namespace SerialisateurFabriqueProgressionTest
