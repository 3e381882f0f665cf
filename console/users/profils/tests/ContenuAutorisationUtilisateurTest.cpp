// The rights list of the selected profiles on a shown check list, over a
// user base whose profile service is the controller's own (rights written
// through the rights manager): the lines of a category, the aggregated
// states, ticks given to every selected profile with their sub-rights and
// rights along, the work-group right that must stay, and which lines a
// session may change.
#include "console/users/profils/ContenuAutorisationUtilisateur.h"

#include "common/foundation/InformationApplication.h"
#include "ui/listframework/tests/EssaiContenuTypee.h"
#include "console/users/profils/tests/ProfilsEssai.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace QuorlinTest::ContenuAutorisationUtilisateurTest {

using namespace Quorlin;
using EC = TypeEtatCoche;
using GA = TypeGenreAutorisation;
using O = TypeOptionListeSelec;
using C = TypeOptionCliquabiliteLigne;

// Only the application kind varies; the other values are fixed. The content under test receives
// the result, which lets a test compare a single-user application with the default one.
TRef<IInformationApplication> Application(TypeGenreApplicationQuorlin AGenre) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, AGenre, TypeVersion{2026, 1, 5}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, 0));
}

// Joins a shown list to a user base with its rights manager. A test creates profiles with Profil,
// shows one category with Ouvrir, finds lines by their text and clicks them with Basculer.
// DroitsDe then reads the rights back from the manager and not from the list, so a tick that was
// only drawn would be noticed.
class ContenuAutorisations : public TEssaiContenuTypee<TContenuAutorisationUtilisateur>,
                             public ProfilsEssai::TBaseProfilsEssai {
protected:
  // Creates the profile, then records exactly the rights given through the rights manager. The
  // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  uint32_t Profil(const String& ANom, GA AGenre, std::initializer_list<int> ADroits) {
    const uint32_t p = B.NouveauGroupe(ANom, AGenre);
    EnsembleDroitsFonctionnels d;
    for (int n : ADroits) d.set(size_t(n));
    EXPECT_TRUE(Droits->EnregistrerDroitsGroupe(p, RecordDeEnsembleDroitsFonctionnels(d)));
    return p;
  }
  // The rights come out in ascending order whatever order they were given in, so the expected
  // vectors must be written in ascending order too.
  std::vector<int> DroitsDe(uint32_t AProfil) {
    std::vector<int> r;
    const EnsembleDroitsFonctionnels d = Droits->EnsembleDroitsGroupe(AProfil);
    for (int n = 0; n < 256; ++n)
      if (d.test(size_t(n))) r.push_back(n);
    return r;
  }
  // The category of the kind's list, for these profiles.
  void Ouvrir(std::vector<uint32_t> AProfils, TypeGenreSection AGenre, uint8_t ASection, bool ASuper = false,
              TypeGenreApplicationQuorlin AApplication = TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva) {
    // The list must let go of the former content first, because the assignment below destroys it.
    // This is what lets a test call Ouvrir several times.
    if (FContenu) FListe->DetacherContenu();
    FContenu = std::make_unique<TContenuAutorisationUtilisateur>(Application(AApplication).Get(), ASuper);
    FContenu->SetContexte(Gestion.Get(), Droits.Get(), AProfils, ASuper);
    // The number is a row of that kind's own list, so it only has a meaning together with the
    // kind: "Compétences" is row 12 for modification and row 8 for consultation.
    switch (AGenre) {
      case TypeGenreSection::Administration: FContenu->SetSectionAdministration(ASection); break;
      case TypeGenreSection::Modification: FContenu->SetSectionModification(ASection); break;
      case TypeGenreSection::Consultation: FContenu->SetSectionConsultation(ASection); break;
    }
    FListe->DefinirColonnes({0}, {200}, {});
    FListe->SetNombreLignesFixes(1);
    Lier({O::cSelecAvecMultiSelection, O::cSelecAvecCheck});
  }
  // Returns the first line with this text. A text that is not found fails the test and names the
  // missing line, which points to a wrong category or label before any later check does.
  int32_t Rang(const String& ATexte) {
    for (int32_t e = 0; e < FContenu->GetTableAff()->NombreRangs(); ++e)
      if (FContenu->GetTexteCellule(FListe, 0, e) == ATexte) return e;
    ADD_FAILURE() << "pas de ligne " << U8(ATexte);
    return -1;
  }
  // Gives a copy of the line as it is now; after a click it has to be read again, as Etat does at
  // each call.
  TypeContenuLigne Ligne(const String& ATexte) {
    TypeContenuLigne l;
    FContenu->LireLigneDeRang(Rang(ATexte), l);
    return l;
  }
  EC Etat(const String& ATexte) { return TContenuSelecBalaise::GetEtatSelectionLigne(Ligne(ATexte)); }
  std::vector<String> Textes() {
    std::vector<String> r;
    for (int32_t e = 0; e < FContenu->GetTableAff()->NombreRangs(); ++e)
      r.push_back(FContenu->GetTexteCellule(FListe, 0, e));
    return r;
  }
  // A click on the line's check.
  void Basculer(const String& ATexte) { FListe->BasculerElement(Rang(ATexte), 0); }
};

TEST_F(ContenuAutorisations, LesLignesDUneCategorieEtLeurArbre) {
  // Right 21 is "Créer des salles" and 36 is the reservation request. "Modifier des salles" is not
  // among them, hence one ticked and one unticked line at the end of this part.
  const uint32_t p = Profil(u"Secrétariat", GA::GA_Modif, {21, 36});
  Ouvrir({p}, TypeGenreSection::Modification, 7);
  EXPECT_EQ(FContenu->GetTitreColonne(FListe, 0, {}), u"Salles");
  ASSERT_EQ(Textes().size(), 10u);
  const TypeContenuLigne entete = Ligne(u"Gérer les salles dans les cours");
  EXPECT_EQ(entete.GenreLigne, cGenreLigneEnteteDroits);
  EXPECT_EQ(entete.Indentation, 0);
  const TypeContenuLigne droit = Ligne(u"Faire des demandes de réservation pour les salles auxquelles ils n'ont pas accès");
  EXPECT_EQ(droit.GenreLigne, cGenreLigneDroit);
  EXPECT_EQ(droit.Indentation, 1);
  const TypeContenuLigne sousDroit = Ligne(u"Même si les salles sont occupées");
  EXPECT_EQ(sousDroit.GenreLigne, cGenreLigneSousDroit);
  EXPECT_EQ(sousDroit.Indentation, 2);
  // The tree is not only a matter of indentation: a sub-right carries the reference number of the
  // right it hangs from, here the reservation request.
  EXPECT_EQ(sousDroit.ComplementRef, droit.NumeroRef);
  EXPECT_EQ(Etat(u"Créer des salles"), EC::cEtatCoche);
  EXPECT_EQ(Etat(u"Modifier des salles"), EC::cEtatDecoche);

  // The teachers' category of an administration profile has no password
  // reset line; a modification profile's has.
  const uint32_t a = Profil(u"Direction", GA::GA_Admin, {});
  Ouvrir({a}, TypeGenreSection::Administration, 4);
  EXPECT_EQ(Textes().size(), 7u);
  Ouvrir({p}, TypeGenreSection::Modification, 4);
  EXPECT_EQ(Textes().size(), 8u);
  // Rank 4 is where the two lists part: the administration list has no such line and goes straight
  // on to the next right.
  EXPECT_EQ(Textes()[4], u"Réinitialiser les mots de passe des enseignants");
}

TEST_F(ContenuAutorisations, UnEtatMixteCocheDonneATousPuisRetireATous) {
  // Only the first profile holds 21, which makes the line mixed. Both hold 62, which belongs to
  // another category and must come through each click untouched.
  const uint32_t p1 = Profil(u"Vie scolaire", GA::GA_Modif, {21, 62});
  const uint32_t p2 = Profil(u"Scolarité", GA::GA_Modif, {62});
  Ouvrir({p1, p2}, TypeGenreSection::Modification, 7);
  EXPECT_EQ(Etat(u"Créer des salles"), EC::cEtatMixte);
  // The mixed line takes one or two clicks to be ticked.
  for (int i = 0; i < 2 && Etat(u"Créer des salles") != EC::cEtatCoche; ++i) Basculer(u"Créer des salles");
  // The tick adds what is missing and leaves the rest: {21, 62} stays as it is and {62} becomes
  // {21, 62}.
  EXPECT_EQ(DroitsDe(p1), (std::vector<int>{21, 62}));
  EXPECT_EQ(DroitsDe(p2), (std::vector<int>{21, 62}));
  EXPECT_EQ(Etat(u"Créer des salles"), EC::cEtatCoche) << "read again from the profiles";
  // From the ticked state one click takes 21 from both, including the first profile, which held it
  // at the start: the earlier difference between the profiles is not restored.
  Basculer(u"Créer des salles");
  EXPECT_EQ(DroitsDe(p1), (std::vector<int>{62}));
  EXPECT_EQ(DroitsDe(p2), (std::vector<int>{62}));
  EXPECT_EQ(Etat(u"Créer des salles"), EC::cEtatDecoche);
}

TEST_F(ContenuAutorisations, SousDroitsEtDroitsParents) {
  // 36 is the reservation request, 37 its sub-right for occupied rooms, and 62 lies outside this
  // category. The first click goes from {36, 37, 62} to {62}, the second back again, each on a
  // single line.
  const uint32_t p = Profil(u"Accueil", GA::GA_Modif, {36, 37, 62});
  Ouvrir({p}, TypeGenreSection::Modification, 7);
  Basculer(u"Faire des demandes de réservation pour les salles auxquelles ils n'ont pas accès");
  EXPECT_EQ(DroitsDe(p), (std::vector<int>{62})) << "the sub-right goes with its right";
  Basculer(u"Même si les salles sont occupées");
  EXPECT_EQ(DroitsDe(p), (std::vector<int>{36, 37, 62})) << "the sub-right brings its right";
  // The same rights under "Cours et gestion des salles".
  Ouvrir({p}, TypeGenreSection::Modification, 8);
  EXPECT_EQ(Etat(u"Même si les salles sont occupées"), EC::cEtatCoche);
}

TEST_F(ContenuAutorisations, UnDroitDeGroupeDeTravailResteAuMoins) {
  // 62 is "Accéder aux ruvuveres" and 69 "Accéder à la notation". Without 62 the second profile
  // would have no work-group right left, so the removal is refused for the whole selection, even
  // for the first profile, which still has 69.
  const uint32_t p1 = Profil(u"Un", GA::GA_Modif, {62, 69});
  const uint32_t p2 = Profil(u"Deux", GA::GA_Modif, {62});
  Ouvrir({p1, p2}, TypeGenreSection::Modification, 0);
  Basculer(u"Accéder aux ruvuveres");
  EXPECT_EQ(DroitsDe(p1), (std::vector<int>{62, 69})) << "no other right held by all";
  EXPECT_EQ(DroitsDe(p2), (std::vector<int>{62}));
  EXPECT_EQ(Etat(u"Accéder aux ruvuveres"), EC::cEtatCoche) << "the refreshed line ticked again";
  // Once another is held by all, it may go.
  for (int i = 0; i < 2 && Etat(u"Accéder à la notation") != EC::cEtatCoche; ++i) Basculer(u"Accéder à la notation");
  // Both profiles now hold 69, so the same click as before is accepted and takes 62 from both.
  Basculer(u"Accéder aux ruvuveres");
  EXPECT_EQ(DroitsDe(p1), (std::vector<int>{69}));
  EXPECT_EQ(DroitsDe(p2), (std::vector<int>{69}));
}

TEST_F(ContenuAutorisations, LesLignesQueLaSessionPeutChanger) {
  // Affecte assigns a user to the profile, Super opens the list as a super administrator, and
  // Changeable is the expected answer.
  struct Cas {
    const char* Nom;
    GA Genre;
    bool Affecte;
    bool Super;
    TypeGenreSection Section;
    uint8_t Numero;
    const char16_t* Ligne;
    bool Changeable;
  };
  // Neighbouring cases differ by little, so that each shows one rule: "Créer des salles" is open,
  // closes once the profile has assigned users, and opens again for a super administrator.
  const Cas cas[] = {
      {"administration: figée", GA::GA_Admin, false, true, TypeGenreSection::Administration, 1,
       u"Utiliser le Service web", false},
      {"sauf le mot de passe pour un super-administrateur", GA::GA_Admin, false, true,
       TypeGenreSection::Administration, 1, u"Modifier les mots de passe des utilisateurs", true},
      {"pas pour un autre", GA::GA_Admin, false, false, TypeGenreSection::Administration, 1,
       u"Modifier les mots de passe des utilisateurs", false},
      {"modification sans affectés", GA::GA_Modif, false, false, TypeGenreSection::Modification, 7,
       u"Créer des salles", true},
      {"modification avec affectés", GA::GA_Modif, true, false, TypeGenreSection::Modification, 7,
       u"Créer des salles", false},
      {"avec affectés pour un super-administrateur", GA::GA_Modif, true, true, TypeGenreSection::Modification, 7,
       u"Créer des salles", true},
      {"horaires d'enseignants sans consultation des enseignants", GA::GA_Consult, false, false,
       TypeGenreSection::Consultation, 6, u"Consulter les coûts horaires des enseignants", false},
      {"les autres horaires", GA::GA_Consult, false, false, TypeGenreSection::Consultation, 6,
       u"Consulter les coûts horaires des salles", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The cases share one base, and naming each profile after its case keeps the names distinct.
    // Each holds only 62 and not 100, the consultation of teachers, which is why the teachers'
    // hourly costs are closed in the consultation cases while those of the rooms are open.
    const uint32_t p = Profil(Utf8VersChaine(c.Nom), c.Genre, {62});
    if (c.Affecte) Affecter(p);
    Ouvrir({p}, c.Section, c.Numero, c.Super);
    const TypeContenuLigne l = Ligne(c.Ligne);
    // Two options can close a line, an imposed selection or a line that cannot be selected; a line
    // is changeable only when it has neither.
    EXPECT_EQ(!l.A(C::cSelectionImposee) && !l.A(C::cNonSelectionnable), c.Changeable);
    // A fixed line stays as it is when clicked.
    const std::vector<int> avant = DroitsDe(p);
    if (!c.Changeable) {
      Basculer(c.Ligne);
      EXPECT_EQ(DroitsDe(p), avant);
    }
  }
}

TEST_F(ContenuAutorisations, HorairesDEnseignantsEtBaseLocaleDisentPourquoi) {
  // This profile lacks right 100, the consultation of teachers, so the line is closed and its hint
  // names the category where that right is given.
  const uint32_t p = Profil(u"Consultation", GA::GA_Consult, {62});
  Ouvrir({p}, TypeGenreSection::Consultation, 6);
  EXPECT_EQ(FContenu->HintForceLigne(Ligne(u"Consulter les services des enseignants")),
            u"Vous ne pouvez autoriser ce droit sans autoriser la consultation des enseignants dans la catégorie "
            u"Enseignants");
  // With the consultation of teachers, the lines open, and the consultation
  // taken away takes them along.
  const uint32_t q = Profil(u"Consultation enseignants", GA::GA_Consult, {62, 100, 51, 66, 76});
  Ouvrir({q}, TypeGenreSection::Consultation, 6);
  EXPECT_FALSE(Ligne(u"Consulter les services des enseignants").A(C::cSelectionImposee));
  EXPECT_EQ(FContenu->HintForceLigne(Ligne(u"Consulter les services des enseignants")), u"");
  Ouvrir({q}, TypeGenreSection::Consultation, 2);
  // Unticking 100 in the teachers' category also takes 51, 66 and 76, which belong with it, so
  // {51, 62, 66, 76, 100} is left with {62}.
  Basculer(u"Consulter les enseignants (liste, emplois du temps...)");
  EXPECT_EQ(DroitsDe(q), (std::vector<int>{62}));

  // The local base right means nothing to a single-user application.
  const uint32_t m = Profil(u"Modif", GA::GA_Modif, {62});
  // The session is a super administrator's in both openings and the profile is the same, so the
  // application kind alone accounts for the line being closed here and open below.
  Ouvrir({m}, TypeGenreSection::Modification, 1, true, TypeGenreApplicationQuorlin::GAQ_Monoposte);
  const TypeContenuLigne l = Ligne(u"Autoriser la consultation d'une base enregistrée sur le poste");
  EXPECT_TRUE(l.A(C::cNonSelectionnable));
  EXPECT_EQ(FContenu->HintForceLigne(l), u"Ce droit ne s'applique pas sur Varnelle Monoposte");
  Ouvrir({m}, TypeGenreSection::Modification, 1, true);
  EXPECT_FALSE(Ligne(u"Autoriser la consultation d'une base enregistrée sur le poste").A(C::cNonSelectionnable));
}

} // namespace QuorlinTest::ContenuAutorisationUtilisateurTest
