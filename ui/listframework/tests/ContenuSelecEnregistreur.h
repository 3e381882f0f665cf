// A content of a selection list that writes each call of its selection,
// binding and validation hooks, with the arguments, to a journal, and a
// container that does the same.  The elements' own check states, their
// selectability and the vetoes are the test's; display hooks (texts,
// pictures, titles, hints) answer without being written, since painting
// asks them at no fixed time.  Journals are compared with reference text
// files (QUORLIN_REGENERER_REFERENCES=1 writes them again).
#pragma once

#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/rtl/Chaine.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace QuorlinTest {

// Gives the elements in the order they stand in the vector, without sorting or removing
// duplicates: {3, 7} gives "[3,7]" and an empty vector gives "[]". The journal lines thus show the
// order of a set as well as its members.
inline Quorlin::String TexteElements(const std::vector<int32_t>& A) {
  Quorlin::String r = u"[";
  for (size_t i = 0; i < A.size(); ++i) r += (i ? u"," : u"") + Quorlin::IntToStr(A[i]);
  return r + u"]";
}

// Keeps the lines in the order of the calls. Recorders hold a reference to it, so a content and a
// container given the same journal interleave their lines as the calls really came.
class TJournalSelec {
public:
  void Ecrire(const Quorlin::String& ALigne) { FLignes.push_back(ALigne); }
  void Vider() { FLignes.clear(); }
  // The live vector, not a copy: a later Ecrire or Vider changes what the caller sees and can
  // invalidate its iterators.
  const std::vector<Quorlin::String>& Lignes() const { return FLignes; }
  Quorlin::String Texte() const {
    // Every line ends with a newline, the last one too, and an empty journal gives an empty text.
    // Reference files have exactly this form.
    Quorlin::String r;
    for (const auto& l : FLignes) r += l + u"\n";
    return r;
  }
  // Lines that begin with APrefixe.
  std::vector<Quorlin::String> Appels(const Quorlin::String& APrefixe) const {
    std::vector<Quorlin::String> r;
    // With a start position of 0, rfind can match only at the beginning of the line. The prefix
    // "Valider" also takes the ValiderSurDoubleClic lines, while "Valider(" takes those of Valider
    // alone.
    for (const auto& l : FLignes)
      if (l.rfind(APrefixe, 0) == 0) r.push_back(l);
    return r;
  }

private:
  std::vector<Quorlin::String> FLignes;
};

// The journal against tests/data/references/<ANom>.journal.txt.
inline ::testing::AssertionResult JournalConforme(const TJournalSelec& AJournal, const std::string& ANom) {
  const std::filesystem::path chemin = DossierReferences() / (ANom + ".journal.txt");
  // The comparison is made on UTF-8 bytes, the same form in which the reference is written.
  const std::string vu = Quorlin::ChaineVersUtf8(AJournal.Texte());
  const char* regenerer = std::getenv("QUORLIN_REGENERER_REFERENCES");
  // Only the exact value "1" writes the reference; unset or "0" compares. The null test comes
  // first because getenv returns null for an unset variable. When writing, success is returned
  // without any comparison.
  if (regenerer && std::strcmp(regenerer, "1") == 0) {
    std::filesystem::create_directories(chemin.parent_path());
    // Binary mode keeps "\n" as one byte on every platform. The temporary stream closes at the end
    // of the statement, so the file is complete before the function returns.
    std::ofstream(chemin, std::ios::binary) << vu;
    return ::testing::AssertionSuccess();
  }
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return ::testing::AssertionFailure() << "no reference " << chemin << " (QUORLIN_REGENERER_REFERENCES=1 writes it)";
  std::stringstream flux;
  // An empty reference file inserts nothing and puts flux in a failed state, but str() still gives
  // an empty text, which equals that of an empty journal.
  flux << f.rdbuf();
  if (flux.str() == vu) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "journal differs from " << chemin << ":\n" << vu;
}

// The public fields are set by the test before it drives the list, and the hooks answer from them.
// Hooks that call the base class keep its behaviour and only add a line.
class TContenuSelecEnregistreur : public Quorlin::TContenuSelec {
public:
  using TListeSelec = Quorlin::TListeSelec;
  using EC = Quorlin::TypeEtatCoche;

  explicit TContenuSelecEnregistreur(TJournalSelec& AJournal, int32_t ANombre = 5)
      : FJournal(AJournal), FNombre(ANombre) {}

  // Held by reference: the journal must outlive this content.
  TJournalSelec& FJournal;
  int32_t FNombre;
  // What Remplir adds to the sets, and whether it refuses to fill.
  std::vector<int32_t> FARemplirSelectionnes, FARemplirDeselectionnes;
  // Opposite sense to FValiderAccepte: Remplir returns true to refuse, whereas Valider returns
  // true to accept.
  bool FRemplirRefuse = false;
  bool FValiderAccepte = true;
  std::map<int32_t, EC> FEtats;          // the content's own states (unchecked otherwise)
  std::set<int32_t> FNonSelectionnables;  // EstSelectionnable answers False
  std::set<int32_t> FRefuses;             // AutoriserSelection vetoes
  std::set<int32_t> FSansCoche;           // AvecCoche answers False (-1: the title)
  // Runs after the "Initialiser" line is written, so whatever it triggers is recorded below that
  // line. May stay empty.
  std::function<void(TListeSelec*)> FSurInitialiser;

  void Initialiser(TListeSelec* AListe) override {
    FJournal.Ecrire(u"Initialiser");
    if (FSurInitialiser) FSurInitialiser(AListe);
  }
  bool Remplir(TListeSelec*, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override {
    // Written before the sets are touched, so the line shows what the list passed in, even when
    // filling is then refused.
    FJournal.Ecrire(u"Remplir(" + TexteElements(ASelectionnes) + u", " + TexteElements(ADeselectionnes) + u", " +
                    (AConserverSelection ? u"True" : u"False") + u")");
    if (FRemplirRefuse) return true;
    ANombre = FNombre;
    // Appends and removes no duplicates: a set arriving as [1] with {2} to add is written as [1]
    // and leaves as [1,2].
    ASelectionnes.insert(ASelectionnes.end(), FARemplirSelectionnes.begin(), FARemplirSelectionnes.end());
    ADeselectionnes.insert(ADeselectionnes.end(), FARemplirDeselectionnes.begin(), FARemplirDeselectionnes.end());
    return false;
  }
  bool Valider(TListeSelec*, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override {
    FJournal.Ecrire(u"Valider(" + TexteElements(ASelectionnes) + u", " + TexteElements(ADeselectionnes) + u")");
    return FValiderAccepte;
  }
  void Trier(TListeSelec* AListe, int32_t A1, int32_t A2) override {
    // The list is written as "liste" or "nil" rather than as an address, which would differ from
    // run to run.
    FJournal.Ecrire(u"Trier(" + Quorlin::String(AListe ? u"liste" : u"nil") + u", " + Quorlin::IntToStr(A1) + u", " +
                    Quorlin::IntToStr(A2) + u")");
  }
  void SurListePrete(TListeSelec*) override { FJournal.Ecrire(u"SurListePrete"); }
  EC GetEtatCoche(TListeSelec*, int32_t AElement) override {
    // An element absent from the map counts as unchecked; find does not add it, as operator[]
    // would.
    auto i = FEtats.find(AElement);
    return i == FEtats.end() ? EC::cEtatDecoche : i->second;
  }
  bool AvecCoche(int32_t AElement) override { return !FSansCoche.count(AElement); }
  bool EstSelectionnable(TListeSelec*, int32_t AElement, int32_t ACol) override {
    FJournal.Ecrire(u"EstSelectionnable(" + Quorlin::IntToStr(AElement) + u", " + Quorlin::IntToStr(ACol) + u")");
    // The veto is by element: the column is written but does not change the answer.
    return !FNonSelectionnables.count(AElement);
  }
  void AutoriserSelection(TListeSelec*, int32_t AElement, int32_t ACol, bool& AAutorise) override {
    // AAutorise is written as it arrives. The hook can only turn it to false, so a refusal already
    // made by the caller stands.
    FJournal.Ecrire(u"AutoriserSelection(" + Quorlin::IntToStr(AElement) + u", " + Quorlin::IntToStr(ACol) + u", " +
                    (AAutorise ? u"True" : u"False") + u")");
    if (FRefuses.count(AElement)) AAutorise = false;
  }
  void CocherElements(TListeSelec* AListe, EC AEtat, const std::vector<int32_t>& AElements) override {
    // Written before the base call, so any hook that call reaches is recorded after this line. The
    // state is written as its number, which ties the references to the values of the enumeration.
    FJournal.Ecrire(u"CocherElements(" + Quorlin::IntToStr(int32_t(AEtat)) + u", " + TexteElements(AElements) + u")");
    TContenuSelec::CocherElements(AListe, AEtat, AElements);
  }
  bool SurChangementSelection(TListeSelec*, bool AAjout, bool ADirect, std::vector<int32_t>& ASelectionnes,
                              std::vector<int32_t>& ADeselectionnes) override {
    // Both sets could be changed here, but they are left as received and the answer is always
    // false.
    FJournal.Ecrire(u"SurChangementSelection(" + Quorlin::String(AAjout ? u"True" : u"False") + u", " +
                    (ADirect ? u"True" : u"False") + u", " + TexteElements(ASelectionnes) + u", " +
                    TexteElements(ADeselectionnes) + u")");
    return false;
  }
  bool CompleterSelection(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&) override {
    // Only the name is written; the contents of the sets do not appear in the journal.
    FJournal.Ecrire(u"CompleterSelection");
    return false;
  }
  void SurClicTitre(TListeSelec*, Quorlin::TypeLigneTitre ALigne, int32_t ACol, Quorlin::TPoint) override {
    FJournal.Ecrire(u"SurClicTitre(" + Quorlin::IntToStr(ALigne) + u", " + Quorlin::IntToStr(ACol) + u")");
  }
  void SurClicCellule(TListeSelec*, int32_t AElement, int32_t ACol, Quorlin::TShiftState, Quorlin::TPoint) override {
    FJournal.Ecrire(u"SurClicCellule(" + Quorlin::IntToStr(AElement) + u", " + Quorlin::IntToStr(ACol) + u")");
  }
  bool ValiderSurDoubleClic(TListeSelec* AListe) override {
    // The base runs first because its answer is part of the line. Any hook it calls is therefore
    // recorded above this line, the reverse of CocherElements.
    const bool r = TContenuSelec::ValiderSurDoubleClic(AListe);
    FJournal.Ecrire(u"ValiderSurDoubleClic = " + Quorlin::String(r ? u"True" : u"False"));
    return r;
  }
  bool GetElementsCocheGenerale(TListeSelec* AListe, EC AEtat, std::vector<int32_t>& AElements) override {
    const bool r = TContenuSelec::GetElementsCocheGenerale(AListe, AEtat, AElements);
    // AElements is written as the base call leaves it; the returned value itself is not in the
    // line.
    FJournal.Ecrire(u"GetElementsCocheGenerale(" + Quorlin::IntToStr(int32_t(AEtat)) + u") = " +
                    TexteElements(AElements));
    return r;
  }
};

// The "Container." prefix tells its SurChangementSelection from the content's hook of the same
// name, so Appels can pick out either one.
class TContainerEnregistreur : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IContainerListeSelec> {
public:
  explicit TContainerEnregistreur(TJournalSelec& AJournal) : FJournal(AJournal) {}
  TJournalSelec& FJournal;
  void SurChangementSelection(Quorlin::IListeSelec*) override { FJournal.Ecrire(u"Container.SurChangementSelection"); }
  void SurValidation(Quorlin::IListeSelec*, Quorlin::TypeEtatValidation AResultat) override {
    FJournal.Ecrire(u"Container.SurValidation(" + Quorlin::IntToStr(int32_t(AResultat)) + u")");
  }
  void SurModification(Quorlin::IListeSelec*, int32_t AGenre, int32_t AElement) override {
    FJournal.Ecrire(u"Container.SurModification(" + Quorlin::IntToStr(AGenre) + u", " + Quorlin::IntToStr(AElement) +
                    u")");
  }
  void SurEdition(Quorlin::IListeSelec*, bool AEnCours) override {
    FJournal.Ecrire(u"Container.SurEdition(" + Quorlin::String(AEnCours ? u"True" : u"False") + u")");
  }
  // Sizes depend on the fonts: not written.
  void SurRedimensionnement(Quorlin::IListeSelec*, int32_t, int32_t) override {}
};

} // namespace QuorlinTest
