// How a persisted base gets its content: an empty base in memory, a new
// base file, a base read from its file (header checks, opening modes,
// conversion, automatic repair) or from a caller's stream.  Every path
// shares one core read (LireDonnees).
#include "database/persistence/NetBase.h"

#include "database/bases/BaseXi.h"
#include "database/bases/VerificateurBase.h"
#include "database/commands/ExceptionNet.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/persistence/DictionnaireConvertisseurs.h"
#include "database/persistence/FichierNetBase.h"
#include "database/persistence/FournisseurFluxLecture.h"
#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "database/persistence/InstanciateurBase.h"
#include "database/persistence/NetXi.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/Path.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/Erreur.h"
#include "foundation/FinDePortee.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

QL_RESSOURCE(NetBaseLecture, RS_LectureForceeDemandee_S,
             u"Lecture forcée demandée : la base %s est lue avec sa conversion et ses correctifs.")

namespace {

// Collects the class names of the tables the file holds.
class TListeNomsTables : public TImplemente<TObjetInterfacable, ICibleMessagesLecture> {
  QL_CLASSE(TListeNomsTables, TObjetInterfacable)
public:
  void AfficherMessage(const String& AMessage) override { Noms.push_back(AMessage); }
  bool Contient(const String& ANom) const { return std::find(Noms.begin(), Noms.end(), ANom) != Noms.end(); }
  std::vector<String> Noms;
};

void Avancer(IProgression* AProgression) {
  if (AProgression) AProgression->Avancer(1);
}

void Masquer(IProgression* AProgression) {
  if (AProgression) AProgression->Arreter();
}

TRef<IResultat> ErreurLecture(const String& AMessage) { return TRef<IResultat>(CreerErreur(AMessage).Get()); }

// A reading abandon carrying the gathered result, its own added first.
[[noreturn]] void RelancerAbandon(EExceptionAbandonLecture& AException, TRef<IResultat>& AResultat,
                                  const String& ATitre) {
  AjouterSousResultatAvecTitre(AException.GetResultat().Get(), AResultat, ATitre);
  EExceptionAbandonLecture e(AException.FCause, AResultat.Get());
  e.FTitre = AException.FTitre;
  e.DeterminerMessageEtTitreSelonCause();
  throw e;
}

} // namespace

// --- header ------------------------------------------------------------------------------------

int32_t TNetBase::LireEntete(uint8_t AMode, const String& ANom, TypeVersion& AVersion, uint8_t& AGenreFichier,
                             TRef<IInterface>& ASecret) {
  AVersion = TypeVersion();
  AGenreFichier = 0;
  ASecret = nullptr;
  if (!FListeFormatters) return CodeEnteteInvalide;
  TypeClasseNetFormatter classe = nullptr;
  TypeProduitQuorlin produit = TypeProduitQuorlin::PQL_NONASSIGNE;
  TRef<IGestionSecretChiffrementSymetrique> secret;
  const int32_t code = FListeFormatters->TesterFichier(AMode, ANom, classe, AVersion, produit, secret);
  AGenreFichier = static_cast<uint8_t>(produit);
  ASecret = secret;
  FClasseEnteteLue = classe;
  return code;
}

void TNetBase::ControlerEntete(int32_t ACode, const TypeVersion& AVersion, uint8_t AGenreFichier) {
  TRef<IResultat> erreur;
  if (ControlerFichier(FListeFormatters.Get(), ACode, FClasseEnteteLue, AVersion, AGenreFichier, erreur) == 0) {
    switch (ACode) {
      case CodeEnteteLu:
      case CodeEnteteInvalide: erreur = ErreurLecture(Res(RS_FichierInvalide)); break;
      case CodeEnteteOuvertureImpossible: erreur = ErreurLecture(Res(RS_BaseEnCoursUtilisation)); break;
      case CodeEnteteFichierAbsent: erreur = ErreurLecture(Res(RS_FichierInexistant)); break;
      case CodeEnteteSAVPerime: erreur = ErreurLecture(Res(RS_BaseSAVPerimee)); break;
      default: break;
    }
  }
  if (erreur) throw EExceptionNet(erreur.Get());
}

// --- opening -----------------------------------------------------------------------------------

void TNetBase::OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& AModes,
                              IGestionResultatVerrouillageFichier* AObservateur,
                              IVerificateurBackup* AVerificateurBackup) {
  // A mode the disk had no room for: the last failure says so, rather than
  // the file's (in use, read only) that the observer would guess.
  bool disquePlein = false;
  for (size_t i = 0; i < AModes.size(); ++i) {
    const TypeModeOuvertureFichier mode = AModes[i];
    FFichier->Fermer();
    bool reussi = false;
    try {
      TRef<IResultat> r;
      if (EstEtat(EtatCreation) || EstEtat(EtatCreationAutorisee)) {
        if (FFichier->Existe()) FFichier->Ouvrir(r, mode, false);
        else FFichier->Creer(r, mode);
        reussi = !r;
      } else if (FFichier->Existe()) {
        FFichier->Ouvrir(r, mode, false);
        reussi = !r;
      } else if (EstEtat(EtatEcritureComplete)) {
        FFichier->Creer(r, mode);
        reussi = !r;
      } else {
        reussi = true;
      }
    } catch (const EDisquePlein&) {
      disquePlein = true;
      reussi = false;
    } catch (const std::exception&) {
      reussi = false;
    }
    if (!reussi) {
      FFichier->Fermer();
      const TypeModeOuvertureFichier suivant =
          i + 1 < AModes.size() ? AModes[i + 1] : TypeModeOuvertureFichier::GOF_Aucun;
      if (AObservateur && disquePlein && suivant == TypeModeOuvertureFichier::GOF_Aucun)
        throw EExceptionVerrouillageFichier(ErreurLecture(Res(RS_DisquePlein)).Get());
      if (AObservateur) AObservateur->EchecOuverture(this, mode, suivant, FFichier.Get());
      continue;
    }
    FDernierModeOuverture = mode;
    if (AObservateur) AObservateur->ReussiteOuverture(this, mode);
    if (AVerificateurBackup && mode != TypeModeOuvertureFichier::GOF_LectureSeule &&
        mode != TypeModeOuvertureFichier::GOF_LectureSeuleExclusive) {
      String message;
      if (AVerificateurBackup->RecupererBackup(FFichier->GetNomFichier(), message))
        throw EExceptionAbandonPourRecuperationBackup(String(), ErreurLecture(message).Get());
    }
    return;
  }
}

void TNetBase::AnnoncerLecture(IProgression* AProgression) {
  if (!AProgression) return;
  const TypeVersion application = FInfoApplication ? FInfoApplication->GetVersion() : TypeVersion();
  String texte;
  if (TypeVersion::Create(FVersionFichier, 2, true) < TypeVersion::Create(application, 2, true) ||
      EstEtat(EtatLectureForcee)) {
    texte = Format(Res(RS_ConversionBase_SS),
                   {FInfoApplication ? FInfoApplication->TexteVersionDe(FVersionFichier, 2, 0) : FVersionFichier.EnChaine(),
                    FInfoApplication ? FInfoApplication->TexteVersion(2, 0) : application.EnChaine()});
  } else {
    texte = Format(Res(RS_LectureBase_S), {FNomFichier});
  }
  AProgression->SetTexte(texte);
  AProgression->SetPosition(0);
  AProgression->SetMax(static_cast<int32_t>(FTables.size()) + 1);
  AProgression->Demarrer();
}

TRef<IResultat> TNetBase::VerifierPatches() {
  if (!FPersonnalisation) return nullptr;
  TRef<IPatchsNetBase> patchs = FPersonnalisation->GetPatches(this);
  if (!patchs) return nullptr;
  const bool appliquer = EstEtat(EtatLectureForcee) ||
                         TypeVersion::Create(FVersion, 2, true) < TypeVersion::Create(GetVersionLogiciel(), 2, true);
  TRef<IResultat> resultat;
  AjouterSousResultatAvecTitre(patchs->Executer(this, appliquer).Get(), resultat, Res(RS_PatchsCorrectifs));
  return resultat;
}

void TNetBase::ExecuterRoduruzivasPostLecture() {
  for (const TRef<IRoduruzivaPostLecture>& c : std::vector<TRef<IRoduruzivaPostLecture>>(RoduruzivasPostLecture))
    c->Controler(this);
}

TRef<IResultat> TNetBase::VerifierFinLecture() {
  return FVerificateur ? FVerificateur->VerifierFinLecture(FNomFichier) : nullptr;
}

// --- the core read -----------------------------------------------------------------------------

TRef<IResultat> TNetBase::LireDonnees(uint8_t AMode, IFournisseurFluxLecture* AFournisseur,
                                      IProgression* AProgression) {
  const String titre = Res(RS_ErreurLectureBase);
  TRef<IResultat> resultat;
  // A key changed since the file was written: only a whole write re-encrypts it.
  if (FChiffreur && FChiffreur->ChangementDeCle()) {
    EntrerEtat(EtatCommandesJournalisees);
    if (FSessionDeTravail) FSessionDeTravail->OuvrirSession();
  }
  DeclencherEvenement(TypeEvenementNetBase::evt_AvantLectureDonnees);
  if (AProgression) AProgression->SetPosition(0);
  AjouterSousResultatAvecTitre(VerifierAvantLecture().Get(), resultat, titre);

  TRef<TListeNomsTables> noms(Nouveau<TListeNomsTables>());
  FBaseXi->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(),
                            Nouveau<TGestionArticlesInitiauxEtCommandes>(FBaseXi), true);
  SortirEtat(EtatChargee);
  FBaseXi->Publisher()->InhiberEvenementsBase();
  bool inhibe = true;
  EntrerEtat(EtatLectureDonnees);
  TFinDePortee fin([this, &inhibe] {
    for (TNetXi* t : FTables) t->DefinirConvertisseurs(nullptr);
    FConvertisseurs.reset();
    try {
      FBaseXi->DesenregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), true);
    } catch (...) {
    }
    if (inhibe) FBaseXi->Publisher()->DesinhiberEvenementsBase();
  });
  try {
    TRef<IResultat> r;
    AFournisseur->PreparerFichier(FFichier.Get());
    try {
      FFichier->Lire(r, AMode, noms.Get(), AProgression);
    } catch (EExceptionFormatFichierInconnu& e) {
      AFournisseur->RestituerFichier(FFichier.Get());
      throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, e.GetResultat().Get());
    } catch (EExceptionLectureFichier& e) {
      AFournisseur->RestituerFichier(FFichier.Get());
      throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, e.GetResultat().Get());
    } catch (...) {
      AFournisseur->RestituerFichier(FFichier.Get());
      throw;
    }
    AFournisseur->RestituerFichier(FFichier.Get());
    AjouterSousResultatAvecTitre(r.Get(), resultat, titre);
    Avancer(AProgression);

    for (int32_t i = 0; i < FBaseXi->NbTables(); ++i) {
      TXiClientServeur_* table = FBaseXi->Table(i);
      if (!noms->Contient(String(table->ClasseDe().ClassName()))) {
        // The file lacks this table: the next whole write adds it.
        EntrerEtat(EtatCommandesJournalisees);
        FBaseXi->CreerArticlesInitiaux(&table->ClasseDe(), InitialisationPartielle());
      }
    }
    FBaseXi->ReinitialiserContraintes();
    if (FConvertisseurs) {
      if (!FConvertisseurs->EstVide()) EntrerEtat(EtatCommandesJournalisees);
      TQLPatienceOptions options;
      if (AProgression) {
        options = AProgression->GetOptions();
        AProgression->SetOptions(options + TQLPatienceOptions{TQLPatienceOption::QLPOInfinie});
      }
      TRef<IErreur> erreur = FConvertisseurs->TraiterPostLecture();
      if (AProgression) AProgression->SetOptions(options);
      AjouterSousResultatAvecTitre(erreur.Get(), resultat, titre);
    }
    SortirEtat(EtatLectureDonnees);
    if (FChiffreur) FChiffreur->OublierChiffreursLecture();
    if (EstLectureDepuisFlux() && FPersonnalisation && !EstEtat(EtatLectureIsolee))
      FPersonnalisation->LierInterlocuteurReference(this, true);
    DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureDonnees);
    FVerificateur.reset(FPersonnalisation ? FPersonnalisation->CreerVerificateur(FBaseXi) : nullptr);

    TQLPatienceOptions options;
    if (AProgression) {
      options = AProgression->GetOptions();
      AProgression->SetOptions(options + TQLPatienceOptions{TQLPatienceOption::QLPOInfinie});
    }
    AjouterSousResultatAvecTitre(TraiterEvenement(TypeEvenementNetBase::evt_FinLectureBase).Get(), resultat, titre);
    AjouterSousResultatAvecTitre(VerifierPatches().Get(), resultat, titre);
    FBaseXi->ApresLecture();
    AjouterSousResultatAvecTitre(VerifierApresLecture(AProgression).Get(), resultat, titre);
    if (AProgression) AProgression->SetOptions(options);

    FBaseXi->DefinirBaseChargee(true);
    EntrerEtat(EtatChargee);
    inhibe = false;
    FBaseXi->Publisher()->DesinhiberEvenementsBase();
    DeclencherEvenement(TypeEvenementNetBase::evt_ChargementBaseChange);
  } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
    SortirEtat(EtatLectureDonnees);
    throw;
  } catch (const EExceptionAbandonUtilisateur&) {
    SortirEtat(EtatLectureDonnees);
    throw;
  } catch (const EExceptionLectureCommandesSurConversion&) {
    SortirEtat(EtatLectureDonnees);
    throw;
  } catch (EExceptionAbandonLecture& e) {
    SortirEtat(EtatLectureDonnees);
    RelancerAbandon(e, resultat, titre);
  } catch (EExceptionNet& e) {
    SortirEtat(EtatLectureDonnees);
    AjouterSousResultatAvecTitre(e.GetResultat().Get(), resultat, titre);
    throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, resultat.Get());
  } catch (const std::exception& e) {
    SortirEtat(EtatLectureDonnees);
    AjouterSousResultatAvecTitre(ErreurLecture(MessageException(e)).Get(), resultat, titre);
    throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, resultat.Get());
  }
  return resultat;
}

TRef<IResultat> TNetBase::LireBase(uint8_t AMode, IFournisseurFluxLecture* AFournisseur, IProgression* AProgression) {
  TRef<IResultat> resultat = LireDonnees(AMode, AFournisseur, AProgression);
  DefinirVersion(GetVersionLogiciel(), false);
  return resultat;
}

// --- new bases ---------------------------------------------------------------------------------

TRef<IResultat> TNetBase::NouvelleBase(bool AAnnoncer, IInitialiseurNetBase* AInitialiseur, bool AMarque2) {
  try {
    SetMarqueEntete2(AMarque2);
    TRef<IInterface> contexte = FListeFormatters ? FListeFormatters->GetContexte() : nullptr;
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> asym =
        contexte ? Supports<IGestionChiffrementAsymSecretChiffrementSymetrique>(contexte.Get()) : nullptr;
    if (FChiffreur && asym) FChiffreur->SetGestionSecret(TGestionSecretChiffrementSymetrique::CreerNouveau(asym.Get(), 0).Get());
    TypeClasseNetFormatter classe = FListeFormatters ? FListeFormatters->GetClasseEcriture() : nullptr;
    FGenreFichier = classe ? static_cast<uint8_t>(classe->GetProduitEcrivain()) : 0;
    DefinirVersion(GetVersionLogiciel(), true);

    FBaseXi->Publisher()->InhiberEvenementsBase();
    try {
      GererProxiesSurOuverture();
      if (AInitialiseur) AInitialiseur->Initialiser(this);
      RegenererIdentifiant(false);
      FBaseXi->CreerArticlesInitiaux(nullptr, false);
      FBaseXi->ReinitialiserContraintes();
      TraiterEvenement(TypeEvenementNetBase::evt_FinLectureBase);
      ApresInitialisation();
      FBaseXi->ApresCreationBase();
      InitialiserParametresUtilisateursAvecEvenement();
      if (AAnnoncer) {
        FBaseXi->DefinirBaseChargee(true);
        EntrerEtat(EtatChargee);
      }
    } catch (...) {
      FBaseXi->Publisher()->DesinhiberEvenementsBase();
      throw;
    }
    FBaseXi->Publisher()->DesinhiberEvenementsBase();

    if (AAnnoncer) {
      FBaseXi->DefinirBaseChargee(true);
      EntrerEtat(EtatChargee);
      FVerificateur.reset(FPersonnalisation ? FPersonnalisation->CreerVerificateur(FBaseXi) : nullptr);
      DeclencherEvenement(TypeEvenementNetBase::evt_ChargementBaseChange);
      TerminerLecture();
      DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureDonnees);
      DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureBase);
      DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
    }
  } catch (...) {
    FermerBase();
    throw;
  }
  return nullptr;
}

TRef<IResultat> TNetBase::CreerBase(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                                    IInitialiseurNetBase* AInitialiseur, IProgression* AProgression,
                                    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AProduitClient,
                                    bool AMarque2, IGestionResultatVerrouillageFichier* AObservateur) {
  DefinirNomFichier(ANom, false);
  NouvelleBase(false, AInitialiseur, AMarque2);
  return CreerFichierBase(ANom, AModes, AProgression, AObservateur, AGenreUtilisateur, AIdentUtilisateur,
                          AProduitClient);
}

TRef<IResultat> TNetBase::CreerFichierBase(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                                           IProgression* AProgression, IGestionResultatVerrouillageFichier* AObservateur,
                                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                           uint8_t AProduitClient) {
  TRef<IResultat> resultat;
  DefinirNomFichier(ANom, false);
  EntrerEtat(EtatCreation);
  try {
    OuvrirFichiers(ModesOuDefaut(AModes), AObservateur, nullptr);
    if (AProgression) {
      AProgression->SetTexte(Format(Res(RS_CreationBase_S), {ANom}));
      AProgression->Demarrer();
    }
    const uint8_t modeParametres = 1;
    EnregistrerBase(AGenreUtilisateur, AIdentUtilisateur, AProduitClient, nullptr, 2, modeParametres, 0);
    AnnoncerLecture(AProgression);
    GererProxiesSurOuverture();
    PreparerOuverture(0);
    EntrerEtat(EtatLectureFichiers);
    TRef<IFournisseurFluxLecture> fournisseur(Nouveau<TFournisseurFluxLectureFichiersVerrouilles>());
    try {
      resultat = LireBase(0, fournisseur.Get(), AProgression);
    } catch (...) {
      SortirEtat(EtatLectureFichiers);
      throw;
    }
    SortirEtat(EtatLectureFichiers);
    if (GererParametresUtilisateur(true))
      LireParametresUtilisateursDeFichier(AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AProgression);
    ExecuterRoduruzivasPostLecture();
    ConvertirApresLecture(FVersion, 0, AProgression);
    TerminerLecture();
    DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureBase);
    DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
    FBaseXi->ApresCreationBase();
    EnregistrerBase(AGenreUtilisateur, AIdentUtilisateur, AProduitClient, nullptr, 2, modeParametres, 0);
  } catch (...) {
    SortirEtat(EtatCreation);
    Abandonner(false, AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AProgression);
    ApresEchecOuverture();
    throw;
  }
  SortirEtat(EtatCreation);
  Masquer(AProgression);
  return resultat;
}

void TNetBase::Abandonner(bool ASauverParametres, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                          uint8_t AProduitClient, IProgression* AProgression) {
  if (ASauverParametres && GererParametresUtilisateur(false)) {
    try {
      SauverParametresUtilisateur(FNomFichier, AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AProgression);
    } catch (...) {
    }
  }
  FermerBase();
}

// --- reading a file ----------------------------------------------------------------------------

TRef<IResultat> TNetBase::LireBaseDepuisFichiers(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                                                 IProgression* AProgression, uint8_t AGenreUtilisateur,
                                                 uint32_t AIdentUtilisateur, uint8_t AProduitClient,
                                                 bool AModeEntete2, IGestionResultatVerrouillageFichier* AObservateur,
                                                 IVerificateurBackup* AVerificateurBackup) {
  FIdentifiant.clear();
  FMarquesEntete = 0;
  FDernierModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  const uint8_t mode = AModeEntete2 ? 2 : 1;
  TypeVersion version;
  uint8_t genre = 0;
  TRef<IInterface> secret;
  const int32_t code = LireEntete(mode, TPath::Make(String(), ANom, true), version, genre, secret);
  ControlerEntete(code, version, genre);
  if (FChiffreur) FChiffreur->SetGestionSecret(Supports<IGestionSecretChiffrementSymetrique>(secret.Get()).Get());
  FGenreFichier = genre;
  DefinirVersion(version, true);

  IGestionResultatVerrouillageFichier* observateur = AObservateur ? AObservateur : FObservateurOuverture.Get();
  TRef<IResultat> resultat;
  try {
    DefinirNomFichier(ANom, false);
    OuvrirFichiers(ModesOuDefaut(AModes), observateur, AVerificateurBackup);
    GererProxiesSurOuverture();
    if (FLectureForceeDemandee) {
      TypeEvenementSysteme evenement;
      evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
      evenement.Message = Format(Res(RS_LectureForceeDemandee_S), {FNomFichier});
      EcrireEvenementSysteme(evenement);
      EntrerEtat(EtatLectureForcee);
    }
    PreparerOuverture(0);
    AnnoncerLecture(AProgression);
    EntrerEtat(EtatLectureFichiers);
    TRef<IFournisseurFluxLecture> fournisseur(Nouveau<TFournisseurFluxLectureFichiersVerrouilles>());
    TRef<IResultat> r;
    try {
      r = LireBase(mode, fournisseur.Get(), AProgression);
    } catch (...) {
      SortirEtat(EtatLectureFichiers);
      throw;
    }
    SortirEtat(EtatLectureFichiers);
    AjouterSousResultatAvecTitre(r.Get(), resultat, Res(RS_ErreursLireBaseDepuisFichiers));
    InitialiserParametresUtilisateursAvecEvenement();
    if (GererParametresUtilisateur(true))
      LireParametresUtilisateursDeFichier(AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AProgression);
    Masquer(AProgression);
    try {
      ExecuterRoduruzivasPostLecture();
    } catch (EExceptionAbandonLecture& e) {
      RelancerAbandon(e, resultat, Res(RS_ErreursLireBaseDepuisFichiers));
    }
    ConvertirApresLecture(version, 0, AProgression);
    TerminerLecture();
    DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureBase);
    AjouterSousResultatAvecTitre(VerifierFinLecture().Get(), resultat, Res(RS_ErreurLectureBase));
  } catch (...) {
    Rapporter(resultat.Get());
    SortirEtat(EtatLectureForcee);
    Masquer(AProgression);
    FFichier->Fermer();
    FermerBase();
    ApresEchecOuverture();
    try {
      throw;
    } catch (const EExceptionLectureCommandesSurConversion&) {
      if (FConvertisseurFichier &&
          FConvertisseurFichier->Convertir(ANom, FInfoApplication.Get(), genre, version, AProgression))
        return LireBaseDepuisFichiers(ANom, AModes, AProgression, AGenreUtilisateur, AIdentUtilisateur,
                                      AProduitClient, AModeEntete2, AObservateur, AVerificateurBackup);
      throw EExceptionAbandonLecture(TypeCauseAbandonLecture::ErreurInconnue, resultat.Get());
    } catch (const EExceptionLectureConflitCommandeCreationArticleInitial&) {
      CorrigerBase(ANom, AModes, AProgression, AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AModeEntete2,
                   AObservateur, AVerificateurBackup);
      EntrerEtat(EtatCommandesJournalisees);
      return resultat;
    }
  }
  // A file of another version or layout, or read by force, only becomes
  // current through a whole write.
  const TypeClasseNetFormatter ecriture = FListeFormatters ? FListeFormatters->GetClasseEcriture() : nullptr;
  // The header's 13.0.0 is the software's 13.
  TypeVersion lue = version, logiciel = GetVersionLogiciel();
  lue.EnleverZerosALaFin();
  logiciel.EnleverZerosALaFin();
  if (lue != logiciel || EstEtat(EtatLectureForcee) || FClasseEnteteLue != ecriture ||
      (ecriture && genre != static_cast<uint8_t>(ecriture->GetProduitEcrivain())))
    EntrerEtat(EtatCommandesJournalisees);
  Rapporter(resultat.Get());
  SortirEtat(EtatLectureForcee);
  Masquer(AProgression);
  return resultat;
}

TRef<IResultat> TNetBase::CorrigerBase(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                                       IProgression* AProgression, uint8_t AGenreUtilisateur,
                                       uint32_t AIdentUtilisateur, uint8_t AProduitClient, bool AModeEntete2,
                                       IGestionResultatVerrouillageFichier* AObservateur,
                                       IVerificateurBackup* AVerificateurBackup) {
  EntrerEtat(EtatLectureCorrection);
  EntrerEtat(EtatCorrection19);
  EntrerEtat(EtatCorrection21);
  if (AProgression) {
    AProgression->SetOptions(AProgression->GetOptions() + TQLPatienceOptions{TQLPatienceOption::QLPOInfoSecondaire});
    AProgression->SetTexte(Res(RS_ChargementBaseEnCours));
    AProgression->SetTexteSecondaire(Res(RS_DetectionProblemes));
  }
  TRef<IResultat> resultat;
  try {
    resultat = LireBaseDepuisFichiers(ANom, AModes, AProgression, AGenreUtilisateur, AIdentUtilisateur,
                                      AProduitClient, AModeEntete2, AObservateur, AVerificateurBackup);
  } catch (...) {
    SortirEtat(EtatCorrection19);
    SortirEtat(EtatLectureCorrection);
    SortirEtat(EtatCorrection21);
    throw;
  }
  SortirEtat(EtatCorrection19);
  SortirEtat(EtatLectureCorrection);
  SortirEtat(EtatCorrection21);

  if (AProgression) {
    AProgression->SetTexte(Res(RS_EcritureBaseEnCours));
    AProgression->Demarrer();
  }
  TMemoryStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  Ecrire(formateur.get(), 0, 0, 0, AProgression);
  flux.SetPosition(0);
  if (AProgression) AProgression->SetTexte(Res(RS_ChargementBaseEnCours));
  EntrerEtat(EtatRelectureCorrection);
  EntrerEtat(EtatLectureIsolee);
  EntrerEtat(EtatCorrection20);
  try {
    resultat = LireBaseDepuisStream(formateur.get(), nullptr, AProgression, 0, nullptr, nullptr);
  } catch (...) {
    SortirEtat(EtatCorrection20);
    SortirEtat(EtatLectureIsolee);
    SortirEtat(EtatRelectureCorrection);
    throw;
  }
  SortirEtat(EtatCorrection20);
  SortirEtat(EtatLectureIsolee);
  SortirEtat(EtatRelectureCorrection);
  if (GererParametresUtilisateur(true))
    LireParametresUtilisateursDeFichier(AGenreUtilisateur, AIdentUtilisateur, AProduitClient, AProgression);
  return resultat;
}

// --- reading a stream --------------------------------------------------------------------------

TRef<IResultat> TNetBase::LireBaseDepuisStream(IFormatter* ASource, IFormatter* AFormateurParametresUtilisateur,
                                               IProgression* AProgression, uint8_t AOptions,
                                               ICallbackLectureFlux* ACallback, IInterface* AContexte) {
  EntrerEtat(EtatLectureFlux);
  if (!(AOptions & OptionFluxPartiel)) EntrerEtat(EtatLectureFluxComplete);
  FBaseXi->DefinirContexteArticlesInitiaux(AContexte ? Supports<IContexteArticlesInitiaux>(AContexte).Get() : nullptr);
  TRef<IResultat> resultat;
  TFinDePortee fin([this, AOptions, &resultat] {
    Rapporter(resultat.Get());
    if (!(AOptions & OptionFluxPartiel)) SortirEtat(EtatLectureFluxComplete);
    SortirEtat(EtatLectureFlux);
    FBaseXi->DefinirContexteArticlesInitiaux(nullptr);
  });
  TRef<IFournisseurFluxLecture> fournisseur;
  if (AOptions & OptionFluxAgglomere) fournisseur = Nouveau<TFournisseurFluxLectureFluxAgglomere>(ASource);
  else fournisseur = Nouveau<TFournisseurFluxLectureFluxMemoireBrut>(ASource);
  AjouterSousResultatAvecTitre(LireBase(0, fournisseur.Get(), AProgression).Get(), resultat,
                               Res(RS_ErreursLireBaseDepuisStream));
  if (ACallback) ACallback->ApresLecture(Supports<IBinaryFormatter>(ASource).Get());
  if (AFormateurParametresUtilisateur) {
    AjouterSousResultatAvecTitre(InitialiserParametresUtilisateursAvecEvenement().Get(), resultat,
                                 Res(RS_ErreursInitialiserInfosUtilisateur));
    LireParametresUtilisateursDepuisFormateur(AFormateurParametresUtilisateur, AProgression);
  }
  ExecuterRoduruzivasPostLecture();
  TerminerLecture();
  DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureBase);
  AjouterSousResultatAvecTitre(VerifierFinLecture().Get(), resultat, Res(RS_ErreurLectureBase));
  return resultat;
}

} // namespace Quorlin
