/*
 * Exercises a queue of deferred work items that is emptied one ready item per pass. Items go into
 * an idle list or a main-loop list, and a pass is made either by calling Traiter directly or by
 * firing the matching application service. A scripted item writes what happens to it into a
 * journal, which the tests compare with the expected order. The services are shared by the whole
 * process, so the fixture stops the manager and finalises them after each test.
 */
#include "application/GestionTraitementDiffere.h"

#include "platform/boucle/Boucle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Quorlin;

namespace GestionTraitementDiffereTest {

// A work item whose state, errors and nesting are set by the test; it logs
// what happens to it.
class TElementEssai : public TTraitementDiffere {
  QL_CLASSE(TElementEssai, TTraitementDiffere)
public:
  // The journal is held by reference and must outlive the item; the fixture owns it.
  TElementEssai(const String& ANom, std::vector<std::string>& AJournal) : TTraitementDiffere(ANom), Journal(AJournal) {}

  // The entry is written before the work runs, so it is there even when the work throws, and it
  // precedes the entries of items run from inside the work.
  bool Executer() override {
    Journal.push_back("exec " + U8(Nom));
    if (Travail) Travail();
    return true;
  }
  // A raised error wins over a state set by the test, and the inherited rule applies when neither
  // is set.
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    if (EtatLeve) throw Exception(u"état illisible");
    if (Etat) return *Etat;
    return TTraitementDiffere::GetEtat(ATerminaison);
  }
  // The answer counts for an error raised while reading the state: true lets the scan go on, false
  // lets the error escape the pass. An error raised by the work does not escape even when this
  // returns false.
  bool TraiterException(bool AEnExecution, const Exception& E) override {
    Journal.push_back(std::string(AEnExecution ? "exception exec " : "exception etat ") + U8(Nom) + ": " +
                      U8(E.Message()));
    return AccepteException;
  }
  bool AutoriserTraitementsImbriques() override { return Imbriques; }

  std::vector<std::string>& Journal;
  // Left empty, the item is an ordinary one, whose state the base class decides.
  std::optional<TypeEtatTraitementDiffere> Etat;
  std::function<void()> Travail;
  bool EtatLeve = false;
  bool AccepteException = false;
  bool Imbriques = false;
};

class GestionTraitementDiffere : public ::testing::Test {
protected:
  // The callback reads Termine at each call, so a test can raise the end signal after items have
  // been queued.
  void SetUp() override { Gestion = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([this] { return Termine; })); }
  // The manager is stopped and released before the services it answers to are finalised, and while
  // the journal its items write to still exists.
  void TearDown() override {
    if (Gestion) Gestion->Arreter();
    Gestion = nullptr;
    TServicesApplication::Finaliser();
  }
  // The manager keeps its own reference, so a caller may ignore the result. Keeping it lets a test
  // change the item's state or work after it was queued.
  TRef<TElementEssai> Element(const char* ANom, bool ABouclePrincipale = false) {
    TRef<TElementEssai> e(Nouveau<TElementEssai>(U(ANom), Journal));
    Gestion->Ajouter(e.Get(), ABouclePrincipale);
    return e;
  }

  TRef<TGestionTraitementDiffere> Gestion;
  std::vector<std::string> Journal;
  bool Termine = false;
};

TEST_F(GestionTraitementDiffere, UnElementPretParPassageLesAttentesRestentEtLeTimerTourne) {
  auto a = Element("A");
  a->Etat = TypeEtatTraitementDiffere::etdAttendre;
  Element("B");
  Element("C");
  EXPECT_TRUE(Gestion->TimerActif());

  // A waits, so the pass steps over it and runs B. The result is false when an item ran and others
  // remain, even if the one left is only waiting, as after C; it is true when nothing ran or the
  // list became empty.
  EXPECT_FALSE(Gestion->Traiter(false));
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec B"}));
  EXPECT_FALSE(Gestion->Traiter(false));
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec B", "exec C"}));
  // Repeated passes neither run the waiting item nor drop it.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Gestion->Traiter(false));
  EXPECT_EQ(Journal.size(), 2u);
  EXPECT_TRUE(Gestion->TraitementEnAttente());
  EXPECT_TRUE(Gestion->TimerActif()) << "a waiting item keeps the loop turning";

  a->Etat = TypeEtatTraitementDiffere::etdExecuter;
  EXPECT_TRUE(Gestion->Traiter(false));
  EXPECT_EQ(Journal.back(), "exec A");
  EXPECT_FALSE(Gestion->TraitementEnAttente());
  EXPECT_FALSE(Gestion->TimerActif());
}

TEST_F(GestionTraitementDiffere, LesServicesDeLApplicationServentChacunSaListe) {
  // With a main loop running, the two services have their own triggers.
  Gestion->Arreter();
  TServicesApplication::SetBouclePrincipaleActive(true);
  // The fixture's manager was built while no main loop was declared; this one is built after the
  // flag is set.
  Gestion = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
  Element("idle", false);
  Element("principale", true);
  // "idle" was queued first and yet stays put: the trigger chooses the list, and arrival order
  // does not matter between lists.
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiBouclePrincApp);
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec principale"}));
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec principale", "exec idle"}));
  // The flag belongs to the whole process and would otherwise still be set for whatever runs next.
  TServicesApplication::SetBouclePrincipaleActive(false);
}

TEST_F(GestionTraitementDiffere, UnElementEnCoursNEstInterrompuQueSIlLePermet) {
  for (bool imbriques : {false, true}) {
    SCOPED_TRACE(imbriques);
    Journal.clear();
    auto premier = Element("premier");
    premier->Imbriques = imbriques;
    // The work queues another item and fires the idle trigger while it is itself being run from
    // that trigger, which is how a wait inside real work re-enters the manager.
    premier->Travail = [this] {
      Element("second");
      // A wait inside the work runs the idle services again.
      TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    };
    TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    if (imbriques) {
      EXPECT_EQ(Journal, (std::vector<std::string>{"exec premier", "exec second"}));
    } else {
      EXPECT_EQ(Journal, (std::vector<std::string>{"exec premier"}));
      // The nested call ran nothing but did not lose the item: it waits for the next trigger fired
      // from outside.
      EXPECT_TRUE(Gestion->ContientTraitement(u"second"));
      TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
      EXPECT_EQ(Journal.back(), "exec second");
    }
    // Checked in both cases, since a counter left above zero would make later passes look nested.
    EXPECT_EQ(Gestion->CompteurEntree, 0) << "the guard is restored";
  }
}

TEST_F(GestionTraitementDiffere, ErreursDesElements) {
  // An abort raised by the work leaves no trace; any other error reaches the
  // item, and neither escapes.
  auto abandon = Element("abandon");
  abandon->Travail = [] { throw EAbort(u"silencieux"); };
  auto erreur = Element("erreur");
  erreur->Travail = [] { throw Exception(u"panne"); };
  // One pass per item; an error escaping from either call would end the test here.
  Gestion->Traiter(false);
  Gestion->Traiter(false);
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec abandon", "exec erreur", "exception exec erreur: panne"}));

  // A state that cannot be read drops the item; unless the item accepts the
  // error it escapes the pass and nothing runs.
  Journal.clear();
  auto illisible = Element("illisible");
  illisible->EtatLeve = true;
  Element("suivant");
  // "suivant" was ready but did not run, because the error left the pass before the scan reached
  // it. The next pass finds it at the head of the list, the faulty item being gone.
  EXPECT_THROW(Gestion->Traiter(false), Exception);
  EXPECT_EQ(Journal, (std::vector<std::string>{"exception etat illisible: état illisible"}));
  EXPECT_FALSE(Gestion->ContientTraitement(u"illisible"));

  Journal.clear();
  Gestion->Traiter(false);
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec suivant"}));

  // Accepted, the error drops the item and the scan goes on.
  Journal.clear();
  auto accepte = Element("accepte");
  accepte->EtatLeve = true;
  accepte->AccepteException = true;
  Element("apres");
  // A single pass both drops the faulty item and runs the next one, and returns true because the
  // list is then empty.
  EXPECT_TRUE(Gestion->Traiter(false));
  EXPECT_EQ(Journal, (std::vector<std::string>{"exception etat accepte: état illisible", "exec apres"}));
}

TEST_F(GestionTraitementDiffere, ApresLeSignalDeFinLesElementsOrdinairesSontAbandonnes) {
  Element("ordinaire");
  auto obstine = Element("obstine");
  // The forced state ignores the termination flag passed to GetEtat, so this item still asks to
  // run. "ordinaire" relies on the inherited rule and is dropped in the same pass.
  obstine->Etat = TypeEtatTraitementDiffere::etdExecuter;
  Termine = true;
  Gestion->Traiter(false);
  EXPECT_EQ(Journal, (std::vector<std::string>{"exec obstine"}));
  EXPECT_FALSE(Gestion->TraitementEnAttente());
}

TEST_F(GestionTraitementDiffere, RechercheParNomExacteDansLesDeuxListes) {
  Element("Idle", false);
  Element("Principale", true);
  EXPECT_TRUE(Gestion->ContientTraitement(u"Idle"));
  EXPECT_TRUE(Gestion->ContientTraitement(u"Principale"));
  // Case counts, and so does the full length: "Principal" does not find "Principale".
  EXPECT_FALSE(Gestion->ContientTraitement(u"idle"));
  EXPECT_FALSE(Gestion->ContientTraitement(u"Principal"));
}

TEST_F(GestionTraitementDiffere, ArreterAbandonneSansExecuterEtPlusRienNeTourne) {
  Element("a");
  Element("b", true);
  Gestion->Arreter();
  EXPECT_FALSE(Gestion->TraitementEnAttente());
  // Adding to a stopped manager raises nothing, but the trigger that follows does not run the
  // item.
  Element("apres");
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  EXPECT_TRUE(Journal.empty());
}

// A sender that says when it is freed.
class TSenderEssai : public TObjet {
public:
  explicit TSenderEssai(int& ALiberations) : Liberations(ALiberations) {}
  // The counter lives in the test, so it can still be read after the sender is gone.
  ~TSenderEssai() override { ++Liberations; }
  int& Liberations;
};

TEST_F(GestionTraitementDiffere, EvenementsEtMethodes) {
  int liberations = 0;
  TObjet* recu = nullptr;
  auto* sender = new TSenderEssai(liberations);
  // Passing true after the sender hands its ownership to the queued item, which is why the test
  // never deletes it. The handler records what it received and then throws, to check that the
  // sender is freed on that path too.
  Gestion->AjouterNotifyEvent([&](TObjet* ASender) { recu = ASender; throw Exception(u"panne"); }, sender, true, false);
  int appels = 0;
  // The method throws as well, and the pass that runs it still returns normally.
  Gestion->AjouterMethode([&] { ++appels; throw Exception(u"panne"); }, false);
  Gestion->Traiter(false);
  EXPECT_EQ(recu, sender);
  EXPECT_EQ(liberations, 1) << "freed although the handler raised";
  Gestion->Traiter(false);
  EXPECT_EQ(appels, 1);

  // A sender entrusted to an item that never runs is freed with it.
  Gestion->AjouterNotifyEvent([](TObjet*) {}, new TSenderEssai(liberations), true, false);
  Gestion->Arreter();
  EXPECT_EQ(liberations, 2);
}

TEST_F(GestionTraitementDiffere, ElementsDeMenu) {
  std::vector<std::string> clics;
  auto clic = [&](const char* ANom) {
    // The sender is cast to tell a menu entry from any other object: the log says "par" followed
    // by the entry's name, or "par autre".
    return [&clics, ANom](TObjet* ASender) {
      auto* e = dynamic_cast<TElementMenu*>(ASender);
      clics.push_back(std::string(ANom) + (e ? " par " + U8(e->Name) : " par autre"));
    };
  };
  TMenu menu;
  TElementMenu* fichier = menu.Ajouter(std::make_unique<TElementMenu>(u"Fichier"));
  fichier->Ajouter(std::make_unique<TElementMenu>(u"Ouvrir", clic("ouvrir")));
  fichier->Ajouter(std::make_unique<TElementMenu>(u"Ouvrir", clic("doublon")));
  fichier->Ajouter(std::make_unique<TElementMenu>(u"Fermer", clic("fermer")));
  menu.Ajouter(std::make_unique<TElementMenu>(u"Aide", clic("aide")));
  menu.Ajouter(std::make_unique<TElementMenu>(u"Inactif", clic("inactif"), false));
  // Registered once the whole tree is built, submenu included.
  Gestion->EnregistrerMenu(&menu);

  // The duplicate stopped its own level ("Fermer" unknown) but not the one above.
  struct TCas {
    const char16_t* Nom;
    bool Attendu;
  } cas[] = {{u"Ouvrir", true}, {u"Fermer", false}, {u"Aide", true},
             {u"Inactif", false}, {u"Fichier", false} /* no handler */, {u"Inconnu", false}};
  // The null sender is replaced by the menu entry itself, hence "ouvrir par Ouvrir". The first of
  // the two entries named "Ouvrir" answers, and a disabled entry, one without handler or an
  // unknown name returns false.
  for (const auto& c : cas)
    EXPECT_EQ(Gestion->ExecuterElementMenu(c.Nom, nullptr, true, false), c.Attendu) << U8(c.Nom);
  EXPECT_EQ(clics, (std::vector<std::string>{"ouvrir par Ouvrir", "aide par Aide"}));

  // Deferred: nothing runs before the pass; an explicit sender is kept.
  clics.clear();
  // It has to stay alive until the deferred click has run, since the queue hands this very object
  // to the handler.
  TObjet autre;
  // The true returned here means that the click was queued. It goes to the main-loop list, so the
  // pass below has to be Traiter(true).
  EXPECT_TRUE(Gestion->ExecuterElementMenu(u"Aide", &autre, false, true));
  EXPECT_TRUE(clics.empty());
  Gestion->Traiter(true);
  EXPECT_EQ(clics, (std::vector<std::string>{"aide par autre"}));
}

} // namespace GestionTraitementDiffereTest
