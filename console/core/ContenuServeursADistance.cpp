/*
 * Links an editable list to the stored list of remote servers. The table holds a display copy of
 * each entry, tied to it by IdentifiantUnique; the content class checks input, writes to the
 * stored list first and then brings the table into line. A duplicate name is signalled by an
 * exception, which TraiterException turns into a message. Both classes keep a plain pointer to the
 * stored list, which must outlive them.
 */
#include "console/core/ContenuServeursADistance.h"

#include "application/MessageSimple.h"
#include "communication/AnalysePort.h"
#include "console/core/EntiteAdministrable.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/SaisiePort.h"
#include "foundation/GestionIcu.h"
#include "serialisation/InvocateurMultiple.h"
#include "serialisation/Resultat.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

namespace Quorlin {

namespace {

// GetTexteCellule, GetTitreColonne and the two editing methods all switch on these numbers, so a
// new column needs a case in each.
enum : int32_t { ColNom = 1, ColNomDomaine = 2, ColPort = 3, ColDescription = 4 };

// CompareString returns 1, 2 or 3 for less, equal or greater; taking away CSTR_EQUAL (2) gives -1,
// 0 or 1. "Paris" and "PARIS" give 0, so they count as the same name for sorting and for the
// duplicate check alike.
int32_t ComparerNoms(const String& A, const String& B) {
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A.c_str(), -1, B.c_str(), -1) - CSTR_EQUAL;
}

} // namespace

TTableAffServeurADistance::TTableAffServeurADistance(IListeServeursAdministresADistance* AListe)
    : TTableAff(u"FValeurTri", u"", u"", u"", u"", {u"IdentifiantUnique"}), FListe(AListe) {}

int32_t TTableAffServeurADistance::Comparer(const void* A, const void* B) {
  return ComparerNoms(static_cast<const TypeAffServeurADistance*>(A)->Nom,
                      static_cast<const TypeAffServeurADistance*>(B)->Nom);
}

void TTableAffServeurADistance::GetTexteCellule(String& ATexte, uint32_t, const TypeAffServeurADistance& ALigne,
                                                int32_t AColonne) {
  switch (AColonne) {
    case ColNom: ATexte = ALigne.Nom; break;
    case ColNomDomaine: ATexte = ALigne.NomDomaine; break;
    case ColPort: ATexte = IntToStr(ALigne.Port); break;
    case ColDescription: ATexte = ALigne.Description; break;
    default: ATexte.clear(); break;
  }
}

// Empties the table and builds it again, so article numbers obtained earlier must not be used
// afterwards.
void TTableAffServeurADistance::Recharger() {
  Table().Vider();
  for (const TypeServeurAdministreADistance& serveur : FListe->GetServeurs()) {
    TypeAffServeurADistance ligne;
    ligne.Nom = serveur.Nom;
    ligne.NomDomaine = serveur.AdresseServeur;
    ligne.Port = serveur.PortServeur;
    ligne.Description = serveur.Description;
    ligne.IdentifiantUnique = serveur.Identifiant;
    Table().Ajouter(ligne);
  }
}

// 0 stands for "no article yet": the line is added and ANumero receives the new number. With any
// other value that article is overwritten and ANumero stays as it was.
void TTableAffServeurADistance::EcrireLigne(const TypeAffServeurADistance& ALigne, uint32_t& ANumero) {
  if (ANumero != 0)
    Table().Modifier(ANumero, ALigne);
  else
    ANumero = Table().Ajouter(ALigne);
}

TContenuServeursADistance::TContenuServeursADistance(TTableAffServeurADistance* ATable,
                                                     IListeServeursAdministresADistance* AListe,
                                                     uint16_t APortParDefaut)
    : TContenuSelecAff(ATable), FListe(AListe), FPortParDefaut(APortParDefaut) {}

String TContenuServeursADistance::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  switch (ACol) {
    case ColNom: return Res(RS_ColonneNom);
    case ColNomDomaine: return Res(RS_ColonneNomDomaine);
    case ColPort: return Res(RS_ColonnePort);
    case ColDescription: return Res(RS_ColonneDescription);
    default: return String();
  }
}

// The tests run in order, so an empty selection never reaches front(). ALigne is to be used only
// when the result is True.
bool TContenuServeursADistance::LirePremiereSelection(TListeSelec*, const std::vector<int32_t>& AElements,
                                                      TypeAffServeurADistance& ALigne) {
  uint32_t numero = 0;
  return !AElements.empty() && GetNumeroDElement(AElements.front(), numero) && Lire(numero, ALigne);
}

// AMessage is the line's name on success and empty on refusal, since it is cleared before the
// tests.
bool TContenuServeursADistance::AutoriserSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements,
                                                     String& AMessage) {
  AMessage.clear();
  TypeAffServeurADistance ligne;
  if (AElements.size() != 1 || !LirePremiereSelection(AListe, AElements, ligne) || ligne.Nom.empty()) return false;
  AMessage = ligne.Nom;
  return true;
}

// The line is copied before anything is deleted, so its identifier remains usable. The stored list
// changes first, because Recharger reads it; the display is refreshed last, once the table is
// right.
bool TContenuServeursADistance::ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) {
  TypeAffServeurADistance ligne;
  if (!LirePremiereSelection(AListe, AElements, ligne)) return false;
  if (PoserQuestionNonParDefaut(Res(RS_ConfirmerSuppressionServeur)) != KReponseOui) return false;
  FListe->SupprimerServeur(ligne.IdentifiantUnique);
  Table()->Recharger();
  AListe->Actualiser(true);
  return false;
}

// Every EResultatAnnulation that arrives here is reported as a name already used, so code run by
// this list's editing should throw it for that reason alone.
bool TContenuServeursADistance::TraiterException(int32_t, const std::exception& E) {
  if (!dynamic_cast<const EResultatAnnulation*>(&E)) return false;
  AfficherMessageInformationDetaille(Res(RS_NomDejaUtilise), Res(ContenuServeursADistance_RS_CreationImpossible));
  return true;
}

void TContenuServeursADistance::InitialiserLigneNouvelle(TypeAffServeurADistance& ALigne) {
  TContenuSelecAff::InitialiserLigneNouvelle(ALigne);
  ALigne.Port = FPortParDefaut;
}

// AIdentifiant is the entry to leave out of the comparison: renaming "Paris" to "PARIS" on the
// same entry passes, while the same name on another entry throws. A new line has no identifier yet
// and passes an empty one.
void TContenuServeursADistance::ControlerNomUnique(const String& ANom, const String& AIdentifiant) {
  // The stored list, not the table: it holds every entry, filled or not.
  for (const TypeServeurAdministreADistance& serveur : FListe->GetServeurs())
    if (serveur.Identifiant != AIdentifiant && ComparerNoms(serveur.Nom, ANom) == 0) throw EResultatAnnulation();
}

// The name is checked before any write, so a duplicate leaves both the stored list and the table
// unchanged. The stored list must come before the table because AjouterServeur returns the
// identifier that the displayed line has to carry.
void TContenuServeursADistance::AjouterLigneTable(const TypeAffServeurADistance& ALigne, uint32_t& ANumero) {
  ControlerNomUnique(ALigne.Nom, String());
  TypeServeurAdministreADistance serveur;
  serveur.AdresseServeur = ALigne.NomDomaine;
  serveur.PortServeur = ALigne.Port;
  serveur.Nom = ALigne.Nom;
  serveur.Description = ALigne.Description;
  TypeAffServeurADistance ligne = ALigne;
  ligne.IdentifiantUnique = FListe->AjouterServeur(serveur);
  // Makes EcrireLigne add an article instead of overwriting one; the new number goes back to the
  // caller.
  ANumero = 0;
  Table()->EcrireLigne(ligne, ANumero);
}

void TContenuServeursADistance::ApresEditionCellule(uint32_t ANumero, const TypeAffServeurADistance& ALigne,
                                                    int32_t AColonne) {
  if (AColonne == ColNom) ControlerNomUnique(ALigne.Nom, ALigne.IdentifiantUnique);
  // Starts from the stored entry and replaces only the edited column, so the entry's other fields
  // are kept, including those that the list does not show.
  TypeServeurAdministreADistance serveur = FListe->GetServeur(ALigne.IdentifiantUnique);
  switch (AColonne) {
    case ColNom: serveur.Nom = ALigne.Nom; break;
    case ColNomDomaine: serveur.AdresseServeur = ALigne.NomDomaine; break;
    case ColPort: serveur.PortServeur = ALigne.Port; break;
    case ColDescription: serveur.Description = ALigne.Description; break;
    default: break;
  }
  FListe->ModifierServeur(ALigne.IdentifiantUnique, serveur);
  Table()->EcrireLigne(ALigne, ANumero);
}

bool TContenuServeursADistance::AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec, int32_t AColonne,
                                                 int32_t&, TypeAffServeurADistance& ALigne) {
  TypeToucheDeValidation touche = tvAucune;
  // The text is trimmed before the mandatory test, so a name made only of blanks is refused. An
  // empty description is accepted, as that column is not mandatory.
  auto saisirTexte = [&](String& AChamp, int32_t ALongueurMax, bool AObligatoire) {
    String texte = AChamp;
    if (!SaisirTexteEnPlaceListe(AListe->Grille(), ALongueurMax, true, AObligatoire, &FiltreRetourTabulation,
                                 touche, texte))
      return false;
    AChamp = Trim(texte);
    return !AObligatoire || !AChamp.empty();
  };
  switch (AColonne) {
    case ColNom: return saisirTexte(ALigne.Nom, 100, true);
    case ColNomDomaine: return saisirTexte(ALigne.NomDomaine, 255, true);
    case ColDescription: return saisirTexte(ALigne.Description, 255, false);
    case ColPort: {
      // The input works on a copy, so ALigne keeps its port when the input is given up or the
      // value is 0.
      uint16_t port = ALigne.Port;
      if (!SaisirPortCellule(port, AListe->Grille(), touche, false, FListe->GetPortsInterdits()) || port == 0)
        return false;
      ALigne.Port = port;
      return true;
    }
    default: return false;
  }
}

// Works on the list's action elements and uses the first one alone; without a relay or a readable
// line nothing happens.
void TContenuServeursADistance::AdministrerSelection(
    TListeSelec* AListe, IInvocateurMultiple<IAbonneDemandeActionSurEntiteAdministrable>* ARelais) {
  TypeAffServeurADistance ligne;
  if (!ARelais || !LirePremiereSelection(AListe, AListe->GetElementsAction(), ligne)) return;
  ARelais->Invocateur()->BasculerVers(ligne.IdentifiantUnique);
}

} // namespace Quorlin
