#include "ui/charts/StatistiquesListe.h"

#include "common/foundation/Times.h"
#include "ui/charts/FicheCP_GenerationGraphiquePointHisto.h"
#include "ui/charts/FicheCP_GenerationStatistiquesListe.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "ui/controls/QLComboBox.h"
#include "ui/listvalues/TypeInfoColonne.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Quorlin {

namespace {

constexpr uint32_t StatsMasqueNumerique = 0xF8387C;
constexpr uint32_t StatsMasqueHoraire = 0x840;
constexpr uint32_t StatsMasqueTextuel = 0x38002;
constexpr uint32_t StatsMasqueSommeParGroupe = 0x2004;
// Past this many distinct texts, texts group by their first character.
constexpr size_t StatsTextesDistinctsMax = 30;

bool StatsDansMasque(TypeDrawCell AGenre, uint32_t AMasque) {
  const auto ordinal = uint32_t(AGenre);
  return ordinal < 32 && (AMasque >> ordinal & 1) != 0;
}

TypeInfosCell StatsCelluleZero() {
  TypeInfosCell cellule;
  cellule.CreateNombre(0, 0, TypeAffichageZero::azDefaut, false);
  return cellule;
}

enum class TypeModeDate : uint8_t { ParJour, ParMois, ParAnnee };
enum class TypeModeHeure : uint8_t { ParSeconde, ParMinute, ParHeure };

} // namespace

bool EstGenreStatistique(TypeDrawCell AGenre) { return StatsDansMasque(AGenre, StatsMasqueNumerique); }
bool EstGenreHoraire(TypeDrawCell AGenre) { return StatsDansMasque(AGenre, StatsMasqueHoraire); }
bool EstGenreTextuel(TypeDrawCell AGenre) { return StatsDansMasque(AGenre, StatsMasqueTextuel); }
bool EstGenreSommeParGroupe(TypeDrawCell AGenre) { return StatsDansMasque(AGenre, StatsMasqueSommeParGroupe); }

// ---------------------------------------------------------------------------
// The five functions

namespace {

// The scan of the five functions over the lines of one kind.
struct TBalayageStats {
  double Somme = 0;
  // Amounts add up in ten-thousandths, so that their sum never drifts.
  int64_t SommeMonetaire = 0;
  int64_t Heures = 0, Minutes = 0;
  int32_t N = 0;
  size_t Min = SIZE_MAX, Max = SIZE_MAX, Format = SIZE_MAX;
};

enum class TypeSommeStats { Simple, Horaire, Monetaire };

// One loop per way of adding and of filtering, so that the common one (by
// kind alone, plain sums) tests nothing else per line.
template <TypeSommeStats ASomme, bool AFiltre>
void Balayer(const TLignesDataCompactes& ALignes, TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
             TBalayageStats& AB) {
  const TypeDrawCell* types = ALignes.FTypes.data();
  const double* valeurs = ALignes.FValeurs.data();
  const size_t nb = ALignes.size();
  // In locals, not in the result: the loop keeps them in registers.
  double somme = 0;
  int64_t sommeMonetaire = 0, heures = 0, minutes = 0;
  int32_t n = 0;
  size_t min = SIZE_MAX, max = SIZE_MAX, format = SIZE_MAX;
  double valeurMin = 0, valeurMax = 0;
  const auto retenue = [&](size_t AIndice) {
    if (types[AIndice] != AType) return false;
    if constexpr (AFiltre) {
      if ((AColonne > 0 && ALignes.FColonnes[AIndice] != AColonne) ||
          (ANiveau >= 0 && ALignes.FLevels[AIndice] != ANiveau))
        return false;
    }
    return true;
  };
  const auto ajouter = [&](size_t AIndice, double AValeur) {
    if constexpr (ASomme == TypeSommeStats::Horaire) {
      const double jours = std::trunc(AValeur);
      somme += jours;
      const TypeDateDecomposee parties = DecomposerDate(AValeur - jours);
      heures += parties.Heure;
      minutes += parties.Minute;
    } else if constexpr (ASomme == TypeSommeStats::Monetaire) {
      sommeMonetaire += ALignes.FCurrencies[AIndice];
    } else {
      somme += AValeur;
    }
    ++n;
  };
  size_t i = 0;
  // The first line with a value sets both bounds.
  for (; i < nb; ++i) {
    if (!retenue(i)) continue;
    format = i;
    const double v = valeurs[i];
    if (std::isnan(v)) continue;
    ajouter(i, v);
    min = max = i;
    valeurMin = valeurMax = v;
    ++i;
    break;
  }
  // Later ones move a bound when they pass it, the first line of each
  // bound's value keeping it: selects, not branches, so that the loop is no
  // longer than the sum's own chain.
  for (; i < nb; ++i) {
    if (!retenue(i)) continue;
    format = i;
    const double v = valeurs[i];
    if (std::isnan(v)) continue;
    ajouter(i, v);
    min = v < valeurMin ? i : min;
    max = v > valeurMax ? i : max;
    valeurMin = v < valeurMin ? v : valeurMin;
    valeurMax = v > valeurMax ? v : valeurMax;
  }
  AB.Somme = somme;
  AB.SommeMonetaire = sommeMonetaire;
  AB.Heures = heures;
  AB.Minutes = minutes;
  AB.N = n;
  AB.Min = min;
  AB.Max = max;
  AB.Format = format;
}

template <TypeSommeStats ASomme>
void Balayer(const TLignesDataCompactes& ALignes, TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
             TBalayageStats& AB) {
  if (AColonne > 0 || ANiveau >= 0)
    Balayer<ASomme, true>(ALignes, AType, AColonne, ANiveau, AB);
  else
    Balayer<ASomme, false>(ALignes, AType, AColonne, ANiveau, AB);
}

} // namespace

bool TMoteurStatistiquesListe::CalculerFonctionsStats(const TXiStatsData& AStats, TypeDrawCell AType,
                                                      int32_t AColonne, int32_t ANiveau, TFuncResult& AResult) {
  AResult.fill(StatsCelluleZero());
  if (!EstGenreStatistique(AType)) return false;
  const bool horaire = EstGenreHoraire(AType);
  const bool monetaire = AType == TypeDrawCell::dwCurrency;
  TBalayageStats b;
  if (horaire)
    Balayer<TypeSommeStats::Horaire>(AStats.LignesCompactes(), AType, AColonne, ANiveau, b);
  else if (monetaire)
    Balayer<TypeSommeStats::Monetaire>(AStats.LignesCompactes(), AType, AColonne, ANiveau, b);
  else
    Balayer<TypeSommeStats::Simple>(AStats.LignesCompactes(), AType, AColonne, ANiveau, b);
  double somme = b.Somme;
  const int64_t sommeMonetaire = b.SommeMonetaire;
  const int64_t heures = b.Heures, minutes = b.Minutes;
  const int32_t n = b.N;
  const size_t min = b.Min, max = b.Max, format = b.Format;
  if (n == 0) return false;
  if (horaire) somme += double(heures) * 0.041666666666666664 + double(minutes) * 0.0006944444444444445;
  const TypeInfosCell& f = AStats.Lignes()[format].FValue;
  AResult[size_t(TFuncType::ftMin)] = AStats.Lignes()[min].FValue;
  AResult[size_t(TFuncType::ftMax)] = AStats.Lignes()[max].FValue;
  AResult[size_t(TFuncType::ftCnt)].CreateNombre(n, 0, TypeAffichageZero::azDefaut, false);
  TypeInfosCell& s = AResult[size_t(TFuncType::ftSum)];
  TypeInfosCell& a = AResult[size_t(TFuncType::ftAvg)];
  const TypeAffichageZero zero = TypeAffichageZero::azDefaut;
  switch (AType) {
  case TypeDrawCell::dwNombre:
    s.CreateNombre(somme, 2, zero, false);
    a.CreateNombre(somme / n, 2, zero, false);
    break;
  case TypeDrawCell::dwValTexte:
    s.CreateValTexte(somme, f.FSuffix, String(), 2, zero);
    a.CreateValTexte(somme / n, f.FSuffix, String(), 2, zero);
    break;
  case TypeDrawCell::dwCurrency: {
    s.CreateMonetaire(Currency::DeDixMilliemes(sommeMonetaire), 0, f.FSuffix, false);
    a.CreateMonetaire(Currency::DeReel(double(sommeMonetaire) / Currency::Echelle / n), 0, f.FSuffix, false);
    break;
  }
  case TypeDrawCell::dwDate:
    s.CreateDate(0, TypeDateTimeFormat{TypeOptionDateTimeFormat::dfAnnee4Digits}, 0);
    a.CreateDate(somme / n, f.FDateFormat, 0);
    break;
  case TypeDrawCell::dwTime:
    s.CreateTime(0);
    a.CreateTime(somme / n);
    break;
  case TypeDrawCell::dwDuree:
    if (f.FAvecFormatDuree)
      s.CreateDureeAvecFormat(somme, f.FIOutilDuree, f.FFormatDuree, zero);
    else
      s.CreateDuree(somme, f.FIOutilDuree, zero);
    a.CreateDuree(somme / n, f.FIOutilDuree, zero);
    break;
  case TypeDrawCell::dwCoche:
    s.CreateNombre(n, 0, zero, false);
    break;
  case TypeDrawCell::dwNote:
    s.CreateNote(nullptr, somme, true, false, true, false);
    a.CreateNote(nullptr, somme / n, true, false, true, false);
    break;
  case TypeDrawCell::dwNoteBareme:
    s.CreateNoteBareme(nullptr, somme, f.FBareme);
    a.CreateNoteBareme(nullptr, somme / f.FBareme / n, f.FBareme);
    break;
  case TypeDrawCell::dwCoeff:
    s.CreateCoefficient(nullptr, somme, true);
    a.CreateCoefficient(nullptr, somme / n, true);
    break;
  case TypeDrawCell::dwBareme:
    s.CreateBareme(nullptr, somme, true);
    a.CreateBareme(nullptr, somme / n, true);
    break;
  case TypeDrawCell::dwBonus:
    s.CreateBonus(nullptr, somme);
    a.CreateBonus(nullptr, somme / n);
    break;
  default:
    break;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The generation

int32_t TDoubleComparer::Compare(const String& ALeft, const String& ARight) const {
  const double gauche = FDico->Valeur(ALeft).FValue, droite = FDico->Valeur(ARight).FValue;
  return droite < gauche ? -1 : (droite > gauche ? 1 : 0);
}

void TMoteurStatistiquesListe::Generer(TGenStatsObject& AStats) {
  AStats.FIndexParValeur.Vider();
  AStats.FValeursGroupees.clear();
  AStats.FTextes.Vider();
  TXiStatsData& table = AStats.FStatsData;
  table.Vider();
  const std::vector<TypeInfosCell>& cellules = AStats.FCellules;
  const int32_t niveau = AStats.FNiveau;
  if (cellules.empty()) return;

  // Level 0 keeps level 0 only, as every other level does; -1 keeps all.
  const auto auNiveau = [niveau](const TypeInfosCell& ACellule) { return niveau < 0 || ACellule.Level == niveau; };

  for (const TypeInfosCell& cellule : cellules) {
    if (!EstGenreStatistique(cellule.FDrawCell)) continue;
    TLigneData ligne;
    ligne.FColonne = cellule.FCellPos.X;
    ligne.FLevel = cellule.Level;
    ligne.FType = cellule.FDrawCell;
    ligne.FValue = cellule;
    ligne.FValue.ConvertToStat();
    table.Ajouter(ligne);
    ++table.FNbLignesParType[size_t(cellule.FDrawCell)];
  }
  table.ActualiserIndexTri();

  std::set<double> nombres;
  std::set<String> textes;
  for (const TypeInfosCell& cellule : cellules) {
    if (!auNiveau(cellule)) continue;
    if (EstGenreStatistique(cellule.FDrawCell))
      nombres.insert(cellule.GetStatDouble());
    else if (EstGenreTextuel(cellule.FDrawCell) && textes.size() < StatsTextesDistinctsMax)
      textes.insert(cellule.ToString(TypeInfoCellExport::iceStat));
  }

  double largeur = 0;
  TypeModeDate modeDate = TypeModeDate::ParJour;
  TypeModeHeure modeHeure = TypeModeHeure::ParSeconde;
  for (size_t genre = 0; genre < table.FNbLignesParType.size(); ++genre) {
    if (table.FNbLignesParType[genre] <= 0) continue;
    const auto type = TypeDrawCell(genre);
    TFuncResult r;
    switch (type) {
    case TypeDrawCell::dwNombre:
    case TypeDrawCell::dwValTexte:
      if (CalculerFonctionsStats(table, type, -1, niveau, r) && nombres.size() > StatsTextesDistinctsMax) {
        const double compte = r[size_t(TFuncType::ftCnt)].GetStatDouble();
        if (double(nombres.size()) / compte > 0.5)
          largeur = (r[size_t(TFuncType::ftMax)].GetStatDouble() - r[size_t(TFuncType::ftMin)].GetStatDouble()) /
                    double(std::min<size_t>(nombres.size(), 10));
      }
      break;
    case TypeDrawCell::dwDate:
      if (CalculerFonctionsStats(table, type, -1, niveau, r)) {
        const TypeDateDecomposee min = DecomposerDate(r[size_t(TFuncType::ftMin)].GetStatDouble());
        const TypeDateDecomposee max = DecomposerDate(r[size_t(TFuncType::ftMax)].GetStatDouble());
        if (max.Annee - min.Annee > 2)
          modeDate = TypeModeDate::ParAnnee;
        else if (max.Mois + 12 * (max.Annee - min.Annee) - min.Mois > 3)
          modeDate = TypeModeDate::ParMois;
      }
      break;
    case TypeDrawCell::dwTime:
      if (CalculerFonctionsStats(table, type, -1, niveau, r)) {
        const TypeDateDecomposee min = DecomposerDate(r[size_t(TFuncType::ftMin)].GetStatDouble());
        const TypeDateDecomposee max = DecomposerDate(r[size_t(TFuncType::ftMax)].GetStatDouble());
        if (max.Heure - min.Heure > 2)
          modeHeure = TypeModeHeure::ParHeure;
        else if (max.Minute - min.Minute > 2)
          modeHeure = TypeModeHeure::ParMinute;
      }
      break;
    case TypeDrawCell::dwDuree:
      modeHeure = TypeModeHeure::ParHeure;
      break;
    default:
      break;
    }
  }

  // The groups in first-seen order; the sort below keeps that order among
  // equal values, so that a figure reads the same from one run to the next.
  TDictionnaireOrdonne<TGroupedValues> dictionnaire;
  const TypeFormatsLocaux& formats = FormatsLocaux();
  for (size_t j = 0; j < cellules.size(); ++j) {
    const TypeInfosCell& cellule = cellules[j];
    if (!auNiveau(cellule) || cellule.FDrawCell == TypeDrawCell::dwHtml) continue;
    String affiche = cellule.ToString(TypeInfoCellExport::iceDefault);
    if (!Trim(affiche).empty()) AStats.FTextes.Ajouter(std::move(affiche));
    const String t = cellule.ToString(TypeInfoCellExport::iceStat);
    String cle;
    switch (cellule.FDrawCell) {
    case TypeDrawCell::dwTexte:
      cle = textes.size() >= StatsTextesDistinctsMax && !t.empty() ? t.substr(0, 1) : t;
      break;
    case TypeDrawCell::dwNombre:
    case TypeDrawCell::dwValTexte:
      if (largeur > 0) {
        const double d = std::trunc(cellule.GetStatDouble() / largeur);
        cle = AvecSeparateurDecimal(Format(u"%.1f < X < %.1f", {d * largeur, (d + 1) * largeur}));
      } else {
        cle = t;
      }
      break;
    case TypeDrawCell::dwDate:
      if (const double v = cellule.GetStatDouble(); v > 0) {
        const TypeDateDecomposee date = DecomposerDate(v);
        if (modeDate == TypeModeDate::ParAnnee)
          cle = IntToStr(date.Annee);
        else if (modeDate == TypeModeDate::ParMois)
          cle = formats.NomsMoisCourts[size_t(std::clamp(date.Mois, 1, 12) - 1)];
        else
          cle = IntToStr(date.Jour);
      }
      break;
    case TypeDrawCell::dwTime: {
      const TypeDateDecomposee heure = DecomposerDate(cellule.GetStatDouble());
      cle = IntToStr(modeHeure == TypeModeHeure::ParHeure     ? heure.Heure
                     : modeHeure == TypeModeHeure::ParMinute ? heure.Minute
                                                             : heure.Seconde);
      break;
    }
    case TypeDrawCell::dwCoche:
      switch (cellule.FTypeCoche) {
      case TypeCocheSelec::csCocheVerteAvecCadre:
      case TypeCocheSelec::csCocheGriseAvecCadre:
      case TypeCocheSelec::csCocheVerteInactiveAvecCadre:
      case TypeCocheSelec::csCocheGriseInactiveAvecCadre:
        cle = u"X";
        break;
      default:
        break;
      }
      break;
    default:
      cle = t;
      break;
    }
    if (cle.empty()) cle = u"<vide>";
    const double apport = EstGenreSommeParGroupe(cellule.FDrawCell) ? cellule.GetStatDouble() : 1;
    if (TGroupedValues* groupe = dictionnaire.Chercher(cle))
      groupe->FValue += apport;
    else
      dictionnaire[cle] = {cle, apport, 0, cellule.FDrawCell};
    AStats.FIndexParValeur[cle].Ajouter(int32_t(j));
  }

  // Groups of equal value keep the order they came in.
  std::vector<String> cles = dictionnaire.Cles();
  const TDoubleComparer ordre = TDoubleComparer::CreateDico(dictionnaire);
  std::stable_sort(cles.begin(), cles.end(),
                   [&ordre](const String& A, const String& B) { return ordre.Compare(A, B) < 0; });
  std::vector<TGroupedValues> groupes;
  for (size_t j = 0; j < cles.size(); ++j) {
    groupes.push_back(dictionnaire.Valeur(cles[j]));
    groupes.back().FColor = cPaletteStatistiques[j % cPaletteStatistiques.size()];
  }
  AStats.FValeursGroupees = std::move(groupes);
}

int32_t RemplirComboColonnesStatistiques(TQLComboBox& ACombo, const std::vector<TAbstractInfoColonneBase*>& AColonnes,
                                         const String& ANomTri) {
  int32_t choisi = 0;
  for (TAbstractInfoColonneBase* colonne : AColonnes) {
    const String texte = colonne->TitreLong.empty() ? IntToStr(ACombo.Count() + 1) : colonne->TitreLong;
    const int32_t index = ACombo.AddItem(texte);
    if (colonne->Nom == ANomTri) choisi = index;
  }
  return choisi;
}

bool ColonneStatistiquesVivante(IDataSourceListe* ASource, const TAbstractInfoColonneBase* AColonne) {
  if (!ASource || !AColonne) return false;
  std::vector<TAbstractInfoColonneBase*> colonnes;
  String tri1, tri2;
  ASource->GetColonnes(colonnes, tri1, tri2);
  return std::find(colonnes.begin(), colonnes.end(), AColonne) != colonnes.end();
}

void InstallerStatistiquesListe() {
  if (!MoteurStatistiquesListe)
    MoteurStatistiquesListe = TRef<IMoteurStatistiquesListe>(Nouveau<TMoteurStatistiquesListe>());
  CreateurVueCamembert = CreerVueCamembert;
  CreateurVuePointHisto = CreerVuePointHisto;
}

} // namespace Quorlin
