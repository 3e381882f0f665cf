// The print engine: a report lays its printables out on pages, one block at
// a time, once per source when it has sources; the pages are recorded once
// through the current target, then output by it or shown by the preview.
// Geometry is in pixels of the target's reference device.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Canvas.h"
#include "platform/impression/Metafile.h"
#include "platform/impression/Peripherique.h"
#include "ui/printing/ExceptionImpression.h"

#include <memory>
#include <utility>
#include <vector>

namespace Quorlin {

class TBlocImpression;
class TRepartiteurBloc;
class TReservationRectsNumeroPage;
class TListeDocuments;
class TDocument;
class TOptionsRapport;
class TOptionsImprimable;
class TOptionsCible;
class TGouttieres;
class TProprietes;
class TConvertisseurUnitesImp;
struct IModeleEntetePied;
struct IProgression;
struct TypeDestinataireImpressionCourrier;
struct TypeDestinataireMaileva;
using TypeListeDestinatairesImpressionCourrier = std::vector<TypeDestinataireImpressionCourrier>;
enum class TypeCibleRapport : uint8_t;

class TRapport;
class TCibleRapport;
class TListeCibleRapport;

// Raised by a printable to give up the current source; the engine goes on
// with the next one.
QL_EXCEPTION(EAbortImpressionSource, EAbortImpression)

// Constraints of a block, by bit; bits 4 and 5 are not used.
QL_ENUMERATION(TypeContrainteBloc, cbNouvellePage, cbALaLigne, cbHauteurFixe, cbVerifierHauteur, cbInutilise4,
               cbInutilise5, cbIgnorer)
using TypeContraintesBloc = TEnsemble<TypeContrainteBloc>;

// The recipient of a source's letter, and a copy of the source that
// outlives a print run.
struct ISourceImprimableDestinataire : IInterface {
  QL_INTERFACE(ISourceImprimableDestinataire, IInterface, "{73F08592-4621-4711-9FDF-5F9F83142054}")
  virtual void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) = 0;
  // A new object the caller owns.
  virtual TObjet* Copier() = 0;
};

// The recipients of a source's letter, when it has several.
struct ISourceImprimableListeDestinataires : IInterface {
  QL_INTERFACE(ISourceImprimableListeDestinataires, IInterface, "{7CF0A12C-7956-4415-A978-D69937529071}")
  virtual void GetDestinataires(TypeListeDestinatairesImpressionCourrier& ADestinataires) = 0;
};

// What a printable hands its header and footer models at each page start.
struct IImprimableAvecContexte : IInterface {
  QL_INTERFACE(IImprimableAvecContexte, IInterface, "{0B7E2C54-8D1F-4F7A-9B36-2E5C4A1D9F80}")
  // Not owned by the caller; nullptr: nothing to hand.
  virtual TObjet* ContexteModeles() = 0;
};

// One source of printing: every printable is printed once per source.
class TSourceImprimable : public TObjetInterfacable {
  QL_CLASSE(TSourceImprimable, TObjetInterfacable)
public:
  // Owned by the report it is given to, never by its references.
  TSourceImprimable() : TObjetInterfacable(false) {}
  // The first printable of this source starts a new page.
  bool NouvellePageAuDebut = true;
  // Written by the engine: the first printable of this source is landscape.
  bool Paysage = false;
};

// A content that fills blocks of pages.  Created with its report, with
// which it registers; freed by its creator or with the report.
class TImprimable : public TObjetInterfacable {
  QL_CLASSE(TImprimable, TObjetInterfacable)
public:
  explicit TImprimable(TRapport* ARapport);
  ~TImprimable() override;

  TRapport* Rapport = nullptr;
  // Created by each descendant, freed here.
  std::unique_ptr<TOptionsImprimable> Options;
  TSourceImprimable* SourceCourante = nullptr;
  bool EnCours = false;
  TRef<IModeleEntetePied> ModeleEntete;
  TRef<IModeleEntetePied> ModelePied;

  virtual bool ImprimerBloc(TBlocImpression* ABloc, bool ADebutDePage) = 0;
  virtual void CreerModelesEntetePied() {}
  virtual bool ModelesEntetePiedPerimes();
  virtual int32_t HauteurNecessaire(TBlocImpression* ABloc);
  virtual void ImprimerRenvois(TBlocImpression* ABloc, bool ATousLesRenvois);
  virtual TSize TailleBloc(bool ADebutDePage, bool APourRenvois, TypeContraintesBloc& AContraintes);
  virtual void InitialiserCompteurs(TObjet* AContexte, int32_t& AValeur1, int32_t& AValeur2);
  virtual void TerminerCompteurs() {}
  virtual void Initialiser();
  // Releases what Initialiser built.  (Liberer is every object's Free here.)
  virtual void LibererDonnees() {}
  virtual void Terminer() {}
  virtual void Suivant() = 0;
  virtual bool EstTermine() { return true; }
  virtual bool AvecRenvoisEnAttente() { return false; }
  virtual bool DoitImprimerRenvois();
  virtual bool AvecPiedDePage() { return true; }
  virtual void ImprimerEnTetePage(TBlocImpression* ABloc, TPoint& AOrigine, TSize& ATaille);
  virtual TRect RectReserve() { return {}; }
  virtual void Finaliser() {}
  virtual bool EstConcerneParSource(TSourceImprimable* ASource);
  virtual void LireOptions(TProprietes* AProprietes);
  virtual void EcrireOptions(TProprietes* AProprietes);
  virtual void MettreAJourModeles();
  virtual void PageCommencee() {}
  virtual void NomDocument(int32_t ANumeroPage, String& ANom);
  virtual void GetNom(String& ANom);
  virtual TPrinterOrientation Orientation();
  virtual bool AvecCadreAdresse() { return false; }
  virtual bool AvecCadreAdresseSurPage() { return AvecCadreAdresse(); }

  bool ResteAImprimer();
  int32_t HauteurPiedPersonnalise(TCanvas* ACanvas, int32_t ALargeur);
  void DessinerPiedPersonnalise(TCanvas* ACanvas, const TRect& ARect);
  TRect ReduireRectParMargesTexte(const TRect& ARect, bool AHorizontal, bool AVertical);
  void EcrireTexteDansMarges(TCanvas* ACanvas, const TRect& ARect, const String& ATexte, TAlignment AAlignHoriz,
                             TVerticalAlignment AAlignVert, bool ACouperSiDepasse, const String& ATexteCoupure);
};

// Where the pages go.  Created with its report; its options are created by
// CreerOptions once it is built.
class TCibleRapport : public TObjetInterfacable {
  QL_CLASSE(TCibleRapport, TObjetInterfacable)
public:
  explicit TCibleRapport(TRapport* ARapport);
  ~TCibleRapport() override;
  void AfterConstruction() override;

  TRapport* Rapport = nullptr;
  std::unique_ptr<TOptionsCible> Options;
  std::unique_ptr<TListeDocuments> Documents;
  bool AvecMargesMaileva = false;

  virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
  // The physical sheet in pixels of the reference device.
  virtual void GetTaillePage(TSize& ATaille);
  virtual void LibererPages() {}
  virtual TSize GetTaillePageComplete() { return {}; }
  virtual void PageTerminee(int32_t ANumeroPage);
  virtual bool GetAvecMargesMaileva() { return AvecMargesMaileva; }
  virtual void LireOptions(TProprietes* AProprietes);
  virtual void EcrireOptions(TProprietes* AProprietes);
  virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur();
  virtual void CreerPage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas);
  virtual void Preparer() {}
  virtual void ActualiserParametres(bool& AFormatChange);
  virtual void DebutGeneration() {}
  virtual void ChangerOrientation(TPrinterOrientation) {}
  virtual void GenererApercu();
  virtual void LibererApercu();
  virtual bool Lancer() = 0;
  virtual bool GetNoirEtBlanc() { return false; }
  virtual bool GetLisibiliteNoirEtBlanc() { return false; }

  void SetAvecMargesMaileva(bool AValeur);
};

// PDF streams of documents handed over for archiving, in order.
using TypeFluxDocuments = std::vector<std::pair<TBytes, TDocument*>>;

class TRapport : public TObjet {
  QL_CLASSE(TRapport, TObjet)
public:
  TRapport();
  ~TRapport() override;
  TRapport(const TRapport&) = delete;
  TRapport& operator=(const TRapport&) = delete;

  virtual void ConstruirePages(bool APageInitialeSeule);
  virtual void ArchiverDocuments(TypeFluxDocuments& AFluxDocuments);
  virtual void CreerArchives();
  virtual void GenererPages();
  virtual bool EstImpressionArchivee() { return false; }
  virtual bool LireOptions(TProprietes* AProprietes);
  virtual bool EcrireOptions(TProprietes* AProprietes);
  virtual double GetMargeMailevaEnCm() { return 1.3; }
  // The postal fields of a letter's recipient for that print category;
  // AControler raises EExceptionImpression for an incomplete address.  The
  // base report keeps the fields the recipient carries.
  virtual TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& ADestinataire,
                                                           int32_t ACategorie, bool AControler);

  // Set-up
  void SetCibleRapport(TCibleRapport* ACibleRapport, TypeCibleRapport ATypeCibleRapport);
  void AjouterSourceImprimable(TSourceImprimable* ASourceImprimable);
  void ViderSourcesImprimable();
  // Only these sources are printed while the list is not empty (not owned).
  std::vector<TSourceImprimable*>& FiltresSourcesImprimable() { return FFiltresSourcesImprimableAPrendreEnCompte; }
  TImprimable* GetImprimable(int32_t ANum) const;

  // Pages
  void ValiderGenerationPage();
  void LibererPages();
  // Counted from 1; nullptr past the last page.
  TMetafile* GetPageApercu(int32_t ANum) const;
  TCanvas* GetCanvasApercu(int32_t ANum) const;
  void NouvellePage(bool APremierePage);
  void NouvellePageBlanche();

  // Blocks
  TBlocImpression* GetBloc(TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche);
  void ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge);
  void AppliquerBlocAdaptatif(TBlocImpression* ABloc);
  TSize DecoupageRegulierDeLaPage(int32_t ANbBlocsX, int32_t ANbBlocsY, TGouttieres* AGouttieres);
  static TSize DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY, TGouttieres* AGouttieres, TSize ATaille);

  // Progress: nothing without an indicator.
  void InitProgression(int32_t AMax);
  void Progresser(int32_t AVariation);
  void TitreInfoProgression(const String& ATexteTitre);
  void MasquerProgression();
  void AfficherProgression();

  // The print run
  bool Lancer();
  void LancerApercu();
  void LibererApercu();
  void SetRangePage(int32_t APremierePage, int32_t ADernierePage);
  TBytes GenererStreamPDFDocument(TDocument* ADocument, bool APourArchivage);
  int32_t NombreDocumentEstime() const;

  // Page layout and page finishing
  void CalculerMiseEnPage();
  void TerminerPage();
  void NumeroterPages();
  // The header's right text of the page being finished: date and time,
  // page number, base name, joined with " - ", absent parts dropped.
  String TexteEnteteDroite() const;
  int32_t HauteurReelPiedPage() const { return FHauteurReelPiedPage; }

  void SetPrinterHandle(HDC AHandle) { FPrinterHandle = AHandle; }
  HDC PrinterHandle();

  TImprimable* ImprimableCourant() const { return FImprimableCourant; }
  const std::vector<std::unique_ptr<TSourceImprimable, TLibereurObjet>>& SourcesImprimable() const {
    return FSourcesImprimable;
  }
  TSize TaillePage() const { return FTaillePage; }
  void SetTaillePage(TSize A) { FTaillePage = A; }
  TSize TaillePapier() const { return FTaillePapier; }
  void SetTaillePapier(TSize A) { FTaillePapier = A; }
  TCanvas* CanevasCourant() const;
  int32_t NumeroDernierePage() const { return int32_t(FListePages.size()); }
  int32_t NombrePagesApercu() const { return NumeroDernierePage(); }
  bool EstApercu() const { return FEstApercu; }
  void SetEstApercu(bool A) { FEstApercu = A; }
  int32_t NombreImprimables() const { return int32_t(FImprimables.size()); }
  TOptionsRapport* Options() const { return FOptions.get(); }
  TReservationRectsNumeroPage* ReservationRectsNumeroPage() const { return FReservationRectsNumeroPage.get(); }
  int32_t PosLigneLibreY() const { return FPosLigneLibreY; }
  TPoint OriginePage() const { return FOriginePage; }
  TRepartiteurBloc* RepartiteurBloc() const { return FRepartiteurBloc.get(); }
  TCibleRapport* CibleRapport() const { return FCibleCourante; }
  void SetCibleRapport(TCibleRapport* A) { FCibleCourante = A; }
  TypeCibleRapport GetTypeCibleRapport() const { return FTypeCibleCourante; }
  IProgression* Progression() const { return FProgression.Get(); }
  void SetProgression(IProgression* A);
  TListeCibleRapport* ListeCibles() const { return FListeCibles.get(); }
  void SetListeCibles(std::unique_ptr<TListeCibleRapport> A);

private:
  friend class TImprimable;
  bool ImprimerSource(TSourceImprimable* ASource);
  void DebuterPage();
  void SupprimerDernierePage();
  void ReinitialiserPositionsLibres();
  void Enregistrer(TImprimable* AImprimable);
  void Retirer(TImprimable* AImprimable);
  // Page finishing (RapportMiseEnPage.cpp).
  void DessinerEntete(TCanvas& ACanvas);
  void DessinerPied(TCanvas& ACanvas);
  void RepeterPagePourMassicotage();

  // State of a generation shared between ConstruirePages and ImprimerSource.
  struct TEtatConstruction {
    TBlocImpression* Bloc = nullptr;
    bool Imprime = true;
    bool DebutDePage = true;
    bool PourRenvois = false;
    bool PageRetiree = false;
  };
  TEtatConstruction FEtat;

  std::unique_ptr<TBlocImpression> FBloc;
  bool FBlocEstReserve = false;
  std::unique_ptr<TMetafile> FMetafileTampon;
  std::unique_ptr<TCanvas> FCanvasTampon;
  std::unique_ptr<TReservationRectsNumeroPage> FReservationRectsNumeroPage;
  HDC FPrinterHandle = nullptr;
  bool FGenerationEnCours = false;
  TRef<IProgression> FProgression;
  std::vector<TImprimable*> FImprimables;
  std::vector<std::unique_ptr<TSourceImprimable, TLibereurObjet>> FSourcesImprimable;
  std::vector<TSourceImprimable*> FFiltresSourcesImprimableAPrendreEnCompte;
  std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
  TCibleRapport* FCibleCourante = nullptr;
  TypeCibleRapport FTypeCibleCourante{};
  std::unique_ptr<TListeCibleRapport> FListeCibles;
  std::unique_ptr<TOptionsRapport> FOptions;
  TImprimable* FImprimableCourant = nullptr;
  bool FPremierePage = false;
  std::vector<std::unique_ptr<TMetafile>> FListePages;
  std::vector<std::unique_ptr<TCanvas>> FListeCanevasPages;
  TPoint FOriginePage;
  TSize FTaillePage;
  TPoint FOriginePourNouvellePage;
  TSize FTaillePourNouvellePage;
  TSize FTaillePapier;
  int32_t FHauteurReelPiedPage = 0;
  int32_t FHauteurPiedDePagePersonnalise = 0;
  TPoint FPosBlocLibre;
  int32_t FPosLigneLibreY = 0;
  TPoint FAnciennePosBlocLibre;
  int32_t FAnciennePosLigneLibreY = -1;
  TPoint FDernierePagePosBlocLibre;
  int32_t FDernierePagePosLigneLibreY = -1;
  TPrinterOrientation FSauvegardeOrientation = poPortrait;
  bool FEstApercu = false;
};

} // namespace Quorlin
