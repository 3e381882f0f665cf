/*
 * Checks that a list's column layout (widths, ranks, visibility, sort levels, list-wide values)
 * survives being written to bytes and read into a second item. The round-trip tests set values
 * through Avant(), then call Apres() and assert on the layout it returns, so whatever must be
 * carried over has to be set before that call. The damaged-layout test instead builds property
 * sets by hand and feeds their bytes to a single item.
 */
#include "ui/list/SerialisationColonnes.h"

#include "common/foundation/SauvegardeurTLV.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace SerialisationColonnesTest {

namespace {

// The item's layout written to bytes, then read into a new item, as the
// customisation store does between two sessions.
struct TAllerRetour {
  TPUSerialisationColonnesPossede Ecrit{Nouveau<TPUSerialisationColonnes>(u"Liste")};
  TPUSerialisationColonnesPossede Lu{Nouveau<TPUSerialisationColonnes>(u"Liste")};
  IPersistanceColonnes& Avant() { return *Ecrit->Persistance(); }
  // Writes Ecrit and loads the bytes into Lu. The stream is rewound in between, since writing
  // leaves its position at the end and a read from there would find nothing. The returned
  // reference belongs to Lu and must not outlive this object.
  IPersistanceColonnes& Apres() {
    TBytesStream f;
    Ecrit->EcrirePU(f);
    f.Seek(0, TSeekOrigin::soBeginning);
    Lu->LirePU(f);
    return *Lu->Persistance();
  }
};

TBytes OctetsDe(TProprietes& AProps) {
  TBytesStream f;
  TSauvegardeurTLV::EcrireTLV(&AProps, &f);
  return f.Bytes();
}

// Passes on LirePU's result, which is 0 for a layout that was dropped.
int32_t Lire(TPUSerialisationColonnes& AItem, TBytes AOctets) {
  TBytesStream f(std::move(AOctets));
  return AItem.LirePU(f);
}

} // namespace

TEST(SerialisationColonnes, LargeurSuitLaDensite) {
  TAllerRetour ar;
  ar.Avant().SetDPIMemorise(96);
  ar.Avant().SetTailleEnPX(u"A", 100);
  ar.Avant().SetTailleEnMM(u"A", 250);
  IPersistanceColonnes& p = ar.Apres();
  struct {
    int32_t Dpi;
    bool Trouve;
    int32_t Largeur;
  } cas[] = {{144, true, 150}, {80, true, 83}, {96, true, 100}, {0, false, 0}, {-96, false, 0}};
  // The width scales by target over stored density: 100 * 144 / 96 = 150, and 100 * 80 / 96 = 83.3
  // gives 83. A target of 0 or below is refused, and the width is then set to 0 instead of keeping
  // the -1 put in before the call.
  for (const auto& c : cas) {
    int32_t largeur = -1;
    EXPECT_EQ(p.GetTailleEnPX(u"A", largeur, c.Dpi), c.Trouve) << c.Dpi;
    EXPECT_EQ(largeur, c.Largeur) << c.Dpi;
  }
  int32_t mm = -1;
  EXPECT_TRUE(p.GetTailleEnMM(u"A", mm));
  EXPECT_EQ(mm, 250);
  // A failed read overwrites the caller's 250 with 0.
  EXPECT_FALSE(p.GetTailleEnMM(u"B", mm));
  EXPECT_EQ(mm, 0);

  // A stored width comes from the user's file: a huge one is held at the
  // integer's bound, never wrapped.
  EXPECT_EQ(p.ConvertirTaille(2147483647.0, 144, 1), 2147483647);
  EXPECT_EQ(p.ConvertirTaille(-2147483647.0, 144, 1), -2147483647 - 1);
  // A zero divisor yields 0.
  EXPECT_EQ(p.ConvertirTaille(100, 96, 0), 0);

  // Without a density, or a density of 0, no pixel width.
  for (int32_t dpi : {-1, 0}) {
    // In the -1 pass SetDPIMemorise is not called, so the density is absent; the other pass
    // records an explicit 0. Both must behave alike.
    TRef<TImplPersistanceColonnes> q(Nouveau<TImplPersistanceColonnes>());
    if (dpi == 0) q->SetDPIMemorise(0);
    q->SetTailleEnPX(u"A", 100);
    int32_t largeur = -1;
    EXPECT_FALSE(q->GetTailleEnPX(u"A", largeur, 96)) << dpi;
    EXPECT_EQ(largeur, 0);
  }
}

TEST(SerialisationColonnes, RangsEtVisibilite) {
  TAllerRetour ar;
  IPersistanceColonnes& e = ar.Avant();
  // Two names share rank 2 and differ in case: ordinal order puts B (66) before a (97), where an
  // order ignoring case would give a first.
  e.SetRang(u"a", 2);
  e.SetRang(u"B", 2);
  e.SetRang(u"Zero", 0);
  e.SetRang(u"Negatif", -5);
  e.SetVisible(u"Zero", true);
  e.SetVisible(u"B", false);
  e.SetDisponible(u"a", false);
  e.SetEditable(u"a", true);
  e.SetTailleEnPX(u"SansRang", 10);
  IPersistanceColonnes& p = ar.Apres();
  // Rank 0, negative or absent counts as 1; equal ranks by ordinal name.
  EXPECT_EQ(p.ListeColonnesParRang(), (std::vector<String>{u"Negatif", u"SansRang", u"Zero", u"B", u"a"}));
  // A column with no recorded visibility is left out, just like B, which is recorded as hidden.
  EXPECT_EQ(p.ColonnesVisibles(), (std::vector<String>{u"Zero"}));

  bool disponible = true, editable = false;
  EXPECT_TRUE(p.GetDisponible(u"a", disponible));
  EXPECT_FALSE(disponible);
  EXPECT_TRUE(p.GetEditable(u"a", editable));
  EXPECT_TRUE(editable);
  // GetVisible leaves the caller's value when nothing is recorded,
  // EstColonneVisible gives False.
  bool visible = true;
  EXPECT_FALSE(p.GetVisible(u"a", visible));
  EXPECT_TRUE(visible);
  EXPECT_FALSE(p.EstColonneVisible(u"a", visible));
  EXPECT_FALSE(visible);
  int32_t rang = 7;
  EXPECT_FALSE(p.GetRang(u"Inconnue", rang));
  // Unlike the width getters, GetRang leaves the caller's value alone when it finds nothing.
  EXPECT_EQ(rang, 7);

  EXPECT_TRUE(p.ColonneExiste(u"SansRang"));
  p.SupprimerTailles(u"SansRang");
  int32_t largeur = 0;
  EXPECT_FALSE(p.GetTailleEnPX(u"SansRang", largeur, 96));
  p.SupprimerColonnes({u"a", u"B"});
  EXPECT_FALSE(p.ColonneExiste(u"a"));
  EXPECT_EQ(p.ListeColonnesParRang(), (std::vector<String>{u"Negatif", u"SansRang", u"Zero"}));
}

TEST(SerialisationColonnes, UnNiveauDeTriParColonne) {
  TAllerRetour ar;
  IPersistanceColonnes& e = ar.Avant();
  e.SetTri(u"B", true, 1, true, -1);
  e.SetTri(u"C", true, 2, true, 1);
  e.SetTri(u"A", true, 1, true, 1);  // takes level 1 from B
  e.SetTri(u"C", true, 2, false, 1);  // no direction: the old one stays
  e.SetTri(u"D", true, 3, true, 0);
  IPersistanceColonnes& p = ar.Apres();

  int32_t niveau = 0;
  bool avecSens = true;
  int8_t sens = 0;
  // Losing level 1 to A costs B its direction as well as its level.
  EXPECT_FALSE(p.GetTri(u"B", niveau, avecSens, sens));
  EXPECT_FALSE(avecSens);
  auto& lu = ar.Lu;
  TImplPersistanceColonnes& impl = static_cast<TImplPersistanceColonnes&>(*lu->Persistance());
  // Looks at the stored properties directly, because GetTri alone could not tell a deleted
  // direction from one left behind without a level. The cast relies on the item's layout being a
  // TImplPersistanceColonnes.
  EXPECT_FALSE(impl.Proprietes().ProprieteExiste(u"Colonne_B.SensTri"));
  ASSERT_TRUE(p.GetTri(u"A", niveau, avecSens, sens));
  EXPECT_EQ(niveau, 1);
  EXPECT_TRUE(avecSens);
  EXPECT_EQ(sens, 1);
  ASSERT_TRUE(p.GetTri(u"C", niveau, avecSens, sens));
  EXPECT_EQ(niveau, 2);
  EXPECT_EQ(sens, 1);
  // 5 is not a direction, so finding it unchanged afterwards proves that GetTri did not write to
  // sens.
  sens = 5;
  ASSERT_TRUE(p.GetTri(u"D", niveau, avecSens, sens));
  EXPECT_FALSE(avecSens);  // a recorded 0 is no direction
  EXPECT_EQ(sens, 5);

  String nom;
  p.GetColonneTriee(nom, 2);
  EXPECT_EQ(nom, u"C");
  // A, C and D hold levels 1, 3 and 2 between them in the order 1, 2, 3, which leaves B as the one
  // column without a level.
  p.GetColonneTriee(nom, 0);
  EXPECT_EQ(nom, u"B");  // no level counts as 0
  EXPECT_TRUE(p.GetSensTriNiveau(1, sens));
  EXPECT_EQ(sens, 1);
  EXPECT_FALSE(p.GetSensTriNiveau(9, sens));
  // Clearing the level through SetTri must also delete the stored direction.
  p.SetTri(u"A", false, 0, false, 0);
  EXPECT_FALSE(p.GetTri(u"A", niveau, avecSens, sens));
  EXPECT_FALSE(impl.Proprietes().ProprieteExiste(u"Colonne_A.SensTri"));
}

TEST(SerialisationColonnes, ValeursDeLaListe) {
  TAllerRetour ar;
  EXPECT_TRUE(ar.Avant().EstVide());
  ar.Avant().SetDPIMemorise(96);
  EXPECT_FALSE(ar.Avant().EstVide());
  int32_t cumul = -1, nombre = -1, courant = -1;
  EXPECT_FALSE(ar.Avant().GetCumul(cumul));
  EXPECT_FALSE(ar.Avant().GetNiveaux(nombre, courant));
  // With no levels recorded, the count is reset from -1 to 0.
  EXPECT_EQ(nombre, 0);
  ar.Avant().SetCumul(2);
  ar.Avant().SetNiveaux(3, 1);
  IPersistanceColonnes& p = ar.Apres();
  EXPECT_TRUE(p.GetCumul(cumul));
  EXPECT_EQ(cumul, 2);
  EXPECT_TRUE(p.GetNiveaux(nombre, courant));
  EXPECT_EQ(nombre, 3);
  EXPECT_EQ(courant, 1);
  ar.Lu->ReinitialiserPU();
  // p still refers to the layout read earlier, so the reset has to empty that object in place.
  EXPECT_TRUE(p.EstVide());
}

// A user's stored file must not stop a screen from opening: a damaged
// layout, or one holding a value of another type, is dropped whole.
TEST(SerialisationColonnes, DispositionAbimeeIgnoree) {
  TProprietes bonne;
  bonne.Affecter(u"DPIMemorise", int32_t(96));
  bonne.Affecter(u"Colonne_A.Rang", int32_t(2));
  bonne.Affecter(u"Colonne_A.Commentaire", TypeValeurProp(u"gardé"));
  bonne.Affecter(u"Autre", TypeValeurProp(u"gardé"));
  const TBytes octets = OctetsDe(bonne);

  TPUSerialisationColonnesPossede item(Nouveau<TPUSerialisationColonnes>(u"Liste"));
  Lire(*item, octets);
  int32_t rang = 0;
  EXPECT_TRUE(item->Persistance()->GetRang(u"A", rang));
  // Keys the layout does not define come back as they were.
  TBytesStream f;
  item->EcrirePU(f);
  // Comparing bytes is stricter than comparing values: the unknown keys must keep their type and
  // their position too.
  EXPECT_EQ(f.Bytes(), octets);

  TProprietes mauvaisType;
  mauvaisType.Affecter(u"Colonne_A.Visible", int32_t(1));
  TProprietes colonneNonGroupe;
  // A plain boolean sits where the layout expects the column's group of properties.
  colonneNonGroupe.Affecter(u"Colonne_A", TypeValeurProp(true));
  TProprietes densiteTexte;
  densiteTexte.Affecter(u"DPIMemorise", TypeValeurProp(u"96"));
  const TBytes tronque(octets.begin(), octets.end() - 3);
  for (const TBytes& abimee : {OctetsDe(mauvaisType), OctetsDe(colonneNonGroupe), OctetsDe(densiteTexte), tronque}) {
    // The good layout is loaded again before each damaged one, so an empty result shows that the
    // failed read discarded the earlier content as well.
    Lire(*item, octets);
    EXPECT_EQ(Lire(*item, abimee), 0);
    EXPECT_TRUE(item->Persistance()->EstVide());
    EXPECT_NO_THROW(item->Persistance()->ListeColonnesParRang());
  }
}

TEST(SerialisationColonnes, Instanciateur) {
  TRef<IInstanciateurPU> i(Nouveau<TInstanciateurPUSerialisationColonnes>());
  // The caller owns the created item, hence the releasing pointer.
  std::unique_ptr<TPersonnalisationUtilisateur, TLibereurObjet> pu(i->CreerPU(u"Eleves"));
  ASSERT_TRUE(Est<TPUSerialisationColonnes>(pu.get()));
  EXPECT_EQ(pu->GetNom(), u"Eleves");
}

} // namespace SerialisationColonnesTest
