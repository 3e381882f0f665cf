#include "application/NotifieursServeur.h"
#include "serialisation/Resultat.h"

#include "serialisation/InvocateurMultiple.h"
#include "tests/support/InterlocuteurVide.h"

#include <gtest/gtest.h>

#include <string>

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

// Keeps its subscribers and says which image each notification targets.
class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
public:
  TInterlocuteurEssai() : FGestionnaire(TypeGestionExceptionInvocationMultiple::geiAbandonner) {}
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override {
    return FGestionnaire.GetInvocateur<IAbonneInterlocuteur>();
  }
  void SetIdImageNotifiee(const TGUID& AId) override { Cible = AId; }
  TGUID Cible{};

private:
  TGestionnaireInvocateursMultiples FGestionnaire;
};

class TNotifieurEssai : public TImplemente<TObjetInterfacable, INotifieurInitialisation> {
  QL_CLASSE(TNotifieurEssai, TObjetInterfacable)
public:
  TNotifieurEssai(std::string ANom, std::string& AJournal) : FNom(std::move(ANom)), FJournal(AJournal) {}
  void NotifierInitialisation(IInterlocuteur* AInterlocuteur) override {
    FJournal += FNom + ">" + U8(static_cast<TInterlocuteurEssai*>(AInterlocuteur)->Cible.EnChaine()).substr(1, 2) + " ";
  }

private:
  std::string FNom;
  std::string& FJournal;
};

TEST(AbonneurNotifieurInitialisation, ChaqueImageQuiArriveRecoitLEtatDesNotifieurs) {
  TRef<TInterlocuteurEssai> interlocuteur(Nouveau<TInterlocuteurEssai>());
  std::string journal;
  TRef<INotifieurInitialisation> n1(Nouveau<TNotifieurEssai>("n1", journal));
  TRef<INotifieurInitialisation> n2(Nouveau<TNotifieurEssai>("n2", journal));
  TRef<INotifieurInitialisation> inconnu(Nouveau<TNotifieurEssai>("x", journal));
  TRef<IAbonneurInterlocuteurPourNotifieurInitialisation> abonneur(
      Nouveau<TAbonneurInterlocuteurPourNotifieurInitialisation>(interlocuteur.Get()));
  abonneur->AjouterNotifieur(n1.Get());
  abonneur->AjouterNotifieur(n2.Get());
  EXPECT_EQ(interlocuteur->GetAbonnes()->NbAbonnes(), 1);

  const TGUID image = TGUID::DepuisChaine(u"{AB000000-0000-0000-0000-000000000000}");
  interlocuteur->GetAbonnes()->Invocateur()->SurAjoutIdentifiantImage(image);
  EXPECT_EQ(journal, "n1>AB n2>AB ");

  EXPECT_EQ(abonneur->RetirerNotifieur(inconnu.Get()), 2);
  EXPECT_EQ(abonneur->RetirerNotifieur(n1.Get()), 0);
  journal.clear();
  interlocuteur->GetAbonnes()->Invocateur()->SurAjoutIdentifiantImage(image);
  EXPECT_EQ(journal, "n2>AB ");

  abonneur->Detacher();
  EXPECT_EQ(interlocuteur->GetAbonnes()->NbAbonnes(), 0);
  // Emptied: an unknown notifier gets the length of the list, 0.
  EXPECT_EQ(abonneur->RetirerNotifieur(n2.Get()), 0);
}

} // namespace
} // namespace NotifieursServeurTest
