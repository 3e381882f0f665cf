#include "console/import/ImportExportSimulation.h"

#include "console/import/ChiffrementFormatsImport.h"

#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Format.h"
#include "security/Chiffreur.h"

#include <ctime>

namespace Quorlin {

namespace {
using S = TypeSolutionErreurImportation;

String Joindre(const std::vector<String>& AListe, StringView ASeparateur) {
  String r;
  bool premier = true;
  for (const String& e : AListe) {
    if (e.empty()) continue;
    if (!premier) r += ASeparateur;
    r += e;
    premier = false;
  }
  return r;
}

String JoindreTout(const std::vector<String>& AListe, StringView ASeparateur) {
  String r;
  for (size_t i = 0; i < AListe.size(); ++i) r += (i ? String(ASeparateur) : String()) + AListe[i];
  return r;
}

String SansGuillemetsAutour(const String& ATexte) {
  if (ATexte.size() >= 2 && ATexte.front() == u'"' && ATexte.back() == u'"') return ATexte.substr(1, ATexte.size() - 2);
  return ATexte;
}

String HeureCourante() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char tampon[8];
  std::strftime(tampon, sizeof tampon, "%H:%M", &local);
  return Utf8VersChaine(tampon);
}
}  // namespace

// --- Lines -------------------------------------------------------------------

void TInfosVisualisationLigne::SetInfosAt(int32_t AIndex, const TypeInfosVisualisationCellule& AInfos) {
  if (AIndex >= 0 && AIndex < GetNbCellules()) FTableau[size_t(AIndex)] = AInfos;
}

void TInfosVisualisationLigne::UpdateInfosAt(int32_t AIndex, TypeSolutionErreurImportation ASolution,
                                             const String& AMessage) {
  if (AIndex < 0 || AIndex >= GetNbCellules()) return;
  FTableau[size_t(AIndex)].Solution = ASolution;
  FTableau[size_t(AIndex)].StrMessage = AMessage;
}

TypeSolutionErreurImportation TInfosVisualisationLigne::GetSolutionAt(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < GetNbCellules() ? FTableau[size_t(AIndex)].Solution : S::SEI_OK;
}

String TInfosVisualisationLigne::GetMessageAt(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < GetNbCellules() ? FTableau[size_t(AIndex)].StrMessage : String();
}

String TInfosVisualisationLigne::GetValeurAt(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < GetNbCellules() ? FTableau[size_t(AIndex)].Valeur : String();
}

// --- View --------------------------------------------------------------------

TViewImportSimulation::TViewImportSimulation(TypeSourceImport ATypeSource) : FTypeSource(ATypeSource) {
  if (ATypeSource == TypeSourceImport::tsiTexteAvecSeparateur || ATypeSource == TypeSourceImport::tsiClipboard)
    FViewSource = std::make_unique<TViewSourceImportTxt>();
}

TViewImportSimulation::~TViewImportSimulation() = default;

void TViewImportSimulation::SetFichier(TStream* AStream, const String& ANomFichier) {
  FStream = AStream;
  FNomFichier = ANomFichier;
}

String TViewImportSimulation::GetExtensionSource() const {
  return FTypeSource == TypeSourceImport::tsiTexteAvecSeparateur ? String(u"txt") : String();
}

std::vector<TypeFiltreFichierImport> TViewImportSimulation::GetFiltreSource(const String& AExtensionPref) const {
  if (FTypeSource != TypeSourceImport::tsiTexteAvecSeparateur) return {};
  const String groupe = AExtensionPref.empty() ? Res(RS_FiltreTexteOuCsv) : String();
  std::vector<TypeFiltreFichierImport> r{{Res(ImportExportRes_RS_FiltreFichierTXT), u".txt", groupe},
                                         {Res(ImportExportRes_RS_FiltreFichierCSV), u".csv", groupe},
                                         {Res(RS_FiltreAutreFormatTexte), u".*", {}}};
  if (!AExtensionPref.empty()) {
    const String pref = AExtensionPref[0] == u'.' ? AExtensionPref : u"." + AExtensionPref;
    for (size_t i = 1; i < r.size(); ++i)
      if (MemesNomsImport(r[i].Extension, pref)) {
        auto e = r[i];
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        r.insert(r.begin(), e);
        break;
      }
  }
  return r;
}

TViewSourceImportTxt* TViewImportSimulation::ViewSourceTxt() const {
  auto* v = dynamic_cast<TViewSourceImportTxt*>(FViewSource.get());
  if (!v) throw EInvalidCast(u"Invalid class typecast");
  return v;
}

TSourceImport* TViewImportSimulation::InitSourceImport(bool EnSimulation) {
  if (!FViewSource) return nullptr;
  const int32_t entetes = FViewSource->FAvecEntete ? FViewSource->FNePasImporterXPremieresLignes : 0;
  TSourceImportTxt* source = nullptr;
  if (FTypeSource == TypeSourceImport::tsiTexteAvecSeparateur) {
    if (!FStream) return nullptr;
    source = Nouveau<TSourceImportTxt>(FStream, ViewSourceTxt()->FSeparateurChamps, entetes, FOptionsFormat.get(),
                                       nullptr);
  } else if (FTypeSource == TypeSourceImport::tsiClipboard) {
    source = Nouveau<TSourceImportClipboard>(ViewSourceTxt()->FSeparateurChamps, entetes, FOptionsFormat.get(),
                                             FLecteurPressePapiers);
  } else {
    return nullptr;
  }
  FViewSource->FSource = source;
  source->FNbMaxTuples = EnSimulation ? FViewSource->FNombreLignesASimuler : -1;
  return source;
}

void TViewImportSimulation::InitSimulation(TCorrespondanceImport* ACorres) {
  if (FViewSource)
    if (auto* texte = dynamic_cast<TSourceImportTxt*>(FViewSource->FSource)) texte->FNbLignesAIgnorer = 0;
  FCorrespondance = ACorres;
  FOrdreInfos.reset();
  FListInfosVisualisation.clear();
  FNbChampsObligatoiresManquants = 0;
  FErreursCorrespondance = false;
  FMsgErreurCorrespondance.clear();
}

void TViewImportSimulation::GetInfosChamp(const String& AChampSource, int32_t ARow, String& AValeur,
                                          TypeSolutionErreurImportation& ASolution, String* APtrMessage) const {
  AValeur.clear();
  ASolution = S::SEI_OK;
  if (APtrMessage) APtrMessage->clear();
  if (!FOrdreInfos || ARow < 1 || ARow > GetNbLignes()) return;
  auto it = FOrdreInfos->find(AChampSource);
  if (it == FOrdreInfos->end()) return;
  const auto& ligne = *FListInfosVisualisation[size_t(ARow - 1)];
  const int32_t position = static_cast<int32_t>(it->second) + 1;
  AValeur = ligne.GetValeurAt(position);
  const int32_t source = ligne.GetSolutionAt(0) != S::SEI_OK ? 0 : position;
  ASolution = ligne.GetSolutionAt(source);
  if (APtrMessage) *APtrMessage = ligne.GetMessageAt(source);
}

void TViewImportSimulation::SetInfosChamp(const String& AChampSource, int32_t ARow,
                                          TypeSolutionErreurImportation ASolution, const String& AMessage) {
  if (ARow < 0 || ARow >= GetNbLignes()) return;
  int32_t position = 0;
  if (!AChampSource.empty()) {
    // A column the grid does not show has no cell to mark.
    if (!FOrdreInfos) return;
    auto it = FOrdreInfos->find(AChampSource);
    if (it == FOrdreInfos->end()) return;
    position = static_cast<int32_t>(it->second) + 1;
  }
  FListInfosVisualisation[size_t(ARow)]->UpdateInfosAt(position, ASolution, AMessage);
}

void TViewImportSimulation::LireOptions(TProprietes* AProprietes) {
  if (auto* texte = dynamic_cast<TViewSourceImportTxt*>(FViewSource.get())) {
    texte->FAvecEntete = AProprietes->Get(u"AVECENTETE", true);
    texte->FNePasImporterXPremieresLignes = AProprietes->Get(u"LIGNESENTETE", int32_t(1));
    texte->FSeparateurChamps = static_cast<char16_t>(AProprietes->Get(u"SEPARATEUR", int32_t(9)));
  }
  if (FViewSource) {
    FViewSource->FNombreLignesASimuler = AProprietes->Get(u"TOUTVOIR", false) ? -1 : 10;
    FViewSource->FMasquerChampsIgnores = AProprietes->Get(u"MASQUERIGNORE", false);
  }
}

void TViewImportSimulation::EcrireOptions(TProprietes* AProprietes) {
  if (!AProprietes->ProprieteExiste(u"TYPEFORMAT")) AProprietes->Ajouter(u"TYPEFORMAT", TypeValeurProp(Res(RS_TypeFormatTexte)));
  if (auto* texte = dynamic_cast<TViewSourceImportTxt*>(FViewSource.get())) {
    AProprietes->Affecter(u"AVECENTETE", TypeValeurProp(texte->FAvecEntete));
    AProprietes->Affecter(u"LIGNESENTETE", TypeValeurProp(texte->FNePasImporterXPremieresLignes));
    AProprietes->Affecter(u"SEPARATEUR", TypeValeurProp(int32_t(texte->FSeparateurChamps)));
  }
  if (FViewSource) {
    AProprietes->Affecter(u"TOUTVOIR", TypeValeurProp(FViewSource->FNombreLignesASimuler == -1));
    AProprietes->Affecter(u"MASQUERIGNORE", TypeValeurProp(FViewSource->FMasquerChampsIgnores));
  }
}

void TViewImportSimulation::EcrireChaineChiffree(TProprietes* AProprietes, const String& APathProp,
                                                 const String& AValeur) {
  if (AProprietes->ProprieteExiste(APathProp)) AProprietes->Supprimer(APathProp, false);
  const std::string clair = ChaineVersUtf8(AValeur);
  if (clair.empty()) return;
  TRef<IChiffreur> chiffreur = FOptionsFormat ? TRef<IChiffreur>(FOptionsFormat->Chiffreur()) : CreerChiffreurFormatsImport();
  const TBytes chiffre = chiffreur->ChiffrerTampon(clair.data(), static_cast<int32_t>(clair.size()));
  AProprietes->AjouterBlob(APathProp, chiffre.data(), static_cast<int32_t>(chiffre.size()));
}

String TViewImportSimulation::LireChaineChiffree(TProprietes* AProprietes, const String& APathProp) {
  try {
    if (!AProprietes->ProprieteExiste(APathProp)) return String();
    const TBytes blob = AProprietes->GetBlob(APathProp);
    if (blob.empty()) return String();
    TRef<IChiffreur> chiffreur =
        FOptionsFormat ? TRef<IChiffreur>(FOptionsFormat->Chiffreur()) : CreerChiffreurFormatsImport();
    TBytes clair;
    if (!chiffreur->TenterDechiffrer(blob, clair)) return String();
    const std::string_view texte(reinterpret_cast<const char*>(clair.data()), clair.size());
    return Utf8VersChaine(texte);
  } catch (const std::exception&) {
    return String();
  }
}

String TViewImportSimulation::LibelleChemin(const String& APath) const {
  if (!FViewTable) return APath;
  return FViewTable->GetLibelleChampParNom(APath, true);
}

String TViewImportSimulation::LibelleChamp(TChampImportExport* AChamp) const {
  return AChamp ? LibelleChemin(AChamp->GetPath()) : String();
}

String TViewImportSimulation::LibelleMembre(TChampImportExport* AChamp) const {
  if (AChamp->EstComposite()) {
    if (!AChamp->FEstObligatoire) {
      for (TChampImportExport* s : AChamp->FSousChamps) {
        const String l = LibelleMembre(s);
        if (!l.empty()) return l;
      }
      return String();
    }
    std::vector<String> libelles;
    for (TChampImportExport* s : AChamp->FSousChamps) libelles.push_back(LibelleMembre(s));
    return Joindre(libelles, u" " + Res(ImportExportRes_RS_OuBien) + u" ");
  }
  const bool groupeObligatoire = AChamp->FPereComposite && AChamp->FPereComposite->FEstObligatoire;
  return AChamp->FEstObligatoire || groupeObligatoire ? LibelleChamp(AChamp) : String();
}

String TViewImportSimulation::LibelleObligatoire(TChampImportExport* AChamp) const {
  if (!AChamp->EstComposite() || !AChamp->FEstObligatoire) return LibelleChamp(AChamp);
  std::vector<String> libelles;
  if (AChamp->AUnFilsDirectObligatoire()) {
    for (TChampImportExport* s : AChamp->FSousChamps)
      if (s->FEstObligatoire) libelles.push_back(LibelleMembre(s));
    return Joindre(libelles, u", ");
  }
  for (TChampImportExport* s : AChamp->FSousChamps) libelles.push_back(LibelleMembre(s));
  return Joindre(libelles, u" " + Res(ImportExportRes_RS_OuBien) + u" ");
}

TypeHandlerImportExport TViewImportSimulation::HandlerErreurImportCorrespondance() {
  return [this](TypeCodeValidationImportExport ACode, TObjet* ASender, EExceptionImportExport*, int32_t,
                const std::vector<String>&) {
    if (ACode == CVIE_Obligation)
      if (auto* champ = dynamic_cast<TChampImportExport*>(ASender)) {
        ++FNbChampsObligatoiresManquants;
        if (!FMsgErreurCorrespondance.empty()) FMsgErreurCorrespondance += u", ";
        FMsgErreurCorrespondance += u"\"" + LibelleObligatoire(champ) + u"\"";
      }
    FErreursCorrespondance = true;
  };
}

String TViewImportSimulation::ColonneDe(TObjet* ASender) const {
  auto* champ = dynamic_cast<TChampImportExport*>(ASender);
  if (!champ) return String();
  String colonne = FCorrespondance ? FCorrespondance->GetSourcePourChamp(champ) : String();
  // The simulation's own text fields are named after their column.
  if (colonne.empty() && FOrdreInfos && FOrdreInfos->contains(champ->FNom)) colonne = champ->FNom;
  return colonne;
}

void TViewImportSimulation::TraiterExceptionSimulation(const Exception& E, TObjet* ASender, int32_t ALigne) {
  const String colonne = ColonneDe(ASender);
  const auto* statut = dynamic_cast<const EExceptionImportStatut*>(&E);
  const S solution = statut ? statut->FSolution : S::SEI_PasDeSolution;
  const String valeur = statut ? statut->FValeur : String();
  if (dynamic_cast<const EExceptionImportExportChaineTropLongue*>(&E)) {
    // Its sentence was made with the value: the base's own for a text it bounds.
    SetInfosChamp(colonne, ALigne, solution, E.Message());
  } else if (auto* e = dynamic_cast<const EExceptionImportExportChaineTropCourte*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution,
                  Format(Res(ImportExportRes_RS_ValeurTropCourte), {valeur, int32_t(valeur.size()), e->FLongueurMin}));
  } else if (dynamic_cast<const EExceptionImportExportHorsBornes*>(&E)) {
    // The field's own message names the bounds it has.
    SetInfosChamp(colonne, ALigne, solution, E.Message());
  } else if (dynamic_cast<const EExceptionImportExportChaineObligatoireVide*>(&E)) {
    TChampImportExport* reel = FCorrespondance ? FCorrespondance->GetChamp(colonne) : nullptr;
    if (!reel) reel = dynamic_cast<TChampImportExport*>(ASender);
    SetInfosChamp(String(), ALigne, solution, Format(Res(ImportExportRes_RS_ChampObligatoireVide), {LibelleChamp(reel)}));
  } else if (dynamic_cast<const EExceptionImportExportChaineVide*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, Res(ImportExportRes_RS_StringVide));
  } else if (dynamic_cast<const EExceptionImportExportEnumere*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, Format(Res(ImportExportRes_RS_ChampEnumErreur), {valeur}));
  } else if (dynamic_cast<const EExceptionImportExportDureeIncorrecte*>(&E) ||
             dynamic_cast<const EExceptionImportExportFormatDate*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, E.Message());
  } else if (auto* e = dynamic_cast<const EExceptionImportExportDureeMultiplePasHoraire*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, Format(Res(ImportExportRes_RS_DureeMultiplesPasHoraire), {e->FPasHoraire}));
  } else if (dynamic_cast<const EExceptionImportExportFormatTime*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, Format(Res(ImportExportRes_RS_FormatTimeIncorrect), {HeureCourante()}));
  } else if (dynamic_cast<const EExceptionImportExportFormatEntier*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, Format(Res(ImportExportRes_RS_FormatEntierIncorrect), {valeur}));
  } else if (dynamic_cast<const EExceptionImportExportFormatDouble*>(&E)) {
    SetInfosChamp(colonne, ALigne, solution, Format(Res(ImportExportRes_RS_FormatDoubleIncorrect), {valeur}));
  } else if (dynamic_cast<const EExceptionImportExportTrim*>(&E)) {
    // The value comes between double quotes.
    const String brut = SansGuillemetsAutour(valeur);
    SetInfosChamp(colonne, ALigne, solution, Format(Res(ImportExportRes_RS_StringTrim), {brut, Trim(brut)}));
  } else if (statut) {
    const bool ligne = solution == S::SEI_PasDeSolution || solution == S::SEI_ImportImpossible || !ASender;
    SetInfosChamp(ligne ? String() : colonne, ALigne, solution, E.Message());
  } else if (dynamic_cast<const EExceptionImportExport*>(&E)) {
    SetInfosChamp(String(), ALigne, S::SEI_PasDeSolution, E.Message());
  } else {
    SetInfosChamp(String(), ALigne, S::SEI_PasDeSolution,
                  Res(ImportExportRes_RS_ImportErreurInconnue) + u"\r\n" + E.Message());
  }
}

TypeHandlerImportExport TViewImportSimulation::HandlerErreurImportSimulation() {
  return [this](TypeCodeValidationImportExport ACode, TObjet* ASender, EExceptionImportExport* AExcept,
                int32_t ANumeroTuple, const std::vector<String>& AListeChamps) {
    std::vector<String> libelles;
    for (const String& chemin : AListeChamps) libelles.push_back(LibelleChemin(chemin));
    auto* champ = dynamic_cast<TChampImportExport*>(ASender);
    switch (ACode) {
      case 1:
        if (champ)
          SetInfosChamp(String(), ANumeroTuple, S::SEI_PasDeSolution,
                        Format(Res(ImportExportRes_RS_ChampObligatoireVide), {LibelleChamp(champ)}));
        else if (AListeChamps.size() >= 2)
          SetInfosChamp(String(), ANumeroTuple, S::SEI_PasDeSolution,
                        Format(Res(ImportExportRes_RS_AuMoinsChampObligatoirePasVide), {JoindreTout(libelles, u", ")}));
        else
          SetInfosChamp(String(), ANumeroTuple, S::SEI_PasDeSolution, String());
        return;
      case 2:
        if (FCorrespondance && champ)
          for (const String& colonne : FCorrespondance->GetSourcesPourChamp(champ))
            SetInfosChamp(colonne, ANumeroTuple, S::SEI_AIgnorer,
                          Format(Res(ImportExportRes_RS_ImportErreurChampComposite), {JoindreTout(libelles, u", ")}));
        return;
      case 3:
        SetInfosChamp(ColonneDe(ASender), ANumeroTuple, S::SEI_AIgnorer,
                      Format(Res(ImportExportRes_RS_ChampObligatoireVide), {LibelleChamp(champ)}));
        return;
      case 4:
        if (AExcept) TraiterExceptionSimulation(*AExcept, ASender, ANumeroTuple);
        return;
      case 5:
        ++FNbChampsObligatoiresManquants;
        FErreursCorrespondance = true;
        if (!FMsgErreurCorrespondance.empty()) FMsgErreurCorrespondance += u", ";
        FMsgErreurCorrespondance += u"\"" + JoindreTout(libelles, u" " + Res(ImportExportRes_RS_OuBien) + u" ") + u"\"";
        return;
      case 33:
        SetInfosChamp(ColonneDe(ASender), ANumeroTuple, S::SEI_AIgnorer, JoindreTout(AListeChamps, u"\r\n"));
        return;
      case 35:
        if (!AListeChamps.empty())
          SetInfosChamp(String(), ANumeroTuple, S::SEI_PasDeSolution, JoindreTout(AListeChamps, u"\r\n"));
        return;
      case 37:
        SetInfosChamp(ColonneDe(ASender), ANumeroTuple, S::SEI_Conseil, JoindreTout(AListeChamps, u"\r\n"));
        return;
      case 38:
        SetInfosChamp(ColonneDe(ASender), ANumeroTuple, S::SEI_AIgnorer, Res(ImportExportRes_RS_ClasseRequisePourGroupe));
        return;
      default:
        TraiterExceptionSimulation(EExceptionImportExport(Res(ImportExportRes_RS_ImportErreurInconnue)), ASender,
                                   ANumeroTuple);
    }
  };
}

// --- Simulated import --------------------------------------------------------

TImportSimulation::TImportSimulation(TImport* AImport, TCorrespondanceImport* ACorrespondance,
                                     const TypeContexteImportExport& AContexte)
    : TImport(AImport->FBase, AContexte),
      FImport(AImport),
      FCorrespondanceImport(ACorrespondance),
      FCorrespondanceSimulation(std::make_unique<TCorrespondanceImport>(true)) {}

TImportSimulation::~TImportSimulation() = default;

void TImportSimulation::DeclarerChamps() {
  if (!FCorrespondanceImport) return;
  for (int32_t i = 0; i < FCorrespondanceImport->GetNombre(); ++i) {
    const String nom = FCorrespondanceImport->GetNomSource(i);
    auto* champ = new TChampImportString(nom, false);
    // The real fields see the cell as the import would hand it to them.
    champ->SupprimerEspaces = false;
    AjouterChamp(champ);
    FCorrespondanceSimulation->Associer(nom, champ);
  }
}

void TImportSimulation::DebutImport(TCorrespondanceImport*) {
  // The real field each column feeds, for the whole run.
  FChampsReels.clear();
  for (TChampImportExport* c : FChamps)
    FChampsReels.push_back(FCorrespondanceImport ? FCorrespondanceImport->GetChamp(c->FNom) : nullptr);
  // The real import prepares its run over the mapping it knows.
  FImport->DebutImport(FCorrespondanceImport);
}

void TImportSimulation::Terminer() { FImport->Terminer(); }

void TImportSimulation::FinImport(const TypeHandlerImportExport&, TCorrespondanceImport*) {
  if (!FView || (!FView->FErreursCorrespondance && FView->FNbChampsObligatoiresManquants <= 0)) return;
  const String message =
      Format(Res(FView->FNbChampsObligatoiresManquants == 1 ? ImportExportRes_RS_ImportErreurUnChampObligatoire
                                                            : ImportExportRes_RS_ImportErreurPlusieursChampsObligatoires),
             {FView->FMsgErreurCorrespondance});
  const TViewImportSource* vs = FView->FViewSource.get();
  const int32_t debut = vs && vs->FAvecEntete ? vs->FNePasImporterXPremieresLignes : 0;
  for (int32_t i = std::max(debut, 0); i < FView->GetNbLignes(); ++i)
    FView->FListInfosVisualisation[size_t(i)]->UpdateInfosAt(0, S::SEI_ImportImpossible, message);
}

bool TImportSimulation::TraiterTuple(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                                     const TypeHandlerImportExport& AHandler) {
  const int32_t n = GetNombreChamps();
  const bool remplirOrdre = !FView->FOrdreInfos;
  if (remplirOrdre) FView->FOrdreInfos.emplace();
  FImport->InitialiserValeurs();
  FView->FListInfosVisualisation.push_back(std::make_unique<TInfosVisualisationLigne>(n));
  TInfosVisualisationLigne& ligne = *FView->FListInfosVisualisation.back();
  const int32_t idx = FView->GetNbLignes() - 1;
  const TViewImportSource* vs = FView->FViewSource.get();
  const bool entete = vs && vs->FAvecEntete && ANumero <= vs->FNePasImporterXPremieresLignes;
  int32_t derniere = -1;
  for (int32_t i = 0; i < n; ++i) {
    auto* texte = static_cast<TChampImportString*>(FChamps[size_t(i)]);
    if (remplirOrdre && ACorrespondance) (*FView->FOrdreInfos)[ACorrespondance->GetNomSource(i)] = uint32_t(i);
    TChampImport* reel = size_t(i) < FChampsReels.size() ? FChampsReels[size_t(i)] : nullptr;
    // The text field is read again only at the next row.
    ligne.FTableau[size_t(i) + 1].Valeur = std::move(texte->Valeur);
    if (!reel || entete) continue;
    // The field may change the text it is given: it gets a copy.
    String valeur = ligne.FTableau[size_t(i) + 1].Valeur;
    derniere = i;
    try {
      reel->ImporterValeur(valeur, FOptionsSource, false);
    } catch (EExceptionImportStatut& e) {
      if (AHandler) AHandler(CVIE_StatutChamp, texte, &e, idx, {});
    } catch (const Exception& e) {
      ligne.SetInfosAt(0, {valeur, S::SEI_PasDeSolution, e.Message()});
    }
  }
  if (entete) {
    const int32_t nb = vs->FNePasImporterXPremieresLignes;
    ligne.UpdateInfosAt(0, S::SEI_NonTraite,
                        nb == 1 ? Res(ImportExportRes_RS_PremiereLigneIgnoree)
                                : Format(Res(ImportExportRes_RS_PremieresLignesIgnorees), {nb}));
    return true;
  }
  for (TChampImport* reel : FChampsReels)
    if (reel) reel->VerificationDependances(AHandler, idx);
  try {
    FImport->TraiterTuple(ANumero, FCorrespondanceImport, AHandler);
  } catch (EExceptionImportStatut& e) {
    if (AHandler) AHandler(CVIE_StatutChamp, nullptr, &e, idx, {});
  } catch (const Exception& e) {
    ligne.SetInfosAt(0, {ligne.GetValeurAt(derniere + 1), S::SEI_PasDeSolution, e.Message()});
  }
  return true;
}

int32_t TImportSimulation::Simuler(TSourceImport* ASource, TViewImportSimulation* AView,
                                   const TypeHandlerImportExport& AHandler) {
  FOptionsSource = ASource->GetOptions();
  FView = AView;
  return Importer(ASource, FCorrespondanceSimulation.get(), AHandler);
}

} // namespace Quorlin
