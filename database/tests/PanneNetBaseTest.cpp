// Crash safety of base files: a disk layer that stops at a chosen write, and
// real processes killed while they commit, directly or as a server base
// through its transactions.
#include "AccesDisqueDefaillant.h"
#include "AccesDisqueRelais.h"
#include "BaseComptesEssai.h"
#include "BaseElevesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/JournalAjoutsNetBase.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace Quorlin;
using namespace EssaiComptes;

namespace PanneNetBaseTest {
using QuorlinTest::TAccesDisqueDefaillant;

namespace {

// The counter and the number of accounts of the base in ANom.
std::pair<int32_t, int32_t> Etat(const String& ANom) {
  TBaseComptesOuverte b;
  b.Base->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  return {b.Compteur()->Valeur, b.Tables()->Comptes->NbArticles()};
}

void Preparer(const String& ANom) {
  TBaseComptesOuverte b;
  b.Base->CreerBase(ANom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  for (int32_t i = 0; i < 30; ++i) b.AjouterCompte(i, 0);
  b.Compteur()->Valeur = 1;
  b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
}

// Runs AChangement on the base in ANom through a disk that stops at each of
// its writes in turn; the base always reopens as before the change or
// after it, and after it whenever the change returned.
void ArretAChaqueEcriture(const std::function<void(TBaseComptesOuverte&)>& AChangement,
                          std::pair<int32_t, int32_t> AAvant, std::pair<int32_t, int32_t> AApres) {
  bool toutPasse = false;
  int64_t limite = 1;
  for (; !toutPasse && limite < 100; ++limite) {
    SCOPED_TRACE(limite);
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/ecole.bee";
    Preparer(nom);
    auto acces = std::make_shared<TAccesDisqueDefaillant>(limite);
    bool rendu = false;
    {
      auto* instanciateur = Nouveau<TInstanciateurComptes>();
      instanciateur->Acces = acces;
      TBaseComptesOuverte b(instanciateur);
      try {
        b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
        AChangement(b);
        rendu = true;
      } catch (const Exception&) {
        ASSERT_TRUE(acces->Arrete());
      }
    }
    toutPasse = !acces->Arrete();
    const auto etat = Etat(nom);
    if (rendu) {
      EXPECT_EQ(etat, AApres);
    } else {
      EXPECT_TRUE(etat == AAvant || etat == AApres) << etat.first << " " << etat.second;
    }
  }
  EXPECT_TRUE(toutPasse);
  EXPECT_GT(limite, 3);
}

} // namespace

TEST(PanneNetBase, EcritureEntiereArreteeAChaqueEcriture) {
  ArretAChaqueEcriture(
      [](TBaseComptesOuverte& b) {
        b.Compteur()->Valeur = 2;
        b.AjouterCompte(100, 0);
        b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
      },
      {1, 30}, {2, 31});
}

TEST(PanneNetBase, CommandesAjouteesArreteesAChaqueEcriture) {
  ArretAChaqueEcriture(
      [](TBaseComptesOuverte& b) {
        TRef<IResultat> r;
        b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(2)});
        b.Base->Flush();
      },
      {1, 30}, {2, 30});
}

// After a torn append, the next one replaces the torn tail: nothing
// appended later is hidden behind it.  The append is stopped at each of its
// writes in turn (the copy's room, its header, its entry, the records in the
// base file), that write landing half.
TEST(PanneNetBase, AjoutApresUnAjoutDechire) {
  for (int64_t limite = 1; limite <= 4; ++limite) {
    SCOPED_TRACE(limite);
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/ecole.bee";
    Preparer(nom);
    {
      auto acces = std::make_shared<TAccesDisqueDefaillant>(limite);
      auto* instanciateur = Nouveau<TInstanciateurComptes>();
      TBaseComptesOuverte b(instanciateur);
      b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
      b.Fichier()->DefinirAccesDisque(acces);
      b.Fichier()->Fermer();
      TRef<IResultat> r;
      b.Fichier()->Ouvrir(r, TypeModeOuvertureFichier::GOF_LectureEcriture, false);
      EXPECT_THROW(b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(2)}), EExceptionEcritureFichier);
      EXPECT_TRUE(acces->Arrete());
    }
    // A commit that did not return may be there or not, never in part.
    const auto etat = Etat(nom);
    EXPECT_TRUE(etat == std::make_pair(1, 30) || etat == std::make_pair(2, 30)) << etat.first;
    {
      TBaseComptesOuverte b;
      b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
      TRef<IResultat> r;
      b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(3)});
      b.Base->Flush();
    }
    EXPECT_EQ(Etat(nom), std::make_pair(3, 30));
  }
}

namespace {

// The system's disk, counting how often the size of a file is asked.
class TAccesDisqueTaillesComptees : public QuorlinTest::TAccesDisqueRelais {
public:
  TAccesDisqueTaillesComptees() : TAccesDisqueRelais(u"") {}
  std::atomic<int64_t> Tailles{0};

protected:
  std::unique_ptr<TFichierDisqueMft> Relayer(std::unique_ptr<TFichierDisqueMft> AFichier) override {
    return std::make_unique<TFichier>(this, std::move(AFichier));
  }

private:
  class TFichier : public TFichierRelais {
  public:
    TFichier(TAccesDisqueTaillesComptees* AAcces, std::unique_ptr<TFichierDisqueMft> AFichier)
        : TFichierRelais(std::move(AFichier)), FAcces(AAcces) {}
    int64_t Taille() override {
      ++FAcces->Tailles;
      return FFichier->Taille();
    }

  private:
    TAccesDisqueTaillesComptees* FAcces;
  };
};

} // namespace

// Appended commits keep the files' sizes they left: asking the disk for a
// size is a query of the file's state, which a commit must not pay.
TEST(PanneNetBase, AjoutsSuccessifsSansQuestionDeTaille) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Preparer(nom);
  auto acces = std::make_shared<TAccesDisqueTaillesComptees>();
  TBaseComptesOuverte b;
  b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  b.Fichier()->DefinirAccesDisque(acces);
  b.Fichier()->Fermer();
  TRef<IResultat> r;
  b.Fichier()->Ouvrir(r, TypeModeOuvertureFichier::GOF_LectureEcriture, false);
  b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(2)});
  const int64_t avant = acces->Tailles;
  for (int32_t i = 3; i < 23; ++i) b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(i)});
  EXPECT_EQ(acces->Tailles - avant, 0);
  b.Base->Flush();
  b.Fichier()->Fermer();
  EXPECT_EQ(Etat(nom), std::make_pair(22, 30));
}

namespace {

TBytes LireToutFichier(const String& ANom) {
  std::ifstream f(U8(ANom), std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

void EcrireToutFichier(const String& ANom, const TBytes& AOctets) {
  std::ofstream f(U8(ANom), std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(AOctets.data()), static_cast<std::streamsize>(AOctets.size()));
}

// The start and the end of each entry of a copy of appended batches.
std::vector<std::pair<int64_t, int64_t>> EntreesCopie(const TBytes& AAjouts) {
  std::vector<std::pair<int64_t, int64_t>> r;
  for (int64_t p = TJournalAjoutsNetBase::DebutEntrees; p + 4 <= int64_t(AAjouts.size());) {
    uint32_t longueur = 0;
    std::memcpy(&longueur, AAjouts.data() + p, 4);
    if (longueur == 0) break;
    r.emplace_back(p, p + TJournalAjoutsNetBase::TailleEnteteEntree + longueur);
    p = r.back().second;
  }
  return r;
}

// A prepared base, opened at once, and the name of its copy.
struct TBaseEtCopie {
  QuorlinTest::TDossierTemporaire Dossier;
  const String Nom = Dossier.CheminChaine() + u"/ecole.bee";
  const String NomAjouts = TJournalAjoutsNetBase::NomPour(Nom);
  std::unique_ptr<TBaseComptesOuverte> Ouverte;

  TBaseEtCopie() {
    Preparer(Nom);
    Ouverte = std::make_unique<TBaseComptesOuverte>();
    Ouverte->Base->LireBaseDepuisFichiers(Nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  }
  void Ajouter(const std::vector<TypeCommandeSerialisee>& ALot) {
    TRef<IResultat> r;
    Ouverte->Fichier()->EcrireCommandes(r, ALot);
    Ouverte->Base->Flush();
  }
};

} // namespace

// A power loss while a commit of two records is made durable: its copy in
// "<file>.ajouts" reached the disk up to any byte, and the base file kept
// its appended tail whole, lost it (zeros under a size that grew), or kept
// part of it.  The batch is never half applied: dropped until its copy is
// whole, kept once it is; the commit before it is always there.  A copy
// that follows another file changes nothing in it.
// Room reserved in a file, page by page on the system's disk: zeros exactly
// where asked, whatever the alignment, the file's other bytes as they were,
// and the file grown when the room goes past its end.
TEST(PanneNetBase, ReservationEcritDesZerosLaOuElleEstDemandee) {
  struct TCas {
    int64_t Position, Taille;
  };
  const int64_t page = ::sysconf(_SC_PAGESIZE);
  for (const TCas& c : {TCas{0, 10}, TCas{100, page}, TCas{page - 1, 2}, TCas{page - 50, 2 * page + 100},
                        TCas{3 * page + 80, 300}, TCas{5 * page, page}}) {
    SCOPED_TRACE(std::to_string(c.Position) + " " + std::to_string(c.Taille));
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/salle";
    TBytes attendu(size_t(3 * page + 100), 0xAB);
    EcrireToutFichier(nom, attendu);
    {
      auto f = AccesDisqueMftSysteme()->Ouvrir(nom, TypeOuvertureDisqueMft::odEcriture);
      f->ReserverA(c.Position, c.Taille);
    }
    attendu.resize(std::max(attendu.size(), size_t(c.Position + c.Taille)), 0);
    std::fill_n(attendu.begin() + c.Position, c.Taille, 0);
    EXPECT_EQ(LireToutFichier(nom), attendu);
  }
}

TEST(PanneNetBase, CoupureDeCourantAChaqueOctetDuDernierAjout) {
  TBaseEtCopie essai;
  const String& nom = essai.Nom;
  const String& nomAjouts = essai.NomAjouts;
  essai.Ajouter({essai.Ouverte->CommandeCompteur(2)});
  const int64_t debutBase = essai.Ouverte->Fichier()->GetTaille();
  essai.Ajouter({essai.Ouverte->CommandeCompteur(3), essai.Ouverte->CommandeCompteur(4)});
  // What the disk holds at that moment, before the close voids the copy.
  const TBytes base = LireToutFichier(nom);
  const TBytes ajouts = LireToutFichier(nomAjouts);
  essai.Ouverte.reset();
  ASSERT_EQ(Etat(nom), std::make_pair(4, 30));
  ASSERT_GT(int64_t(base.size()), debutBase);

  // The last entry of the copy.
  const auto entrees = EntreesCopie(ajouts);
  ASSERT_EQ(entrees.size(), 2u);
  const auto [debutEntree, finEntree] = entrees.back();
  ASSERT_EQ(finEntree - debutEntree, TJournalAjoutsNetBase::TailleEnteteEntree + int64_t(base.size()) - debutBase);

  const int64_t tailleLot = int64_t(base.size()) - debutBase;
  // What the copy's room held before (zeros, or an earlier round) where
  // the write did not land.
  for (int64_t coupe = 0; coupe <= finEntree - debutEntree; ++coupe)
  for (const uint8_t ancien : {uint8_t(0), uint8_t(0xA5)}) {
    SCOPED_TRACE(coupe);
    SCOPED_TRACE(int(ancien));
    TBytes copie(ajouts);
    std::fill(copie.begin() + debutEntree + coupe, copie.begin() + finEntree, ancien);
    // Bytes that the room already held are as good as written.
    const bool lotEntier = copie == ajouts;
    const std::pair<int32_t, int32_t> attendu = lotEntier ? std::make_pair(4, 30) : std::make_pair(2, 30);
    for (int variante = 0; variante < 3; ++variante) {
      SCOPED_TRACE(variante);
      TBytes fichier(base);
      if (variante == 1) std::fill(fichier.begin() + debutBase, fichier.end(), 0);
      if (variante == 2) fichier.resize(size_t(debutBase + tailleLot * coupe / (finEntree - debutEntree)));
      EcrireToutFichier(nom, fichier);
      EcrireToutFichier(nomAjouts, copie);
      EXPECT_EQ(Etat(nom), attendu);
      // Put back as the commits left it: a second opening changes nothing.
      const TBytes retabli = LireToutFichier(nom);
      EXPECT_EQ(retabli.size(), size_t(lotEntier ? base.size() : debutBase));
      EXPECT_EQ(Etat(nom), attendu);
    }
  }

  // A file restored from elsewhere beside the copy of a crashed run.
  Preparer(nom);
  {
    TBaseComptesOuverte b;
    b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    b.AjouterCompte(500, 0);
    b.Compteur()->Valeur = 9;
    b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  }
  const TBytes autre = LireToutFichier(nom);
  EcrireToutFichier(nomAjouts, ajouts);
  EXPECT_EQ(Etat(nom), std::make_pair(9, 31));
  EXPECT_EQ(LireToutFichier(nom), autre);
}

// The copy starts over when its room is full: the rounds after the first
// still give back, after a power loss, the batch whose copy is durable
// while the base file lost it.
TEST(PanneNetBase, CoupureDeCourantApresQueLaCopieAitRecommence) {
  TBaseEtCopie essai;
  int64_t debutDernier = 0;
  int32_t valeur = 1;
  size_t lots = 0;
  const int64_t debut = essai.Ouverte->Fichier()->GetTaille();
  // Batches of many records, until the copy went round more than once.
  while (essai.Ouverte->Fichier()->GetTaille() - debut < 2 * TJournalAjoutsNetBase::Capacite) {
    std::vector<TypeCommandeSerialisee> lot;
    for (int32_t k = 0; k < 2000; ++k) lot.push_back(essai.Ouverte->CommandeCompteur(++valeur));
    debutDernier = essai.Ouverte->Fichier()->GetTaille();
    essai.Ajouter(lot);
    ++lots;
  }
  TBytes base = LireToutFichier(essai.Nom);
  const TBytes ajouts = LireToutFichier(essai.NomAjouts);
  essai.Ouverte.reset();
  // The copy holds fewer batches than were appended: it started over.
  const size_t entrees = EntreesCopie(ajouts).size();
  EXPECT_GE(entrees, 1u);
  EXPECT_LT(entrees, lots);
  std::fill(base.begin() + debutDernier, base.end(), 0);
  EcrireToutFichier(essai.Nom, base);
  EcrireToutFichier(essai.NomAjouts, ajouts);
  EXPECT_EQ(Etat(essai.Nom), std::make_pair(valeur, 30));
}

namespace {

// A child that commits increasing counters and reports each one that
// returned: every other commit appends a command, the others write the
// whole base.
void EnfantQuiEnregistre(const String& ANom, const QuorlinTest::TypeAcquittement& AAcquitter) {
  TBaseComptesOuverte b;
  b.Base->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  int32_t i = b.Compteur()->Valeur;
  for (;;) {
    ++i;
    if (i % 2) {
      TRef<IResultat> r;
      b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(i)});
      b.Base->Flush();
    } else {
      b.Compteur()->Valeur = i;
      b.AjouterCompte(1000 + i, 0);
      b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    }
    AAcquitter(i);
  }
}

} // namespace

TEST(PanneNetBase, ProcessusTueEnPleinEnregistrement) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  Preparer(nom);
  const int32_t dernier = QuorlinTest::TuerEnPleinTravail(
      200, 4242, 1, [&](const QuorlinTest::TypeAcquittement& A) { EnfantQuiEnregistre(nom, A); },
      [&](int32_t AAcquitte) {
        // Every acknowledged change is there; at most the one in flight more.
        int32_t valeur = 0;
        try {
          valeur = Etat(nom).first;
        } catch (const Exception& e) {
          ADD_FAILURE() << U8(e.Message());
        }
        EXPECT_TRUE(valeur == AAcquitte || valeur == AAcquitte + 1) << valeur << " acknowledged " << AAcquitte;
        return valeur;
      });
  EXPECT_GE(dernier, 100);
}

namespace {

using namespace EssaiEleves;

// The pupils of a server base killed while it commits: change number i
// sets the class and the mark of pupil i modulo their number.
constexpr int32_t cNbEleves = 16;

std::string NomEleve(int32_t AChangement) { return "E" + std::to_string(AChangement % cNbEleves); }

// The content once every change up to AChangement is committed.
std::map<uint32_t, std::string> ContenuApres(int32_t AChangement) {
  std::map<uint32_t, std::string> r;
  for (int32_t k = 0; k < cNbEleves; ++k) r[uint32_t(k + 1)] = NomEleve(k) + "|6A|0";
  for (int32_t i = std::max(1, AChangement - cNbEleves + 1); i <= AChangement; ++i)
    r[uint32_t(i % cNbEleves + 1)] = NomEleve(i) + "|" + std::to_string(i) + "|" + std::to_string(i);
  return r;
}

void Changer(TBaseElevesOuverte& ABase, int32_t AChangement) {
  const uint32_t n = ABase.Numero(U(NomEleve(AChangement)));
  TypeEleve e = ABase.Eleves()->Lire(n);
  e.Classe = IntToStr(AChangement);
  e.Note = AChangement;
  ABase.Eleves()->ModifierArticle(n, e);
}

// A child that commits one change per transaction and reports each commit
// that returned.
void EnfantQuiValide(const String& ANom, bool ABaseEntiere, const QuorlinTest::TypeAcquittement& AAcquitter) {
  TBaseElevesSurDisque b(ANom, false, ABaseEntiere);
  int32_t i = 0;
  for (uint32_t n : b.Base.Eleves()->GetNumeros()) i = std::max(i, b.Base.Eleves()->Donnees(n).Note);
  for (;;) {
    ++i;
    b.Valider([&] { Changer(b.Base, i); });
    AAcquitter(i);
  }
}

// Kills ATours children committing to one base.  After each, the base
// reopens with every acknowledged change (at most the one in flight more),
// and a commit made then is there after another reopening.
void TuerUneBaseServeur(bool ABaseEntiere, int ATours, uint32_t AGraine) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/eleves.bee";
  {
    TBaseElevesSurDisque b(nom, true, ABaseEntiere);
    b.Valider([&] {
      for (int32_t k = 0; k < cNbEleves; ++k) b.Base.Ajouter(U(NomEleve(k)), u"6A", 0);
    });
  }
  ASSERT_EQ(RelireEleves(nom), ContenuApres(0));
  auto relire = [&]() -> std::map<uint32_t, std::string> {
    try {
      return RelireEleves(nom);
    } catch (EResultat& e) {
      ADD_FAILURE() << U8(TexteCompletResultat(e.GetResultat().Get(), false, u"\n"));
    } catch (const Exception& e) {
      ADD_FAILURE() << U8(e.Message());
    }
    return {};
  };
  const int32_t dernier = QuorlinTest::TuerEnPleinTravail(
      ATours, AGraine, 0, [&](const QuorlinTest::TypeAcquittement& A) { EnfantQuiValide(nom, ABaseEntiere, A); },
      [&](int32_t AAcquitte) {
        const std::map<uint32_t, std::string> contenu = relire();
        int32_t trouve = AAcquitte;
        if (contenu == ContenuApres(AAcquitte + 1)) ++trouve;
        else if (contenu != ContenuApres(AAcquitte)) {
          ADD_FAILURE() << "acknowledged " << AAcquitte << ", found "
                        << (contenu.empty() ? std::string("nothing") : contenu.begin()->second);
          return AAcquitte;
        }
        try {
          TBaseElevesSurDisque b(nom, false, ABaseEntiere);
          b.Valider([&] { Changer(b.Base, trouve + 1); });
        } catch (const Exception& e) {
          ADD_FAILURE() << U8(e.Message());
        }
        EXPECT_EQ(relire(), ContenuApres(trouve + 1));
        return trouve + 1;
      });
  // Every round commits once after reopening, every other child at least once.
  EXPECT_GE(dernier, ATours + ATours / 2);
}

} // namespace

TEST(PanneNetBase, BaseServeurTueeEnPleineValidationDeCommandesAjoutees) { TuerUneBaseServeur(false, 160, 31337); }

TEST(PanneNetBase, BaseServeurTueeEnPleineValidationDeLaBaseEntiere) { TuerUneBaseServeur(true, 60, 2718); }

namespace {

// The system's disk, where the base file's reads fail from the N-th on, as
// on a disk gone away.
class TAccesDisqueLectureDefaillante : public QuorlinTest::TAccesDisqueRelais {
public:
  explicit TAccesDisqueLectureDefaillante(int64_t AEchec) : TAccesDisqueRelais(u".bee"), FEchec(AEchec) {}
  int64_t Lectures = 0;

protected:
  std::unique_ptr<TFichierDisqueMft> Relayer(std::unique_ptr<TFichierDisqueMft> AFichier) override {
    return std::make_unique<TFichier>(this, std::move(AFichier));
  }

private:
  class TFichier : public TFichierRelais {
  public:
    TFichier(TAccesDisqueLectureDefaillante* AAcces, std::unique_ptr<TFichierDisqueMft> AFichier)
        : TFichierRelais(std::move(AFichier)), FAcces(AAcces) {}
    void LireA(int64_t P, void* T, int64_t N) override {
      if (++FAcces->Lectures >= FAcces->FEchec) throw EInOutError(u"erreur de lecture simulée");
      FFichier->LireA(P, T, N);
    }

  private:
    TAccesDisqueLectureDefaillante* FAcces;
  };
  int64_t FEchec;
};

} // namespace

// A base larger than a piece of the read, with appended commits behind its
// blocks, themselves larger than a piece: disk errors from any read of the
// file on fail the opening, never give a base cut short (the commits after
// the error taken for the end, the next append writing over them), and
// leave the file as it was.
TEST(PanneNetBase, ErreurDeLectureAChaqueLectureDuFichier) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    for (int32_t i = 0; i < 1500; ++i) b.AjouterCompte(i, 0);
    b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    for (int32_t lot = 0; lot < 3; ++lot) {
      std::vector<TypeCommandeSerialisee> commandes;
      for (int32_t v = 1; v <= 1000; ++v) commandes.push_back(b.CommandeCompteur(lot * 1000 + v));
      TRef<IResultat> r;
      b.Fichier()->EcrireCommandes(r, commandes);
      b.Base->Flush();
    }
  }
  const TBytes image = LireToutFichier(nom);
  ASSERT_GT(image.size(), 3u * 64 * 1024);
  ASSERT_EQ(Etat(nom), std::make_pair(3000, 1500));

  int64_t echec = 1;
  for (;; ++echec) {
    SCOPED_TRACE(echec);
    auto acces = std::make_shared<TAccesDisqueLectureDefaillante>(echec);
    bool ouverte = false;
    {
      auto* instanciateur = Nouveau<TInstanciateurComptes>();
      instanciateur->Acces = acces;
      TBaseComptesOuverte b(instanciateur);
      try {
        b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
        ouverte = true;
        EXPECT_EQ(std::make_pair(b.Compteur()->Valeur, b.Tables()->Comptes->NbArticles()), std::make_pair(3000, 1500));
      } catch (const Exception&) {
      }
    }
    const bool erreurRencontree = acces->Lectures >= echec;
    EXPECT_NE(ouverte, erreurRencontree);
    EXPECT_EQ(LireToutFichier(nom), image);
    if (!erreurRencontree) break;
  }
  // Several pieces were read, the errors met from each of them on.
  EXPECT_GT(echec, 6);
  EXPECT_EQ(Etat(nom), std::make_pair(3000, 1500));
}

}  // namespace PanneNetBaseTest
