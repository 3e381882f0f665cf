#include "database/persistence/NetBase.h"

#include "serialisation/I_Interlocuteur.h"
#include "database/bases/BaseXi.h"
#include "database/bases/VerificateurBase.h"
#include "database/commands/ExceptionNet.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/persistence/DictionnaireConvertisseurs.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/InstanciateurBase.h"
#include "database/persistence/NetXi.h"
#include "foundation/Path.h"
#include "foundation/QLFactoryGUID.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Erreur.h"

#include <algorithm>

namespace Quorlin {

// Lets through to a peer only the command notifications of the bases it
// registered with, and forgets the peers that are gone.
class TFiltreCiblesCommandesModification : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
  QL_CLASSE(TFiltreCiblesCommandesModification, TObjetInterfacable)
public:
  explicit TFiltreCiblesCommandesModification(TNetBase* ABase) : FBase(ABase) {}

  void SurConnexion(IInterlocuteur*) override {}
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID&, Exception*&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    if (FBase) FBase->RetirerCibleCommandes(AIdentifiant);
  }
  void SurTrace(const String&) override {}
  void SurErreur(IInterlocuteur*, const String&, bool) override {}
  void SurEnvoiNotification(IInterlocuteur*, const TGUID& AIdCible, int32_t AAutorisations,
                            bool& AAutoriserEnvoi) override {
    if (FBase && AAutoriserEnvoi && (AAutorisations & OptionNotificationCommandes))
      AAutoriserEnvoi = FBase->EstCibleCommandes(AIdCible);
  }
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

  // Option bit of the notifications of modification commands.
  static constexpr int32_t OptionNotificationCommandes = 1 << 18;

  TNetBase* FBase;  // not owned
};

// --- construction ----------------------------------------------------------------------------

TNetBase::TNetBase(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions, IPersonnalisationNetBase* APersonnalisation,
                   IInformationApplication* AInfoApplication)
    : TImplemente(false),
      FGenre(AGenre),
      FOptions(AOptions),
      FEvenements(std::make_unique<TGestionnaireInvocateursMultiples>(TypeGestionExceptionInvocationMultiple::geiPoursuivre)),
      FInfoApplication(AInfoApplication),
      FPersonnalisationConstruction(APersonnalisation),
      FBaseXiConstruction(ABaseXi) {
  if (!(AOptions & OptionBaseDetachee)) FPersonnalisation = APersonnalisation;
}

void TNetBase::AfterConstruction() {
  TImplemente::AfterConstruction();
  IPersonnalisationNetBase* personnalisation = std::exchange(FPersonnalisationConstruction, nullptr);
  FListeFormatters = personnalisation ? personnalisation->CreerListeFormatters() : nullptr;
  TBaseXi* baseXi = std::exchange(FBaseXiConstruction, nullptr);
  if (baseXi) FChiffreur = baseXi->GetChiffreur();
  DefinirBaseXi(baseXi);
  if (personnalisation) {
    FContexteSerialisation = personnalisation->CreerContexteSerialisation(this);
    FFichier = personnalisation->CreerFichierNetBase(this);
    if (FFichier) {
      TRef<IResultat> r;
      FFichier->SetNomFichier(r, FNomFichier, false);
      FFichier->SetObservateurEcriture(personnalisation->GetObservateurEcritureFichier().Get());
    }
    FSessionDeTravail = personnalisation->CreerSessionDeTravail(FEvenements.get(), this, this);
  }
  FDernierModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  FFiltreCommandes = Nouveau<TFiltreCiblesCommandesModification>(this);
}

TNetBase::~TNetBase() {
  try {
    if (FPersonnalisation) FPersonnalisation->DetacherBase(this);
    FSessionDeTravail = nullptr;
    FBaseSource = nullptr;
    FConvertisseurs.reset();
    RoduruzivasPostLecture.clear();
    RoduruzivasPreEcriture.clear();
    ViderDonnees();
    FVerificateur.reset();
  } catch (...) {
    // The final steps below run whatever failed before.
  }
  try {
    DeclencherEvenement(TypeEvenementNetBase::evt_DestructionBase);
  } catch (...) {
  }
  try {
    TNetBase::DefinirBaseXi(nullptr);
    DefinirInterlocuteur(nullptr);
    DefinirInterlocuteurSubstitut(nullptr);
  } catch (...) {
  }
  if (auto* filtre = dynamic_cast<TFiltreCiblesCommandesModification*>(FFiltreCommandes.Get())) filtre->FBase = nullptr;
  FEvenements.reset();
}

// --- IInfosNetBase ---------------------------------------------------------------------------

TRef<IInformationApplication> TNetBase::GetInformationApplication() { return FInfoApplication; }

TypeVersion TNetBase::GetVersionLogiciel() { return FInfoApplication ? FInfoApplication->GetVersion() : TypeVersion(); }

void TNetBase::EntrerEtat(uint8_t AEtat) {
  if (EstEtat(AEtat)) return;
  for (TNetXi* t : std::vector<TNetXi*>(FTables)) t->SurEntreeEtatBase(AEtat);
  if (AEtat <= 31) FEtats |= 1u << AEtat;
  if (AEtat == EtatEnvoiPartiel)
    if (auto envoi = Supports<INetEnvoiPartiel>(FFichier.Get())) envoi->SetEnvoiPartiel(true);
}

bool TNetBase::SortirEtat(uint8_t AEtat) {
  if (AEtat > 31 || !EstEtat(AEtat)) return false;
  FEtats &= ~(1u << AEtat);
  if (AEtat == EtatEnvoiPartiel)
    if (auto envoi = Supports<INetEnvoiPartiel>(FFichier.Get())) envoi->SetEnvoiPartiel(false);
  for (TNetXi* t : std::vector<TNetXi*>(FTables)) t->SurSortieEtatBase(AEtat);
  return true;
}

bool TNetBase::InitialisationPartielle() {
  return EstEtat(EtatLectureCorrection) ||
         (EstLectureDepuisFlux() && !EstEtat(EtatRelectureCorrection) && !EstEtat(EtatInitialisationComplete));
}

void TNetBase::SetMarqueEntete1(bool AValeur) { FMarquesEntete = AValeur ? (FMarquesEntete | 1) : (FMarquesEntete & ~1u); }
void TNetBase::SetMarqueEntete2(bool AValeur) { FMarquesEntete = AValeur ? (FMarquesEntete | 2) : (FMarquesEntete & ~2u); }

void TNetBase::SetEcritureDirecte(bool AValeur) {
  if (AValeur == FEcritureDirecte) return;
  FEcritureDirecte = AValeur;
  if (AValeur && FObservateurEcriture) FObservateurEcriture->SurEcriture();
}

// --- what derived bases override ------------------------------------------------------------------

void TNetBase::DefinirBaseXi(TBaseXi* ABaseXi) {
  FBaseXi = ABaseXi;
  MettreAJourInterlocuteurBaseXi();
}

void TNetBase::CopierParametresDe(TNetBase* ABase) {
  FGenreFichier = ABase->FGenreFichier;
  FChiffreur = ABase->FChiffreur;
  if (FFichier && ABase->FFichier && ABase->FFichier->GetExtension() != FFichier->GetExtension())
    FFichier->SetExtension(ABase->FFichier->GetExtension());
}

int32_t TNetBase::ControlerFichier(IListeNetFormatterClass*, int32_t ACodeEntete, const TClasseNetFormatter*,
                                   const TypeVersion& AVersionFichier, uint8_t, TRef<IResultat>& AErreur) {
  if (ACodeEntete == CodeEnteteLu &&
      TypeVersion::Create(AVersionFichier, 2, true) > TypeVersion::Create(GetVersionLogiciel(), 2, true)) {
    AErreur = CreerErreur(Res(RS_VersionSuperieure)).Get();
    return -1;
  }
  return 0;
}

bool TNetBase::MarquerModifiee() {
  if (FModifiee) return false;
  FModifiee = true;
  return true;
}

bool TNetBase::Flush() {
  FModifiee = false;
  if (!FFichier || !FFichier->GetCommandesEcrites()) return false;
  try {
    FFichier->Flush();
  } catch (const EExceptionEcritureFichierPhysique&) {
    FermerBase();
    throw EExceptionArretServeurNecessaire(CreerErreur(Res(RS_ErreurEcritureFlush)).Get());
  }
  return true;
}

void TNetBase::DefinirVersion(const TypeVersion& AVersion, bool AEstVersionFichier) {
  if (AEstVersionFichier && !EstLectureDepuisFlux() && !AVersion.EstVide() && AVersion != FVersion) {
    FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
    // Tables kept over a version that only differs in its last numbers
    // must not keep the dictionary just freed.
    for (TNetXi* t : FTables) t->DefinirConvertisseurs(FConvertisseurs.get());
  }
  const TypeVersion actuelle = TypeVersion::Create(FVersion, 2, true);
  const TypeVersion nouvelle = TypeVersion::Create(AVersion, 2, true);
  const bool changement = actuelle != nouvelle;
  if (changement && !FVersion.EstVide() && VersionCommerciale(FVersion) < VersionCommerciale(AVersion) &&
      !(FOptions & OptionConserverIdentifiantSurVersion))
    RegenererIdentifiant(true);
  FVersion = AVersion;
  if (AEstVersionFichier) {
    FVersionFichier = AVersion;
    FVersionEcriture = FVersionFichier;
  }
  if (!changement) return;
  ViderDonnees();
  if (nouvelle != TypeVersion{0, 0}) {
    InstancierTables();
  } else {
    FVersionFichier = TypeVersion();
    FVersionEcriture = TypeVersion();
  }
}

TCustomNetDonnee* TNetBase::DeclarerDonnee(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi, const String& ANom,
                                           const TypeVersion& AVersionApparition, int32_t ATailleMoyenne,
                                           bool ACacheServeurOptimise, bool APersistanceChiffree,
                                           TypeSensibiliteDonnees ASensibilite) {
  TXiClientServeur_* table = AClasseXi && FBaseXi ? FBaseXi->TableParClasse(AClasseXi) : nullptr;
  // A table the file version does not hold keeps numbering its Idents by
  // itself: no delegate is set.
  if (!ACreateur || FVersion < AVersionApparition) return nullptr;
  TypeCreationNetXi creation;
  creation.NetBase = this;
  creation.InfosBase = this;
  creation.Owner = FBaseXi;
  creation.Table = table;
  creation.Nom = ANom;
  creation.SessionDeTravail = FSessionDeTravail.Get();
  creation.Version = AVersionApparition;
  creation.TailleMoyenne = ATailleMoyenne;
  creation.CacheServeurOptimise = ACacheServeurOptimise;
  creation.ChiffreurBase = FChiffreur.Get();
  creation.PersistanceChiffree = APersistanceChiffree;
  creation.SensibiliteDonnees = ASensibilite;
  TCustomNetDonnee* donnee = ACreateur(creation);
  if (auto* netXi = dynamic_cast<TNetXi*>(donnee)) netXi->DefinirConvertisseurs(FConvertisseurs.get());
  AjouterDonnee(donnee);
  return donnee;
}

void TNetBase::GererProxiesSurOuverture() {
  if (FBaseXi) FBaseXi->Vider();
  if (FPersonnalisation) FPersonnalisation->AvantGestionProxies(this);
  if (FBaseXi) {
    FBaseXi->Publisher()->InhiberEvenementsBase();
    try {
      FBaseXi->ApresVidage();
    } catch (...) {
      FBaseXi->Publisher()->DesinhiberEvenementsBase();
      throw;
    }
    FBaseXi->Publisher()->DesinhiberEvenementsBase();
  }
  if (FPersonnalisation && !EstEtat(EtatLectureIsolee)) {
    FPersonnalisation->DetacherBase(this);
    FPersonnalisation->ActiverInterlocuteurBase(this);
    DeclencherEvenement(TypeEvenementNetBase::evt_GestionProxiesSurOuvertureBase);
  }
}

void TNetBase::FermerFichiers() {
  if (FPersonnalisation) {
    FPersonnalisation->AvantFermeture(this);
    FPersonnalisation->DetacherBase(this);
  }
  SortirEtat(EtatChargee);
  if (FBaseXi) FBaseXi->DefinirBaseChargee(false);
  DeclencherEvenement(TypeEvenementNetBase::evt_ChargementBaseChange);
  // A closed base holds neither its file nor the file's lock.
  if (FFichier) FFichier->Fermer();
  DefinirNomFichier(String(), true);
}

TRef<IResultat> TNetBase::EcrireParametresUtilisateurs(IFormatter*) {
  DeclencherEvenement(TypeEvenementNetBase::evt_DebutEnregistrerParametresUtilisateur);
  return nullptr;
}

// --- file name -------------------------------------------------------------------------------

bool TNetBase::DefinirNomFichier(const String& ANom, bool AImposer) {
  const String precedent = FNomFichier;
  String nom = ANom.empty() ? String() : TPath::Make(String(), ANom, true);
  if (!AImposer && FFichier) {
    TRef<IResultat> r;
    FFichier->SetNomFichier(r, nom, true);
    if (r) {
      TRef<IResultat> r2;
      FFichier->SetNomFichier(r2, FNomFichier, false);
      return false;
    }
    nom = FFichier->GetNomFichier();
  }
  FNomFichier = nom;
  if (FNomFichier != precedent) DeclencherEvenement(TypeEvenementNetBase::evt_NomBaseChange);
  return true;
}

TRef<IFichierNetBase> TNetBase::GetFichierNetBase() const { return FFichier; }

bool TNetBase::EstFichierOuvert() { return FFichier && FFichier->GetFichierReseau() != nullptr; }

// --- identifier --------------------------------------------------------------------------------

String TNetBase::GetIdentifiant() const { return EstEtat(EtatEcritureCopie) ? String() : FIdentifiant; }

void TNetBase::DefinirIdentifiant(const String& AIdentifiant) {
  FIdentifiant = AIdentifiant;
  if (FBaseXi) TSetupBaseXi::DefinirNomBase(FBaseXi, AIdentifiant);
}

void TNetBase::RegenererIdentifiant(bool AAvecEvenement) {
  DefinirIdentifiant(TQLFactoryGUID::CreateGUID());
  EntrerEtat(EtatCommandesJournalisees);
  if (AAvecEvenement) DeclencherEvenement(TypeEvenementNetBase::evt_ChangementIdentifiantBase);
}

// --- data blocks -----------------------------------------------------------------------------

void TNetBase::AjouterDonnee(TCustomNetDonnee* ADonnee) {
  auto it = std::find_if(FDonneesParNom.begin(), FDonneesParNom.end(),
                         [&](const auto& p) { return p.first == ADonnee->Nom(); });
  if (it != FDonneesParNom.end()) it->second = ADonnee;
  else FDonneesParNom.emplace_back(ADonnee->Nom(), ADonnee);
  if (auto* netXi = dynamic_cast<TNetXi*>(ADonnee)) FTables.push_back(netXi);
  ADonnee->SurDestruction()->Abonner(TOnDeleteCustomNetDonnee::De<&TNetBase::SurDestructionDonnee>(this), false);
  if (FFichier) FFichier->AjouterNetDonnee(ADonnee);
}

void TNetBase::SurDestructionDonnee(TCustomNetDonnee* ADonnee) {
  FDonneesParNom.erase(std::remove_if(FDonneesParNom.begin(), FDonneesParNom.end(),
                                      [&](const auto& p) { return p.second == ADonnee; }),
                       FDonneesParNom.end());
  FTables.erase(std::remove(FTables.begin(), FTables.end(), ADonnee), FTables.end());
}

TCustomNetDonnee* TNetBase::TrouverDonnee(const String& ANom) {
  String nom = ANom;
  if (FTraductionLecture) nom = FTraductionLecture->TraduireNomNetDonnee(nom);
  if (FTraducteurNoms) {
    String traduit = nom;
    FTraducteurNoms->Traduire(traduit, nom, FVersionFichier);
    nom = traduit;
  }
  for (const auto& [cle, donnee] : FDonneesParNom)
    if (cle == nom) return donnee;
  return nullptr;
}

int32_t TNetBase::NbDonnees() const { return static_cast<int32_t>(FDonneesParNom.size()); }

void TNetBase::ViderDonnees() {
  std::vector<std::pair<String, TCustomNetDonnee*>> donnees;
  donnees.swap(FDonneesParNom);
  FTables.clear();
  for (auto& [nom, donnee] : donnees) {
    donnee->SurDestruction()->Desabonner(TOnDeleteCustomNetDonnee::De<&TNetBase::SurDestructionDonnee>(this));
    if (auto* netXi = dynamic_cast<TNetXi*>(donnee)) netXi->Detacher();
    donnee->Liberer();
  }
}

void TNetBase::DefinirTraductionLecture(INetTranslateurNomNetDonnee* ATraduction) { FTraductionLecture = ATraduction; }

// --- peers -----------------------------------------------------------------------------------

IInterlocuteur* TNetBase::Interlocuteur() const { return FInterlocuteur.Get(); }
IInterlocuteur* TNetBase::InterlocuteurSubstitut() const { return FInterlocuteurSubstitut.Get(); }

void TNetBase::DefinirInterlocuteur(IInterlocuteur* AInterlocuteur, bool APrete) {
  if (AInterlocuteur == FInterlocuteur.Get()) {
    FInterlocuteurPrete = APrete && AInterlocuteur;
    return;
  }
  if (FInterlocuteur) {
    if (!FInterlocuteurPrete) FInterlocuteur->Activer(false);
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Desabonner(FFiltreCommandes.Get());
  }
  FInterlocuteur = AInterlocuteur;
  FInterlocuteurPrete = APrete && AInterlocuteur;
  if (FInterlocuteur && FFiltreCommandes)
    if (auto abonnes = FInterlocuteur->GetAbonnes()) abonnes->Abonner(FFiltreCommandes.Get(), false);
  MettreAJourInterlocuteurBaseXi();
}

void TNetBase::DefinirInterlocuteurSubstitut(IInterlocuteur* AInterlocuteur) {
  if (AInterlocuteur == FInterlocuteurSubstitut.Get()) return;
  FInterlocuteurSubstitut = AInterlocuteur;
  MettreAJourInterlocuteurBaseXi();
}

void TNetBase::MettreAJourInterlocuteurBaseXi() {
  if (!FBaseXi || (FOptions & OptionBaseDetachee)) return;
  IInterlocuteur* interlocuteur = !FInterlocuteurSubstitut || FProfondeurTransactions > 0
                                      ? FInterlocuteur.Get()
                                      : FInterlocuteurSubstitut.Get();
  TSetupBaseXi::DefinirServices(FBaseXi, interlocuteur,
                                interlocuteur ? interlocuteur->GetGestionnaireInvocateursMultiplesCS() : nullptr);
}

void TNetBase::AugmenterProfondeurTransactions() {
  ++FProfondeurTransactions;
  MettreAJourInterlocuteurBaseXi();
}

void TNetBase::DiminuerProfondeurTransactions() {
  if (FProfondeurTransactions > 0) --FProfondeurTransactions;
  MettreAJourInterlocuteurBaseXi();
}

void TNetBase::AjouterCibleCommandes(const TGUID& AGuid) {
  if (AGuid == TGUID::Vide()) return;
  auto it = std::lower_bound(FCiblesCommandes.begin(), FCiblesCommandes.end(), AGuid);
  if (it == FCiblesCommandes.end() || *it != AGuid) FCiblesCommandes.insert(it, AGuid);
}

void TNetBase::RetirerCibleCommandes(const TGUID& AGuid) {
  auto it = std::lower_bound(FCiblesCommandes.begin(), FCiblesCommandes.end(), AGuid);
  if (it != FCiblesCommandes.end() && *it == AGuid) FCiblesCommandes.erase(it);
}

bool TNetBase::EstCibleCommandes(const TGUID& AGuid) const {
  return std::binary_search(FCiblesCommandes.begin(), FCiblesCommandes.end(), AGuid);
}

// --- life ------------------------------------------------------------------------------------

void TNetBase::FermerBase() {
  DeclencherEvenement(TypeEvenementNetBase::evt_AvantFermetureBase);
  FermerFichiers();
  DeclencherEvenement(TypeEvenementNetBase::evt_ApresFermetureBase);
  if (FBaseXi) FBaseXi->Vider();
}

TNetBase* TNetBase::NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                                     IPersonnalisationNetBase* APersonnalisation,
                                     IInformationApplication* AInfoApplication) {
  return Nouveau<TNetBase>(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication);
}

TNetBase* TNetBase::CreerCopie() {
  TNetBase* copie = NouvelleInstance(FGenre, FBaseXi, static_cast<uint8_t>(FOptions | OptionBaseDetachee),
                                     FPersonnalisation.Get(), FInfoApplication.Get());
  try {
    copie->DefinirIdentifiant(GetIdentifiant());
    copie->FMarquesEntete = FMarquesEntete;
    copie->FObservateurOuverture = FObservateurOuverture;
    copie->FBaseSource = this;
    copie->CopierParametresDe(this);
    copie->DefinirVersion(GetVersion(), false);
    if (EstEtat(EtatEcritureCopie)) copie->EntrerEtat(EtatEcritureCopie);
  } catch (...) {
    copie->Liberer();
    throw;
  }
  return copie;
}

void TNetBase::VerifierRetrogradation() {
  if (!GetMarqueEntete1() && !GetMarqueEntete2()) throw Exception(Res(RS_ImpossibleRetrograderSAV));
}

// --- what the file format and the file object reach ----------------------------------------------

void TNetBase::DeclencherEvenement(TypeEvenementNetBase AEvenement) {
  if (FEvenements) FEvenements->GetInvocateur<TEvenementNetBase>()->Invocateur()(this, AEvenement);
}

TRef<IChiffreurBase> TNetBase::Chiffreur() const { return FChiffreur; }
TRef<IContexteSerialisation> TNetBase::ContexteSerialisation() const { return FContexteSerialisation; }
TRef<IListeNetFormatterClass> TNetBase::ListeFormatters() const { return FListeFormatters; }
TRef<ISessionDeTravail> TNetBase::SessionDeTravail() const { return FSessionDeTravail; }
IPersonnalisationNetBase* TNetBase::Personnalisation() const { return FPersonnalisation.Get(); }

void TNetBase::DefinirObservateurOuverture(IGestionResultatVerrouillageFichier* AObservateur) {
  FObservateurOuverture = AObservateur;
}
void TNetBase::DefinirConvertisseurFichier(IConvertisseurFichierNetBase* AConvertisseur) {
  FConvertisseurFichier = AConvertisseur;
}
void TNetBase::DefinirObservateurEcriture(IObservateurEcritureNetBase* AObservateur) {
  FObservateurEcriture = AObservateur;
}
void TNetBase::DefinirRapporteur(IRapporteurNetBase* ARapporteur) { FRapporteur = ARapporteur; }
void TNetBase::DefinirTraducteurNoms(ITraducteurNomsNetBase* ATraducteur) { FTraducteurNoms = ATraducteur; }

void TNetBase::Rapporter(IResultat* AResultat) {
  if (FRapporteur) FRapporteur->Rapporter(AResultat);
}

std::vector<TypeModeOuvertureFichier> TNetBase::ModesOuDefaut(const std::vector<TypeModeOuvertureFichier>& AModes) {
  if (!AModes.empty()) return AModes;
  if (FPersonnalisation) return FPersonnalisation->ModesOuvertureParDefaut();
  return {TypeModeOuvertureFichier::GOF_LectureEcriture};
}

} // namespace Quorlin
