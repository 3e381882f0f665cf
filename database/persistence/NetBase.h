// The persisted base: one in-memory base of tables bound to one base file.
// It keeps the base's data blocks (persisted tables and the other blocks),
// its three versions, a set of 32 states told to every table, its
// identifier, its events and its work session, and offers the hooks derived
// bases override.  Reading (LireBaseDepuisFichiers, LireBaseDepuisStream,
// NouvelleBase, CreerFichierBase) is in NetBaseLecture.cpp, writing and
// copies in NetBaseEcriture.cpp, per-user parameters in
// NetBaseParametresUtilisateurs.cpp.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "database/persistence/CustomNetDonnee.h"
#include "database/persistence/I_InfosNetBase.h"
#include "foundation/FluxFichierPartage.h"
#include "foundation/I_Resultat.h"
#include "security/ChaineChiffree.h"
#include "serialisation/InvocateurMultiple.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TBaseXi;
class TNetXi;
class TNetBase;
class TAssociationStringObject;
class TDictionnaireConvertisseurs;
class TVerificateurBase;
struct TypeCreationNetXi;
class TBinaryFormatter;
class TStream;
struct IChiffreurBase;
struct IContexteSerialisation;
struct IFichierNetBase;
struct IFormatter;
struct IBinaryFormatter;
struct IGestionResultatVerrouillageFichier;
struct IInterlocuteur;
struct IAbonneInterlocuteur;
struct IListeNetFormatterClass;
struct INetTranslateurNomNetDonnee;
struct IPersonnalisationNetBase;
struct IProgression;
struct ISessionDeTravail;
struct IFournisseurFluxLecture;
struct TClasseNetFormatter;

QL_RESSOURCE(NetBase, RS_ImpossibleRetrograderSAV, u"Impossible de rétrograder une base SAV en base Client")
QL_RESSOURCE(NetBase, RS_ErreurEcritureFlush, u"Erreur écriture fichier : Flush")
QL_RESSOURCE(NetBase, RS_VersionSuperieure,
             u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure")
QL_RESSOURCE(NetBase, RS_FichierInvalide, u"Fichier invalide")
QL_RESSOURCE(NetBase, RS_BaseEnCoursUtilisation,
             u"La base est en cours d'utilisation ou vos droits sur le fichier sont insuffisants.")
QL_RESSOURCE(NetBase, RS_FichierInexistant, u"Le fichier n'existe pas !")
QL_RESSOURCE(NetBase, RS_ErreurLectureBase, u"Erreur lecture base")
QL_RESSOURCE(NetBase, RS_PatchsCorrectifs, u"PATCHS CORRECTIFS")
QL_RESSOURCE(NetBase, RS_ConversionBase_SS, u"Conversion de la base de %s en %s")
QL_RESSOURCE(NetBase, RS_LectureBase_S, u"Lecture de la base %s")
QL_RESSOURCE(NetBase, RS_ErreursLireBaseDepuisFichiers, u"Erreurs LireBaseDepuisFichiers")
QL_RESSOURCE(NetBase, RS_ErreursLireBaseDepuisStream, u"Erreurs LireBaseDepuisStream")
QL_RESSOURCE(NetBase, RS_ErreursInitialiserInfosUtilisateur, u"Erreurs InitialiserInfosUtilisateur")
QL_RESSOURCE(NetBase, RS_ChargementBaseEnCours, u"Chargement base en cours ...")
QL_RESSOURCE(NetBase, RS_DetectionProblemes, u"Détection problèmes. Correction en cours ...")
QL_RESSOURCE(NetBase, RS_EcritureBaseEnCours, u"Ecriture base en cours ...")
QL_RESSOURCE(NetBase, RS_CreationBase_S, u"Création de la base %s")
QL_RESSOURCE(NetBase, RS_EnregistrementBaseEnCours, u"Enregistrement base en cours")
QL_RESSOURCE(NetBase, RS_ErreurEcritureBase, u"Erreur écriture base")
QL_RESSOURCE(NetBase, RS_CopieSousNomOrigine_S,
             u"Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (%s)")
QL_RESSOURCE(NetBase, RS_SuppressionFichiersImpossible,
             u"Impossible de supprimer les fichiers de même nom avant écriture")
QL_RESSOURCE(NetBase, RS_ErreurCopieFichier_SS, u"Erreur de copie du fichier %s en %s")
QL_RESSOURCE(NetBase, RS_EchecVerifierValiditeFichiersOuverts, u"Echec VerifierValiditeFichiersOuverts")
QL_RESSOURCE(NetBase, RS_ChargementParametresUtilisateur, u"Chargement des paramètres utilisateur")
QL_RESSOURCE(NetBase, RS_EnregistrementParametresUtilisateurs, u"Enregistrement des paramètres utilisateurs")
QL_RESSOURCE(NetBase, RS_CodeOptionsEcritureInconnu_D, u"Code d'options d'écriture inconnu (%d)")

// The events of a base, fired through its event manager with the base.
QL_ENUMERATION(TypeEvenementNetBase, evt_NomBaseChange, evt_ChargementBaseChange, evt_AvantLectureDonnees,
               evt_FinLectureParametresBase, evt_FinLectureDonnees, evt_FinLectureBase,
               evt_FinLectureParametresUtilisateurs, evt_DebutEnregistrerSous, evt_FinEnregistrerSous,
               evt_DebutEnregistrerParametresUtilisateur, evt_DebutEnregistrer, evt_FinEnregistrer,
               evt_AvantEcritureBase, evt_AvantFermetureBase, evt_ApresFermetureBase, evt_DestructionBase,
               evt_GestionProxiesSurOuvertureBase, evt_ReussiteEcritureBase, evt_EchecEcritureBase,
               evt_ChangementIdentifiantBase, evt_InitialisationParametresUtilisateurs)
QL_EVENEMENT(TEvenementNetBase, TNetBase*, TypeEvenementNetBase)

// States of the base beyond those its blocks enter or test.
inline constexpr uint8_t EtatChargee = 13;
inline constexpr uint8_t EtatCorrection19 = 19;
inline constexpr uint8_t EtatCorrection20 = 20;
inline constexpr uint8_t EtatCorrection21 = 21;
inline constexpr uint8_t EtatModificationsAutorisees = 24;

// Bit of a base's options (with OptionBaseDetachee).
inline constexpr uint8_t OptionConserverIdentifiantSurVersion = 2;  // same identifier across versions

// Bits of the write options (Ecrire).
inline constexpr uint8_t OptionEcritureIntegree = 1;          // one length-prefixed block in the formatter
inline constexpr uint8_t OptionEcritureCopie = 2;             // a copy for another holder (state 10)
inline constexpr uint8_t OptionEcritureGarderSession = 4;     // the work session stays open
inline constexpr uint8_t OptionEcritureSansTraitement = 8;    // no TraiterEvenement(evt_AvantEcritureBase)
inline constexpr uint8_t OptionEcritureObserverAvant = 16;    // the write observer sees the old image
inline constexpr uint8_t OptionEcritureObserverApres = 32;    // and the new one

// Bits of the options of LireBaseDepuisStream.
inline constexpr uint8_t OptionFluxPartiel = 1;    // part of a larger transfer (state 8 not entered)
inline constexpr uint8_t OptionFluxAgglomere = 2;  // a length-prefixed block inside the source

// The header codes of a file (LireEntete).
inline constexpr int32_t CodeEnteteLu = 1;
inline constexpr int32_t CodeEnteteInvalide = -1;
inline constexpr int32_t CodeEnteteOuvertureImpossible = -2;
inline constexpr int32_t CodeEnteteFichierAbsent = -3;
inline constexpr int32_t CodeEnteteSAVPerime = -5;

// The control of a base's modification commands.
struct IControleBase : IInterface {
  QL_INTERFACE(IControleBase, IInterface, "{1CD102C6-5150-4AA3-910F-4811F606704D}")
  virtual bool EstControlee() = 0;
  virtual void DefinirRoduruziva(IInterface* AControleur) = 0;
  virtual bool GetEcritureDirecte() = 0;
  virtual void SetEcritureDirecte(bool AValeur) = 0;
};

// Checks run after each read; one raises to refuse the base.
struct IRoduruzivaPostLecture : IInterface {
  QL_INTERFACE(IRoduruzivaPostLecture, IInterface, "{2C0B9B14-6B0E-4E40-9E3C-5A0F7F0E6C11}")
  virtual void Controler(TNetBase* ABase) = 0;
};

// Checks run before each write; one raises EExceptionControlePreEcriture to
// refuse it.
struct IRoduruzivaPreEcriture : IInterface {
  QL_INTERFACE(IRoduruzivaPreEcriture, IInterface, "{7E3F8C61-0D54-4F2B-A7D4-2E3B1D9C5F02}")
  virtual void Controler(TNetBase* ABase) = 0;
};

// Asked after the opening: true when a backup is to be restored instead.
struct IVerificateurBackup : IInterface {
  QL_INTERFACE(IVerificateurBackup, IInterface, "{94D1E55A-37A2-4C77-8F6E-0B1C9A3D2E44}")
  virtual bool RecupererBackup(const String& ANomFichier, String& AMessage) = 0;
};

// Converts a file whose commands cannot be replayed across a version
// change; true when the file can be read again.
struct IConvertisseurFichierNetBase : IInterface {
  QL_INTERFACE(IConvertisseurFichierNetBase, IInterface, "{C3A7E2F0-5B19-4D8A-9E61-7F2D4B8C0A55}")
  virtual bool Convertir(const String& ANomFichier, IInformationApplication* AInfoApplication, uint8_t AGenreFichier,
                         const TypeVersion& AVersionFichier, IProgression* AProgression) = 0;
};

// Told the final result of every read and write.
struct IRapporteurNetBase : IInterface {
  QL_INTERFACE(IRapporteurNetBase, IInterface, "{1B6D3F82-9C4E-4A15-B7E0-6D8A2F3C9E17}")
  virtual void Rapporter(IResultat* AResultat) = 0;
};

// Called when direct writing is switched on and after each whole write
// while it is on.
struct IObservateurEcritureNetBase : IInterface {
  QL_INTERFACE(IObservateurEcritureNetBase, IInterface, "{5F0A8C3D-2E71-4B96-A4D8-3C9E1F6B7A20}")
  virtual void SurEcriture() = 0;
};

// Translates the names of data blocks written by older versions.
struct ITraducteurNomsNetBase : IInterface {
  QL_INTERFACE(ITraducteurNomsNetBase, IInterface, "{8D2E6A41-F3B5-4C07-9A1E-5B7C0D4F2E93}")
  virtual void Traduire(String& ANomTraduit, const String& ANom, const TypeVersion& AVersionFichier) = 0;
};

// Fills a new base (NouvelleBase).
struct IInitialiseurNetBase : IInterface {
  QL_INTERFACE(IInitialiseurNetBase, IInterface, "{E41C7B05-6A2D-4F89-B3E0-9D5A1C8F7B36}")
  virtual void Initialiser(TNetBase* ABase) = 0;
};

// Receives the source of a stream read once the base is read.
struct ICallbackLectureFlux : IInterface {
  QL_INTERFACE(ICallbackLectureFlux, IInterface, "{0C5B9E27-4D81-4A3F-8E62-B1F7D3A9C540}")
  virtual void ApresLecture(IBinaryFormatter* ASource) = 0;
};

// Corrective patches an instantiator gives a base.
struct IPatchsNetBase : IInterface {
  QL_INTERFACE(IPatchsNetBase, IInterface, "{6A9F1D38-C2E4-4B70-95AD-E8B3F0C71D29}")
  virtual TRef<IResultat> Executer(TNetBase* ABase, bool AAppliquer) = 0;
};

// The virtual constructor of a persisted table class, as DeclarerDonnee
// calls it.
using TCreateurNetDonnee = TCustomNetDonnee* (*)(const TypeCreationNetXi& ACreation);
template <class T> TCustomNetDonnee* CreerNetDonnee(const TypeCreationNetXi& ACreation) {
  return Nouveau<T>(ACreation);
}

class TNetBase : public TImplemente<TObjetInterfacable, IInfosNetBase, IControleBase> {
  QL_CLASSE(TNetBase, TObjetInterfacable)
public:
  TNetBase(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions, IPersonnalisationNetBase* APersonnalisation,
           IInformationApplication* AInfoApplication);
  ~TNetBase() override;
  void AfterConstruction() override;

  // Its owner frees it (Liberer): the references its blocks, work session
  // and file keep on it are not counted.
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  // IInfosNetBase
  TRef<IInformationApplication> GetInformationApplication() override;
  uint8_t GetProduitEcrivain() override { return FProduitEcrivain; }
  TypeVersion GetVersionFichier() override { return FVersionFichier; }
  TypeVersion GetVersion() override { return FVersion; }
  uint32_t GetEtats() override { return FEtats; }
  uint8_t GetOptions() override { return FOptions; }
  void EntrerEtat(uint8_t AEtat) override;
  bool SortirEtat(uint8_t AEtat) override;
  uint32_t GetGenre() override { return FGenre; }
  bool InitialisationPartielle() override;
  bool GetMarqueEntete1() override { return (FMarquesEntete & 1) != 0; }
  bool GetMarqueEntete2() override { return (FMarquesEntete & 2) != 0; }
  void SetMarqueEntete1(bool AValeur) override;
  void SetMarqueEntete2(bool AValeur) override;

  // IControleBase
  bool EstControlee() override { return FControlee; }
  void DefinirRoduruziva(IInterface* AControleur) override { FControlee = AControleur != nullptr; }
  bool GetEcritureDirecte() override { return FEcritureDirecte; }
  void SetEcritureDirecte(bool AValeur) override;

  // --- hooks of derived bases
  virtual bool EstChargee() { return EstEtat(EtatChargee); }
  virtual void DefinirBaseXi(TBaseXi* ABaseXi);
  virtual TRef<IResultat> VerifierAvantLecture() { return nullptr; }
  virtual TRef<IResultat> VerifierApresLecture(IProgression*) { return nullptr; }
  virtual void TerminerLecture() {}
  virtual void ExtensionReservee() {}
  // A derived base calls this first, then declares its tables; it may raise
  // for a version it cannot read.
  virtual void InstancierTables() { InstancierTablesSpecifiques(); }
  virtual void InstancierTablesSpecifiques() {}
  virtual void CopierParametresDe(TNetBase* ABase);
  virtual TRef<IResultat> TraiterEvenement(TypeEvenementNetBase) { return nullptr; }
  virtual void ApresInitialisation() {}
  // -1 refused (AErreur set), 0 undecided, 1 accepted.
  virtual int32_t ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete, const TClasseNetFormatter* AClasse,
                                   const TypeVersion& AVersionFichier, uint8_t AGenreFichier,
                                   TRef<IResultat>& AErreur);
  virtual std::vector<String> GetListeComplementaire() { return {}; }
  virtual bool GererParametresUtilisateur(bool) { return false; }
  virtual void PreparerEcriture(bool) {}
  virtual TRef<IResultat> NouvelleBase(bool AAnnoncer, IInitialiseurNetBase* AInitialiseur, bool AMarque2);
  virtual TRef<IResultat> CreerFichierBase(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                                           IProgression* AProgression, IGestionResultatVerrouillageFichier* AObservateur,
                                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                           uint8_t AProduitClient);
  virtual bool AccepteCommandesSurConversion() { return false; }
  virtual bool PreparerOuverture(uint32_t) { return true; }
  virtual int32_t ConvertirApresLecture(const TypeVersion&, uint32_t, IProgression*) { return 1; }
  virtual void Abandonner(bool ASauverParametres, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                          uint8_t AProduitClient, IProgression* AProgression);
  virtual bool SupprimerFichiersExistants();
  virtual void ApresEchecOuverture() {}
  virtual void DefinirVersion(const TypeVersion& AVersion, bool AEstVersionFichier);
  // The version the base reports for the running application.
  virtual TypeVersion GetVersionLogiciel() override;
  virtual TCustomNetDonnee* DeclarerDonnee(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi,
                                           const String& ANom, const TypeVersion& AVersionApparition,
                                           int32_t ATailleMoyenne, bool ACacheServeurOptimise,
                                           bool APersistanceChiffree, TypeSensibiliteDonnees ASensibilite);
  virtual void GererProxiesSurOuverture();
  virtual void FermerFichiers();
  virtual TRef<IResultat> InitialiserParametresUtilisateurs() { return nullptr; }
  virtual void LireParametresUtilisateurs(IFormatter*, IProgression*) {}
  virtual TRef<IResultat> EcrireParametresUtilisateurs(IFormatter* AFormateur);
  virtual TRef<IResultat> DebutLectureParametresUtilisateurs(IProgression*) { return nullptr; }
  virtual TRef<IResultat> FinLectureParametresUtilisateurs() { return nullptr; }
  virtual bool ModificationsInterdites() { return FGenre != 0 && !EstEtat(EtatModificationsAutorisees); }
  virtual bool EnTransaction() { return false; }
  virtual bool MarquerModifiee();
  virtual bool Flush();
  // The writing product a file of this base may come from.
  virtual bool AccepteProduitEcrivain(TypeProduitQuorlin) { return true; }

  // --- file name and file object
  const String& NomFichier() const { return FNomFichier; }
  bool DefinirNomFichier(const String& ANom, bool AImposer);
  TRef<IFichierNetBase> GetFichierNetBase() const;
  bool EstFichierOuvert();

  // --- identifier
  // Empty while a copy for another holder is written.
  String GetIdentifiant() const;
  void DefinirIdentifiant(const String& AIdentifiant);
  void RegenererIdentifiant(bool AAvecEvenement);

  // --- data blocks
  void AjouterDonnee(TCustomNetDonnee* ADonnee);
  TCustomNetDonnee* TrouverDonnee(const String& ANom);
  int32_t NbDonnees() const;
  void ViderDonnees();
  const std::vector<TNetXi*>& Tables() const { return FTables; }

  // --- states
  bool EstEtat(uint8_t AEtat) const { return AEtat <= 31 && ((FEtats >> AEtat) & 1) != 0; }
  bool EstLectureDepuisFlux() const { return EstEtat(EtatLectureFlux) && !EstEtat(EtatLectureFluxComplete); }

  // --- peers
  // The base's own peer is deactivated when the base lets it go.  A lent
  // peer (APrete) belongs to someone else, who serves more than this base
  // on it: the base lets it go as it stands, its links and their calls
  // going on.
  void DefinirInterlocuteur(IInterlocuteur* AInterlocuteur, bool APrete = false);
  void DefinirInterlocuteurSubstitut(IInterlocuteur* AInterlocuteur);
  IInterlocuteur* Interlocuteur() const;
  IInterlocuteur* InterlocuteurSubstitut() const;
  void AugmenterProfondeurTransactions();
  void DiminuerProfondeurTransactions();
  void AjouterCibleCommandes(const TGUID& AGuid);
  void RetirerCibleCommandes(const TGUID& AGuid);
  bool EstCibleCommandes(const TGUID& AGuid) const;

  // --- versions
  const TypeVersion& VersionEcriture() const { return FVersionEcriture; }

  // --- life
  void FermerBase();
  virtual TNetBase* CreerCopie();
  void VerifierRetrogradation();

  // --- reading (NetBaseLecture.cpp)
  TRef<IResultat> CreerBase(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                            IInitialiseurNetBase* AInitialiseur, IProgression* AProgression,
                            uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AProduitClient,
                            bool AMarque2, IGestionResultatVerrouillageFichier* AObservateur);
  TRef<IResultat> LireBaseDepuisFichiers(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                                         IProgression* AProgression, uint8_t AGenreUtilisateur,
                                         uint32_t AIdentUtilisateur, uint8_t AProduitClient, bool AModeEntete2,
                                         IGestionResultatVerrouillageFichier* AObservateur,
                                         IVerificateurBackup* AVerificateurBackup);
  TRef<IResultat> LireBaseDepuisStream(IFormatter* ASource, IFormatter* AFormateurParametresUtilisateur,
                                       IProgression* AProgression, uint8_t AOptions, ICallbackLectureFlux* ACallback,
                                       IInterface* AContexte);
  TRef<IResultat> LireBase(uint8_t AMode, IFournisseurFluxLecture* AFournisseur, IProgression* AProgression);
  TRef<IResultat> CorrigerBase(const String& ANom, const std::vector<TypeModeOuvertureFichier>& AModes,
                               IProgression* AProgression, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                               uint8_t AProduitClient, bool AModeEntete2,
                               IGestionResultatVerrouillageFichier* AObservateur,
                               IVerificateurBackup* AVerificateurBackup);

  // --- writing (NetBaseEcriture.cpp)
  TRef<IResultat> EnregistrerBase(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, uint8_t AProduitClient,
                                  IProgression* AProgression, uint8_t AModeEcriture,
                                  uint8_t AModeParametresUtilisateur, uint8_t ACodeOptions);
  TRef<IResultat> EcrireBase(IProgression* AProgression, uint8_t AModeEcriture, uint8_t ACodeOptions);
  TRef<IResultat> Ecrire(IFormatter* AFormateur, uint8_t AOptions, uint8_t AModeEcriture, double ADate,
                         IProgression* AProgression);
  TRef<IResultat> EcrireDansFlux(TStream* AFlux, uint8_t AModeEcriture, double ADate, uint8_t AOptions,
                                 IProgression* AProgression);
  // Nil on success; never raises for an Exception.
  TRef<IResultat> EnregistrerCopieSous(const String& ADestination, uint8_t AModeEcriture, bool AAvecFichiersUtilisateur,
                                       bool ASupprimerExistants, double ADate);
  void VerifierValiditeFichiersOuverts(IFormatter* AFormateur, bool AAgglomere);
  static std::vector<String> ListerFichiers(const String& ANomBase, bool AAvecFichiersUtilisateur,
                                            IFichierNetBase* AFichier);
  static TRef<IResultat> CopierFichiers(const String& ANomSource, const String& ANomDestination,
                                        const std::vector<String>& AListe);

  // --- per-user parameters (NetBaseParametresUtilisateurs.cpp)
  void LireParametresUtilisateursDeFichier(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                           uint8_t AProduitClient, IProgression* AProgression);
  void LireParametresUtilisateursDepuisFormateur(IFormatter* AFormateur, IProgression* AProgression);
  void SauverParametresUtilisateur(const String& ANomBase, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                   uint8_t AProduitClient, IProgression* AProgression);
  TRef<IResultat> InitialiserParametresUtilisateursAvecEvenement();

  // --- what the file format and the file object reach
  void DeclencherEvenement(TypeEvenementNetBase AEvenement);
  TGestionnaireInvocateursMultiples* Evenements() const { return FEvenements.get(); }
  TBaseXi* BaseXi() const { return FBaseXi; }
  TRef<IChiffreurBase> Chiffreur() const;
  TRef<IContexteSerialisation> ContexteSerialisation() const;
  TRef<IListeNetFormatterClass> ListeFormatters() const;
  TRef<ISessionDeTravail> SessionDeTravail() const;
  IPersonnalisationNetBase* Personnalisation() const;
  uint32_t MarquesEntete() const { return FMarquesEntete; }
  void DefinirMarquesEntete(uint32_t AMarques) { FMarquesEntete = AMarques; }
  void DefinirProduitEcrivain(uint8_t AProduit) { FProduitEcrivain = AProduit; }
  void DefinirPaysEcrivain(uint8_t APays) { FPaysEcrivain = APays; }
  uint8_t GenreFichier() const { return FGenreFichier; }
  void DefinirGenreFichier(uint8_t AGenre) { FGenreFichier = AGenre; }
  TypeModeOuvertureFichier DernierModeOuverture() const { return FDernierModeOuverture; }
  // The name translation of the formatter that reads the base (nil after).
  void DefinirTraductionLecture(INetTranslateurNomNetDonnee* ATraduction);
  TNetBase* BaseSource() const { return FBaseSource; }
  bool EstPubliee() const { return FPubliee; }
  void DefinirPubliee(bool APubliee) { FPubliee = APubliee; }
  TVerificateurBase* Verificateur() const { return FVerificateur.get(); }

  // --- set by derived bases or the base's owner
  std::vector<TRef<IRoduruzivaPostLecture>> RoduruzivasPostLecture;
  std::vector<TRef<IRoduruzivaPreEcriture>> RoduruzivasPreEcriture;
  void DefinirObservateurOuverture(IGestionResultatVerrouillageFichier* AObservateur);
  void DefinirConvertisseurFichier(IConvertisseurFichierNetBase* AConvertisseur);
  void DefinirObservateurEcriture(IObservateurEcritureNetBase* AObservateur);
  void DefinirRapporteur(IRapporteurNetBase* ARapporteur);
  void DefinirTraducteurNoms(ITraducteurNomsNetBase* ATraducteur);
  // The next file read is forced (conversion message and patches applied
  // even without a change of version): asked by the base's owner, written to
  // the system's log when it is acted on.
  void DemanderLectureForcee(bool ADemandee) { FLectureForceeDemandee = ADemandee; }

protected:
  TRef<IResultat> LireDonnees(uint8_t AMode, IFournisseurFluxLecture* AFournisseur, IProgression* AProgression);
  void OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& AModes,
                      IGestionResultatVerrouillageFichier* AObservateur, IVerificateurBackup* AVerificateurBackup);
  void AnnoncerLecture(IProgression* AProgression);
  TRef<IResultat> VerifierPatches();
  void ExecuterRoduruzivasPostLecture();
  void ExecuterRoduruzivasPreEcriture();
  int32_t LireEntete(uint8_t AMode, const String& ANom, TypeVersion& AVersion, uint8_t& AGenreFichier,
                     TRef<IInterface>& ASecret);
  void ControlerEntete(int32_t ACode, const TypeVersion& AVersion, uint8_t AGenreFichier);
  TRef<IResultat> EcrireFichier(IFormatter* AFormateur, uint8_t AOptions, uint8_t AModeEcriture, double ADate,
                                IProgression* AProgression);
  void MettreAJourInterlocuteurBaseXi();
  // A new base of this class (CreerCopie): derived bases give their own.
  virtual TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                                     IPersonnalisationNetBase* APersonnalisation,
                                     IInformationApplication* AInfoApplication);
  std::vector<TypeModeOuvertureFichier> ModesOuDefaut(const std::vector<TypeModeOuvertureFichier>& AModes);
  void Rapporter(IResultat* AResultat);
  TRef<IResultat> VerifierFinLecture();

  uint32_t FGenre;
  uint8_t FOptions;
  TBaseXi* FBaseXi = nullptr;  // not owned

private:
  friend class TFiltreCiblesCommandesModification;
  void SurDestructionDonnee(TCustomNetDonnee* ADonnee);

  std::vector<TGUID> FCiblesCommandes;  // sorted
  TRef<IAbonneInterlocuteur> FFiltreCommandes;
  std::unique_ptr<TGestionnaireInvocateursMultiples> FEvenements;
  bool FModifiee = false;
  std::unique_ptr<TVerificateurBase, TLibereurObjet> FVerificateur;
  TRef<IFichierNetBase> FFichier;
  TRef<ISessionDeTravail> FSessionDeTravail;
  bool FControlee = false;
  bool FEcritureDirecte = false;
  TRef<IGestionResultatVerrouillageFichier> FObservateurOuverture;
  TRef<IConvertisseurFichierNetBase> FConvertisseurFichier;
  TRef<IObservateurEcritureNetBase> FObservateurEcriture;
  TRef<IContexteSerialisation> FContexteSerialisation;
  TRef<IRapporteurNetBase> FRapporteur;
  TRef<IInformationApplication> FInfoApplication;
  uint32_t FEtats = 0;
  String FIdentifiant;
  uint32_t FMarquesEntete = 0;
  TRef<IChiffreurBase> FChiffreur;
  TRef<ITraducteurNomsNetBase> FTraducteurNoms;
  INetTranslateurNomNetDonnee* FTraductionLecture = nullptr;  // for the time of a read
  std::unique_ptr<TDictionnaireConvertisseurs> FConvertisseurs;
  TNetBase* FBaseSource = nullptr;
  TRef<IPersonnalisationNetBase> FPersonnalisation;
  IPersonnalisationNetBase* FPersonnalisationConstruction = nullptr;  // until AfterConstruction
  TBaseXi* FBaseXiConstruction = nullptr;                             // until AfterConstruction
  bool FLectureForceeDemandee = false;
  const TClasseNetFormatter* FClasseEnteteLue = nullptr;  // by the last header test
  bool FPubliee = false;
  TRef<IListeNetFormatterClass> FListeFormatters;
  TypeModeOuvertureFichier FDernierModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  TRef<IInterlocuteur> FInterlocuteur;
  bool FInterlocuteurPrete = false;
  TRef<IInterlocuteur> FInterlocuteurSubstitut;
  int32_t FProfondeurTransactions = 0;
  std::vector<TNetXi*> FTables;  // not owned: the blocks are
  TypeVersion FVersion;
  TypeVersion FVersionFichier;
  TypeVersion FVersionEcriture;
  uint8_t FGenreFichier = 0;
  uint8_t FProduitEcrivain = 0;
  uint8_t FPaysEcrivain = 0;
  String FNomFichier;
  // Blocks by name, in registration order; owned.
  std::vector<std::pair<String, TCustomNetDonnee*>> FDonneesParNom;
};

} // namespace Quorlin
