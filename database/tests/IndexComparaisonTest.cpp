#include "database/tables/Xi.h"

#include "foundation/OptionsLibrairies.h"
#include "database/tables/InfosChamps.h"
#include "foundation/GestionIcu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace Quorlin;

namespace IndexComparaisonTest {

namespace {

struct TypeFiche {
  String Nom;
  uint32_t Groupe = 0;
  bool Actif = false;
};
QL_CHAMPS(TypeFiche, Nom, Groupe, Actif)

TypeFiche Fiche(const String& ANom, uint32_t AGroupe = 0, bool AActif = false) { return {ANom, AGroupe, AActif}; }

class TTableFiches : public TXi<TypeFiche> {
public:
  TIndexType<TypeFiche> ParNom = CreerIndex({u"Nom"}, true);
  TIndexType<TypeFiche> ParGroupe = CreerIndex({u"Groupe", u"Nom"}, false);
  TIndexType<TypeFiche> Actifs = CreerIndex({u"Nom"}, false, u"Actif");
  TIndexType<TypeFiche> Inactifs = CreerIndex({u"Nom"}, false, u"!Actif");
};

std::vector<String> Noms(const TTableFiches& ATable, const std::vector<uint32_t>& ANumeros) {
  std::vector<String> noms;
  for (uint32_t n : ANumeros) noms.push_back(ATable.Donnees(n).Nom);
  return noms;
}

TEST(IndexComparaison, CleUniqueRefuseLesDoublonsSansCasse) {
  TTableFiches table;
  const uint32_t dupont = table.Ajouter(Fiche(u"Dupont"));
  const uint32_t martin = table.Ajouter(Fiche(u"Martin"));
  EXPECT_EQ(table.Ajouter(Fiche(u"DUPONT", 4)), 0u);
  EXPECT_EQ(table.FResultat, cResultatAjoutRefuse);
  EXPECT_EQ(table.FHookRefus, table.ParNom.Index());
  EXPECT_EQ(table.NbArticles(), 2);
  EXPECT_EQ(table.ParGroupe.Count(), 2);

  EXPECT_FALSE(table.Modifier(martin, Fiche(u"dupont")));
  EXPECT_EQ(table.FResultat, cResultatModificationRefusee);
  EXPECT_EQ(table.Donnees(martin).Nom, u"Martin");
  // Its own key, written again with another case, is no duplicate.
  EXPECT_TRUE(table.Modifier(dupont, Fiche(u"DUPONT", 2)));
  EXPECT_EQ(table.ParNom.ChercherNumero(Fiche(u"dupont")), dupont);
  EXPECT_EQ(table.ParNom.ChercherNumero(Fiche(u"Durand")), 0u);
  EXPECT_TRUE(table.ParNom.ChercherNumeros(Fiche(u"Durand")).empty());
}

TEST(IndexComparaison, EgauxDansLOrdreDesNumeros) {
  TTableFiches table;
  for (int32_t i = 1; i <= 8; ++i) table.Ajouter(Fiche(u"f" + IntToStr(i), 10 + uint32_t(i)));
  for (uint32_t n : {7u, 3u, 5u}) {
    TypeFiche f = table.Lire(n);
    f.Groupe = 1;
    f.Nom = u"même";
    f.Nom += IntToStr(n);  // unique names, same group
    ASSERT_TRUE(table.Modifier(n, f));
  }
  // Two-field key, searched on its first field only.
  EXPECT_EQ(table.ParGroupe.ChercherNumeros(Fiche(u"", 1), 1), (std::vector<uint32_t>{3, 5, 7}));
  EXPECT_EQ(table.ParGroupe.ChercherNumero(Fiche(u"", 1), 1), 3u);
  EXPECT_EQ(table.ParGroupe.CompterEgaux(Fiche(u"", 1), 1), 3);
  EXPECT_EQ(table.ParGroupe.ChercherNumero(Fiche(u"", 2), 1), 0u);

  // Equal full keys: ties by number, whatever the order of the changes.
  TXi<TypeFiche> autre;
  TIndexType<TypeFiche> parGroupe = autre.CreerIndex({u"Groupe"}, false);
  for (int32_t i = 1; i <= 8; ++i) autre.Ajouter(Fiche(u"", 10 + uint32_t(i)));
  for (uint32_t n : {7u, 3u, 5u}) autre.Modifier(n, Fiche(u"", 1));
  const std::vector<uint32_t> ordre = parGroupe.GetNumeros();
  EXPECT_EQ(std::vector<uint32_t>(ordre.begin(), ordre.begin() + 3), (std::vector<uint32_t>{3, 5, 7}));
}

TEST(IndexComparaison, IndexFiltreParUnChampBooleen) {
  TTableFiches table;
  const uint32_t a = table.Ajouter(Fiche(u"a", 0, false));
  const uint32_t b = table.Ajouter(Fiche(u"b", 0, true));
  const uint32_t c = table.Ajouter(Fiche(u"c", 0, false));
  EXPECT_EQ(table.Actifs.GetNumeros(), (std::vector<uint32_t>{b}));
  EXPECT_EQ(table.Inactifs.GetNumeros(), (std::vector<uint32_t>{a, c}));
  EXPECT_EQ(table.Actifs->RangDeNumero(a), 0);

  table.Modifier(c, Fiche(u"c", 0, true));
  EXPECT_EQ(table.Actifs.GetNumeros(), (std::vector<uint32_t>{b, c}));
  EXPECT_EQ(table.Inactifs.GetNumeros(), (std::vector<uint32_t>{a}));
  table.Modifier(b, Fiche(u"b", 0, false));
  EXPECT_EQ(table.Actifs.GetNumeros(), (std::vector<uint32_t>{c}));
  EXPECT_EQ(table.Actifs->TrierNumeros({c, a, b, c}, true), (std::vector<uint32_t>{c}));
  EXPECT_EQ(table.Inactifs->TrierNumeros({b, a, 99, a}, false), (std::vector<uint32_t>{a, a, b}));
}

TEST(IndexComparaison, RendreUniqueAjouteDesSuffixes) {
  TTableFiches table;
  table.Ajouter(Fiche(u"rapport.txt"));
  TypeFiche f = Fiche(u"rapport.txt");
  ASSERT_EQ(table.Ajouter(f), 0u);
  // As a loader does: make the refused record unique, then add it again.
  ASSERT_TRUE(table.FHookRefus->RendreUnique(&f));
  EXPECT_EQ(f.Nom, u"rapport_dupl.txt");
  EXPECT_NE(table.Ajouter(f), 0u);

  TypeFiche g = Fiche(u"rapport.txt");
  ASSERT_TRUE(table.ParNom->RendreUnique(&g));
  EXPECT_EQ(g.Nom, u"rapport_dupl_dupl.txt");

  for (const char16_t* nom : {u"Dupont", u"Dupont_dupl", u"Dupont_dupl_dupl", u"Dupont_dupl_dupl_dupl",
                            u"Dupont_dupl_dupl_dupl_dupl", u"Dupont_dupl_dupl_dupl_dupl_dupl"})
    ASSERT_NE(table.Ajouter(Fiche(nom)), 0u);
  TypeFiche h = Fiche(u"Dupont");
  EXPECT_FALSE(table.ParNom->RendreUnique(&h));  // gives up after 5 attempts
  // No text key field: nothing to alter.
  EXPECT_FALSE(table.IndexCreation()->RendreUnique(&h));
}

// A loader's scratch record: refused, it is left whole to be made unique;
// accepted, the article holds what it held.
TEST(IndexComparaison, AjoutEnDeplacantLaissePasserLeRefus) {
  TTableFiches table;
  table.Ajouter(Fiche(u"rapport.txt", 3));
  TypeFiche f = Fiche(u"rapport.txt", 5, true);
  ASSERT_EQ(table.AjouterEnDeplacant(&f), 0u);
  EXPECT_EQ(f.Nom, u"rapport.txt");
  EXPECT_EQ(f.Groupe, 5u);
  ASSERT_TRUE(table.FHookRefus->RendreUnique(&f));
  const uint32_t n = table.AjouterEnDeplacant(&f);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(table.Donnees(n).Nom, u"rapport_dupl.txt");
  EXPECT_EQ(table.Donnees(n).Groupe, 5u);
  EXPECT_TRUE(table.Donnees(n).Actif);
  EXPECT_EQ(table.ParNom.ChercherNumero(Fiche(u"rapport_dupl.txt")), n);
  EXPECT_EQ(table.Actifs.GetNumeros(), (std::vector<uint32_t>{n}));
}

TEST(IndexComparaison, CurseursEtParcours) {
  TTableFiches table;
  for (const char16_t* nom : {u"d", u"b", u"f", u"a", u"h"}) table.Ajouter(Fiche(nom));
  // From a key that no entry has: False, and the walk starts on the next one.
  TCurseurIndexXi curseur;
  const TypeFiche cle = Fiche(u"c");
  EXPECT_FALSE(curseur.InitialiserSurCle(table.ParNom.Index(), &cle, 0));
  std::vector<String> vus;
  while (curseur.Suivant()) vus.push_back(table.Donnees(curseur.Numero).Nom);
  EXPECT_EQ(vus, (std::vector<String>{u"d", u"f", u"h"}));

  // Deleting the current article ends the walk; articles added ahead are met.
  curseur.Initialiser(table.ParNom.Index());
  vus.clear();
  while (curseur.Suivant()) {
    vus.push_back(table.Donnees(curseur.Numero).Nom);
    if (vus.back() == u"b") table.Ajouter(Fiche(u"e"));
    if (vus.back() == u"e") table.SupprimerArticle(curseur.Numero);
  }
  EXPECT_EQ(vus, (std::vector<String>{u"a", u"b", u"d", u"e"}));
  EXPECT_EQ(curseur.Etat, 2);
  EXPECT_FALSE(curseur.Suivant());

  // Ranks answered along a walk agree with the order.
  const std::vector<uint32_t> ordre = table.ParNom.GetNumeros();
  EXPECT_EQ(Noms(table, ordre), (std::vector<String>{u"a", u"b", u"d", u"f", u"h"}));
  for (size_t r = 0; r < ordre.size(); ++r) {
    EXPECT_EQ(table.ParNom->RangDeNumero(ordre[r]), int32_t(r + 1));
    EXPECT_EQ(table.ParNom->NumeroDeRang(int32_t(r + 1)), ordre[r]);
  }
  EXPECT_EQ(table.ParNom->NumeroDeRang(0), 0u);
  EXPECT_EQ(table.ParNom->NumeroDeRang(6), 0u);

  // The number order: a walk by rank.
  curseur.Initialiser(table.IndexCreation());
  std::vector<uint32_t> numeros;
  TypeFiche lue;
  while (curseur.SuivantAvecDonnees(&lue)) numeros.push_back(curseur.Numero);
  EXPECT_EQ(numeros, table.GetNumeros());
  EXPECT_EQ(lue.Nom, u"h");

  // A rank asked again, or the next one, once the index changed in between:
  // the index's answer as it stands now (a, b, d, f, h; then c and e come,
  // a goes).
  EXPECT_EQ(table.ParNom->NumeroDeRang(2), ordre[1]);
  const uint32_t c = table.Ajouter(Fiche(u"c"));
  EXPECT_EQ(table.ParNom->NumeroDeRang(2), ordre[1]);
  EXPECT_EQ(table.ParNom->NumeroDeRang(3), c);
  EXPECT_EQ(table.ParNom->NumeroDeRang(4), ordre[2]);
  const uint32_t e = table.Ajouter(Fiche(u"e"));
  EXPECT_EQ(table.ParNom->NumeroDeRang(5), e);
  ASSERT_TRUE(table.SupprimerArticle(ordre[0]));
  EXPECT_EQ(table.ParNom->NumeroDeRang(5), ordre[3]);
  EXPECT_EQ(table.ParNom->NumeroDeRang(6), ordre[4]);
  EXPECT_EQ(table.ParNom->NumeroDeRang(7), 0u);
  EXPECT_EQ(table.ParNom->NumeroDeRang(1), ordre[1]);
  EXPECT_EQ(table.ParNom->NumeroDeRang(2), c);
}

// Keys coming mostly in order, with runs broken by earlier keys and by
// duplicates of the last key or of any other, in either case: each duplicate
// is refused, every other key is taken, and the index stays in key order.
TEST(IndexComparaison, ClesUniquesArrivantEnOrdreOuNon) {
  TTableFiches table;
  std::mt19937 alea(20261215);
  std::set<int32_t> modele;
  int32_t suivante = 0, derniere = -1;
  auto nom = [](int32_t ACle, bool AMajuscules) {
    String chiffres = IntToStr(ACle);
    while (chiffres.size() < 5) chiffres.insert(chiffres.begin(), u'0');
    return (AMajuscules ? u"N" : u"n") + chiffres;
  };
  for (int32_t pas = 0; pas < 1500; ++pas) {
    int32_t cle;
    switch (std::uniform_int_distribution<int>(0, 9)(alea)) {
      case 0: cle = std::uniform_int_distribution<int32_t>(0, suivante)(alea); break;  // anywhere before
      case 1: cle = derniere < 0 ? 0 : derniere; break;                               // the last again
      default: cle = suivante++; break;                                                // in order
    }
    SCOPED_TRACE(cle);
    const bool doublon = modele.count(cle) != 0;
    const uint32_t numero = table.Ajouter(Fiche(nom(cle, alea() % 2 == 0)));
    EXPECT_EQ(numero == 0, doublon);
    if (numero != 0) {
      modele.insert(cle);
      derniere = cle;
    }
  }
  std::vector<String> attendus;
  for (int32_t cle : modele) attendus.push_back(nom(cle, false));
  std::vector<String> noms = Noms(table, table.ParNom.GetNumeros());
  for (String& n : noms) n[0] = u'n';
  EXPECT_EQ(noms, attendus);
}

TEST(IndexComparaison, VerificationDesIndexes) {
  bool& option = OptionsLibrairies.xi.verifindexes;
  const bool ancienne = option;
  option = true;
  {
    TXi<TypeFiche> table;
    table.Ajouter(Fiche(u"x"));
    table.Ajouter(Fiche(u"X"));
    try {
      table.CreerIndex({u"Nom"}, true);
      ADD_FAILURE() << "duplicate unique keys not seen";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Erreur de tri (doublon) !");
    }
    // The failed index is not left with the table.
    EXPECT_TRUE(table.Hooks().empty());
    TIndexType<TypeFiche> nonUnique = table.CreerIndex({u"Nom"}, false);
    EXPECT_EQ(nonUnique.Count(), 2);
  }
  option = ancienne;
}

TEST(IndexComparaison, IndexDeLaTablePourDesChamps) {
  TTableFiches table;
  TInfosChamps& infos = table.GetInfosChamps();
  TInfoChamp* nom = infos.GetInfoChamp(u"Nom");
  TInfoChamp* groupe = infos.GetInfoChamp(u"Groupe");
  EXPECT_EQ(table.ChercherIndex({nom}), table.ParNom.Index());  // unique preferred
  EXPECT_EQ(table.ChercherIndex({groupe}), table.ParGroupe.Index());
  EXPECT_EQ(table.ChercherIndex({nom, groupe}), table.ParGroupe.Index());
  EXPECT_EQ(table.ChercherIndex({infos.GetInfoChamp(u"Actif")}), nullptr);

  table.Ajouter(Fiche(u"a", 2, true));
  table.Ajouter(Fiche(u"b", 1, true));
  TIndexComparaisonInterne_* interne =
      table.CreerIndexInterne(TComparateurChamps::CreerDepuisInfosChamps({infos.GetInfoChamp(u"Actif")}));
  EXPECT_EQ(interne->Count(), 2);
  EXPECT_EQ(table.ChercherIndex({infos.GetInfoChamp(u"Actif")}), interne);
  EXPECT_EQ(interne->ToString().rfind(u"IndexReferencement : TIndexComparaisonInterne_", 0), 0u);
  EXPECT_EQ(table.TrierNumeros(
                {1, 2, 5},
                [](const void* a, const void* b) {
                  const auto& x = *static_cast<const TypeFiche*>(a);
                  const auto& y = *static_cast<const TypeFiche*>(b);
                  return x.Groupe < y.Groupe ? -1 : (x.Groupe > y.Groupe ? 1 : 0);
                },
                nullptr, false),
            (std::vector<uint32_t>{2, 1}));
}

TEST(IndexComparaison, IndexSurUnComparateurType) {
  TXi<TypeFiche> table;
  // Descending groups, only the active articles.
  TIndexType<TypeFiche> index = table.CreerIndex(
      [](const TypeFiche& a, const TypeFiche& b, int32_t) { return a.Groupe > b.Groupe ? -1 : (a.Groupe < b.Groupe); },
      true, [](const TypeFiche& f) { return f.Actif ? TypeModeIndexation::modeUnique : TypeModeIndexation::modeNonIndexe; });
  EXPECT_FALSE(index->DeclarationParDefaut());
  table.Ajouter(Fiche(u"", 1, true));
  table.Ajouter(Fiche(u"", 3, true));
  table.Ajouter(Fiche(u"", 3, false));
  EXPECT_EQ(table.Ajouter(Fiche(u"", 3, true)), 0u);
  table.Ajouter(Fiche(u"", 2, true));
  EXPECT_EQ(index.GetNumeros(), (std::vector<uint32_t>{2, 4, 1}));
}


// --- unique byte-array keys read back in bulk ---------------------------------------------

struct TypeJeton {
  TBytes Cle;
  uint32_t Groupe = 0;
  TBytes Sel;
};
QL_CHAMPS(TypeJeton, Cle, Groupe, Sel)

class TTableJetons : public TXi<TypeJeton> {
public:
  explicit TTableJetons(const std::vector<String>& ACles) : Index(CreerIndex(ACles, true)) {}
  TIndexType<TypeJeton> Index;
  // Non-unique: laid from the pending numbers, by sort keys past a few.
  TIndexType<TypeJeton> Secondaire = CreerIndex({u"Groupe"}, false);
  static TypeJeton Dernier() { return TypeJeton{TBytes(40, 0xEE), 7, {}}; }
};

// How the articles are added to the table built in bulk.
enum class TypeChargement { Normal, QuestionEnCours, SuppressionEnCours, Abandon, EnTransaction };

struct TResultatChargement {
  std::vector<uint32_t> Numeros;  // 0 where refused
  std::vector<bool> RefusParIndex;
  std::vector<uint32_t> Ordre, Trouves, Secondaire, SecondaireAttendu;
};

template <class TTable, class T>
TResultatChargement Charger(const std::vector<String>& ACles, const std::vector<T>& AArticles, bool AEnBloc,
                            TypeChargement AChargement, int32_t AAnnonces = 0) {
  TTable table(ACles);
  TResultatChargement r;
  const size_t milieu = AArticles.size() / 2;
  if (AChargement == TypeChargement::EnTransaction) table.DebuterTransaction();
  if (AEnBloc) {
    table.DebutChargement(AAnnonces);
    // Gathered outside transactions.
    EXPECT_EQ(table.Index->EnChargement(), AChargement != TypeChargement::EnTransaction);
  }
  for (size_t i = 0; i < AArticles.size(); ++i) {
    if (i == milieu && AChargement == TypeChargement::QuestionEnCours)
      r.Trouves.push_back(table.Index.ChercherNumero(AArticles[0]));
    if (i == milieu && AChargement == TypeChargement::SuppressionEnCours && r.Numeros.size() > 1 && r.Numeros[1])
      table.SupprimerArticle(r.Numeros[1]);
    r.Numeros.push_back(table.Ajouter(AArticles[i]));
    r.RefusParIndex.push_back(r.Numeros.back() == 0 && table.FResultat == cResultatAjoutRefuse &&
                              table.FHookRefus == table.Index.Index());
  }
  if (AEnBloc) table.FinChargement(AChargement != TypeChargement::Abandon);
  if (AChargement == TypeChargement::EnTransaction) table.ValiderTransaction();
  r.Ordre = table.Index.GetNumeros();
  for (const T& a : AArticles) r.Trouves.push_back(table.Index.ChercherNumero(a));
  r.Secondaire = table.Secondaire.GetNumeros();
  // The comparer's own order, by a plain sort.
  r.SecondaireAttendu = table.Secondaire->TrierNumeros(table.GetNumeros(), false);
  // Still refused and found the same after the load.
  if (!AArticles.empty()) r.Numeros.push_back(table.Ajouter(AArticles.back()));
  r.Numeros.push_back(table.Ajouter(TTable::Dernier()));
  r.Ordre.push_back(uint32_t(table.Index.Count()));
  return r;
}

// Both ways give the same refusals, order and look-ups; the non-unique
// index follows its comparer either way.
void ComparerChargements(const TResultatChargement& AEnBloc, const TResultatChargement& AUnParUn) {
  EXPECT_EQ(AEnBloc.Numeros, AUnParUn.Numeros);
  EXPECT_EQ(AEnBloc.RefusParIndex, AUnParUn.RefusParIndex);
  EXPECT_EQ(AEnBloc.Ordre, AUnParUn.Ordre);
  EXPECT_EQ(AEnBloc.Trouves, AUnParUn.Trouves);
  EXPECT_EQ(AEnBloc.Secondaire, AEnBloc.SecondaireAttendu);
  EXPECT_EQ(AUnParUn.Secondaire, AUnParUn.SecondaireAttendu);
}

// Each index built both ways, under every kind of interruption, the load
// announcing no count, the right one or too few.
template <class TTable, class T>
void ComparerChargementsDeTous(const char* ANom, const std::vector<T>& AArticles,
                               const std::vector<std::vector<String>>& AIndex) {
  const int32_t n = int32_t(AArticles.size());
  for (const std::vector<String>& i : AIndex)
    for (TypeChargement chargement : {TypeChargement::Normal, TypeChargement::QuestionEnCours,
                                      TypeChargement::SuppressionEnCours, TypeChargement::Abandon,
                                      TypeChargement::EnTransaction})
      for (int32_t annonces : {0, n, n / 2}) {
        SCOPED_TRACE(std::string(ANom) + " " + U8(i[0]) + "," + U8(i.back()) + " " + std::to_string(int(chargement)) +
                     " annonce " + std::to_string(annonces));
        ComparerChargements(Charger<TTable>(i, AArticles, true, chargement, annonces),
                            Charger<TTable>(i, AArticles, false, chargement));
      }
}

// The bulk build and the one-by-one insertion refuse the same articles with
// the same hook and give the same order and the same look-ups, whatever
// interrupts the load.
TEST(IndexComparaison, ChargementEnBlocCommeUnParUn) {
  const auto o = [](std::initializer_list<uint8_t> AOctets) { return TBytes(AOctets); };
  const TBytes a = o({1, 2, 3}), b = o({1, 2, 4}), c = o({0x80}), d = o({0x7F, 0xFF});
  const TBytes long1 = o({9, 9, 9, 9, 9, 9, 9, 9, 1}), long2 = o({9, 9, 9, 9, 9, 9, 9, 9, 0}),
               long3 = o({9, 9, 9, 9, 9, 9, 9, 9, 0, 0});
  std::vector<TBytes> auHasard;
  std::mt19937 alea(4242);
  for (int32_t i = 0; i < 3000; ++i) {
    if (i > 0 && alea() % 10 == 0) {
      auHasard.push_back(auHasard[alea() % auHasard.size()]);
      continue;
    }
    TBytes cle(alea() % 3 == 0 ? 8 : 32);
    for (uint8_t& octet : cle) octet = uint8_t(alea() % 4 == 0 ? 0 : alea());
    auHasard.push_back(cle);
  }
  // Every key alike on its first 24 bytes, most pairs on 8 more: ordered
  // and told apart by what follows.
  std::vector<TBytes> memeTete;
  for (int32_t i = 0; i < 40; ++i) {
    TBytes cle(16, 5);
    cle.insert(cle.end(), 8, uint8_t(i % 2 ? 7 : 6));
    cle.insert(cle.end(), {uint8_t(i * 37 % 11), uint8_t(i % 3)});
    memeTete.push_back(i % 13 == 12 ? memeTete[size_t(i) / 2] : cle);
  }
  const struct {
    const char* Nom;
    std::vector<TBytes> Cles;
  } cas[] = {
      {"vide", {}},
      {"un seul", {a}},
      {"doublon en tête", {a, a, b, c}},
      {"doublon en fin", {a, b, c, c}},
      {"doublons répétés", {a, b, a, a, c, b, a, d, d}},
      {"vides et longueurs", {{}, {}, o({0}), o({0, 0}), o({1}), {}, o({0})}},
      {"même début", {long1, long2, long3, long2, o({9, 9, 9, 9, 9, 9, 9, 9}), long1}},
      {"octets hauts", {c, d, o({0x00}), o({0xFF}), c}},
      {"en ordre", {o({1}), o({2}), o({0, 9}), o({1, 0}), long2, long1}},
      {"en ordre puis non", {o({1}), o({2}), o({1, 0}), o({2}), o({0}), o({1, 0}), o({3})}},
      {"au hasard", auHasard},
      {"même tête", memeTete},
      // Lengths on either side of where their own encoding grows.
      {"longueurs au seuil",
       {TBytes(0xEF, 1), TBytes(0xF0, 0), TBytes(0xFF, 2), TBytes(0x100, 0), TBytes(0xEF, 0), TBytes(0xF1, 0xFF),
        TBytes(0x101, 0), TBytes(0x100, 0), TBytes(0x10000, 0), TBytes(0xFFFF, 9), TBytes(0xF0, 0), o({0xF1})}},
  };
  for (const auto& k : cas) {
    // The second key field splits some equal first keys, never at the first two.
    std::vector<TypeJeton> jetons;
    for (size_t n = 0; n < k.Cles.size(); ++n)
      jetons.push_back({k.Cles[n], uint32_t(n % 2), n > 1 && n % 3 == 0 ? TBytes{uint8_t(n)} : TBytes{}});
    ComparerChargementsDeTous<TTableJetons>(k.Nom, jetons, {{u"Cle"}, {u"!Cle"}, {u"Cle", u"Sel"}, {u"Cle", u"Groupe"}});
  }
}

// With the index check on, the tree laid in bulk passes it; keys whose
// comparer gives no sort key are not gathered.
TEST(IndexComparaison, ChargementEnBlocVerifieEtLimiteAuxClesTri) {
  bool& option = OptionsLibrairies.xi.verifindexes;
  const bool ancienne = option;
  option = true;
  {
    TTableJetons table({u"Cle"});
    table.DebutChargement();
    for (uint8_t i = 0; i < 200; ++i) table.Ajouter(TypeJeton{TBytes{uint8_t(i * 37), i}, 0, {}});
    EXPECT_NO_THROW(table.FinChargement());
    EXPECT_EQ(table.Index.Count(), 200);
  }
  {
    TTableFiches fiches;
    fiches.DebutChargement();
    EXPECT_TRUE(fiches.ParNom->EnChargement());
    for (const char16_t* nom : {u"Zoé", u"zoe", u"Élodie", u"elodie", u"", u"ZOÉ", u"Anaïs"}) fiches.Ajouter(Fiche(nom));
    EXPECT_NO_THROW(fiches.FinChargement());
    EXPECT_EQ(Noms(fiches, fiches.ParNom.GetNumeros()), (std::vector<String>{u"", u"Anaïs", u"elodie", u"Élodie", u"zoe", u"Zoé"}));
  }
  option = ancienne;
  TXi<TypeFiche> table;
  TIndexType<TypeFiche> parFonction = table.CreerIndex(
      [](const TypeFiche& a, const TypeFiche& b, int32_t) { return a.Groupe < b.Groupe ? -1 : (a.Groupe > b.Groupe); },
      true, nullptr);
  table.DebutChargement();
  EXPECT_FALSE(parFonction->EnChargement());
  table.FinChargement();
}

// --- unique text keys read back in bulk -------------------------------------------------------

struct TypePersonne {
  String Nom;
  String Prenom;
  int32_t Rang = 0;
  uint32_t Groupe = 0;
};
QL_CHAMPS(TypePersonne, Nom, Prenom, Rang, Groupe)

class TTablePersonnes : public TXi<TypePersonne> {
public:
  explicit TTablePersonnes(const std::vector<String>& ACles) : Index(CreerIndex(ACles, true)) {}
  TIndexType<TypePersonne> Index;
  TIndexType<TypePersonne> Secondaire = CreerIndex({u"Nom^", u"!Rang"}, false);
  static TypePersonne Dernier() { return TypePersonne{u"Dernière", u"Entrée", 9, 9}; }
};

// Accents, case, ligatures, ignorable characters, combining marks, empty.
std::vector<String> NomsDifficiles() {
  return {u"",        u"",         u"é",       u"e",      u"E",          u"É",        u"élève",  u"Élève",
          u"eleve",   u"ELEVE",    u"côte",    u"coté",   u"côté",       u"cote",     u"Cote",   u"Œuvre",
          u"oeuvre",  u"ŒUVRE",    u"a",       u"à",      u"À",          u"ß",        u"ss",     u"SS",
          u"Müller",  u"Mueller",  u"muller",  u"de la Tour", u"Delatour", u"de-la-Tour", u"O'Neil", u"ONeil",
          u"\u200B", u"\u00AD",   u"a\u0301", u"á",      u"1",          u"10",       u"2",      u"Zoé",
          u"zoe",     u"Ærøskøbing", u"Łódź",  u"İstanbul", u"\xD800x",  u"ǅ",        u"ﬁ",      u"fi"};
}

std::vector<String> NomsAuHasard(std::mt19937& AAlea, size_t ANombre) {
  static const char16_t* const syllabes[] = {u"ma", u"Mé", u"rè", u"LO", u"ï", u"çon", u"de ", u"-", u"œ", u"ÿ", u"E", u"é"};
  std::vector<String> noms;
  for (size_t i = 0; i < ANombre; ++i) {
    String nom;
    for (size_t k = AAlea() % 4; k > 0; --k) nom += syllabes[AAlea() % std::size(syllabes)];
    noms.push_back(nom);
  }
  return noms;
}

// Sort keys order records as their comparer does, pair by pair, with or
// without the ICU manager's comparisons installed.
TEST(IndexComparaison, ClesTriDansLOrdreDuComparateur) {
  std::mt19937 alea(77);
  std::vector<String> noms = NomsDifficiles();
  for (const String& n : NomsAuHasard(alea, 60)) noms.push_back(n);
  std::vector<TypePersonne> personnes;
  for (size_t i = 0; i < noms.size(); ++i)
    personnes.push_back({noms[i], noms[(i * 7) % noms.size()], int32_t(i % 5) - 2, uint32_t(i % 3) * 0x7FFFFFFFu});
  TXi<TypePersonne> table;
  for (const std::vector<String>& champs :
       {std::vector<String>{u"Nom"}, {u"!Nom"}, {u"Nom^"}, {u"Nom", u"Prenom"}, {u"Nom^", u"!Prenom"},
        {u"Rang", u"Nom"}, {u"!Rang", u"Groupe"}, {u"Groupe", u"!Nom", u"Rang"}})
    for (bool icu : {false, true}) {
      SCOPED_TRACE(U8(champs[0]) + (icu ? " icu" : ""));
      const bool avant = OptionsLibrairies.ComparaisonsParIcu;
      OptionsLibrairies.ComparaisonsParIcu = icu;
      TRef<TGestionIcu> gestion(Nouveau<TGestionIcu>());
      OptionsLibrairies.ComparaisonsParIcu = avant;
      const auto comparateur = TComparateurChamps::CreerDepuisChamps(champs, table.GetInfosChamps());
      const auto encodeur = TEncodeurClesTri::Creer(*comparateur);
      ASSERT_TRUE(encodeur);
      ASSERT_TRUE(encodeur->Disponible());
      std::vector<std::vector<uint8_t>> cles(personnes.size());
      for (size_t i = 0; i < personnes.size(); ++i) ASSERT_TRUE(encodeur->Ajouter(&personnes[i], cles[i]));
      const auto signe = [](int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
      for (size_t i = 0; i < personnes.size(); ++i)
        for (size_t j = 0; j < personnes.size(); ++j) {
          const int32_t attendu = signe(comparateur->ComparerArticles(&personnes[i], &personnes[j]));
          const int32_t obtenu = cles[i] < cles[j] ? -1 : (cles[j] < cles[i] ? 1 : 0);
          if (attendu != obtenu) {
            ADD_FAILURE() << U8(personnes[i].Nom) << " / " << U8(personnes[j].Nom) << ": " << attendu << " vs "
                          << obtenu;
            return;
          }
        }
    }
}

// Another kind of comparison installed: keys can no longer tell it, the
// load goes one entry at a time and follows it.
struct TIntercepteurInverse : TImplemente<TObjetInterfacable, IIntercepteurCompareString> {
  int32_t CompareString(uint32_t, uint32_t AOptions, const char16_t* A, int32_t LA, const char16_t* B, int32_t LB) override {
    return 4 - CompareStringSysteme(LOCALE_USER_DEFAULT, AOptions, A, LA, B, LB);
  }
  int32_t CompareStringEx(const char16_t*, uint32_t AOptions, const char16_t* A, int32_t LA, const char16_t* B,
                          int32_t LB) override {
    return CompareString(0, AOptions, A, LA, B, LB);
  }
};

TEST(IndexComparaison, ChargementEnBlocSousUneAutreComparaison) {
  IIntercepteurCompareString* avant = GetIntercepteurCompareString();
  if (avant) avant->_AddRef();
  TRef<TIntercepteurInverse> inverse(Nouveau<TIntercepteurInverse>());
  SetIntercepteurCompareString(inverse.Get());
  TTablePersonnes table({u"Nom"});
  table.DebutChargement();
  EXPECT_FALSE(table.Index->EnChargement());
  for (const char16_t* nom : {u"b", u"a", u"c", u"A"}) table.Ajouter(TypePersonne{nom, {}, 0, 0});
  table.FinChargement();
  SetIntercepteurCompareString(avant);
  if (avant) avant->_Release();
  EXPECT_EQ(table.Index.GetNumeros(), (std::vector<uint32_t>{3, 1, 2}));
}

// The bulk build by sort keys and the one-by-one insertion by the collation
// refuse the same articles with the same hook and give the same order and the
// same look-ups, whatever interrupts the load.
TEST(IndexComparaison, ChargementEnBlocDeTextesCommeUnParUn) {
  std::mt19937 alea(2024);
  const std::vector<String> difficiles = NomsDifficiles();
  std::vector<String> melanges = difficiles;
  std::shuffle(melanges.begin(), melanges.end(), alea);
  std::vector<String> auHasard = NomsAuHasard(alea, 2500);
  // The tricky names again and again, as first names and cities recur in a
  // school: past a few hundred articles their keys are served from the ones
  // already computed.
  std::vector<String> repetes;
  for (int tour = 0; tour < 12; ++tour) repetes.insert(repetes.end(), difficiles.begin(), difficiles.end());
  std::shuffle(repetes.begin(), repetes.end(), alea);
  const struct {
    const char* Nom;
    std::vector<String> Noms;
  } cas[] = {
      {"vide", {}},
      {"un seul", {u"Zoé"}},
      {"casse et accents", {u"élève", u"Élève", u"ELEVE", u"eleve", u"élevé"}},
      {"en ordre", {u"", u"Anaïs", u"Béatrice", u"Chloé", u"Denis", u"Élodie", u"Fanny"}},
      {"en ordre puis non", {u"Anaïs", u"Béatrice", u"Chloé", u"béatrice", u"Bob", u"CHLOÉ", u"Zoé", u"Anais"}},
      {"vides", {u"", u"", u"\u200B", u"", u"a"}},
      {"difficiles", difficiles},
      {"mélangés", melanges},
      {"au hasard", auHasard},
      {"difficiles répétés", repetes},
      {"même début",
       {u"Nom de famille 10", u"Nom de famille 9", u"Nom de famille 1", u"nom de famille 10", u"Nom de famille",
        u"Nom de famille 100", u"Nom de Famille 9", u"Nom de famille 1 ", u"Nom de famille 11"}},
  };
  for (const auto& k : cas) {
    // Second fields split some equal names, never the first two.
    std::vector<TypePersonne> personnes;
    for (size_t n = 0; n < k.Noms.size(); ++n)
      personnes.push_back({k.Noms[n], n > 1 && n % 3 == 0 ? String(u"Jean") : String(u"jeàn"), int32_t(n % 4) - 1, 0});
    ComparerChargementsDeTous<TTablePersonnes>(
        k.Nom, personnes, {{u"Nom"}, {u"!Nom"}, {u"Nom", u"Prenom"}, {u"Nom^", u"Rang"}, {u"Rang", u"!Nom"}});
  }
}


// Records changed again and again in a unique index of several fields, on
// tricky texts: whether the first key field stays (a first name changed, a
// surname rewritten with another case) or not, inside transactions kept or
// undone, the index stays in the comparer's order with every record found,
// and a change onto another record's key is refused.
TEST(IndexComparaison, ModificationsGardantOuNonLePremierChamp) {
  std::mt19937 alea(4242);
  std::vector<String> noms = NomsDifficiles();
  for (const String& n : NomsAuHasard(alea, 40)) noms.push_back(n);
  // A few surnames shared by many, as in a school.
  for (int32_t i = 0; i < 60; ++i) noms.push_back(i % 2 ? u"Nom de famille" : u"Dupont");
  const std::vector<String> prenoms = NomsAuHasard(alea, 30);
  const auto autreCasse = [](const String& ANom) {
    String r = AnsiUpperCase(ANom);
    return r == ANom ? AnsiLowerCase(ANom) : r;
  };
  for (const std::vector<String>& champs :
       {std::vector<String>{u"Nom", u"Prenom"}, {u"Nom^", u"!Prenom"}, {u"!Nom", u"Prenom", u"Rang"},
        {u"Rang", u"Nom"}}) {
    SCOPED_TRACE(U8(champs[0]) + " " + U8(champs[1]));
    TTablePersonnes table(champs);
    const auto comparateur = TComparateurChamps::CreerDepuisChamps(champs, table.GetInfosChamps());
    for (size_t i = 0; i < noms.size(); ++i)
      table.Ajouter(TypePersonne{noms[i], prenoms[alea() % prenoms.size()], int32_t(alea() % 3), 0});
    const auto verifier = [&](int32_t APas) {
      const std::vector<uint32_t> ordre = table.Index.GetNumeros();
      ASSERT_EQ(ordre.size(), size_t(table.NbArticles())) << "step " << APas;
      for (size_t i = 1; i < ordre.size(); ++i)
        ASSERT_LT(comparateur->ComparerArticles(&table.Donnees(ordre[i - 1]), &table.Donnees(ordre[i])), 0)
            << "step " << APas << ": " << U8(table.Donnees(ordre[i - 1]).Nom) << " / "
            << U8(table.Donnees(ordre[i]).Nom);
    };
    ASSERT_NO_FATAL_FAILURE(verifier(-1));
    const std::vector<uint32_t> numeros = table.GetNumeros();
    for (int32_t pas = 0; pas < 600; ++pas) {
      const uint32_t n = numeros[alea() % numeros.size()];
      TypePersonne p = table.Lire(n);
      switch (alea() % 5) {
      case 0: p.Nom = autreCasse(p.Nom); break;
      case 1: p.Nom = noms[alea() % noms.size()]; break;
      case 2: p.Rang = int32_t(alea() % 3); break;
      default: p.Prenom = prenoms[alea() % prenoms.size()]; break;
      }
      // Refused exactly when another record holds the key.
      bool doublon = false;
      for (uint32_t m : numeros)
        if (m != n && comparateur->ComparerArticles(&table.Donnees(m), &p) == 0) doublon = true;
      const bool annuler = alea() % 4 == 0;
      if (annuler) table.DebuterTransaction();
      ASSERT_EQ(table.Modifier(n, p), !doublon) << "step " << pas;
      ASSERT_NO_FATAL_FAILURE(verifier(pas));
      ASSERT_EQ(table.Index.ChercherNumero(table.Donnees(n)), n) << "step " << pas;
      if (annuler) {
        table.AnnulerTransaction();
        ASSERT_NO_FATAL_FAILURE(verifier(pas));
      }
    }
    for (uint32_t n : numeros) ASSERT_EQ(table.Index.ChercherNumero(table.Donnees(n)), n);
  }
}

// Names alike on more bytes of their sort keys than an entry keeps, then told
// apart (or not) by case, accents, ligatures or what follows.
std::vector<String> NomsLongs() {
  const String tete = u"Établissement régional d'enseignement adapté ";
  std::vector<String> noms;
  for (const char16_t* fin : {u"", u"A", u"a", u"À", u"B", u"Ab", u"aB", u"b ", u"œ", u"oe", u"1", u"10", u"2"})
    noms.push_back(tete + fin);
  noms.push_back(AnsiUpperCase(tete) + u"A");
  noms.push_back(u"Etablissement regional d'enseignement adapte A");
  return noms;
}

// Entries compare through the sort keys they keep and read their records
// only where those do not decide: a unique and a non-unique index answer
// exactly as their comparers do (order, refusals, look-ups) after additions,
// changes and deletions, inside transactions kept, and once nested ones are
// undone.
TEST(IndexComparaison, ClesGardeesCommeLeComparateur) {
  std::mt19937 alea(99);
  std::vector<String> noms = NomsDifficiles();
  for (const String& n : NomsLongs()) noms.push_back(n);
  for (const String& n : NomsAuHasard(alea, 40)) noms.push_back(n);
  const std::vector<String> prenoms = NomsAuHasard(alea, 6);
  const auto auHasard = [&] {
    return TypePersonne{noms[alea() % noms.size()], prenoms[alea() % prenoms.size()], int32_t(alea() % 3), 0};
  };
  for (const std::vector<String>& champs :
       {std::vector<String>{u"Nom"}, {u"Nom^"}, {u"!Nom", u"Rang"}, {u"Nom^", u"Prenom"}}) {
    SCOPED_TRACE(U8(champs[0]) + " " + U8(champs.back()));
    TTablePersonnes table(champs);
    const auto unique = TComparateurChamps::CreerDepuisChamps(champs, table.GetInfosChamps());
    const auto secondaire = TComparateurChamps::CreerDepuisChamps({u"Nom^", u"!Rang"}, table.GetInfosChamps());
    const auto egaux = [&](const TComparateurChamps& AComparateur, const TypePersonne& ACle) {
      std::vector<uint32_t> r;
      for (uint32_t m : table.GetNumeros())
        if (AComparateur.ComparerArticles(&table.Donnees(m), &ACle) == 0) r.push_back(m);
      return r;
    };
    const auto verifier = [&](const char* AEtape) {
      SCOPED_TRACE(AEtape);
      const std::vector<uint32_t> ordre = table.Index.GetNumeros();
      ASSERT_EQ(ordre.size(), size_t(table.NbArticles()));
      for (size_t i = 1; i < ordre.size(); ++i)
        ASSERT_LT(unique->ComparerArticles(&table.Donnees(ordre[i - 1]), &table.Donnees(ordre[i])), 0)
            << U8(table.Donnees(ordre[i - 1]).Nom) << " / " << U8(table.Donnees(ordre[i]).Nom);
      const std::vector<uint32_t> ordre2 = table.Secondaire.GetNumeros();
      ASSERT_EQ(ordre2.size(), size_t(table.NbArticles()));
      for (size_t i = 1; i < ordre2.size(); ++i) {
        const int32_t c = secondaire->ComparerArticles(&table.Donnees(ordre2[i - 1]), &table.Donnees(ordre2[i]));
        ASSERT_TRUE(c < 0 || (c == 0 && ordre2[i - 1] < ordre2[i]))
            << U8(table.Donnees(ordre2[i - 1]).Nom) << " / " << U8(table.Donnees(ordre2[i]).Nom);
      }
      // Every record, as it is and written in capitals, and every name with
      // another first name, finds what its comparer finds equal.
      std::vector<TypePersonne> cles;
      for (uint32_t m : table.GetNumeros()) {
        cles.push_back(table.Donnees(m));
        cles.push_back(table.Donnees(m));
        cles.back().Nom = AnsiUpperCase(cles.back().Nom);
      }
      for (const String& nom : noms) cles.push_back(TypePersonne{nom, prenoms[0], 1, 0});
      for (const TypePersonne& cle : cles) {
        ASSERT_EQ(table.Index.ChercherNumeros(cle), egaux(*unique, cle)) << U8(cle.Nom);
        ASSERT_EQ(table.Secondaire.ChercherNumeros(cle), egaux(*secondaire, cle)) << U8(cle.Nom);
      }
    };
    // Refused exactly when the comparer finds another record equal.
    const auto ajouter = [&](const TypePersonne& p) {
      const bool doublon = !egaux(*unique, p).empty();
      const uint32_t n = table.Ajouter(p);
      EXPECT_EQ(n == 0, doublon) << U8(p.Nom);
      return n;
    };
    const auto modifier = [&](uint32_t n, const TypePersonne& p) {
      std::vector<uint32_t> autres = egaux(*unique, p);
      autres.erase(std::remove(autres.begin(), autres.end(), n), autres.end());
      EXPECT_EQ(table.Modifier(n, p), autres.empty()) << U8(table.Donnees(n).Nom) << " -> " << U8(p.Nom);
    };
    const auto changer = [&](int32_t ANombre) {
      for (int32_t k = 0; k < ANombre; ++k) {
        const std::vector<uint32_t> numeros = table.GetNumeros();
        const uint32_t n = numeros[alea() % numeros.size()];
        switch (alea() % 4) {
        case 0: table.SupprimerArticle(n); break;
        case 1: ajouter(auHasard()); break;
        default: modifier(n, auHasard()); break;
        }
      }
    };

    for (size_t i = 0; i < noms.size(); ++i)
      ajouter(TypePersonne{noms[i], prenoms[i % prenoms.size()], int32_t(i % 3), 0});
    ASSERT_NO_FATAL_FAILURE(verifier("added"));

    table.DebuterTransaction();
    changer(40);
    ASSERT_NO_FATAL_FAILURE(verifier("changed in a transaction"));
    table.ValiderTransaction();
    ASSERT_NO_FATAL_FAILURE(verifier("committed"));

    std::vector<std::pair<uint32_t, String>> avant;
    for (uint32_t n : table.GetNumeros()) avant.emplace_back(n, table.Donnees(n).Nom);
    table.DebuterTransaction();
    changer(30);
    table.DebuterTransaction();
    changer(30);
    ASSERT_NO_FATAL_FAILURE(verifier("changed in nested transactions"));
    table.ValiderTransaction();
    table.AnnulerTransaction();
    std::vector<std::pair<uint32_t, String>> apres;
    for (uint32_t n : table.GetNumeros()) apres.emplace_back(n, table.Donnees(n).Nom);
    ASSERT_EQ(apres, avant);
    ASSERT_NO_FATAL_FAILURE(verifier("undone"));
  }
}

} // namespace

}  // namespace IndexComparaisonTest
