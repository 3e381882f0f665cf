/*
 * Turns the typed text into one grid row. Parser builds an object for the single call, and
 * Executer puts the text in comparable form, reads it as a value too, then walks the cells once,
 * gathering candidates in FMatches through AjouterMatch and ComparerTexte. When none of them
 * weighs 4, a second walk looks at the texts alone; when there is still no candidate, the last
 * comparable row passed serves as the fallback. A final loop sets the candidates against each
 * other, by distance first and by weight after.
 */
#include "ui/listvalues/ParseurListe.h"

#include "common/foundation/DateFormat.h"
#include "common/foundation/Times.h"
#include "foundation/Chaine.h"

#include <cmath>

namespace Quorlin {

namespace {

// How the search and the cells' texts are compared: lower case (the
// user's locale), without accents.
String TexteRechercheParseur(StringView ATexte) { return SupprimerAccents(AnsiLowerCase(ATexte)); }

// Dates are left out because a date column is compared with the day from DateCibleParseur, not
// with the value read from the text.
bool EstValeurParseur(TypeDrawCell AType) {
  return AType == TypeDrawCell::dwNombre || AType == TypeDrawCell::dwTime || AType == TypeDrawCell::dwDuree ||
         AType == TypeDrawCell::dwValTexte;
}

// The day the typed text names in a date column: what the text leaves out
// comes from the first dated cell (today without one); 0 when the text
// names no day or no real one.
TDateTime DateCibleParseur(const String& ARecherche, const std::vector<TypeInfosCell>& ACellules) {
  uint16_t annee = 0, mois = 0, jour = 0;
  if (!DecoderDatePartielle(ARecherche, annee, mois, jour)) return 0;
  TDateTime reference = UtcMsVersDateTime(MaintenantUtcMs(), false);
  for (const TypeInfosCell& c : ACellules)
    if (c.FDrawCell == TypeDrawCell::dwDate && c.FValue > 0) {
      reference = c.FValue;
      break;
    }
  const TypeDateDecomposee parts = DecomposerDate(reference);
  // Only the year and the month are completed; the day is taken from the text as it is.
  const int32_t a = annee ? annee : parts.Annee, m = mois ? mois : parts.Mois;
  if (a < 1 || a > 9999 || m < 1 || m > 12) return 0;
  const TDateTime date = ComposerDate(a, m, jour);
  // Decomposing the composed date again rejects a day its month does not have: a 31 completed with
  // April 2024 cannot come back as 31/4/2024, so the result is 0.
  const TypeDateDecomposee verifiee = DecomposerDate(date);
  return verifiee.Annee == a && verifiee.Mois == m && verifiee.Jour == jour ? date : 0;
}

} // namespace

TMatchParse TParseurListe::Parser(const String& AChaine, const std::vector<TypeInfosCell>& ACellules,
                                  TypeDrawCell ATypeColonne) {
  TParseurListe parseur(ACellules.size());
  return parseur.Executer(AChaine, ACellules, ATypeColonne);
}

void TParseurListe::AjouterMatch(TypeMethodeParseur AMethode, uint8_t APonderation, int32_t AIndex,
                                 TypeDrawCell ATypeCell, double ADistance, int32_t AProfondeur, bool AAvant) {
  TMatchParse m;
  m.Methode = AMethode;
  m.Ponderation = APonderation;
  m.Index = AIndex;
  m.TypeCell = ATypeCell;
  m.Distance = std::fabs(ADistance);
  m.Profondeur = AProfondeur;
  m.Avant = AAvant;
  // With "mas" searched, "martin" differs at character 3 by 1 and sorts before the search, so a
  // second "martin" replaces the first. "mata", also 1 away, then replaces that one and, sorting
  // after the search, gives way to no later tie.
  for (TMatchParse& ancien : FMatches) {
    if (ancien.Methode != AMethode) continue;
    // Deeper, else nearer, else later unless the former one sorts after
    // the search.
    if (ancien.Profondeur < m.Profondeur || (ancien.Profondeur == m.Profondeur && m.Distance < ancien.Distance) ||
        (ancien.Profondeur == m.Profondeur && m.Distance == ancien.Distance && !ancien.Avant)) {
      // The method's first weight is kept; row, distance, depth and side come from the new
      // candidate.
      m.Ponderation = ancien.Ponderation;
      ancien = m;
    }
    return;
  }
  FMatches.push_back(m);
}

bool TParseurListe::ComparerTexte(int32_t AIndex, TypeDrawCell ATypeCell, const String& ATexteCellule,
                                  const String& ARecherche, uint8_t APonderation, bool AAvecOrd) {
  // Every text starts with an empty one, so an empty search would otherwise match the first cell
  // met.
  if (ARecherche.empty() || ATexteCellule.empty()) return false;
  if (ATexteCellule.starts_with(ARecherche)) {
    AjouterMatch(TypeMethodeParseur::apStartsWith, 4, AIndex, ATypeCell, 0, 0, false);
    return true;
  }
  if (!AAvecOrd) return false;
  // For "dupond", the cell "dupont" differs at character 6 by 16 (116 - 100), which gives depth 6
  // with AAvant true. A cell that ends before any difference, such as "dup", leaves no candidate.
  for (size_t p = 0; p < ATexteCellule.size() && p < ARecherche.size(); ++p)
    if (ATexteCellule[p] != ARecherche[p]) {
      AjouterMatch(TypeMethodeParseur::apOrd, APonderation, AIndex, ATypeCell,
                   double(ATexteCellule[p]) - double(ARecherche[p]), int32_t(p + 1), ARecherche[p] < ATexteCellule[p]);
      break;
    }
  return false;
}

// Executer asks for weight 4 to know whether the text pass is needed; a near miss found with that
// weight makes it needless too.
bool TParseurListe::AvecPoids(uint8_t APonderation) const {
  for (const TMatchParse& m : FMatches)
    if (m.Ponderation == APonderation) return true;
  return false;
}

TMatchParse TParseurListe::Executer(const String& AChaine, const std::vector<TypeInfosCell>& ACellules,
                                    TypeDrawCell ATypeColonne) {
  TMatchParse resultat;
  String recherche = TexteRechercheParseur(AChaine);
  // Cut before the text is read as a value or compared, so a longer entry matches on its first 20
  // characters alone.
  if (recherche.size() > 20) recherche.resize(20);
  TypeInfosCell cherche;
  cherche.CreateDepuisTexte(recherche);
  const TDateTime cible = ATypeColonne == TypeDrawCell::dwDate ? DateCibleParseur(recherche, ACellules) : 0;
  const bool chercheValeur = EstValeurParseur(cherche.FDrawCell);

  // Row of the last cell passed that can stand in when nothing matches; -1 until there is one.
  int32_t dernierMemeGenre = -1;
  for (const TypeInfosCell& cellule : ACellules) {
    const int32_t ligne = cellule.FCellPos.Y;
    const TypeDrawCell genre = cellule.FDrawCell;
    bool arret = false;
    switch (ATypeColonne) {
    case TypeDrawCell::dwNombre:
    case TypeDrawCell::dwTime:
    case TypeDrawCell::dwDuree:
      if (cellule.FValue == cherche.FValue) {
        AjouterMatch(TypeMethodeParseur::apValeur, 4, ligne, genre, 0, 0, false);
        arret = true;
      } else if (cellule.FValue > cherche.FValue) {
        if (FMatches.empty())
          AjouterMatch(TypeMethodeParseur::apValeurPresque, 3, ligne, genre, cellule.FValue - cherche.FValue, 0, true);
        // Stopping here relies on ascending values: with 10, 20, 30 and 25 searched, 30 is kept at
        // distance 5 and nothing further is read.
        arret = true;
      } else if (chercheValeur) {
        // Counts a smaller value even when its kind is not the search's, a case the test after the
        // switch passes over.
        dernierMemeGenre = ligne;
      }
      break;
    case TypeDrawCell::dwDate:
      // When the text names no day, cible is 0: the first cell with a positive date ends the walk
      // with weight 3, and the text pass still runs.
      if (cellule.FValue == cible) {
        AjouterMatch(TypeMethodeParseur::apValeur, 4, ligne, genre, 0, 0, false);
        arret = true;
      } else if (cellule.FValue > cible) {
        AjouterMatch(TypeMethodeParseur::apValeurPresque, 3, ligne, genre, cellule.FValue - cible, 0, true);
        arret = true;
      }
      break;
    case TypeDrawCell::dwValTexte:
      if (cellule.FValue == cherche.FValue) {
        // A value typed without a unit takes the first cell of that value, whatever its unit.
        if (cherche.FSuffix.empty()) {
          AjouterMatch(TypeMethodeParseur::apValeur, 4, ligne, genre, 0, 0, false);
          arret = true;
        } else if (ComparerTexte(ligne, genre, TexteRechercheParseur(cellule.FSuffix), cherche.FSuffix, 4, true)) {
          arret = true;
        } else if (chercheValeur) {
          dernierMemeGenre = ligne;
        }
      } else if (cellule.FValue > cherche.FValue) {
        // A near miss on the unit of an equal value may already be held, and is then preferred to
        // the next larger value.
        if (FMatches.empty())
          AjouterMatch(TypeMethodeParseur::apValeurTextePresque, 3, ligne, genre, cellule.FValue - cherche.FValue, 0,
                       true);
        arret = true;
      } else if (chercheValeur) {
        dernierMemeGenre = ligne;
      }
      break;
    default:
      arret = ComparerTexte(ligne, genre, cellule.ToString(TypeInfoCellExport::iceParseur), recherche, 4, true);
      break;
    }
    if (arret) break;
    if (genre == cherche.FDrawCell) dernierMemeGenre = ligne;
  }

  // No strong candidate: the first text that starts with the search.
  if (!AvecPoids(4))
    for (const TypeInfosCell& cellule : ACellules)
      if (ComparerTexte(cellule.FCellPos.Y, cellule.FDrawCell, cellule.ToString(TypeInfoCellExport::iceParseur),
                        recherche, 4, false))
        break;
  if (FMatches.empty() && dernierMemeGenre >= 0)
    AjouterMatch(TypeMethodeParseur::apPire, 1, dernierMemeGenre, cherche.FDrawCell, double(FNombreCellules), 0,
                 false);

  resultat.Ponderation = 0;
  // The start lies beyond the fallback's distance, 6 against 3 for three cells, so the fallback
  // gets through. A farther candidate can still enter by its weight, which is above 0. With no
  // candidate, Index stays -1.
  resultat.Distance = 2.0 * double(FNombreCellules);
  // With cells reading "10", "20", "30" and the value 3 typed, the walk keeps 10 at distance 7,
  // the text pass adds "30" at distance 0, and the smaller distance wins.
  for (const TMatchParse& m : FMatches) {
    if (resultat.Distance > m.Distance || (resultat.Profondeur > 0 && resultat.Profondeur < m.Profondeur))
      resultat = m;
    else if (resultat.Distance == m.Distance) {
      if (!resultat.Avant && !m.Avant) resultat = m;
    } else if (resultat.Ponderation < m.Ponderation) {
      resultat = m;
    }
  }
  return resultat;
}

} // namespace Quorlin
