#include "console/users/familles/ContenusFamillesBU.h"

#include "application/MessageSimple.h"
#include "database/bases/XiClientServeur.h"
#include "foundation/GestionIcu.h"
#include "platform/rtl/Format.h"
#include "serialisation/Resultat.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TableUTI_FamilleBU.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t KLongueurMaxNomFamille = 80;

int32_t ComparerNomsFamilles(const String& A, uint32_t ANumeroA, const String& B, uint32_t ANumeroB) {
  const int32_t c = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A.c_str(), -1, B.c_str(), -1) - CSTR_EQUAL;
  if (c != 0) return c;
  return ANumeroA < ANumeroB ? -1 : (ANumeroA > ANumeroB ? 1 : 0);
}

template <class I> TRef<I> ServiceFamilles(TBaseXiUTI* ABase) {
  TRef<IInterface> service = ABase->GetService(I::IID);
  return TRef<I>(dynamic_cast<I*>(service.Get()));
}

// A name typed in place over the list's grid, trimmed whatever the outcome:
// True only when validated and not blank.
bool SaisirNomFamille(TListeSelec* AListe, int32_t AColonne, String& ANom) {
  if (AColonne != 0 || !AListe->Options().Contient(TypeOptionListeSelec::cSelecEditableDoubleClic)) return false;
  TypeToucheDeValidation touche = tvAucune;
  String texte = ANom;
  const bool valide =
      SaisirTexteEnPlaceListe(AListe->Grille(), KLongueurMaxNomFamille, true, true, &FiltreRetourTabulation, touche,
                              texte);
  ANom = Trim(valide ? texte : ANom);
  return valide && !ANom.empty();
}

// A duplicate refused by a unique index is told as such; a cancellation
// is silent; any other refusal shows its own text.  Each is handled here.
bool SignalerErreurFamille(int32_t AContexte, const std::exception& E) {
  const String titre = Res(AContexte == 2 ? AffCP_FamillesBU_RS_CreationImpossible : AffCP_FamillesBU_RS_ModificationImpossible);
  if (dynamic_cast<const EResultatAnnulation*>(&E)) return true;
  if (dynamic_cast<const EOperationImpossibleCS*>(&E)) {
    AfficherMessageErreur(Res(RS_DonneeExisteDeja), titre);
    return true;
  }
  AfficherMessageErreur(MessageException(E), titre);
  return true;
}

template <class T>
bool AutoriserSuppressionFamille(TContenuSelecAff<T>& AContenu, TCustomXi* ATable,
                                 const std::vector<int32_t>& AElements, String& AMessage,
                                 String (*ANom)(TCustomXi*, uint32_t)) {
  AMessage.clear();
  if (AElements.size() != 1) return true;
  const uint32_t numero = AContenu.GetPremiereRefSelectionnee();
  if (numero == 0 || !ATable->ArticleExiste(numero)) return false;
  AMessage = ANom(ATable, numero);
  return true;
}

String NomFamilleDe(TCustomXi* ATable, uint32_t ANumero) {
  return static_cast<TXiFamilleBU*>(ATable)->Get(ANumero).Nom;
}
String NomSousFamilleDe(TCustomXi* ATable, uint32_t ANumero) {
  return static_cast<TXiSousFamilleBU*>(ATable)->Get(ANumero).Nom;
}

} // namespace

String TexteGenresFamilles(TypeGenresFamillesBU AGenres) {
  std::vector<String> libelles;
  if (AGenres.Contient(TypeGenreFamilleBU::GFBU_Utilisateur)) libelles.push_back(Res(RS_GenreUtilisateurs));
  if (AGenres.Contient(TypeGenreFamilleBU::GFBU_GroupeUtilisateurs))
    libelles.push_back(Res(RS_GenreGroupesUtilisateurs));
  std::sort(libelles.begin(), libelles.end(), [](const String& A, const String& B) {
    return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A.c_str(), -1, B.c_str(), -1) < CSTR_EQUAL;
  });
  String texte;
  for (const String& l : libelles) texte += (texte.empty() ? u"" : u", ") + l;
  return texte;
}

// --- the families' table ---------------------------------------------------------------------

TTableAffFamillesBU::TTableAffFamillesBU(IGestionBaseUtilisateurs* ABaseUTI)
    : TTableAff(u"FValeurTri", u"", u"", u"", u"", {u"NumeroFamille"}), FBaseUTI(ABaseUTI) {}

TBaseXiUTI* TTableAffFamillesBU::Base() const { return FBaseUTI->BaseXiUTI(); }

int32_t TTableAffFamillesBU::Comparer(const void* A, const void* B) {
  const auto* a = static_cast<const TypeAffFamilleBU*>(A);
  const auto* b = static_cast<const TypeAffFamilleBU*>(B);
  return ComparerNomsFamilles(a->Nom, a->NumeroFamille, b->Nom, b->NumeroFamille);
}

void TTableAffFamillesBU::GetTexteCellule(String& ATexte, uint32_t, const TypeAffFamilleBU& ALigne,
                                          int32_t AColonne) {
  switch (AColonne) {
    case 0: ATexte = ALigne.Nom; break;
    case 1: ATexte = ALigne.StrGenres.empty() ? TexteGenresFamilles(ALigne.GenresFamilles) : ALigne.StrGenres; break;
    default: ATexte.clear(); break;
  }
}

bool TTableAffFamillesBU::CalculerValeurTri(TypeAffFamilleBU& ALigne, int32_t AColonne) {
  if (AColonne == 1 && ALigne.StrGenres.empty()) {
    ALigne.StrGenres = TexteGenresFamilles(ALigne.GenresFamilles);
    return !ALigne.StrGenres.empty();
  }
  if (AColonne == 0 && ALigne.Nom.empty()) {
    ALigne.Nom = Base()->RequetesVisuFamilleBU()->NomFamille(ALigne.NumeroFamille);
    return !ALigne.Nom.empty();
  }
  return false;
}

void TTableAffFamillesBU::RemplirArticle(TypeAffFamilleBU& ALigne, uint32_t ANumeroFamille) {
  Table().InitialiserContenu(ALigne);
  ALigne.NumeroFamille = ANumeroFamille;
  TypeFamilleBU famille;
  if (Base()->FamilleBU()->Lire(ANumeroFamille, famille)) {
    ALigne.Nom = famille.Nom;
    ALigne.GenresFamilles = famille.GenresFamilles;
  }
}

void TTableAffFamillesBU::Remplir() {
  Table().Vider();
  for (uint32_t numero : Base()->FamilleBU()->GetNumeros()) {
    TypeAffFamilleBU ligne;
    RemplirArticle(ligne, numero);
    Table().Ajouter(ligne);
  }
}

// --- the sub-families' table -----------------------------------------------------------------

TTableAffSousFamillesBU::TTableAffSousFamillesBU(IGestionBaseUtilisateurs* ABaseUTI)
    : TTableAff(u"FValeurTri", u"", u"", u"", u"", {u"NumeroSousFamille"}), FBaseUTI(ABaseUTI) {}

TBaseXiUTI* TTableAffSousFamillesBU::Base() const { return FBaseUTI->BaseXiUTI(); }

int32_t TTableAffSousFamillesBU::Comparer(const void* A, const void* B) {
  const auto* a = static_cast<const TypeAffSousFamilleBU*>(A);
  const auto* b = static_cast<const TypeAffSousFamilleBU*>(B);
  return ComparerNomsFamilles(a->Nom, a->NumeroSousFamille, b->Nom, b->NumeroSousFamille);
}

void TTableAffSousFamillesBU::GetTexteCellule(String& ATexte, uint32_t, const TypeAffSousFamilleBU& ALigne,
                                              int32_t AColonne) {
  if (AColonne == 0)
    ATexte = ALigne.Nom;
  else
    ATexte.clear();
}

bool TTableAffSousFamillesBU::CalculerValeurTri(TypeAffSousFamilleBU& ALigne, int32_t AColonne) {
  if (AColonne != 0 || !ALigne.Nom.empty()) return false;
  ALigne.Nom = Base()->RequetesVisuFamilleBU()->NomSousFamille(ALigne.NumeroSousFamille);
  return !ALigne.Nom.empty();
}

void TTableAffSousFamillesBU::RemplirArticle(TypeAffSousFamilleBU& ALigne, uint32_t ANumeroSousFamille) {
  Table().InitialiserContenu(ALigne);
  ALigne.NumeroSousFamille = ANumeroSousFamille;
  TypeSousFamilleBU sousFamille;
  if (Base()->SousFamilleBU()->Lire(ANumeroSousFamille, sousFamille)) ALigne.Nom = sousFamille.Nom;
}

void TTableAffSousFamillesBU::Remplir(uint32_t ANumeroFamille) {
  Table().Vider();
  NumeroFamille = ANumeroFamille;
  for (uint32_t numero : Base()->SousFamilleBU()->NumerosDeFamille(ANumeroFamille)) {
    TypeAffSousFamilleBU ligne;
    RemplirArticle(ligne, numero);
    Table().Ajouter(ligne);
  }
}

// --- the families' content -------------------------------------------------------------------

TContenuFamillesBU::TContenuFamillesBU(TTableAffFamillesBU* ATable, IGestionBaseUtilisateurs* ABaseUTI)
    : TContenuSelecAff(ATable), FBaseUTI(ABaseUTI) {}

String TContenuFamillesBU::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  switch (ACol) {
    case 0: return Res(RS_Libelle);
    case 1: return Res(RS_Genres);
    default: return String();
  }
}

bool TContenuFamillesBU::AutoriserSuppression(TListeSelec*, const std::vector<int32_t>& AElements,
                                              String& AMessage) {
  return AutoriserSuppressionFamille(*this, GetTableAffFamilles()->Base()->FamilleBU(), AElements, AMessage,
                                     &NomFamilleDe);
}

bool TContenuFamillesBU::ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>&) {
  const std::vector<uint32_t> familles = GetReferencesSelectionnees();
  std::vector<uint32_t> selection;
  for (uint32_t f : familles)
    if (f != 0) selection.push_back(f);
  if (selection.empty()) return false;
  TBaseXiUTI* base = GetTableAffFamilles()->Base();
  int64_t utilisees = 0;
  for (uint32_t f : selection)
    if (!base->RelationFamilleBU()->NumerosParFamille(f).empty()) ++utilisees;
  const int64_t total = static_cast<int64_t>(selection.size());
  String question;
  if (utilisees == 0)
    question = Res(RS_ConfirmerSuppressionLaSelection);
  else if (utilisees == 1)
    question = u"1 " + Res(RS_FamilleSur) + u" " + IntToStr(total) + u" " + Res(RS_EstUtilisee) + u"\r\n" +
               Res(RS_ConfirmerSaSuppression);
  else
    question = IntToStr(utilisees) + u" " + Res(RS_FamillesSur) + u" " + IntToStr(total) + u" " +
               Res(RS_SontUtilises) + u"\r\n" + Res(RS_ConfirmerLeursSuppressions);
  if (PoserQuestionNonParDefaut(question) == KReponseOui) {
    try {
      ServiceFamilles<IServiceFamilleBU>(base)->SupprimerTableau(selection,
                                                                 TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    } catch (const std::exception&) {
      // What the controller really deleted shows at the reload.
    }
  }
  GetTableAffFamilles()->Remplir();
  AListe->Actualiser(true);
  return false;
}

bool TContenuFamillesBU::TraiterException(int32_t AContexte, const std::exception& E) {
  return SignalerErreurFamille(AContexte, E);
}

void TContenuFamillesBU::AjouterLigneTable(const TypeAffFamilleBU& ALigne, uint32_t& ANumero) {
  uint32_t cree = 0;
  ServiceFamilles<IServiceFamilleBU>(GetTableAffFamilles()->Base())
      ->Creer(ALigne.Nom, TypeGenresFamillesBU{TypeGenreFamilleBU::GFBU_Utilisateur}, cree);
  if (cree == 0) return;
  TypeAffFamilleBU ligne;
  GetTableAffFamilles()->RemplirArticle(ligne, cree);
  ANumero = GetTableAffFamilles()->Table().Ajouter(ligne);
}

void TContenuFamillesBU::ApresEditionCellule(uint32_t ANumero, const TypeAffFamilleBU& ALigne, int32_t AColonne) {
  if (AColonne == 0)
    ServiceFamilles<IServiceFamilleBU>(GetTableAffFamilles()->Base())->ModifierNom(ALigne.NumeroFamille, ALigne.Nom);
  GetTableAffFamilles()->Table().Modifier(ANumero, ALigne);
}

bool TContenuFamillesBU::AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec, int32_t AColonne, int32_t&,
                                          TypeAffFamilleBU& ALigne) {
  return SaisirNomFamille(AListe, AColonne, ALigne.Nom);
}

// --- the sub-families' content ---------------------------------------------------------------

TContenuSousFamillesBU::TContenuSousFamillesBU(TTableAffSousFamillesBU* ATable, IGestionBaseUtilisateurs* ABaseUTI)
    : TContenuSelecAff(ATable), FBaseUTI(ABaseUTI) {}

String TContenuSousFamillesBU::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  return ACol == 0 ? Res(RS_Rubriques) : String();
}

bool TContenuSousFamillesBU::AutoriserSuppression(TListeSelec*, const std::vector<int32_t>& AElements,
                                                  String& AMessage) {
  return AutoriserSuppressionFamille(*this, GetTableAffSousFamilles()->Base()->SousFamilleBU(), AElements, AMessage,
                                     &NomSousFamilleDe);
}

bool TContenuSousFamillesBU::ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>&) {
  std::vector<uint32_t> selection;
  for (uint32_t s : GetReferencesSelectionnees())
    if (s != 0) selection.push_back(s);
  if (selection.empty()) return false;
  TBaseXiUTI* base = GetTableAffSousFamilles()->Base();
  std::vector<uint32_t> libres;
  for (uint32_t s : selection)
    if (base->RelationFamilleBU()->NumerosParSousFamille(s).empty()) libres.push_back(s);
  if (libres.empty()) {
    AfficherMessageErreur(Res(selection.size() == 1 ? RS_RubriqueUtilisee : RS_RubriquesUtilisees),
                          Res(AffCP_FamillesBU_RS_SuppressionImpossible));
    return false;
  }
  const int64_t total = static_cast<int64_t>(selection.size());
  const int64_t utilisees = total - static_cast<int64_t>(libres.size());
  const String question = utilisees == 0 ? Res(RS_ConfirmerSuppressionLaSelection)
                                         : Format(Res(RS_RubriquesSurUtilisees), {utilisees, total}) + u"\r\n" +
                                               Res(RS_ConfirmerAutresSelection);
  if (PoserQuestionNonParDefaut(question) != KReponseOui) return false;
  try {
    ServiceFamilles<IServiceSousFamilleBU>(base)->SupprimerTableau(libres,
                                                                   TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  } catch (const std::exception&) {
    // What the controller really deleted shows at the reload.
  }
  GetTableAffSousFamilles()->Remplir(GetTableAffSousFamilles()->NumeroFamille);
  AListe->Actualiser(true);
  return false;
}

bool TContenuSousFamillesBU::TraiterException(int32_t AContexte, const std::exception& E) {
  return SignalerErreurFamille(AContexte, E);
}

void TContenuSousFamillesBU::AjouterLigneTable(const TypeAffSousFamilleBU& ALigne, uint32_t& ANumero) {
  uint32_t cree = 0;
  ServiceFamilles<IServiceSousFamilleBU>(GetTableAffSousFamilles()->Base())
      ->Creer(ALigne.Nom, GetTableAffSousFamilles()->NumeroFamille, cree);
  if (cree == 0) return;
  TypeAffSousFamilleBU ligne;
  GetTableAffSousFamilles()->RemplirArticle(ligne, cree);
  ANumero = GetTableAffSousFamilles()->Table().Ajouter(ligne);
}

void TContenuSousFamillesBU::ApresEditionCellule(uint32_t ANumero, const TypeAffSousFamilleBU& ALigne,
                                                 int32_t AColonne) {
  if (AColonne == 0)
    ServiceFamilles<IServiceSousFamilleBU>(GetTableAffSousFamilles()->Base())
        ->ModifierNom(ALigne.NumeroSousFamille, ALigne.Nom);
  GetTableAffSousFamilles()->Table().Modifier(ANumero, ALigne);
}

bool TContenuSousFamillesBU::AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec, int32_t AColonne, int32_t&,
                                              TypeAffSousFamilleBU& ALigne) {
  return SaisirNomFamille(AListe, AColonne, ALigne.Nom);
}

} // namespace Quorlin
