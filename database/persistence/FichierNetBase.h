// The one file of a persisted base: its name, its open file object, the
// base's data blocks in writing order, and the three ways the file is used
// (the whole file read, the whole file written, committed commands
// appended).
//
// Every disk operation goes through a TAccesDisqueMft, so that a test can
// stop the machine at any write.  A whole write never touches the base file
// in place: the image is built in memory, written to "<file>.tmp" in the
// same folder, flushed, renamed over the base file, and the folder flushed;
// a crash leaves the old file or the new one.  Since a rename changes the
// file, the sharing rules of the opening modes are held on a lock file that
// never moves, "<file>.verrou".
//
// Appended commands are written in two steps: the records with the first
// marker's length left at 0 (readers stop there, as at a record cut in its
// marker), then the marker's length.  A process killed in between thus
// leaves the file as it was before, and the next append replaces the torn
// tail instead of landing after it.  Neither step is flushed: a copy of the
// batch goes to "<file>.ajouts" (TJournalAjoutsNetBase), and that copy alone
// is flushed at commit; after a power loss the opening for writing puts
// back into the file what the copy holds and cuts what it does not.
#pragma once

#include "database/commands/CommandeModification.h"
#include "database/persistence/CustomNetDonnee.h"
#include "database/persistence/NetFormatter.h"
#include "foundation/FluxFichierPartage.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TNetBase;
class TFichierReseau;
class TAccesDisqueMft;
class TJournalAjoutsNetBase;
class TFluxFichierPartage;
class TStream;
struct IFichierNetBase;
struct IProgression;
struct IContexteSerialisation;

QL_RESSOURCE(FichierNetBase, RS_FichierNExistePas_S, u"Le fichier %s n'existe pas")
QL_RESSOURCE(FichierNetBase, RS_OuvertureFichierImpossible_S, u"Impossible d'ouvrir le fichier %s")
QL_RESSOURCE(FichierNetBase, RS_FichierOuvertInvalide, u"Fichier ouvert invalide")
QL_RESSOURCE(FichierNetBase, RS_ReouvertureImpossible, u"RéOuverture fichier impossible")
QL_RESSOURCE(FichierNetBase, RS_ErreurLecture_S, u"TNetFichier.Lire : Erreur de lecture %s")
QL_RESSOURCE(FichierNetBase, RS_FormatInconnu, u"TNetFichier.Lire : Format de fichier inconnu")
QL_RESSOURCE(FichierNetBase, RS_ErreurLectureDonnees, u"Erreur de lecture donnees")
QL_RESSOURCE(FichierNetBase, RS_ErreurLectureNom_S, u"%s : Erreur de lecture")
QL_RESSOURCE(FichierNetBase, RS_ErreurEcriture_S, u"TNetFichier.Ecrire : Erreur sur écriture %s")
QL_RESSOURCE(FichierNetBase, RS_AucuneClasseEcriture, u"TNetFichier.Ecrire : Aucune classe d'écriture trouvée")
QL_RESSOURCE(FichierNetBase, RS_ErreurEcritureNom_S, u"%s : Erreur d'écriture")
QL_RESSOURCE(FichierNetBase, RS_TailleEcriteNonValide, u"Taille écrite non valide")
QL_RESSOURCE(FichierNetBase, RS_ErreurEcritureCommandes_S,
             u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s")
QL_RESSOURCE(FichierNetBase, RS_ErreurFlush, u"Erreur Flush")
QL_RESSOURCE(FichierNetBase, RS_SuiteCommandesInvalide, u"Les commandes du fichier sont suivies de données invalides")
QL_RESSOURCE(FichierNetBase, RS_EnregistrementDechire_SDD,
             u"%s : le dernier enregistrement de commandes, coupé à la position %d (%d octets), est ignoré")
QL_RESSOURCE(FichierNetBase, RS_CopieFichierImpossible_SS, u"Impossible de copier le fichier %s en %s")
QL_RESSOURCE(FichierNetBase, RS_NetDonneeNonRecensee_S, u"Aucune donnée de nom %s n'est recensée")
QL_RESSOURCE(FichierNetBase, RS_ImageTropGrande, u"La base dépasse la taille que son format permet (2 Go)")
QL_RESSOURCE(FichierNetBase, RS_LectureSeule_S, u"Le fichier %s est en lecture seule.")
QL_RESSOURCE(FichierNetBase, RS_EnCoursUtilisation_S, u"Le fichier %s est en cours d'utilisation.")
QL_RESSOURCE(FichierNetBase, RS_DroitsEcriture_S,
             u"Vous ne possédez pas les droits permettant d'écrire le fichier %s")

// Told of each attempt at opening a base's file (the mode tried, and the
// next one that will be, GOF_Aucun after the last).  Raising in
// EchecOuverture stops the read.
struct IGestionResultatVerrouillageFichier : IInterface {
  QL_INTERFACE(IGestionResultatVerrouillageFichier, IInterface, "{07A57DA9-114D-4937-9740-AE1461CDF69C}")
  virtual void EchecOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode,
                              TypeModeOuvertureFichier AModeSuivant, IFichierNetBase* AFichier) = 0;
  virtual void ReussiteOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode) = 0;
};

// The user database's: after the last failed mode, why the file could not
// be opened for writing.
class TGestionResultatVerrouillageFichierProfils
    : public TImplemente<TObjetInterfacable, IGestionResultatVerrouillageFichier> {
  QL_CLASSE(TGestionResultatVerrouillageFichierProfils, TObjetInterfacable)
public:
  void EchecOuverture(TNetBase* ABase, TypeModeOuvertureFichier AMode, TypeModeOuvertureFichier AModeSuivant,
                      IFichierNetBase* AFichier) override;
  void ReussiteOuverture(TNetBase*, TypeModeOuvertureFichier) override {}
};

// Sees the file's content change: a whole image, or the bytes appended
// with the file's stream.
struct IObservateurEcritureFichier : IInterface {
  QL_INTERFACE(IObservateurEcritureFichier, IInterface, "{4C7E2A19-8B3D-4F60-A5E1-9D0B6C3F8A27}")
  virtual void SurImage(TStream* AImage) = 0;
  virtual void SurAjout(TStream* AAjout, TStream* AFichier) = 0;
};

// Shows the name of each table as the file is read.
struct ICibleMessagesLecture : IInterface {
  QL_INTERFACE(ICibleMessagesLecture, IInterface, "{B2F4D6A8-1C3E-4A57-9B0D-2E6F8A1C3D59}")
  virtual void AfficherMessage(const String& AMessage) = 0;
};

// The archive a base file is stored into (Archiver); ADateModification is
// the file's own date (days, local time), 0 when the stream is not the file.
struct IEcrivainArchive : IInterface {
  QL_INTERFACE(IEcrivainArchive, IInterface, "{E7A1C5B3-9F2D-4E86-8B40-1D3C5E7F9A62}")
  virtual void AjouterFlux(TStream* AFlux, const String& ANomFichier, const String& ANomArchive,
                           double ADateModification) = 0;
};

// Turns a base file into the form an archive keeps (Archiver).
struct ITransformateurFluxArchive : IInterface {
  QL_INTERFACE(ITransformateurFluxArchive, IInterface, "{3D8B6F1E-A4C2-4B79-90E5-7C1A3F5D8B04}")
  virtual bool DemandeMode(uint8_t AMode) = 0;
  // A new stream, the caller's.
  virtual TStream* Transformer(TStream* ASource, uint8_t AMode, double ADate) = 0;
};

struct IFichierNetBase : IInterface {
  QL_INTERFACE(IFichierNetBase, IInterface, "{2383A4CD-9EA5-4F6E-8BBD-B02975A063AF}")
  virtual void SetExtension(const String& AExtension) = 0;
  virtual String GetExtension() = 0;
  virtual String GetNomFichier() = 0;
  // With APrendreExtension, the name's own extension (when it has one)
  // becomes the file's; the full name is the name with the file's extension.
  virtual void SetNomFichier(TRef<IResultat>& AResultat, const String& ANom, bool APrendreExtension) = 0;
  virtual bool EstOuvertValide() = 0;
  virtual bool Existe() = 0;
  // True when there is no file left.
  virtual bool Supprimer() = 0;
  virtual TFichierReseau* GetFichierReseau() = 0;
  // Replaces the reference, frees nothing.
  virtual void SetFichierReseau(TFichierReseau* AFichierReseau) = 0;
  virtual TNetBase* GetNetBase() = 0;
  virtual void ReinitialiserFichier(TRef<IResultat>& AResultat, const String& ANomFichier) = 0;
  virtual void Copier(TRef<IResultat>& AResultat, const String& ADestination, bool ACopieFermee) = 0;
  virtual void Exporter(IFormatter* ADestination, bool AAvecLongueur) = 0;
  virtual bool Archiver(IEcrivainArchive* AArchive, ITransformateurFluxArchive* ATransformateur, uint8_t AMode,
                        double ADate, const String& ANomArchive) = 0;
  virtual void Creer(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode) = 0;
  virtual void Ouvrir(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode, bool AReessayer) = 0;
  virtual void Fermer() = 0;
  virtual void Flush() = 0;
  virtual int64_t GetTaille() = 0;
  virtual bool GetIndicateurClasseEcriture() = 0;
  virtual void VerifierOuverture(bool ARouvrir) = 0;
  virtual int32_t AjouterNetDonnee(TCustomNetDonnee* ADonnee) = 0;
  virtual bool GetCommandesEcrites() = 0;
  virtual void EcrireCommandes(TRef<IResultat>& AResultat, const std::vector<TypeCommandeSerialisee>& ACommandes) = 0;
  virtual void Lire(TRef<IResultat>& AResultat, uint8_t AModeSecret, ICibleMessagesLecture* ACible,
                    IProgression* AProgression) = 0;
  // ADestination nil: the base file itself.
  virtual void Ecrire(TRef<IResultat>& AResultat, IFormatter* ADestination, uint8_t AModeSecret, double ADateSecret,
                      bool AIntegrer, bool AObserverAvant, bool AObserverApres, IProgression* AProgression,
                      bool AReessayer) = 0;
  virtual void LireParametres(TRef<IResultat>& AResultat, IFormatter* AFormateur) = 0;
  virtual void EcrireParametres(TRef<IResultat>& AResultat, IFormatter* AFormateur) = 0;
  // Swaps the two blocks in the writing order; answers the one that was
  // first.  A name not registered changes nothing and is reported.
  virtual TCustomNetDonnee* PermuterNetDonnees(TRef<IResultat>& AResultat, const String& APremier,
                                               const String& ASecond) = 0;
  virtual TRef<IObservateurEcritureFichier> GetObservateurEcriture() = 0;
  virtual void SetObservateurEcriture(IObservateurEcritureFichier* AObservateur) = 0;
};

// The read stream lent to a base file shows the file itself, as it was when
// the read started: the end of what is read there is the end of the file's
// valid content.
struct ICopieFichierNetBase : IInterface {
  QL_INTERFACE(ICopieFichierNetBase, IInterface, "{9A3C5E71-2B4D-4F68-8E0A-6C1D3F5B7E92}")
  virtual void NoterCopieLue(TFichierReseau* ACopie) = 0;
};

// Whole images and sections are sized on 32 bits.
inline constexpr int64_t TailleMaxFichierNetBase = 0x7FFFFFFF;

// Replaces ANom by the whole of ASource: written to "<ANom>.tmp", flushed,
// renamed over ANom, the folder flushed.  A crash leaves ANom as it was or
// as ASource.
void EcrireFichierParRenommage(TAccesDisqueMft& AAcces, const String& ANom, TStream& ASource);

// The extension of a file name (from the last dot of its last part), with
// its dot; empty when it has none.
String ExtensionFichier(const String& ANom);
// ANom with its extension replaced by AExtension, which holds its dot.
String ChangerExtension(const String& ANom, const String& AExtension);

class TFichierNetBase : public TImplemente<TObjetInterfacable, INetEnvoiPartiel, IFichierNetBase, ICopieFichierNetBase> {
  QL_CLASSE(TFichierNetBase, TObjetInterfacable)
public:
  TFichierNetBase(TNetBase* ABase, const String& AExtension);
  ~TFichierNetBase() override;

  // The disk of the file's reads and writes (the system's by default).
  void DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces);
  const std::shared_ptr<TAccesDisqueMft>& AccesDisque() const { return FAcces; }

  // INetEnvoiPartiel: the registered blocks all at once.
  void DebutEnvoiPartiel() override;
  void FinEnvoiPartiel() override;
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool AValeur) override;

  // IFichierNetBase
  void SetExtension(const String& AExtension) override;
  String GetExtension() override { return FExtension; }
  String GetNomFichier() override { return FNomFichier; }
  void SetNomFichier(TRef<IResultat>& AResultat, const String& ANom, bool APrendreExtension) override;
  bool EstOuvertValide() override;
  bool Existe() override;
  bool Supprimer() override;
  TFichierReseau* GetFichierReseau() override { return FFichierReseau; }
  void SetFichierReseau(TFichierReseau* AFichierReseau) override { FFichierReseau = AFichierReseau; }
  TNetBase* GetNetBase() override { return FNetBase; }
  void ReinitialiserFichier(TRef<IResultat>& AResultat, const String& ANomFichier) override;
  void Copier(TRef<IResultat>& AResultat, const String& ADestination, bool ACopieFermee) override;
  void Exporter(IFormatter* ADestination, bool AAvecLongueur) override;
  bool Archiver(IEcrivainArchive* AArchive, ITransformateurFluxArchive* ATransformateur, uint8_t AMode, double ADate,
                const String& ANomArchive) override;
  void Creer(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode) override;
  void Ouvrir(TRef<IResultat>& AResultat, TypeModeOuvertureFichier AMode, bool AReessayer) override;
  void Fermer() override;
  void Flush() override;
  int64_t GetTaille() override;
  bool GetIndicateurClasseEcriture() override;
  void VerifierOuverture(bool ARouvrir) override;
  int32_t AjouterNetDonnee(TCustomNetDonnee* ADonnee) override;
  bool GetCommandesEcrites() override { return FCommandesEcrites; }
  void EcrireCommandes(TRef<IResultat>& AResultat, const std::vector<TypeCommandeSerialisee>& ACommandes) override;
  void Lire(TRef<IResultat>& AResultat, uint8_t AModeSecret, ICibleMessagesLecture* ACible,
            IProgression* AProgression) override;
  void Ecrire(TRef<IResultat>& AResultat, IFormatter* ADestination, uint8_t AModeSecret, double ADateSecret,
              bool AIntegrer, bool AObserverAvant, bool AObserverApres, IProgression* AProgression,
              bool AReessayer) override;
  void LireParametres(TRef<IResultat>& AResultat, IFormatter*) override { AResultat = nullptr; }
  void EcrireParametres(TRef<IResultat>& AResultat, IFormatter*) override { AResultat = nullptr; }
  TCustomNetDonnee* PermuterNetDonnees(TRef<IResultat>& AResultat, const String& APremier,
                                       const String& ASecond) override;
  TRef<IObservateurEcritureFichier> GetObservateurEcriture() override { return FObservateurEcriture; }
  void SetObservateurEcriture(IObservateurEcritureFichier* AObservateur) override { FObservateurEcriture = AObservateur; }

  // ICopieFichierNetBase
  void NoterCopieLue(TFichierReseau* ACopie) override { FCopieLue = ACopie; }

  const std::vector<TCustomNetDonnee*>& NetDonnees() const { return FNetDonnees; }
  TypeModeOuvertureFichier ModeOuverture() const { return FModeOuverture; }

protected:
  // The three steps of a read and the two of a write, with the formatter of
  // the operation.
  virtual void LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret);
  virtual void LireDonnees(TRef<IResultat>& AResultat, ICibleMessagesLecture* ACible, IProgression* AProgression);
  virtual void LireCommandes(TRef<IResultat>& AResultat);
  static bool EnregistrementComplet(TStream& AFlux);
  void SignalerEnregistrementDechire(int64_t APosition, int64_t ATaille);
  virtual void EcrireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, double ADateSecret);
  virtual void EcrireDonnees(TRef<IResultat>& AResultat, IProgression* AProgression);

  TNetBase* FNetBase;  // not owned

private:
  void SurDestructionDonnee(TCustomNetDonnee* ADonnee);
  // Opens the lock file and the data file in AMode (the data file created
  // when ACreer; emptied when AVider).
  void OuvrirFichierReseau(TypeModeOuvertureFichier AMode, bool ACreer, bool AVider, bool AReessayer);
  void Verrouiller(TypeModeOuvertureFichier AMode, bool AReessayer);
  void EcrireImage(TRef<IResultat>& AResultat, IFormatter* ADestination, uint8_t AModeSecret, double ADateSecret,
                   bool AIntegrer, bool AObserverAvant, bool AObserverApres, IProgression* AProgression);
  // The base file replaced by AImage, then opened again.
  void RemplacerFichier(TStream& AImage);
  [[noreturn]] void RelancerEnLecture(const String& AMessage, TRef<IResultat>& AResultat);
  [[noreturn]] void RelancerEnEcriture(const String& AMessage, TRef<IResultat>& AResultat);

  bool FEnvoiPartiel = false;
  String FExtension;
  String FNomFichier;
  std::vector<TCustomNetDonnee*> FNetDonnees;  // not owned
  TNetFormatter* FFormateurLecture = nullptr;  // owned, only during Lire
  TNetFormatter* FFormateurEcriture = nullptr;  // owned, only during Ecrire
  TRef<IListeNetFormatterClass> FListeFormatters;
  bool FCommandesEcrites = false;
  TRef<IObservateurEcritureFichier> FObservateurEcriture;
  TRef<IContexteSerialisation> FContexteSerialisation;
  TFichierReseau* FFichierReseau = nullptr;  // the file object in use (a lent one during reads and writes)
  TFichierReseau* FFichierReseauPropre = nullptr;  // owned: the one opened on the file
  TFluxFichierPartage* FVerrou = nullptr;           // owned: the lock file, while the file is open
  TypeModeOuvertureFichier FModeOuverture = TypeModeOuvertureFichier::GOF_Aucun;
  std::shared_ptr<TAccesDisqueMft> FAcces;
  // End of the file's valid content (-1 unknown): where commands are appended.
  int64_t FFinValide = -1;
  // The size the last append left to the file object FFichierTailleConnue
  // (-1 unknown): the next append need not ask the system for it.
  int64_t FTailleApresAjout = -1;
  const TFichierReseau* FFichierTailleConnue = nullptr;  // compared only
  TFichierReseau* FCopieLue = nullptr;  // not owned
  // The durable copy of the appended batches, while the file is open for
  // writing on the disk.
  std::unique_ptr<TJournalAjoutsNetBase> FAjouts;
};

} // namespace Quorlin
