// The country, region and city pickers over an in-process user base whose
// services are recorded stand-ins (a place may be declared in use: its
// deletion then leaves it), typed into through a scripted input: the
// validation of exactly one line and the number handed back, the deletion
// of the unused entries with its questions and reports, the duplicate
// names refused before any call, trimmed non-empty inputs, their limits,
// and the refusals of the controller.
#include "console/users/lieux/FicheCP_SelecLieuxBU.h"

#include "database/bases/XiClientServeur.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/ihm/Saisies.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLSelec.h"
#include "ui/listframework/tests/AttenteSelecEssai.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/tests/BaseXiUTIEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>

namespace SelecLieuxBUTest {

using namespace Quorlin;
using namespace QuorlinTest;
using OL = TypeOptionListeSelec;

// What the stand-in services received, and the places they keep because
// users refer to them.
struct TAppels {
  // One text per call, in order of arrival. Comparing the whole list therefore also proves that no
  // other call was made.
  std::vector<std::string> Liste;
  // Numbers whose deletion is silently skipped, which is how the picker comes to find survivors.
  std::set<uint32_t> Utilises;
  // When set, it throws in the middle of a creation, before the table is touched.
  std::function<void()> RefusCreation;
};

std::string Texte(const String& A) { return ChaineVersUtf8(A); }

// Notes every number received, including those it keeps, so the tests see exactly what the picker
// sent. The deletion acts on the table at once, and the picker's count of survivors is right as
// soon as the call returns.
template <class T> void SupprimerNonUtilises(TXiBaseUti<T>* ATable, TAppels& AAppels, const std::vector<uint32_t>& A) {
  std::string s = "SupprimerTableau";
  for (uint32_t n : A) {
    s += " " + std::to_string(n);
    if (!AAppels.Utilises.count(n)) ATable->SupprimerArticle(n);
  }
  AAppels.Liste.push_back(s);
}

// Writes straight into the base's table, so a change is visible as soon as the call returns.
class TServicePaysEssai : public TImplemente<TObjetInterfacable, IServicePaysBU> {
  QL_CLASSE(TServicePaysEssai, TObjetInterfacable)
public:
  TServicePaysEssai(TBaseXiUTI* ABase, TAppels& AAppels) : FBase(ABase), FAppels(AAppels) {}
  void Creer(const String& ANom, const String& ANationalite, const String& ACode, uint32_t& ANumeroCree) override {
    // Noted before the possible refusal, so a refused creation still appears in the list. The
    // separators make a swap of the three strings visible.
    FAppels.Liste.push_back("Creer " + Texte(ANom + u"|" + ANationalite + u"|" + ACode));
    if (FAppels.RefusCreation) FAppels.RefusCreation();
    TypePaysBU p;
    p.Nom = ANom, p.Nationalite = ANationalite, p.Code = ACode;
    ANumeroCree = FBase->PaysBU()->CreerArticle(p);
  }
  void ModifierNom(uint32_t N, const String& A) override { Modifier("ModifierNom", N, A, &TypePaysBU::Nom); }
  void ModifierNationalite(uint32_t N, const String& A) override {
    Modifier("ModifierNationalite", N, A, &TypePaysBU::Nationalite);
  }
  void ModifierCode(uint32_t N, const String& A) override { Modifier("ModifierCode", N, A, &TypePaysBU::Code); }
  void Supprimer(uint32_t) override {}
  // Returns no result object; the picker does not read one.
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& A, TypeOptionOperationTableau) override {
    SupprimerNonUtilises(FBase->PaysBU(), FAppels, A);
    return nullptr;
  }

private:
  // The member pointer selects the one field to change. The article is read first and written back
  // whole, so its other fields keep their values.
  void Modifier(const char* AOperation, uint32_t N, const String& A, String TypePaysBU::*AChamp) {
    FAppels.Liste.push_back(std::string(AOperation) + " " + std::to_string(N) + " " + Texte(A));
    TypePaysBU p = FBase->PaysBU()->Get(N);
    p.*AChamp = A;
    FBase->PaysBU()->ModifierArticle(N, p);
  }
  TBaseXiUTI* FBase;
  TAppels& FAppels;
};

template <class T, class I> class TServiceLieuEssai : public TImplemente<TObjetInterfacable, I> {
public:
  TServiceLieuEssai(TXiBaseUti<T>* ATable, TAppels& AAppels) : FTable(ATable), FAppels(AAppels) {}
  void Creer(const String& ANom, uint32_t& ANumeroCree) override {
    FAppels.Liste.push_back("Creer " + Texte(ANom));
    if (FAppels.RefusCreation) FAppels.RefusCreation();
    T lieu;
    lieu.Nom = ANom;
    ANumeroCree = FTable->CreerArticle(lieu);
  }
  void ModifierNom(uint32_t N, const String& ANom) override {
    FAppels.Liste.push_back("ModifierNom " + std::to_string(N) + " " + Texte(ANom));
    T lieu = FTable->Get(N);
    lieu.Nom = ANom;
    FTable->ModifierArticle(N, lieu);
  }
  void Supprimer(uint32_t) override {}
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& A, TypeOptionOperationTableau) override {
    SupprimerNonUtilises(FTable, FAppels, A);
    return nullptr;
  }

private:
  TXiBaseUti<T>* FTable;
  TAppels& FAppels;
};

// The picker's content with the stand-in service and the typed texts of
// the script (the real in-place input once the script is used up); the
// limits asked are noted.
template <class C, class I> class TEssai : public C {
public:
  template <class... A>
  TEssai(TRef<I> AService, std::deque<String>& ASaisies, std::vector<int32_t>& ALimites, A&&... AArgs)
      : C(std::forward<A>(AArgs)...), FService(AService), FSaisies(ASaisies), FLimites(ALimites) {}

protected:
  // Replaces the lookup in the base, so every call of the picker reaches the recorder.
  TRef<I> Service() override { return FService; }
  // Takes the place of the keyboard only: trimming, cutting and the refusal of blanks still run in
  // Saisir. A scripted text is handed back uncut and counts as confirmed even when empty, so those
  // rules are really exercised.
  bool SaisirTexte(TListeSelec* AListe, int32_t ALongueurMax, String& ATexte) override {
    FLimites.push_back(ALongueurMax);
    // No script: the keyboard, in the list's in-place field.
    if (FSaisies.empty()) return C::SaisirTexte(AListe, ALongueurMax, ATexte);
    ATexte = FSaisies.front();
    FSaisies.pop_front();
    return true;
  }

private:
  TRef<I> FService;
  std::deque<String>& FSaisies;
  std::vector<int32_t>& FLimites;
};

using TPaysEssai = TEssai<TContenuSelecPays, IServicePaysBU>;
using TRegionsEssai = TEssai<TContenuSelecRegionBU, IServiceRegionBU>;
using TVillesEssai = TEssai<TContenuVilleBU, IServiceVilleBU>;

// Must be called before the routine that opens the dialog, since that routine does not return
// until the dialog closes.
void PendantAttente(std::function<void(TQLSelec*)> AAction) { PendantAttenteSelec(std::move(AAction)); }

// Gives each test a new user base with three countries and three regions, recorded services,
// scripted inputs and answers, and a list on a visible form for the tests that do without the
// dialog.
class SelecLieuxBU : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // A fixed screen size keeps the dialog's geometry the same on every machine, which the image
    // comparison needs.
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
    // Created out of alphabetical order, so a list in creation order would not pass for one in
    // name order.
    FFrance = Pays(u"fr", u"France", u"française");
    FBelgique = Pays(u"be", u"Belgique", u"belge");
    FAllemagne = Pays(u"de", u"Allemagne", u"allemande");
    // The creation order gives Bretagne number 1 and Picardie number 3, figures the expected calls
    // rely on.
    for (const char16_t* nom : {u"Bretagne", u"Alsace", u"Picardie"}) {
      TypeRegionBU r;
      r.Nom = nom;
      FRegions.push_back(FBase->RegionBU()->CreerArticle(r));
    }
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FListe = Nouveau<TListeSelec>(FForme, nullptr);
    FListe->SetParent(FForme);
    FForme->Show();
  }
  // The idle handler goes first, so that it can't run while the form and the base fixture are
  // taken down.
  void TearDown() override {
    Application->OnIdle = nullptr;
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  uint32_t Pays(const String& ACode, const String& ANom, const String& ANationalite) {
    TypePaysBU p;
    p.Code = ACode, p.Nom = ANom, p.Nationalite = ANationalite;
    return FBase->PaysBU()->CreerArticle(p);
  }
  // The content starts on ANumero; 0 opens it with nothing selected.
  std::unique_ptr<TPaysEssai> ContenuPays(uint32_t ANumero) {
    return std::make_unique<TPaysEssai>(TRef<IServicePaysBU>(Nouveau<TServicePaysEssai>(FBase.get(), FAppels)),
                                        FSaisies, FLimites, FBase.get(), std::vector<uint32_t>{ANumero});
  }
  std::unique_ptr<TRegionsEssai> ContenuRegions(uint32_t ANumero) {
    using S = TServiceLieuEssai<TypeRegionBU, IServiceRegionBU>;
    return std::make_unique<TRegionsEssai>(TRef<IServiceRegionBU>(Nouveau<S>(FBase->RegionBU(), FAppels)), FSaisies,
                                           FLimites, FBase.get(), ANumero);
  }
  // The content in the test's list, as the routines set it.
  void Attacher(TContenuSelecXi& AContenu, const String& ALigne, int32_t AColonnes) {
    AContenu.SetLignesSpeciales({ALigne}, {}, false);
    // A failing ASSERT leaves only this function; the calling test goes on with a list that has
    // not been set up.
    ASSERT_TRUE(FListe->SetContenu(&AContenu, {OL::cSelecAvecMultiSelection, OL::cSelecAvecLigneNouveau,
                                               OL::cSelecEditableCrayon, OL::cSelecSupprPoubelle,
                                               OL::cSelecSupprAvecInfoFantome}));
    std::vector<int32_t> colonnes;
    for (int32_t c = 0; c < AColonnes; ++c) colonnes.push_back(c);
    FListe->DefinirColonnes(colonnes, std::vector<int32_t>(size_t(AColonnes), 100), {});
    FListe->DefinirColonnesEditables(colonnes, colonnes);
  }
  // Reads every element, so the result begins with the special line.
  std::vector<String> Lignes(TContenuSelecXi& AContenu, int32_t ACol) {
    std::vector<String> r;
    for (int32_t e = 0; e < FListe->NombreElements(); ++e) r.push_back(AContenu.GetTexteCellule(FListe, ACol, e));
    return r;
  }
  std::vector<String> Selectionnes(TQLSelec* ADialogue, int32_t ACol) {
    std::vector<String> r;
    auto* contenu = dynamic_cast<TContenuSelecXi*>(ADialogue->Liste()->Contenu());
    for (int32_t e : ADialogue->Liste()->GetElementsSelectionnes())
      r.push_back(contenu->GetTexteCellule(ADialogue->Liste(), ACol, e));
    return r;
  }

  // Declared first and so destroyed last among these members.
  std::unique_ptr<TBaseXiUTI> FBase = EssaiBaseXiUTI::NouvelleBaseXiUTI();
  uint32_t FFrance = 0, FBelgique = 0, FAllemagne = 0;
  std::vector<uint32_t> FRegions;
  TAppels FAppels;
  std::deque<String> FSaisies;
  std::vector<int32_t> FLimites;
  TMessagesInstalles FMessages;
  TForm* FForme = nullptr;
  TListeSelec* FListe = nullptr;
};

// Runs the real routines, dialog included: the first line hands back 0, a cancel changes nothing,
// and an entry hands back its own number, not its line.
TEST_F(SelecLieuxBU, UneSeuleLigneValideeEtNumeroRendu) {
  // The entries in name order below the first line; the picker opens on
  // the user's country.
  uint32_t numero = FFrance;
  PendantAttente([&](TQLSelec* d) {
    EXPECT_EQ(d->Caption(), u"Pays");
    auto* contenu = dynamic_cast<TContenuSelecXi*>(d->Liste()->Contenu());
    std::vector<String> noms;
    for (int32_t e = 0; e < d->Liste()->NombreElements(); ++e) noms.push_back(contenu->GetTexteCellule(d->Liste(), 1, e));
    EXPECT_EQ(noms, (std::vector<String>{u"Aucun", u"Allemagne", u"Belgique", u"France"}));
    EXPECT_EQ(contenu->GetTitreColonne(d->Liste(), 2, {}), u"Nationalité");
    EXPECT_EQ(Selectionnes(d, 1), (std::vector<String>{u"France"}));
    EXPECT_TRUE(d->Liste()->EstValidable());
    // Two lines: no validation.
    d->Liste()->SetElementsSelectionnes({1, 2});
    EXPECT_FALSE(d->Liste()->EstValidable());
    // The special line alone validates, and the number must go from France's to 0.
    d->Liste()->SetElementsSelectionnes({0});
    EXPECT_TRUE(d->Liste()->EstValidable());
    d->BoutonValider()->Click();
  });
  EXPECT_TRUE(SaisirPaysBU(FBase.get(), numero));
  EXPECT_EQ(numero, 0u);

  // No initial choice: nothing selected, nothing validable; a cancel keeps
  // the number.
  numero = 0;
  PendantAttente([&](TQLSelec* d) {
    EXPECT_EQ(d->Caption(), u"Régions");
    // Number 0 does not preselect the special line: the user has to choose it.
    EXPECT_TRUE(d->Liste()->GetElementsSelectionnes().empty());
    EXPECT_FALSE(d->Liste()->EstValidable());
    d->Liste()->SetElementsSelectionnes({2});  // Bretagne
    d->BoutonFermer()->Click();
  });
  EXPECT_FALSE(SaisirRegionBU(FBase.get(), numero));
  EXPECT_EQ(numero, 0u);
  PendantAttente([&](TQLSelec* d) {
    d->Liste()->SetElementsSelectionnes({2});
    d->BoutonValider()->Click();
  });
  EXPECT_TRUE(SaisirRegionBU(FBase.get(), numero));
  EXPECT_EQ(numero, FRegions[0]);
}

// Each case goes through the whole deletion: question, answer, numbers sent, report and remaining
// lines.
TEST_F(SelecLieuxBU, SuppressionDesSeulsInutilises) {
  struct TCas {
    const char* Nom;
    std::vector<int32_t> Lignes;  // 0 "Aucun", 1 Allemagne, 2 Belgique, 3 France
    std::set<uint32_t> Utilises;
    int32_t Reponse;
    String Question;
    // Whether the service must have been called at all; a refused question must send nothing.
    bool Envoye;
    std::vector<String> Rapport;
    std::vector<String> Restants;
  };
  const String oui = u"Confirmez-vous cette suppression ?";
  // The first case selects 3 lines but only 2 entries, hence the partial question with 2. In the
  // second, 2 of the 3 entries sent are in use, hence "2/3". The third has a single candidate and
  // gets the singular sentence.
  const std::vector<TCas> cas = {
      {"aucun et deux pays", {0, 1, 2}, {}, KReponseOui,
       u"Seuls les pays inutilisés (2) seront supprimés.\r\nConfirmez-vous la suppression ?", true, {},
       {u"Aucun", u"France"}},
      {"deux sur trois utilisés", {1, 2, 3}, {FBelgique, FFrance}, KReponseOui, oui, true,
       {u"2/3 pays n'ont pas pu être supprimés car ils sont utilisés."}, {u"Aucun", u"Belgique", u"France"}},
      {"un seul, utilisé", {3}, {FFrance}, KReponseOui, oui, true,
       {u"Le pays n'a pas pu être supprimé car il est utilisé."}, {u"Aucun", u"Allemagne", u"Belgique", u"France"}},
      {"refusée", {1, 3}, {}, KReponseNon, oui, false, {}, {u"Aucun", u"Allemagne", u"Belgique", u"France"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Deletions change the table, so each case starts from a new base. The numbers in Utilises
    // come from the first one, so the countries must be created again in the same order to receive
    // the same numbers.
    FBase = EssaiBaseXiUTI::NouvelleBaseXiUTI();
    FFrance = Pays(u"fr", u"France", u"française");
    FBelgique = Pays(u"be", u"Belgique", u"belge");
    FAllemagne = Pays(u"de", u"Allemagne", u"allemande");
    FAppels = {};
    FAppels.Utilises = c.Utilises;
    FMessages.Messages->Vus.clear();
    FMessages.Messages->Reponses = {c.Reponse};
    auto contenu = ContenuPays(0);
    Attacher(*contenu, u"Aucun", 3);
    FListe->SetElementsSelectionnes(c.Lignes);
    std::vector<uint32_t> numeros;
    for (int32_t l : c.Lignes)
      if (l > 0) numeros.push_back(contenu->GetNumeroDElement(l));
    // The service receives ascending numbers, while the lines follow the names.
    std::sort(numeros.begin(), numeros.end());
    FListe->SupprimerSelection();
    std::vector<String> textes = FMessages.Messages->Textes();
    // Guarantees a first element, so that a missing question fails the comparison instead of
    // reading an empty vector.
    if (textes.empty()) textes.push_back({});
    EXPECT_EQ(textes.front(), c.Question);
    textes.erase(textes.begin());
    EXPECT_EQ(textes, c.Rapport);
    // The question carries its own title; only the reports after it must bear the refusal title.
    for (const auto& v : FMessages.Messages->Vus)
      if (v.Texte != c.Question) EXPECT_EQ(v.Titre, u"Suppression impossible !");
    std::string envoi = "SupprimerTableau";
    for (uint32_t n : numeros) envoi += " " + std::to_string(n);
    EXPECT_EQ(FAppels.Liste, c.Envoye ? std::vector<std::string>{envoi} : std::vector<std::string>{});
    FListe->Actualiser(true);
    EXPECT_EQ(Lignes(*contenu, 1), c.Restants);
    // The content dies at the end of this turn and the base is replaced in the next, so the list
    // must let go of both.
    FListe->DetacherContenu();
  }

  // The first line alone is no deletion.
  auto contenu = ContenuPays(0);
  Attacher(*contenu, u"Aucun", 3);
  String info;
  // The special line alone is refused, a single entry gives its name, and two entries are allowed
  // with the text cleared of the previous name.
  EXPECT_FALSE(contenu->AutoriserSuppression(FListe, {0}, info));
  EXPECT_TRUE(contenu->AutoriserSuppression(FListe, {3}, info));
  EXPECT_EQ(info, u"France");
  EXPECT_TRUE(contenu->AutoriserSuppression(FListe, {1, 2}, info));
  EXPECT_EQ(info, u"");
  FListe->DetacherContenu();
}

// Edits cells through the list, from the typed text to the service call or the refusal message.
TEST_F(SelecLieuxBU, ModificationsEnPlace) {
  // Regions: 0 "Aucune", 1 Alsace, 2 Bretagne, 3 Picardie.
  struct TCas {
    const char* Nom;
    int32_t Ligne;
    String Saisie;
    std::vector<std::string> Appels;
    std::vector<String> Messages;
  };
  // "  ALSACE " is typed over Bretagne: trimmed, it matches Alsace despite the case, so nothing is
  // sent. Retyping Bretagne's own name is no conflict and is sent. Blank and empty texts end
  // without a call or a message.
  const std::vector<TCas> cas = {
      {"nom d'une autre", 2, u"  ALSACE ", {}, {u"Cette région est déjà dans la liste"}},
      {"son propre nom", 2, u"Bretagne", {"ModifierNom 1 Bretagne"}, {}},
      {"rognée", 3, u"\tHauts-de-France  ", {"ModifierNom 3 Hauts-de-France"}, {}},
      {"blanche", 1, u"   ", {}, {}},
      {"vide", 1, u"", {}, {}},
  };
  auto regions = ContenuRegions(0);
  Attacher(*regions, u"Aucune", 1);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FAppels.Liste.clear();
    FMessages.Messages->Vus.clear();
    FSaisies = {c.Saisie};
    FListe->EditerCellule(c.Ligne, 0, {}, false);
    EXPECT_EQ(FAppels.Liste, c.Appels);
    EXPECT_EQ(FMessages.Messages->Textes(), c.Messages);
    for (const auto& v : FMessages.Messages->Vus) EXPECT_EQ(v.Titre, u"Modification impossible !");
  }
  // Every edit asked for a limit, even those refused afterwards, so five cases note 30 five times.
  EXPECT_EQ(FLimites, std::vector<int32_t>(cas.size(), 30));
  FListe->DetacherContenu();

  // Countries: a code may repeat, a field sent only when it changed, a
  // nationality of another refused, limits 3, 30, 30.
  FLimites.clear();
  auto pays = ContenuPays(0);
  Attacher(*pays, u"Aucun", 3);
  // Clears the records before each edit, so the returned list holds the calls of that edit alone.
  const auto editer = [&](int32_t ALigne, int32_t ACol, const String& ASaisie) {
    FAppels.Liste.clear();
    FMessages.Messages->Vus.clear();
    FSaisies = {ASaisie};
    FListe->EditerCellule(ALigne, ACol, {}, false);
    return FAppels.Liste;
  };
  const std::string belgique = std::to_string(FBelgique);
  // France already has the code "fr", and Belgium still gets it: codes are not checked for
  // duplicates.
  EXPECT_EQ(editer(2, 0, u"fr"), std::vector<std::string>{"ModifierCode " + belgique + " fr"});
  EXPECT_EQ(editer(2, 1, u"Belgique"), std::vector<std::string>{});
  // Differs from France's nationality only by its capital, which is enough for a refusal.
  EXPECT_EQ(editer(2, 2, u"Française"), std::vector<std::string>{});
  EXPECT_EQ(FMessages.Messages->Textes(), std::vector<String>{u"Ce pays est déjà dans la liste"});
  // The script ignores the limit, so the cut to 3 characters, "bel", is made by Saisir.
  EXPECT_EQ(editer(2, 0, u"bel-gique"), std::vector<std::string>{"ModifierCode " + belgique + " bel"});
  EXPECT_EQ(editer(2, 1, String(40, u'x')), std::vector<std::string>{"ModifierNom " + belgique + " " + std::string(30, 'x')});
  // The limits follow the columns edited: 0, 1, 2, 0, 1.
  EXPECT_EQ(FLimites, (std::vector<int32_t>{3, 30, 30, 3, 30}));
  FListe->DetacherContenu();
}

// Creates a country cell by cell, then checks that a blank cell stops the creation and that
// refusals from the service are worded properly.
TEST_F(SelecLieuxBU, CreationEtRefus) {
  auto pays = ContenuPays(FFrance);
  Attacher(*pays, u"Aucun", 3);
  // Code, name, nationality typed in turn, then one call.
  FSaisies = {u" it ", u"Italie", u"italienne"};
  // Each turn takes one text from the script. Only the last column triggers the call, so exactly
  // one is expected.
  for (int32_t c = 0; c < 3; ++c) FListe->ValiderCreation(c, {}, false);
  EXPECT_EQ(FAppels.Liste, std::vector<std::string>{"Creer Italie|italienne|it"});
  // The new country joins the one the picker opened on.
  std::vector<String> selection;
  for (int32_t e : FListe->GetElementsSelectionnes()) selection.push_back(pays->GetTexteCellule(FListe, 1, e));
  EXPECT_EQ(selection, (std::vector<String>{u"France", u"Italie"}));

  // A blank field stops the creation before any call.
  FAppels.Liste.clear();
  // The script ends at the blank name: Saisir refuses it, so the nationality is never asked for.
  FSaisies = {u"es", u"   "};
  FListe->ValiderCreation(0, {}, false);
  FListe->ValiderCreation(1, {}, false);
  EXPECT_TRUE(FAppels.Liste.empty());

  // The controller's refusals: a duplicate for its unique index, its own
  // text for anything else.
  struct TCas {
    const char* Nom;
    std::function<void()> Refus;
    String Message;
  };
  // The first exception is recognised as a refusal of the unique index and gets the duplicate
  // text. The second keeps its own text, under the same creation title.
  const std::vector<TCas> cas = {
      {"doublon", [] { throw EExceptionCreationImpossible(); }, u"Ce pays est déjà dans la liste"},
      {"autre", [] { throw Exception(u"Droits insuffisants"); }, u"Droits insuffisants"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FMessages.Messages->Vus.clear();
    FAppels.RefusCreation = c.Refus;
    FSaisies = {u"es", u"Espagne", u"espagnole"};
    for (int32_t col = 0; col < 3; ++col) FListe->ValiderCreation(col, {}, false);
    // Vus[0] is read below, so a wrong count is reported and the case left, while the remaining
    // cases still run.
    if (FMessages.Messages->Vus.size() != 1u) {
      ADD_FAILURE() << FMessages.Messages->Vus.size() << " messages";
      continue;
    }
    EXPECT_EQ(FMessages.Messages->Vus[0].Texte, c.Message);
    EXPECT_EQ(FMessages.Messages->Vus[0].Titre, u"Création impossible !");
    // The special line, the three starting countries and Italy: a refused creation must add no
    // line.
    EXPECT_EQ(FListe->NombreElements(), 5);
  }
  FListe->DetacherContenu();
}

// Covers what the scripted tests bypass: the dialog's appearance, and the real in-place field with
// its own length limit.
TEST_F(SelecLieuxBU, EcranDesVillesEtSaisieAuClavier) {
  ListeFixture::TCacheImagesFixture images;
  std::vector<uint32_t> villes;
  for (const char16_t* nom : {u"Nantes", u"Brest", u"Lyon", u"Saint-Étienne"}) {
    TypeVilleBU v;
    v.Nom = nom;
    villes.push_back(FBase->VilleBU()->CreerArticle(v));
  }
  using S = TServiceLieuEssai<TypeVilleBU, IServiceVilleBU>;
  // FSaisies stays empty in this test, so SaisirTexte falls through to the real field. The content
  // opens on Lyon.
  TVillesEssai contenu(TRef<IServiceVilleBU>(Nouveau<S>(FBase->VilleBU(), FAppels)), FSaisies, FLimites, FBase.get(),
                       villes[2]);
  std::unique_ptr<TBitmap> image;
  int32_t longueurMax = 0;
  uint32_t numero = villes[2];
  PendantAttente([&](TQLSelec* d) {
    // Lets pending messages, painting among them, be handled before the capture. The image is
    // taken before the renaming and so shows the original names.
    Application->ProcessMessages();
    image = Capturer(d);
    // Brest renamed by the keyboard: trimmed, within the field's limit.
    TListeSelec* liste = d->Liste();
    {
      // The edit below does not return until the input ends, so the typing is prepared first and
      // played while the field is open.
      TScriptSaisieEnPlace script({[&] {
        longueurMax = ChampEnSaisie()->MaxLength();
        ChampEnSaisie()->SetText(u"  Rennes ");
        TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
      }});
      liste->EditerCellule(1, 0, {}, false);
    }
    liste->SetElementsSelectionnes({3});  // Rennes, after Nantes
    d->BoutonValider()->Click();
  });
  EXPECT_TRUE(SaisirLieuBU(&contenu, u"Villes", {0}, {200}, {0}, u"Aucune", numero));
  EXPECT_EQ(longueurMax, 30);
  EXPECT_EQ(FAppels.Liste, std::vector<std::string>{"ModifierNom " + std::to_string(villes[1]) + " Rennes"});
  // The renamed city keeps its number, so the result is the one given to Brest.
  EXPECT_EQ(numero, villes[1]);
  // Stops here if the dialog was never captured, since the next line dereferences the image.
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcranSelecVilleBU.png"));
}

} // namespace SelecLieuxBUTest
