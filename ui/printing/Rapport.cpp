/*
 * Lays out a report on pages and hands them to a print, preview or archive target. The registered
 * printables are walked once per source; they ask for blocks, which are cut from the free zone of
 * the current page, drawn on, then kept or given back. Page change, block state and free position
 * live in members shared by the page, block and layout methods, so their order of calls matters. A
 * target must be set before generation starts, and its converter stays current until the pages are
 * freed. A print run generates pages if there are none, lets the target output them, archives if
 * asked, then frees them.
 */
#include "ui/printing/Rapport.h"

#include "foundation/FabriqueProgression.h"
#include "foundation/SauvegardeurProprietes.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportImage.h"
#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/DessinImp.h"
#include "ui/printing/Document.h"
#include "ui/printing/I_ModeleEntetePied.h"
#include "ui/printing/ListeCibleRapport.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsImprimable.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/RepartiteurBloc.h"
#include "ui/printing/ReservationRectsNumeroPage.h"
#include "ui/printing/SourceImprimableCourrier.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

QL_RESSOURCE(Rapport, RS_BlocVerrouille, u"Bloc verrouillé demandé pour impression")
QL_RESSOURCE(Rapport, Rapport_RS_InterruptionUtilisateur, u"Interruption impression utilisateur")
QL_RESSOURCE(Rapport, RS_CreationArchives, u"Création des archives...")
QL_RESSOURCE(Rapport, RS_AucuneCible, u"Aucune cible d'impression choisie")

namespace {

// Archives are handed over in batches of at most about this many bytes.
constexpr size_t KTailleLotArchives = 100000000;

TProprietes* Noeud(TProprietes& AProprietes, StringView ANom) {
  return AProprietes.GetAvecException(ANom).EnProprietes();
}

// Adds an empty node, then reads it back by name, so the caller fills the one that is stored.
TProprietes* AjouterNoeud(TProprietes& AProprietes, StringView ANom) {
  AProprietes.Ajouter(ANom, TypeValeurProp(Nouveau<TProprietes>()));
  return Noeud(AProprietes, ANom);
}

// Ranks start at 0 but names at 1: rank 0 gives "Imprimable1". The name follows registration
// order, so options saved with one order of printables go to others if that order changes.
String NomNoeudImprimable(size_t ARang) { return u"Imprimable" + IntToStr(int32_t(ARang + 1)); }

// Interfacable objects go through Liberer, the rest through delete. A null pointer is accepted:
// the cast gives null and deleting null does nothing. Lancer relies on this for the copies it has
// given away.
void LibererObjet(TObjet* AObjet) {
  if (auto* o = dynamic_cast<TObjetInterfacable*>(AObjet))
    o->Liberer();
  else
    delete AObjet;
}

} // namespace

// ---------------------------------------------------------------------------
// TImprimable

TImprimable::TImprimable(TRapport* ARapport)
    : TObjetInterfacable(false), Rapport(ARapport), Options(std::make_unique<TOptionsImprimable>()) {
  // Registration order is also print order and the order of the saved option nodes.
  if (Rapport) Rapport->Enregistrer(this);
}

TImprimable::~TImprimable() {
  // The qualified call runs this class's version. Derived parts are already destroyed here, so a
  // derived class has to free its own data in its own destructor.
  TImprimable::LibererDonnees();
  if (Rapport) Rapport->Retirer(this);
}

// A model is stale when the options ask for one that is not loaded, or when the loaded one has
// another identifier. With model 5 loaded and the option set back to 0, 5 differs from 0, so the
// answer is true and the model gets dropped.
bool TImprimable::ModelesEntetePiedPerimes() {
  const TOptionsImprimable& o = *Options;
  if (!ModeleEntete && o.IdentModeleEnteteEtab != 0) return true;
  if (!ModelePied && o.IdentModelePied != 0) return true;
  if (ModeleEntete && ModeleEntete->Identifiant() != o.IdentModeleEnteteEtab) return true;
  if (ModelePied && ModelePied->Identifiant() != o.IdentModelePied) return true;
  return false;
}

// With 0 the height check in ImprimerSource does not ask for a new page; a printable that sets
// cbVerifierHauteur needs its own version.
int32_t TImprimable::HauteurNecessaire(TBlocImpression*) { return 0; }

void TImprimable::ImprimerRenvois(TBlocImpression*, bool) {}

// By default one block covers the whole page zone. The fixed height keeps ImprimerSource from
// pulling the free line up to the last pixel drawn.
TSize TImprimable::TailleBloc(bool, bool, TypeContraintesBloc& AContraintes) {
  AContraintes = {TypeContrainteBloc::cbHauteurFixe};
  return Rapport->DecoupageRegulierDeLaPage(1, 1, &Options->GouttieresBlocs);
}

void TImprimable::InitialiserCompteurs(TObjet*, int32_t& AValeur1, int32_t& AValeur2) {
  AValeur1 = 0;
  AValeur2 = 1;
}

// Runs at the start of each pass over a source, so data from the previous source is freed first.
// Header and footer models survive from one source to the next as long as they still match the
// options.
void TImprimable::Initialiser() {
  Rapport->InitProgression(0);
  LibererDonnees();
  if (ModelesEntetePiedPerimes()) {
    ModeleEntete = nullptr;
    ModelePied = nullptr;
    CreerModelesEntetePied();
  }
}

// Tells a page change whether the new page starts with the pending notes. The modes "under the
// block" and "after the page" print them as they come; the other modes, except "none", wait until
// the data is finished.
bool TImprimable::DoitImprimerRenvois() {
  if (!AvecRenvoisEnAttente()) return false;
  if (Options->RenvoisSontDelegues) return false;
  const TypeGestionRenvoisImp g = Options->GestionRenvois;
  if (g == TypeGestionRenvoisImp::impRenvoisSousBloc || g == TypeGestionRenvoisImp::impRenvoisApresPage) return true;
  return EstTermine() && g != TypeGestionRenvoisImp::impRenvoisAucun;
}

void TImprimable::ImprimerEnTetePage(TBlocImpression*, TPoint&, TSize&) {}

bool TImprimable::EstConcerneParSource(TSourceImprimable*) { return true; }

void TImprimable::LireOptions(TProprietes* AProprietes) {
  Options->LireProps(*Noeud(*AProprietes, u"OptionsImprimable"));
}

void TImprimable::EcrireOptions(TProprietes* AProprietes) {
  Options->EcrireProps(*AjouterNoeud(*AProprietes, u"OptionsImprimable"));
}

// DebuterPage calls this before the page header is drawn, so that the models work with the context
// of the current data. Without the interface or a context the models keep what they had.
void TImprimable::MettreAJourModeles() {
  TRef<IImprimableAvecContexte> avecContexte = Supports<IImprimableAvecContexte>(this);
  if (!avecContexte) return;
  TObjet* contexte = avecContexte->ContexteModeles();
  if (!contexte) return;
  if (ModeleEntete) ModeleEntete->AffecterContexte(contexte);
  if (ModelePied) ModelePied->AffecterContexte(contexte);
}

void TImprimable::NomDocument(int32_t, String& ANom) { ANom.clear(); }

void TImprimable::GetNom(String& ANom) { ANom.clear(); }

// Reads the orientation saved at the start of the generation, not the current option, because
// NouvellePage overwrites that option with the orientation of each page it opens.
TPrinterOrientation TImprimable::Orientation() { return Rapport->FSauvegardeOrientation; }

// This drives the loop in ImprimerSource. A printable must move on in Suivant and clear its
// pending notes in ImprimerRenvois, or the loop keeps asking for blocks. Delegated notes do not
// hold it back.
bool TImprimable::ResteAImprimer() {
  return !EstTermine() || (AvecRenvoisEnAttente() && !Options->RenvoisSontDelegues);
}

int32_t TImprimable::HauteurPiedPersonnalise(TCanvas* ACanvas, int32_t ALargeur) {
  return ModelePied && ACanvas ? ModelePied->Hauteur(*ACanvas, ALargeur) : 0;
}

void TImprimable::DessinerPiedPersonnalise(TCanvas* ACanvas, const TRect& ARect) {
  if (ModelePied && ACanvas) ModelePied->Dessiner(*ACanvas, ARect, true, false, 0);
}

TRect TImprimable::ReduireRectParMargesTexte(const TRect& ARect, bool AHorizontal, bool AVertical) {
  TRect r = ARect;
  const TMarges& m = Options->MargesTexte;
  if (AHorizontal) {
    r.Left += m.GaucheEnPixels();
    // The right edge is held at the left one at least. For a rectangle from 0 to 10 with margins
    // of 8 and 8, Left becomes 8 and Right max(8, 2) = 8: an empty rectangle, not an inverted one,
    // and EcrireTexteDansMarges then writes nothing.
    r.Right = std::max(r.Left, r.Right - m.DroiteEnPixels());
  }
  if (AVertical) {
    r.Top += m.HautEnPixels();
    r.Bottom = std::max(r.Top, r.Bottom - m.BasEnPixels());
  }
  return r;
}

void TImprimable::EcrireTexteDansMarges(TCanvas* ACanvas, const TRect& ARect, const String& ATexte,
                                        TAlignment AAlignHoriz, TVerticalAlignment AAlignVert, bool ACouperSiDepasse,
                                        const String& ATexteCoupure) {
  const TRect r = ReduireRectParMargesTexte(ARect, true, true);
  if (!ACanvas || r.IsEmpty()) return;
  TDessinImp::EcrireTexte(*ACanvas, r, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

// ---------------------------------------------------------------------------
// TCibleRapport

TCibleRapport::TCibleRapport(TRapport* ARapport)
    : TObjetInterfacable(false), Rapport(ARapport), Documents(std::make_unique<TListeDocuments>()) {}

TCibleRapport::~TCibleRapport() = default;

// CreerOptions is virtual, and a call from the constructor would not reach the derived version.
// Options is therefore null until this has run.
void TCibleRapport::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  Options = CreerOptions();
}

void TCibleRapport::GetTaillePage(TSize&) {}

// Files the finished page under the document name and recipients of the current printable. It must
// run while that printable and its source are still the current ones. Without a printable the name
// and the recipients stay empty.
void TCibleRapport::PageTerminee(int32_t ANumeroPage) {
  TImprimable* imprimable = Rapport->ImprimableCourant();
  String nom;
  if (imprimable) imprimable->NomDocument(ANumeroPage, nom);
  TypeListeDestinatairesImpressionCourrier destinataires;
  if (TSourceImprimable* source = imprimable ? imprimable->SourceCourante : nullptr) {
    // The list interface is tried first: a source that offers both is taken for its full list, not
    // for its single recipient.
    if (TRef<ISourceImprimableListeDestinataires> liste = Supports<ISourceImprimableListeDestinataires>(source)) {
      liste->GetDestinataires(destinataires);
    } else if (TRef<ISourceImprimableDestinataire> un = Supports<ISourceImprimableDestinataire>(source)) {
      TypeDestinataireImpressionCourrier d;
      un->GetDestinataire(d);
      destinataires.push_back(std::move(d));
    }
  }
  Documents->AjouterPage(nom, ANumeroPage, Rapport->Options()->Orientation, imprimable && imprimable->AvecCadreAdresse(),
                         destinataires);
}

void TCibleRapport::LireOptions(TProprietes* AProprietes) { Options->LireProps(*AProprietes); }

void TCibleRapport::EcrireOptions(TProprietes* AProprietes) { Options->EcrireProps(*AProprietes); }

// The caller owns the result. GenererPages passes it on as the current converter for the whole
// generation.
std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(TypeGenreHandleConvertisseur::ghcEcran, KContexteNonFourni);
}

void TCibleRapport::CreerPage(std::unique_ptr<TMetafile>&, std::unique_ptr<TCanvas>&) {}

void TCibleRapport::ActualiserParametres(bool&) {}

void TCibleRapport::GenererApercu() { Rapport->GenererPages(); }

void TCibleRapport::LibererApercu() { Rapport->LibererPages(); }

void TCibleRapport::SetAvecMargesMaileva(bool AValeur) {
  AvecMargesMaileva = AValeur;
  // The getter is asked rather than the value just stored, so a target that overrides it has the
  // last word. When it answers no, the margins stay as they were.
  if (!GetAvecMargesMaileva()) return;
  const double marge = Rapport->GetMargeMailevaEnCm();
  TMarges& m = Options->MargesNonImprimable;
  // The unit comes before the four values because marge is in centimetres.
  m.SetUnite(TypeUniteImp::impCentimetre);
  m.SetHaut(marge);
  m.SetBas(marge);
  m.SetGauche(marge);
  m.SetDroite(marge);
}

// ---------------------------------------------------------------------------
// TRapport: life

TRapport::TRapport()
    : FBloc(std::make_unique<TBlocImpression>()),
      FReservationRectsNumeroPage(std::make_unique<TReservationRectsNumeroPage>()),
      FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()),
      FListeCibles(std::make_unique<TListeCibleRapport>()),
      FOptions(std::make_unique<TOptionsRapport>()) {
  // Gives TImprimable::Orientation a valid answer before any generation has run.
  FSauvegardeOrientation = FOptions->Orientation;
}

TRapport::~TRapport() {
  FEtat = {};
  FBlocEstReserve = false;
  // The list shrinks during the loop, so it is read from the front each time rather than iterated.
  // A successful Liberer ends in the destructor, which calls Retirer; the handler removes the
  // entry itself when that fails. Without one of the two the loop would not end.
  while (!FImprimables.empty()) {
    TImprimable* p = FImprimables.front();
    try {
      p->Liberer();
    } catch (...) {
      // Still referenced elsewhere: it outlives the report, detached from it.
      p->Rapport = nullptr;
      std::erase(FImprimables, p);
    }
  }
  FSourcesImprimable.clear();
  // Canvases go before the pages they draw on, since freeing a canvas is what closes its page.
  FListeCanevasPages.clear();
  FListePages.clear();
  FCanvasTampon.reset();
  FMetafileTampon.reset();
  DefinirConvertisseurCourant(nullptr);
}

// A second registration of the same printable is ignored, otherwise it would be printed twice.
void TRapport::Enregistrer(TImprimable* AImprimable) {
  if (std::find(FImprimables.begin(), FImprimables.end(), AImprimable) == FImprimables.end())
    FImprimables.push_back(AImprimable);
}

void TRapport::Retirer(TImprimable* AImprimable) {
  std::erase(FImprimables, AImprimable);
  // Keeps the current printable from pointing at an object being destroyed.
  if (FImprimableCourant == AImprimable) FImprimableCourant = nullptr;
}

// The type must describe the target passed with it: it decides whether Lancer generates pages
// first and where the PDF protection options are read.
void TRapport::SetCibleRapport(TCibleRapport* ACibleRapport, TypeCibleRapport ATypeCibleRapport) {
  FCibleCourante = ACibleRapport;
  FTypeCibleCourante = ATypeCibleRapport;
}

// The list takes the source over, so the caller must not free it afterwards. Null is ignored.
void TRapport::AjouterSourceImprimable(TSourceImprimable* ASourceImprimable) {
  if (ASourceImprimable) FSourcesImprimable.emplace_back(ASourceImprimable);
}

void TRapport::ViderSourcesImprimable() {
  // The filters point at sources held by the list, so they must not outlive it.
  FFiltresSourcesImprimableAPrendreEnCompte.clear();
  FSourcesImprimable.clear();
}

TImprimable* TRapport::GetImprimable(int32_t ANum) const {
  return ANum >= 0 && size_t(ANum) < FImprimables.size() ? FImprimables[size_t(ANum)] : nullptr;
}

void TRapport::SetProgression(IProgression* A) { FProgression = A; }

void TRapport::SetListeCibles(std::unique_ptr<TListeCibleRapport> A) { FListeCibles = std::move(A); }

HDC TRapport::PrinterHandle() {
  // Outside a generation the handle is fetched again at each call; during one, the stored handle
  // is returned, so that all measures of a run use the same device.
  if (!FGenerationEnCours) FPrinterHandle = TConvertisseurUnitesImp::GetPrinterHandle();
  return FPrinterHandle;
}

TypeDestinataireMaileva TRapport::GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& ADestinataire,
                                                           int32_t, bool) {
  return ADestinataire.ChampsMaileva;
}

// ---------------------------------------------------------------------------
// Generation

void TRapport::GenererPages() {
  if (!FCibleCourante) throw EExceptionImpression(Res(RS_AucuneCible));
  FCibleCourante->DebutGeneration();
  // The layout turns pixels into millimetres, so the target's converter has to be current before
  // the first page is built.
  DefinirConvertisseurCourant(FCibleCourante->CreerConvertisseur().release());
  try {
    // Called for its side effect: it stores the handle while the flag is still down. Once the flag
    // is up, PrinterHandle no longer refreshes it.
    PrinterHandle();
    FGenerationEnCours = true;
    ConstruirePages(false);
    FGenerationEnCours = false;
  } catch (...) {
    FGenerationEnCours = false;
    LibererPages();
    DefinirConvertisseurCourant(nullptr);
    throw;
  }
}

// Has two uses. With APageInitialeSeule it lays out and opens one page without printing data.
// Otherwise it prints the sources, finishes the last page and numbers the pages.
void TRapport::ConstruirePages(bool APageInitialeSeule) {
  if (APageInitialeSeule) {
    if (!FImprimables.empty()) {
      FImprimableCourant = FImprimables.front();
      // Initialiser does not run in this mode, so stale models are renewed here; the footer height
      // in the layout depends on them.
      if (FImprimableCourant->ModelesEntetePiedPerimes()) FImprimableCourant->CreerModelesEntetePied();
    }
    CalculerMiseEnPage();
    NouvellePage(true);
    FImprimableCourant = nullptr;
    return;
  }

  FReservationRectsNumeroPage->Vider();
  FSauvegardeOrientation = FOptions->Orientation;
  const TSize papier = FTaillePapier;
  // NouvellePage changes the orientation and CalculerMiseEnPage the paper size as pages go by.
  // Both are put back on success and on failure, so that the next run does not start from the last
  // page's values.
  auto restaurer = [&] {
    FOptions->Orientation = FSauvegardeOrientation;
    FTaillePapier = papier;
  };
  FEtat = {};
  bool auMoinsUneDonnee = false;
  try {
    if (!FSourcesImprimable.empty()) {
      // An empty filter list means that the sources are not filtered.
      const auto& filtres = FFiltresSourcesImprimableAPrendreEnCompte;
      for (size_t i = 0; i < FSourcesImprimable.size(); ++i) {
        TSourceImprimable* source = FSourcesImprimable[i].get();
        if (!filtres.empty() && std::find(filtres.begin(), filtres.end(), source) == filtres.end()) continue;
        try {
          if (ImprimerSource(source)) auMoinsUneDonnee = true;
        } catch (const EAbortImpressionSource&) {
          // The block the source held is given back, its place free again:
          // the next source takes blocks of its own.
          if (FEtat.Bloc) ReleaseBloc(FEtat.Bloc, true);
        }
      }
    } else {
      // Without sources the printables run once, with a null source that their
      // EstConcerneParSource must accept.
      auMoinsUneDonnee = ImprimerSource(nullptr);
    }
    if (FEtat.Bloc) ReleaseBloc(FEtat.Bloc, false);
    // Thrown even though pages may have been opened; GenererPages catches it and frees them.
    if (!auMoinsUneDonnee) throw EExceptionImpressionAucuneDonnee();
    // ImprimerSource finishes a page when the next printable begins, so the last one is left to
    // this line. A page that was removed, or that is still fresh with nothing drawn on it, is not
    // finished.
    if (!FListePages.empty() && !FEtat.PageRetiree && (!FEtat.DebutDePage || FEtat.Imprime)) TerminerPage();
    // Numbering waits for the end because "1/3" needs the page count of the document. It also has
    // to come before ValiderGenerationPage, which closes the canvases it writes on.
    NumeroterPages();
    FReservationRectsNumeroPage->Vider();
  } catch (...) {
    restaurer();
    throw;
  }
  restaurer();
}

// Prints the concerned printables for one source, null meaning no source, and returns true once at
// least one block has been printed. FEtat is kept between calls, so a source may go on filling the
// page left by the previous one.
bool TRapport::ImprimerSource(TSourceImprimable* ASource) {
  TEtatConstruction& e = FEtat;
  bool resultat = false;
  bool premier = true;
  // A printable may unregister while it prints: the list is walked on a copy.
  const std::vector<TImprimable*> imprimables = FImprimables;
  for (TImprimable* p : imprimables) {
    // Comes before FImprimableCourant moves to p, so that the page is finished in the name of the
    // printable that filled it. A removed page leaves nothing to finish.
    if (!FListePages.empty() && !e.PageRetiree) TerminerPage();
    if (!p->EstConcerneParSource(ASource)) continue;
    const bool premierDeLaSource = premier;
    premier = false;
    FImprimableCourant = p;
    p->SourceCourante = ASource;
    try {
      p->Initialiser();
      // While this is set, NouvellePage does not finish the previous page, already done above, and
      // it recomputes the layout for p.
      p->EnCours = true;
      if (FListePages.empty()) {
        // Like any page a printable opens: removed again when it draws
        // nothing on it.
        e.Imprime = false;
        NouvellePage(true);
        // The page exists before the layout because footer heights are measured on its canvas.
        // NouvellePage starts pages from the second on, so the first one is started by hand once
        // the layout is known.
        CalculerMiseEnPage();
        DebuterPage();
      } else if (!ASource || (ASource->NouvellePageAuDebut && premierDeLaSource) ||
                 (!e.DebutDePage && p->Orientation() != FOptions->Orientation)) {
        // Reached without a source, for the first printable of a source that wants its own page,
        // or when the orientation changes on a page already in use. In the other cases the
        // printable continues below what is there.
        if (e.Bloc) ReleaseBloc(e.Bloc, false);
        e.Imprime = false;
        e.DebutDePage = true;
        e.PourRenvois = false;
        NouvellePage(true);
      }
      // The first printable concerned decides the orientation recorded for the source.
      if (ASource && premierDeLaSource) ASource->Paysage = p->Orientation() == poLandscape;

      TGouttieres* gouttieres = &p->Options->GouttieresBlocs;
      while (p->ResteAImprimer()) {
        TypeContraintesBloc c;
        TSize taille = p->TailleBloc(e.DebutDePage, e.PourRenvois, c);
        // Skips the current item without taking a block. This is refused once the data is
        // finished, since Suivant would step past the end, and while notes are being printed.
        if (c.Contient(TypeContrainteBloc::cbIgnorer) && !e.PourRenvois && !p->EstTermine()) {
          e.Imprime = false;
          p->Suivant();
          continue;
        }
        // The size is asked again because the answer depends on DebutDePage and PourRenvois, which
        // have just changed. The block comes back null when it does not fit.
        auto prendre = [&] {
          taille = p->TailleBloc(e.DebutDePage, e.PourRenvois, c);
          e.Bloc = GetBloc(gouttieres, taille, c.Contient(TypeContrainteBloc::cbALaLigne));
        };
        // The block must be released before NouvellePage: DebuterPage borrows one for the header,
        // and GetBloc throws while another is lent.
        auto pageSuivante = [&] {
          if (e.Bloc) ReleaseBloc(e.Bloc, false);
          NouvellePage(false);
          e.DebutDePage = true;
          e.PourRenvois = p->DoitImprimerRenvois();
          prendre();
        };
        e.Bloc = GetBloc(gouttieres, taille, c.Contient(TypeContrainteBloc::cbALaLigne));
        // Just notes remain and the page is fresh: the block taken for data goes back unused and
        // one sized for the notes replaces it.
        if (p->EstTermine() && e.DebutDePage && p->DoitImprimerRenvois()) {
          ReleaseBloc(e.Bloc, true);
          e.PourRenvois = true;
          prendre();
        } else if (!e.DebutDePage && (!e.Bloc || c.Contient(TypeContrainteBloc::cbNouvellePage))) {
          // A request for a new page is honoured on a page already in use; on a fresh one it is
          // dropped, otherwise blank pages would follow one another without end.
          pageSuivante();
        }
        // The block was too large even for a fresh page, for instance 900 pixels asked in a zone
        // 800 high. It is replaced by one that covers the whole zone, 800 here.
        if (!e.Bloc) {
          taille = DecoupageRegulierDeLaPage(1, 1, gouttieres);
          e.Bloc = GetBloc(gouttieres, taille, c.Contient(TypeContrainteBloc::cbALaLigne));
          // Not even the zone of a fresh page: asking again would never end.
          if (!e.Bloc && e.DebutDePage) throw EExceptionImpressionImpossibleEspace(String());
        }
        // The blocks of a page share one canvas, so the font is set again in case the previous
        // block left another.
        if (e.Bloc && e.Bloc->Canvas()) e.Bloc->Canvas()->Font()->SetName(p->Options->Police.Nom);
        // The test is on equality: a block that carries a further constraint skips the height
        // check. On a fresh page it is skipped too, since another page would offer no more room.
        if (e.Bloc && c == TypeContraintesBloc{TypeContrainteBloc::cbVerifierHauteur} && !e.DebutDePage &&
            p->HauteurNecessaire(e.Bloc) > taille.cy)
          pageSuivante();
        // The page change just above can come back without a block. The loop then starts again on
        // the fresh page, where the whole zone is tried.
        if (!e.Bloc) continue;

        if (e.PourRenvois) {
          p->ImprimerRenvois(e.Bloc, !p->Options->EstRenvoisParBloc);
          e.Imprime = true;
        } else if (p->EstTermine()) {
          // The data is finished but notes still wait. The empty block counts as used, so a
          // fixed-height one takes up room and leads to the page change that prints them.
          e.Imprime = true;
        } else {
          try {
            e.Imprime = p->ImprimerBloc(e.Bloc, e.DebutDePage);
          } catch (const EExceptionImpressionErreur&) {
            // An item that fails this way is treated as blank: its place is given back and the run
            // goes on. Other exceptions end the printable.
            e.Imprime = false;
          }
          // Runs even when nothing was drawn, otherwise the same item would be offered again
          // forever.
          p->Suivant();
        }
        // From now on, a page change finishes the page being left.
        p->EnCours = false;
        if (e.Imprime) {
          resultat = true;
          e.DebutDePage = false;
          // Has to precede ReleaseBloc, which sets the pointer to null.
          if (!c.Contient(TypeContrainteBloc::cbHauteurFixe)) AppliquerBlocAdaptatif(e.Bloc);
          ReleaseBloc(e.Bloc, false);
        } else {
          ReleaseBloc(e.Bloc, true);
        }
      }
      // The page opened last is still fresh and the last attempt drew nothing, so it is taken out
      // of the report.
      e.PageRetiree = !e.Imprime && e.DebutDePage;
      if (e.PageRetiree) {
        SupprimerDernierePage();
        if (e.Bloc) ReleaseBloc(e.Bloc, false);
        e.Imprime = true;
        // The page before it is the last one again and already has content. With no page left the
        // flag stays up, and the next printable opens a first page.
        if (!FListePages.empty()) e.DebutDePage = false;
      }
    } catch (...) {
      p->Terminer();
      throw;
    }
    p->Terminer();
  }
  // Duplex: the next source starts on a front side.
  if (!FCibleCourante->Options->UnDocumentParRessource && FOptions->GestionRectoVerso &&
      FSourcesImprimable.size() > 1 && FListePages.size() % 2 == 1)
    NouvellePageBlanche();
  return resultat;
}

// ---------------------------------------------------------------------------
// Pages

TCanvas* TRapport::CanevasCourant() const {
  // While a repeated page is being drawn, the buffer takes the place of the sheet. Null means that
  // no page is open, or that its canvas has been closed.
  if (FCanvasTampon) return FCanvasTampon.get();
  return FListeCanevasPages.empty() ? nullptr : FListeCanevasPages.back().get();
}

// Opens a page in the orientation of the current printable. The new page and its canvas go into
// two lists kept in step, so page n is at index n - 1 in both.
void TRapport::NouvellePage(bool APremierePage) {
  FPremierePage = APremierePage;
  bool orientationChangee = false;
  if (FImprimableCourant) {
    if (!FListePages.empty() && !FImprimableCourant->EnCours) TerminerPage();
    const TPrinterOrientation o = FImprimableCourant->Orientation();
    orientationChangee = o != FOptions->Orientation;
    FOptions->Orientation = o;
    // The target must know the orientation before CreerPage gives the page its shape.
    FCibleCourante->ChangerOrientation(o);
  }
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TCanvas> canvas;
  FCibleCourante->CreerPage(page, canvas);
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
  // Saved before the layout and the page start reset them, so that SupprimerDernierePage can go
  // back to the end of the previous page.
  FDernierePagePosBlocLibre = FPosBlocLibre;
  FDernierePagePosLigneLibreY = FPosLigneLibreY;
  if (orientationChangee || (FImprimableCourant && FImprimableCourant->EnCours)) CalculerMiseEnPage();
  // The first page is left to the caller, which still has to compute its layout.
  if (FListePages.size() > 1) DebuterPage();
}

// No layout, header or free position is prepared, as nothing is to be placed on this page.
void TRapport::NouvellePageBlanche() {
  if (!FListePages.empty()) TerminerPage();
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TCanvas> canvas;
  FCibleCourante->CreerPage(page, canvas);
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
}

void TRapport::ReinitialiserPositionsLibres() {
  FPosBlocLibre = FOriginePage;
  FPosLigneLibreY = FOriginePage.Y;
  // The value -1 means that there is no earlier position for ReleaseBloc to go back to.
  FAnciennePosLigneLibreY = -1;
}

void TRapport::DebuterPage() {
  // A page repeated for cutting is drawn once on a buffer page, copied onto
  // its sheet when finished.
  if (FOptions->NbRepetitionsPourMassicotage > 1) FCibleCourante->CreerPage(FMetafileTampon, FCanvasTampon);
  // ImprimerEnTetePage may move the origin and shrink the zone through its parameters, so each
  // page starts again from the values kept by the layout, not from those of the page before.
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositionsLibres();
  if (!FImprimableCourant) return;
  TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, true);
  FImprimableCourant->MettreAJourModeles();
  FImprimableCourant->PageCommencee();
  FImprimableCourant->ImprimerEnTetePage(bloc, FOriginePage, FTaillePage);
  ReleaseBloc(bloc, false);
  // The header block covered the whole zone and so used it all up. The free position is set back
  // to the origin the header has left.
  ReinitialiserPositionsLibres();
}

void TRapport::SupprimerDernierePage() {
  if (FListePages.empty()) return;
  FCanvasTampon.reset();
  FMetafileTampon.reset();
  FListeCanevasPages.pop_back();
  FListePages.pop_back();
  if (FDernierePagePosLigneLibreY != -1) {
    FPosBlocLibre = FDernierePagePosBlocLibre;
    FPosLigneLibreY = FDernierePagePosLigneLibreY;
  }
}

// The list entries stay in place but become null, so page numbers do not shift. After this
// GetCanvasApercu returns null and nothing more can be drawn on the pages.
void TRapport::ValiderGenerationPage() {
  // Freeing a canvas closes its page.
  for (auto& c : FListeCanevasPages) c.reset();
}

// Brings the report back to its state before generation. The printables and sources stay, so the
// pages can be generated again.
void TRapport::LibererPages() {
  FListeCanevasPages.clear();
  FListePages.clear();
  FCanvasTampon.reset();
  FMetafileTampon.reset();
  DefinirConvertisseurCourant(nullptr);
  if (FCibleCourante) FCibleCourante->LibererPages();
  FImprimableCourant = nullptr;
  if (FCibleCourante) FCibleCourante->Documents->Clear();
  // A run that failed while a block was lent leaves the report usable.
  FBlocEstReserve = false;
  FEtat = {};
}

// Pages are numbered from 1: with three pages, 1 to 3 are valid, while 0 and 4 give null.
TMetafile* TRapport::GetPageApercu(int32_t ANum) const {
  return ANum >= 1 && size_t(ANum) <= FListePages.size() ? FListePages[size_t(ANum) - 1].get() : nullptr;
}

TCanvas* TRapport::GetCanvasApercu(int32_t ANum) const {
  return ANum >= 1 && size_t(ANum) <= FListeCanevasPages.size() ? FListeCanevasPages[size_t(ANum) - 1].get()
                                                                  : nullptr;
}

// ---------------------------------------------------------------------------
// Blocks

TBlocImpression* TRapport::GetBloc(TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche) {
  // Takes the place to the right of the last block, or else starts a new line; null means that the
  // page has no room. One block object is reused for the whole report, so a second request before
  // ReleaseBloc would overwrite the one lent.
  if (FBlocEstReserve) throw EExceptionImpression(Res(RS_BlocVerrouille));
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int32_t gx = AGouttieres ? AGouttieres->HorizontalEnPixels() : 0;
  const int32_t gy = AGouttieres ? AGouttieres->VerticalEnPixels() : 0;
  const int32_t droite = FOriginePage.X + FTaillePage.cx;
  const int32_t bas = FOriginePage.Y + FTaillePage.cy;
  TRect r;
  // The gutter is added between blocks but not at the edge. In a zone 1000 wide with a gutter of
  // 10, blocks of 480 start at 0 and 490. A third would run from 980 to 1460, past the edge, so it
  // goes to the next line.
  r.Left = FPosBlocLibre.X + (FPosBlocLibre.X > FOriginePage.X ? gx : 0);
  r.Top = FPosBlocLibre.Y + (FPosBlocLibre.Y > FOriginePage.Y ? gy : 0);
  r.Right = r.Left + ATailleBloc.cx;
  r.Bottom = r.Top + ATailleBloc.cy;
  if (AForceAGauche || r.Right > droite || r.Bottom > bas) {
    r.Left = FOriginePage.X;
    r.Top = FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.Y ? gy : 0);
    r.Right = r.Left + ATailleBloc.cx;
    r.Bottom = r.Top + ATailleBloc.cy;
    if (r.Right > droite || r.Bottom > bas) {
      // The free positions have not moved, so the caller can try another size or change the page.
      FAnciennePosLigneLibreY = -1;
      return nullptr;
    }
    // Keeps the top of the line without its gutter, hence before the next assignment. With the
    // line at 200 and a gutter of 5 this block starts at 205; its neighbour adds the 5 to 200
    // again and lines up with it.
    FPosBlocLibre = {r.Right, FPosLigneLibreY};
    FPosLigneLibreY = r.Bottom;
  } else {
    FPosBlocLibre.X = r.Right;
    // The tallest block of the line decides where the next line starts.
    FPosLigneLibreY = std::max(FPosLigneLibreY, r.Bottom);
  }
  // Our page canvases carry no clipping of their own between blocks.
  FBloc->Reset(CanevasCourant(), r);
  FBlocEstReserve = true;
  return FBloc.get();
}

// A blank block gives its place back; a used one forgets the earlier position, so that the place
// cannot be reclaimed. The caller's pointer is set to null, and a null one is ignored.
void TRapport::ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge) {
  if (!ABloc) return;
  FBlocEstReserve = false;
  if (AEstResteVierge) {
    if (FAnciennePosLigneLibreY != -1) {
      FPosBlocLibre = FAnciennePosBlocLibre;
      FPosLigneLibreY = FAnciennePosLigneLibreY;
    }
  } else {
    FAnciennePosLigneLibreY = -1;
  }
  ABloc = nullptr;
}

// Gives back the unused bottom of a block. If one going from 200 to 600 was drawn down to 350, the
// next line starts from there instead of 600.
void TRapport::AppliquerBlocAdaptatif(TBlocImpression* ABloc) {
  if (ABloc) FPosLigneLibreY = ABloc->PremierPixelYLibre();
}

TSize TRapport::DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY, TGouttieres* AGouttieres, TSize ATaille) {
  const int32_t gx = AGouttieres ? AGouttieres->HorizontalEnPixels() : 0;
  const int32_t gy = AGouttieres ? AGouttieres->VerticalEnPixels() : 0;
  if (ANbBlocsX <= 0 || ANbBlocsY <= 0) return {};
  // Gutters are taken off first, then the rest is shared, rounded down so that the blocks fit:
  // three across 1000 with gutters of 10 give (1000 - 20) / 3 = 326, and 3 x 326 + 20 = 998.
  return {(ATaille.cx - (ANbBlocsX - 1) * gx) / ANbBlocsX, (ATaille.cy - (ANbBlocsY - 1) * gy) / ANbBlocsY};
}

TSize TRapport::DecoupageRegulierDeLaPage(int32_t ANbBlocsX, int32_t ANbBlocsY, TGouttieres* AGouttieres) {
  return DecoupageRegulier(ANbBlocsX, ANbBlocsY, AGouttieres, FTaillePage);
}

// ---------------------------------------------------------------------------
// Page layout and finishing

void TRapport::CalculerMiseEnPage() {
  // Computes the zone left for blocks from the sheet, the repetitions per sheet, the margins, the
  // header and the footer. The result is kept for the pages to come.
  const TConvertisseurUnitesImp& conv = ConvertisseurCourantOuDefaut();
  TOptionsRapport& o = *FOptions;
  int32_t hauteurEntete = o.PoliceEntete.TailleSouhaiteeEnPixels();
  const int32_t hauteurPied = o.PolicePied.TailleSouhaiteeEnPixels();
  o.TaillesEnteteEtPied.SetUnite(TypeUniteImp::impPixel);
  o.TaillesEnteteEtPied.SetHaut(hauteurEntete);
  o.TaillesEnteteEtPied.SetBas(hauteurPied);
  // Cleared after the font height has been recorded in the options, so the options keep the value
  // even when no header takes up room.
  if (!o.EnTetePagePresente()) hauteurEntete = 0;

  TSize feuille;
  FCibleCourante->GetTaillePage(feuille);
  FTaillePapier = {int32_t(std::floor(conv.PixelsEnMillimetresX(feuille.cx))),
                   int32_t(std::floor(conv.PixelsEnMillimetresY(feuille.cy)))};

  const TSize grille = FRepartiteurBloc->RepartirBlocs(o.NbRepetitionsPourMassicotage, o.Orientation);
  // At least one cell each way, which also keeps the divisions below from dividing by zero. A
  // repeated page gets one cell of the sheet, with its margins reduced in the same ratio.
  const int32_t gx = std::max(1, grille.cx), gy = std::max(1, grille.cy);
  const TSize tuile{feuille.cx / gx, feuille.cy / gy};
  const int32_t gauche = o.MargesPage.GaucheEnPixels() / gx, droite = o.MargesPage.DroiteEnPixels() / gx;
  const int32_t haut = o.MargesPage.HautEnPixels() / gy, bas = o.MargesPage.BasEnPixels() / gy;
  const TMarges& nonImprimable = FCibleCourante->Options->MargesNonImprimable;
  int32_t largeur = tuile.cx - std::max(droite, nonImprimable.DroiteEnPixels());
  int32_t hauteur = tuile.cy - std::max(bas, nonImprimable.BasEnPixels());
  if (FCibleCourante->GetAvecMargesMaileva()) {
    // Here positions count from the edge of the sheet, so the larger of the two margins applies: a
    // margin of 100 with 30 not printable gives 100.
    FOriginePage = {std::max(0, std::max(gauche, nonImprimable.GaucheEnPixels())),
                    std::max(0, std::max(haut, nonImprimable.HautEnPixels()))};
    FTaillePage = {largeur - FOriginePage.X, hauteur - FOriginePage.Y};
  } else {
    // Here positions count from the printable area, so its margin comes off: 100 with 30 not
    // printable gives 70.
    FOriginePage = {std::max(0, gauche - nonImprimable.GaucheEnPixels()),
                    std::max(0, haut - nonImprimable.HautEnPixels())};
    largeur -= FOriginePage.X + nonImprimable.GaucheEnPixels();
    hauteur -= FOriginePage.Y + nonImprimable.HautEnPixels();
    FTaillePage = {std::min(FTaillePage.cx, largeur), std::min(FTaillePage.cy, hauteur)};
  }
  // Dropping the buffer makes CanevasCourant return the sheet itself for the measures below.
  // DebuterPage creates a new buffer when pages are repeated.
  FMetafileTampon.reset();
  FCanvasTampon.reset();

  TCanvas* canvas = CanevasCourant();
  if (canvas) {
    // The font height must be set before the notice is measured, as TextHeight depends on it.
    const int32_t minimum = o.PolicePied.TailleMinEnPixels();
    canvas->Font()->SetHeight(minimum > 0 ? minimum : conv.PicasEnPixelsY(1));
  }
  FHauteurPiedDePagePersonnalise =
      FImprimableCourant ? FImprimableCourant->HauteurPiedPersonnalise(canvas, FOriginePage.X + FTaillePage.cx) : 0;
  const int32_t notice = o.AvecCopyright && canvas ? canvas->TextHeight(u"©") : 0;
  const int32_t lignes = o.AvecPied ? hauteurPied * int32_t(o.Pied.size()) : 0;
  // The footer takes the sum of its parts, but at least one line of its font. With a font of 20, a
  // notice of 15, two lines and a margin of 10, that is max(20, 15 + 40 + 10) = 65.
  FHauteurReelPiedPage =
      std::max(hauteurPied, notice + lignes + FHauteurPiedDePagePersonnalise + o.MargePiedPage.VerticalEnPixels());
  FOriginePage.Y += hauteurEntete;
  FTaillePage.cy -= hauteurEntete + FHauteurReelPiedPage;
  // DebuterPage copies these two at the start of each page.
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  ReinitialiserPositionsLibres();
}

// Writes the numbers into the places reserved during printing. Counting restarts at 1 in each
// document, while NumeroPage counts through the whole report: pages 4 and 5 of the report, if they
// form one document, read "1/2" and "2/2".
void TRapport::NumeroterPages() {
  TReservationRectsNumeroPage& r = *FReservationRectsNumeroPage;
  if (r.Count() == 0) return;
  TListeDocuments& documents = *FCibleCourante->Documents;
  for (int32_t d = 0; d < documents.Count(); ++d) {
    const TDocument* doc = documents.Items(d);
    const int32_t nombre = doc->Pages().Count();
    int32_t i = 0;
    for (const TPage& page : doc->Pages()) {
      ++i;
      const TRect rect = r.GetRectPageNumero(page.NumeroPage);
      TCanvas* canvas = GetCanvasApercu(page.NumeroPage);
      // A document of one page gets no number unless the reservation asks for it. Pages without a
      // canvas or a reserved place are passed over.
      if ((!r.AvecPageDeDocumentUnique && nombre <= 1) || !canvas || rect.IsEmpty()) continue;
      const TFont sauvegarde = *canvas->Font();
      TDessinImp::FixerPolice(*canvas->Font(), r.Police().Nom, r.Police().TailleSouhaitee);
      canvas->Font()->SetStyle(r.Style);
      String texte = r.AvecPageTotale ? Format(u"%d/%d", {i, nombre}) : Format(u"%d", {i});
      if (r.LibellePage) texte = TReservationRectsNumeroPage::StrPage() + u" " + texte;
      TDessinImp::EcrireTexteAjuste(*canvas, rect, texte, 1, r.Alignment(), taVerticalCenter, false, u".");
      canvas->Font()->Assign(sauvegarde);
    }
  }
}

// ---------------------------------------------------------------------------
// Progress

void TRapport::InitProgression(int32_t AMax) {
  if (!FProgression) return;
  FProgression->SetPosition(0);
  FProgression->SetTexteSecondaire(u"");
  FProgression->SetMax(AMax);
}

void TRapport::Progresser(int32_t AVariation) {
  if (!FProgression) return;
  // The user's stop becomes an exception, checked before the bar moves. It unwinds through the
  // callers, which free the pages on the way.
  if (FProgression->Interrompue()) throw EExceptionImpressionInterruption(Res(Rapport_RS_InterruptionUtilisateur));
  FProgression->Avancer(AVariation);
}

void TRapport::TitreInfoProgression(const String& ATexteTitre) {
  if (FProgression) FProgression->SetTexte(ATexteTitre);
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Arreter();
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Demarrer();
}

// ---------------------------------------------------------------------------
// The print run

namespace {

// For these targets no pages are prepared before the launch or the archiving.
bool GenereSeule(TypeCibleRapport AType) {
  return AType == TypeCibleRapport::impCibleICAL || AType == TypeCibleRapport::impCiblePublication;
}

} // namespace

// Runs the whole print job. On success and on failure alike, it ends with the source list refilled
// from copies and the pages freed.
bool TRapport::Lancer() {
  if (!FCibleCourante) throw EExceptionImpression(Res(RS_AucuneCible));
  // Copies of the sources that give one: the run may change the sources.
  std::vector<TObjet*> copies;
  for (const auto& s : FSourcesImprimable)
    if (TRef<ISourceImprimableDestinataire> d = Supports<ISourceImprimableDestinataire>(s.get()))
      if (TObjet* copie = d->Copier()) copies.push_back(copie);
  auto replacerSources = [&] {
    // The list is emptied first, so afterwards it holds just the copies that are sources, and the
    // filters are gone.
    ViderSourcesImprimable();
    for (TObjet*& copie : copies) {
      if (auto* source = dynamic_cast<TSourceImprimable*>(copie)) {
        AjouterSourceImprimable(source);
        // The list now owns this copy. Null keeps libererCopies from freeing it a second time.
        copie = nullptr;
      }
    }
  };
  auto libererCopies = [&] {
    for (TObjet* copie : copies) LibererObjet(copie);
    copies.clear();
  };
  bool resultat = false;
  try {
    try {
      if (FListePages.empty() && !GenereSeule(FTypeCibleCourante)) {
        GenererPages();
        // The pages are closed before the target reads them.
        ValiderGenerationPage();
      }
      resultat = FCibleCourante->Lancer();
    } catch (...) {
      replacerSources();
      throw;
    }
    // Done before archiving, because CreerArchives may have to generate pages again from these
    // sources.
    replacerSources();
    if (EstImpressionArchivee() && resultat) {
      if (FProgression) {
        TQLPatienceOptions options = FProgression->GetOptions();
        options.Inclure(TQLPatienceOption::QLPOChiffreProgression);
        FProgression->SetOptions(options);
      }
      TitreInfoProgression(Res(RS_CreationArchives));
      CreerArchives();
    }
  } catch (...) {
    libererCopies();
    LibererPages();
    throw;
  }
  libererCopies();
  LibererPages();
  return resultat;
}

// The pages stay available to GetPageApercu until LibererApercu is called.
void TRapport::LancerApercu() {
  if (!FCibleCourante) throw EExceptionImpression(Res(RS_AucuneCible));
  FEstApercu = true;
  FCibleCourante->GenererApercu();
  ValiderGenerationPage();
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  if (FCibleCourante) FCibleCourante->LibererApercu();
}

void TRapport::SetRangePage(int32_t APremierePage, int32_t ADernierePage) {
  if (!FCibleCourante) return;
  // Within the pages generated; 0 stays "no limit".
  const int32_t n = NumeroDernierePage();
  // With 12 pages, a range of 3 to 40 becomes 3 to 12. Before generation there is nothing to
  // compare with, so the values pass as given.
  if (n > 0) {
    APremierePage = std::clamp(APremierePage, 0, n);
    ADernierePage = std::clamp(ADernierePage, 0, n);
  }
  FCibleCourante->Options->SetLimiteNumeroPremierePage(APremierePage);
  FCibleCourante->Options->SetLimiteNumeroDernierePage(ADernierePage);
}

// Renders one document of this report as PDF in memory, through a temporary target that is
// destroyed on return. The document must belong to pages already generated.
TBytes TRapport::GenererStreamPDFDocument(TDocument* ADocument, bool APourArchivage) {
  std::unique_ptr<TCibleRapportGenerationPDF, TLibereurObjet> cible(Nouveau<TCibleRapportGenerationPDF>(this));
  TOptionsCiblePDF& o = *cible->OptionsPDF();
  if (FCibleCourante) {
    cible->SetAvecMargesMaileva(FCibleCourante->GetAvecMargesMaileva());
    const TOptionsCible& courantes = *FCibleCourante->Options;
    o.UnDocumentParRessource = courantes.UnDocumentParRessource;
    // Page limits are carried over when the run is not split into one document per resource.
    if (!o.UnDocumentParRessource) {
      o.SetLimiteNumeroPremierePage(courantes.LimiteNumeroPremierePage());
      o.SetLimiteNumeroDernierePage(courantes.LimiteNumeroDernierePage());
    }
  }
  const TOptionsCibleAvecProtectionPDF* source = nullptr;
  // An archive does not take over the protection of the current target. Otherwise the options come
  // from the target itself if it is a PDF one, or through its interface if it sends mail.
  if (!APourArchivage && FCibleCourante) {
    if (FTypeCibleCourante == TypeCibleRapport::impCiblePDF)
      source = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(FCibleCourante->Options.get());
    else if (FTypeCibleCourante == TypeCibleRapport::impCibleMail)
      if (TRef<ICibleAvecOptionsPDF> avecOptions = Supports<ICibleAvecOptionsPDF>(FCibleCourante))
        source = avecOptions->OptionsProtectionPDF();
  }
  if (APourArchivage) {
    // Archives get fixed options: printable, not modifiable and without a password.
    o.PDFImprimable = true;
    o.PDFModifiable = false;
    o.PDFProtegeParMdp = false;
    o.InclurePolices = false;
  } else if (source) {
    o.PDFImprimable = source->PDFImprimable;
    o.PDFModifiable = source->PDFModifiable;
    // The general permission goes along: without it the copy would give a
    // printable, modifiable document the target's options forbid.
    o.AutorisePDFImprimable = source->AutorisePDFImprimable;
    o.PDFProtegeParMdp = source->PDFProtegeParMdp;
    o.InclurePolices = source->InclurePolices;
    o.PDFMotDePasse = source->PDFMotDePasse;
    o.RenduImage().Assign(source->RenduImage());
  }
  cible->PourEmail = FTypeCibleCourante == TypeCibleRapport::impCibleMail;
  cible->PreparerExport();
  TBytes flux;
  cible->GenererDocument(ADocument, flux, {});
  cible->LibererExport();
  return flux;
}

// Hook for a derived report; here the batch is dropped. CreerArchives empties the batch right
// after the call, so an override must store or take the bytes before it returns.
void TRapport::ArchiverDocuments(TypeFluxDocuments&) {}

// Renders the documents one by one and hands them over in batches, so that memory does not have to
// hold them all.
void TRapport::CreerArchives() {
  TypeFluxDocuments lot;
  TListeDocuments& documents = *FCibleCourante->Documents;
  InitProgression(documents.Count());
  if (documents.Count() == 0 && !GenereSeule(FTypeCibleCourante)) {
    GenererPages();
    ValiderGenerationPage();
  }
  size_t total = 0;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    TDocument* document = documents.Items(i);
    TBytes flux = GenererStreamPDFDocument(document, true);
    total += flux.size();
    lot.emplace_back(std::move(flux), document);
    Progresser(1);
    // The size is tested after adding, so a batch may pass the limit by part of one document: two
    // of 60,000,000 bytes go together, at 120,000,000. The last document sends whatever is left.
    if (total > KTailleLotArchives || i == documents.Count() - 1) {
      ArchiverDocuments(lot);
      lot.clear();
      total = 0;
    }
  }
  if (FCibleCourante->GetAvecMargesMaileva() || FTypeCibleCourante == TypeCibleRapport::impCibleSignatureElectronique)
    if (TRef<ICibleAvecEnvoiDiffere> envoi = Supports<ICibleAvecEnvoiDiffere>(FCibleCourante))
      envoi->EnvoyerDiffere(FProgression.Get());
}

// Reads by rank, so the same printables must be registered in the same order as when the options
// were written.
bool TRapport::LireOptions(TProprietes* AProprietes) {
  FOptions->LireProps(*Noeud(*AProprietes, u"OptionsRapport"));
  for (size_t i = 0; i < FImprimables.size(); ++i)
    FImprimables[i]->LireOptions(Noeud(*AProprietes, NomNoeudImprimable(i)));
  return true;
}

// A failure gives false instead of an exception; the nodes added before it stay in AProprietes.
bool TRapport::EcrireOptions(TProprietes* AProprietes) {
  try {
    FOptions->EcrireProps(*AjouterNoeud(*AProprietes, u"OptionsRapport"));
    for (size_t i = 0; i < FImprimables.size(); ++i)
      FImprimables[i]->EcrireOptions(AjouterNoeud(*AProprietes, NomNoeudImprimable(i)));
    return true;
  } catch (...) {
    return false;
  }
}

// Counts the pairs of source and concerned printable: 3 sources and 2 printables that accept them
// all give 6. Filters, when set, replace the source list; with no source at all, each printable
// counts as one document.
int32_t TRapport::NombreDocumentEstime() const {
  std::vector<TSourceImprimable*> sources = FFiltresSourcesImprimableAPrendreEnCompte;
  if (sources.empty())
    for (const auto& s : FSourcesImprimable) sources.push_back(s.get());
  if (sources.empty()) return int32_t(FImprimables.size());
  int32_t n = 0;
  for (TSourceImprimable* s : sources)
    for (TImprimable* p : FImprimables)
      if (p->EstConcerneParSource(s)) ++n;
  return n;
}

} // namespace Quorlin
