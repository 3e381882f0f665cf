/*
 * Lets the user pick one country, region or city in a modal list, and edit that list in place. The
 * Saisir...BU routines build a content over the user base and hand it to SaisirLieuBU, which runs
 * the dialog and turns the selected line into a number, 0 standing for the special first line.
 * Typed text passes through Saisir, which trims and limits it, before Creer or Modifier sends it
 * to the table's service. A deletion takes two steps sharing FCandidats: ConfirmerSuppression
 * fills it, then SupprimerElements consumes it. Errors raised by a service are worded in
 * TraiterException.
 */
#include "console/users/lieux/FicheCP_SelecLieuxBU.h"

#include "application/MessageSimple.h"
#include "database/bases/RefusIndexUnique.h"
#include "database/bases/XiClientServeur.h"
#include "database/persistence/ResultatsBase.h"
#include "database/tables/IndexComparaison.h"
#include "database/tables/InfosChamps.h"
#include "platform/rtl/Format.h"
#include "serialisation/Resultat.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLSelec.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "ui/listvalues/TypesListeQuorlin.h"
#include "userbase/BaseXiUTI.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Looks the index up by its single field, Nom, and not by position. The contents hand it to their
// base class, and this is what puts the lines in name order.
TIndexComparaison_* IndexNomLieu(TCustomXi* ATable) {
  return ATable->ChercherIndex({ATable->GetInfosChamps().GetInfoChamp(u"Nom")});
}

// The interface type gives both the identifier asked of the base and the type returned, so a
// picker only has to name its interface.
template <class I> TRef<I> ServiceLieu(TBaseXiUTI* ABase) { return Supports<I>(ABase->GetService(I::IID)); }

// Question answered yes.
constexpr int32_t cReponseOui = KReponseOui;

} // namespace

// ---------------------------------------------------------------------------
// What the three pickers share

template <class T>
TContenuSelecLieuBU<T>::TContenuSelecLieuBU(TBaseXiUTI* ABase, TIndexComparaison_* AIndexNom,
                                            const std::vector<uint32_t>& ASelection, TypeTextesSelecLieuBU ATextes,
                                            std::vector<TypeColonne> AColonnes)
    : THerite(AIndexNom, ASelection), FBase(ABase), FTextes(std::move(ATextes)), FColonnes(std::move(AColonnes)) {}

// Ignores the two change lists and counts the whole current selection. The special first line
// counts as an element, so selecting it alone validates, while an empty selection or two lines do
// not.
template <class T>
bool TContenuSelecLieuBU<T>::ControlerValidation(TListeSelec* AListe, const std::vector<int32_t>&,
                                                 const std::vector<int32_t>&) {
  return AListe->GetElementsSelectionnes().size() == 1;
}

// A column outside FColonnes gets an empty title instead of an access past the vector.
template <class T> String TContenuSelecLieuBU<T>::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  return ACol >= 0 && ACol < int32_t(FColonnes.size()) ? FColonnes[size_t(ACol)].Titre : String();
}

// The ending key stays in a local variable, so the caller learns only whether a text was entered.
// It is virtual so that a derived class can supply the text without the keyboard.
template <class T> bool TContenuSelecLieuBU<T>::SaisirTexte(TListeSelec* AListe, int32_t ALongueurMax, String& ATexte) {
  TypeToucheDeValidation touche{};
  return SaisirTexteEnPlaceListe(AListe->Grille(), ALongueurMax, true, true, FiltreRetourTabulation, touche, ATexte);
}

// Reads and writes the field through Champ, so the editor opens on the present value. AContenu
// changes only on success: a bad column, a cancelled input or a blank text returns false and
// leaves it as it was.
template <class T>
bool TContenuSelecLieuBU<T>::Saisir(TListeSelec* AListe, TypeModeEditionSelec, int32_t ACol, int32_t, T& AContenu) {
  if (ACol < 0 || ACol >= int32_t(FColonnes.size())) return false;
  String texte = Champ(AContenu, ACol);
  if (!SaisirTexte(AListe, FColonnes[size_t(ACol)].LongueurMax, texte)) return false;
  // The limit holds whatever typed it.
  texte = Trim(StringView(texte).substr(0, size_t(FColonnes[size_t(ACol)].LongueurMax)));
  // Tested after the trim, so a text of blanks alone is refused too. The cut comes before the
  // trim, so leading blanks count towards the limit: with a limit of 3, "  ab" becomes "  a", then
  // "a".
  if (texte.empty()) return false;
  Champ(AContenu, ACol) = texte;
  return true;
}

// ATrouve is the result of a lookup, where 0 means nobody has the value. Finding ANumero itself is
// no conflict, or an entry could not be given its own name again.
template <class T> bool TContenuSelecLieuBU<T>::NomLibre(uint32_t ATrouve, uint32_t ANumero) {
  if (ATrouve == 0 || ATrouve == ANumero) return true;
  AfficherMessageInformationDetaille(FTextes.Duplicata, Res(ChainesStd_RS_ModificationImpossible));
  return false;
}

// Only a lone element is judged here: the special first line is refused, and an entry supplies its
// name as the message. Several elements pass with an empty message, since ConfirmerSuppression
// drops the special line from them.
template <class T>
bool TContenuSelecLieuBU<T>::AutoriserSuppression(TListeSelec*, const std::vector<int32_t>& AElements,
                                                  String& AMessage) {
  AMessage.clear();
  if (AElements.size() != 1) return true;
  if (!this->EstArticle(AElements[0])) return false;
  T article{};
  // Column 1 is the country's name, column 0 being its code; regions and cities have the name in
  // column 0. If the entry can't be read, the message stays empty.
  if (this->FXi->Lire(this->TContenuSelecXi::GetNumeroDElement(AElements[0]), &article)) AMessage = Champ(article, this->FColonnes.size() > 1 ? 1 : 0);
  return true;
}

// Turns the selected lines into entry numbers, asks the question and leaves the numbers in
// FCandidats for SupprimerElements. The only filter is EstArticle; an entry that can't be deleted
// shows up after the attempt.
template <class T>
bool TContenuSelecLieuBU<T>::ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>& AElements) {
  FCandidats.clear();
  for (int32_t e : AElements)
    if (this->EstArticle(e)) FCandidats.push_back(this->TContenuSelecXi::GetNumeroDElement(e));
  // SupprimerTableau is promised ascending numbers, while the lines come in name order.
  std::sort(FCandidats.begin(), FCandidats.end());
  if (FCandidats.empty()) {
    AfficherMessageInformationDetaille(Format(FTextes.TousUtilises, {FormaterEntierMilliers(int64_t(AElements.size()))}),
                                       Res(ChainesStd_RS_SuppressionImpossible));
    return false;
  }
  const String question =
      FCandidats.size() == AElements.size()
          ? Res(Chaines_CP_RS_ConfirmationSuppression)
          : Format(FTextes.ConfirmationPartielle, {FormaterEntierMilliers(int64_t(FCandidats.size()))});
  if (PoserQuestionNonParDefaut(question) == cReponseOui) return true;
  // A refused question must leave nothing behind that a later SupprimerElements would delete.
  FCandidats.clear();
  return false;
}

// Works on FCandidats and not on the lines passed, so it must follow a ConfirmerSuppression that
// returned true. Taking the list over into a local empties the field, and one confirmation serves
// one deletion.
template <class T> void TContenuSelecLieuBU<T>::SupprimerElements(TListeSelec*, const std::vector<int32_t>&) {
  const std::vector<uint32_t> candidats = std::move(FCandidats);
  FCandidats.clear();
  // A failing call is told by what is left below.
  try {
    SupprimerTableau(candidats);
  } catch (const std::exception&) {
  }
  // The outcome is read from the table itself: a candidate that still exists was not deleted,
  // whether the call threw or went on past a failure.
  const auto restants =
      std::count_if(candidats.begin(), candidats.end(), [this](uint32_t N) { return this->FXi->ArticleExiste(N); });
  if (restants == 0) return;
  // The number of candidates, not of survivors, chooses the wording. One candidate left gives the
  // singular sentence; two left out of three give "2/3 " followed by the plural text.
  const String message = candidats.size() < 2 ? FTextes.UnRestant
                                              : FormaterEntierMilliers(restants) + u"/" +
                                                    FormaterEntierMilliers(int64_t(candidats.size())) + u" " +
                                                    FTextes.PlusieursRestants;
  AfficherMessageInformationDetaille(message, Res(ChainesStd_RS_SuppressionImpossible));
}

// Shows one message and returns true in both cases. The context chooses only the title, so a
// duplicate met while creating reads as a duplicate under the creation title.
template <class T> bool TContenuSelecLieuBU<T>::TraiterException(int32_t AContexte, const std::exception& E) {
  const String titre = AContexte == 2   ? Res(ChainesStd_RS_CreationImpossible)
                       : AContexte == 3 ? Res(ChainesStd_RS_SuppressionImpossible)
                                        : Res(ChainesStd_RS_ModificationImpossible);
  // A refusal of the table's unique index is a duplicate; any other
  // failure says what it is.
  if (EstRefusIndexUnique(E)) {
    AfficherMessageInformationDetaille(FTextes.Duplicata, titre);
    return true;
  }
  AfficherMessageInformationDetaille(MessageException(E), titre);
  return true;
}

// The template bodies live here and the header declares these instances extern, so a picker over
// another type needs a line in both places or it will not link.
template class TContenuSelecLieuBU<TypePaysBU>;
template class TContenuSelecLieuBU<TypeRegionBU>;
template class TContenuSelecLieuBU<TypeVilleBU>;

// ---------------------------------------------------------------------------
// Countries

TContenuSelecPays::TContenuSelecPays(TBaseXiUTI* ABase, const std::vector<uint32_t>& ASelection)
    : TContenuSelecLieuBU(ABase, IndexNomLieu(ABase->PaysBU()), ASelection,
                          {Res(SelecPaysBU_RS_Doublon), Res(SelecPaysBU_RS_TousUtilises),
                           Res(SelecPaysBU_RS_ConfirmationPartielle), Res(SelecPaysBU_RS_UnRestant),
                           Res(SelecPaysBU_RS_PlusieursRestants)},
                          {{Res(Chaines_CP_RS_Code), 3}, {Res(Chaines_CP_RS_Nom), 30},
                           {Res(SelecPaysBU_RS_Nationalite), 30}}) {}

// Asked for again at each operation and never stored; being virtual, it is also the single point
// where another service can be put in.
TRef<IServicePaysBU> TContenuSelecPays::Service() { return ServiceLieu<IServicePaysBU>(FBase); }

// The order must match the columns given to the constructor: code, name, nationality. Any other
// column would fall on the nationality, but Saisir checks the range before calling.
String& TContenuSelecPays::Champ(TypePaysBU& AContenu, int32_t ACol) {
  return ACol == 0 ? AContenu.Code : ACol == 1 ? AContenu.Nom : AContenu.Nationalite;
}

String TContenuSelecPays::GetTexteChamp(uint32_t, const TypePaysBU& AArticle, int32_t ACol) {
  switch (ACol) {
  case 0: return AArticle.Code;
  case 1: return AArticle.Nom;
  case 2: return AArticle.Nationalite;
  default: return {};
  }
}

// The service takes name, nationality, code, which is not the column order. All three are strings,
// so swapping them would still compile.
void TContenuSelecPays::Creer(const TypePaysBU& AContenu, uint32_t& ANumero) {
  Service()->Creer(AContenu.Nom, AContenu.Nationalite, AContenu.Code, ANumero);
}

// Sends one field, and only if it differs from the table's present value. Names and nationalities
// must also be free; a refusal shows its message and returns normally, without an exception.
void TContenuSelecPays::Modifier(uint32_t ANumero, const TypePaysBU& AContenu, int32_t ACol) {
  TXiPaysBU* table = FBase->PaysBU();
  switch (ACol) {
  case 0:
    // Codes may repeat.
    if (table->Get(ANumero).Code != AContenu.Code) Service()->ModifierCode(ANumero, AContenu.Code);
    break;
  case 1:
    if (!NomLibre(table->NumeroParNom(AContenu.Nom), ANumero)) return;
    if (table->Get(ANumero).Nom != AContenu.Nom) Service()->ModifierNom(ANumero, AContenu.Nom);
    break;
  case 2:
    // The lookup may find this very entry under another letter case. That is no conflict, and the
    // exact comparison below then sends the new spelling.
    if (!NomLibre(table->NumeroParNationalite(AContenu.Nationalite), ANumero)) return;
    if (table->Get(ANumero).Nationalite != AContenu.Nationalite)
      Service()->ModifierNationalite(ANumero, AContenu.Nationalite);
    break;
  default:
    break;
  }
}

// Checks name and nationality before sending anything, so a conflict on either leaves the whole
// line unchanged. Otherwise the code, sent first, would already be altered when the name was
// refused.
void TContenuSelecPays::ModifierLigne(const TypePaysBU& AContenu, uint32_t ANumero, int32_t) {
  TXiPaysBU* table = FBase->PaysBU();
  const uint32_t parNom = table->NumeroParNom(AContenu.Nom);
  const uint32_t parNationalite = table->NumeroParNationalite(AContenu.Nationalite);
  const bool libre = (parNom == 0 || parNom == ANumero) && (parNationalite == 0 || parNationalite == ANumero);
  // UINT32_MAX merely stands for "another entry": being neither 0 nor ANumero, it makes NomLibre
  // show the duplicate message, once even if both fields clash.
  if (!NomLibre(libre ? 0 : UINT32_MAX, ANumero)) return;
  for (int32_t c = 0; c < 3; ++c) Modifier(ANumero, AContenu, c);
}

// Any result the service returns is dropped, because SupprimerElements counts the remaining
// entries itself.
void TContenuSelecPays::SupprimerTableau(const std::vector<uint32_t>& ANumeros) {
  Service()->SupprimerTableau(ANumeros, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
}

// ---------------------------------------------------------------------------
// Regions and cities

template <class T, class I>
TContenuSelecLieuNommeBU<T, I>::TContenuSelecLieuNommeBU(TBaseXiUTI* ABase, TXiLieuNomme_Base<T>* ATable,
                                                         uint32_t ANumero, TypeTextesSelecLieuBU ATextes)
    : TContenuSelecLieuBU<T>(ABase, IndexNomLieu(ATable), {ANumero}, std::move(ATextes),
                             {{Res(Chaines_CP_RS_Nom), 30}}),
      FTable(ATable) {}

template <class T, class I> TRef<I> TContenuSelecLieuNommeBU<T, I>::Service() { return ServiceLieu<I>(this->FBase); }

// There is a single column, so the column number plays no part.
template <class T, class I> String& TContenuSelecLieuNommeBU<T, I>::Champ(T& AContenu, int32_t) {
  return AContenu.Nom;
}

template <class T, class I>
String TContenuSelecLieuNommeBU<T, I>::GetTexteChamp(uint32_t, const T& AArticle, int32_t ACol) {
  return ACol == 0 ? AArticle.Nom : String();
}

template <class T, class I> void TContenuSelecLieuNommeBU<T, I>::Creer(const T& AContenu, uint32_t& ANumero) {
  Service()->Creer(AContenu.Nom, ANumero);
}

// Unlike the country's version, it does not compare with the present name: retyping the same name
// still makes a call.
template <class T, class I>
void TContenuSelecLieuNommeBU<T, I>::Modifier(uint32_t ANumero, const T& AContenu, int32_t ACol) {
  if (ACol != 0 || !this->NomLibre(FTable->NumeroParNom(AContenu.Nom), ANumero)) return;
  Service()->ModifierNom(ANumero, AContenu.Nom);
}

template <class T, class I>
void TContenuSelecLieuNommeBU<T, I>::ModifierLigne(const T& AContenu, uint32_t ANumero, int32_t) {
  Modifier(ANumero, AContenu, 0);
}

template <class T, class I> void TContenuSelecLieuNommeBU<T, I>::SupprimerTableau(const std::vector<uint32_t>& ANumeros) {
  Service()->SupprimerTableau(ANumeros, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
}

template class TContenuSelecLieuNommeBU<TypeRegionBU, IServiceRegionBU>;
template class TContenuSelecLieuNommeBU<TypeVilleBU, IServiceVilleBU>;

// The five texts fill TypeTextesSelecLieuBU by position, so their order must follow the
// structure's fields.
TContenuSelecRegionBU::TContenuSelecRegionBU(TBaseXiUTI* ABase, uint32_t ANumero)
    : TContenuSelecLieuNommeBU(ABase, ABase->RegionBU(), ANumero,
                               {Res(SelecRegionBU_RS_Doublon), Res(SelecRegionBU_RS_TousUtilises),
                                Res(SelecRegionBU_RS_ConfirmationPartielle), Res(SelecRegionBU_RS_UnRestant),
                                Res(SelecRegionBU_RS_PlusieursRestants)}) {}

TContenuVilleBU::TContenuVilleBU(TBaseXiUTI* ABase, uint32_t ANumero)
    : TContenuSelecLieuNommeBU(ABase, ABase->VilleBU(), ANumero,
                               {Res(SelecVilleBU_RS_Doublon), Res(SelecVilleBU_RS_TousUtilises),
                                Res(SelecVilleBU_RS_ConfirmationPartielle), Res(SelecVilleBU_RS_UnRestant),
                                Res(SelecVilleBU_RS_PlusieursRestants)}) {}

// ---------------------------------------------------------------------------
// The routines

bool SaisirLieuBU(TContenuSelecXi* AContenu, const String& ATitre, const std::vector<int32_t>& AColonnes,
                  const std::vector<int32_t>& ALargeurs, const std::vector<int32_t>& AEditables,
                  const String& ALigneSpeciale, uint32_t& ANumero) {
  using OS = TypeOptionSelec;
  using OL = TypeOptionListeSelec;
  // Freed on every way out, unless it went by itself.
  struct TFinDialogue {
    // A weak pointer, because the dialog may destroy itself while it runs; Get then returns null
    // and the destructor does not free it twice.
    TPointeurFaible<TQLSelec> Fiche;
    ~TFinDialogue() {
      if (TQLSelec* f = Fiche.Get()) f->Free();
    }
  } fin{TPointeurFaible<TQLSelec>(TQLSelec::CreateSurControle(ATitre, nullptr))};
  TQLSelec* dialogue = fin.Fiche.Get();
  TListeSelec* liste = dialogue->Liste();
  liste->DefinirColonnes(AColonnes, ALargeurs, {});
  liste->DefinirColonnesEditables(AEditables, AEditables);
  liste->SetNombreLignesFixes(1);
  // Set before the dialog runs, so that the special line is already element 0 when the list fills.
  AContenu->SetLignesSpeciales({ALigneSpeciale}, {}, false);
  const TModalResult resultat =
      dialogue->Executer(AContenu, {OS::cSelecModale, OS::cSelecResterSurPerteFocus, OS::cSelecResizeable},
                         {OL::cSelecAvecMultiSelection, OL::cSelecAvecLigneNouveau, OL::cSelecEditableCrayon,
                          OL::cSelecSupprPoubelle, OL::cSelecSupprAvecInfoFantome});
  // Every other way of closing leaves ANumero as the caller gave it.
  if (resultat != mrOk) return false;
  // Entries come first. With none selected, a selected special line gives 0; with neither, the
  // number is left alone.
  const std::vector<uint32_t> articles = AContenu->GetArticlesSelectionnes();
  if (!articles.empty())
    ANumero = articles.front();
  else if (!AContenu->GetLignesSelectionnees().empty())
    ANumero = 0;
  return true;
}

// The number is both the initial selection and the result. The content is a local that outlives
// the dialog, which SaisirLieuBU frees before returning.
bool SaisirPaysBU(TBaseXiUTI* ABase, uint32_t& ANumeroPays) {
  TContenuSelecPays contenu(ABase, {ANumeroPays});
  return SaisirLieuBU(&contenu, Res(SelecPaysBU_RS_Titre), {0, 1, 2}, {50, 150, 150}, {0, 1, 2},
                      Res(Chaines_CP_RS_Aucun), ANumeroPays);
}

bool SaisirRegionBU(TBaseXiUTI* ABase, uint32_t& ANumeroRegion) {
  TContenuSelecRegionBU contenu(ABase, ANumeroRegion);
  return SaisirLieuBU(&contenu, Res(SelecRegionBU_RS_Titre), {0}, {200}, {0}, Res(Chaines_CP_RS_Aucune),
                      ANumeroRegion);
}

bool SaisirVilleBU(TBaseXiUTI* ABase, uint32_t& ANumeroVille) {
  TContenuVilleBU contenu(ABase, ANumeroVille);
  return SaisirLieuBU(&contenu, Res(SelecVilleBU_RS_Titre), {0}, {200}, {0}, Res(Chaines_CP_RS_Aucune), ANumeroVille);
}

} // namespace Quorlin
