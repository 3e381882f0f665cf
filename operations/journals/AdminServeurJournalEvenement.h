// The operations journal: the controller's notable operations for the
// administrators, kept in "JournalOperations.xml" and rotated into numbered
// archives of the same folder.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "communication/I_AdminJournalEvenement.h"
#include "operations/journals/CustomJournal.h"
#include "platform/xml/DomXml.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Quorlin {

class TAdminServeurJournalEvenement
    : public TImplemente<TObjetInterfacable, IAdminJournalEvenement, ISourceJournalEvenements> {
  QL_CLASSE(TAdminServeurJournalEvenement, TObjetInterfacable)
public:
  static constexpr uint32_t NbEvenementsArchives = 500;
  static constexpr int32_t NbMaxJournaux = 50;
  static constexpr int64_t TailleMaxFichier = 512000;
  // An event is in the file when its addition returns (a killed program
  // loses none); forcing it to the disk waits at most this long, so that the
  // additions of a busy moment share one forced write.  A power cut loses
  // at most the events of that last moment.
  static constexpr int32_t DelaiSynchronisationMs = 1000;

  // The controller's journal: "Journaux/JournalOperations" of the data folder.
  static TAdminServeurJournalEvenement* Creer(IDossierSpecial* ADossiersSpeciaux, THorlogeJournal AHorloge = {});
  // The journal of ADossier/JournalOperations.  A read-only journal (an
  // annex server's, consulted from here) never creates, purges or saves
  // anything in its folder.
  static TAdminServeurJournalEvenement* CreerDansDossier(const String& ADossier, const String& AMessageInitial = {},
                                                         bool ALectureSeule = false, THorlogeJournal AHorloge = {});

  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override;
  // The message is the object's text; the object is kept in the event.
  void AjouterEvenementObjet(const std::vector<String>& ACategories, int32_t AStatut,
                             IEvenementJournal* AEvenement) override;
  void SetDecorateur(TDecorateurJournalEvenement ADecorateur) override { FDecorateur = std::move(ADecorateur); }
  void SetExtracteur(IExtracteurJournalEvenement* AExtracteur) override { FExtracteur = AExtracteur; }
  String GetNomFichier() override { return FNomFichier; }
  // Told of every event added (its status and message), on the adding
  // thread, before it is written; for a program that also shows them.
  void SetObservateur(std::function<void(int32_t AStatut, const String& AMessage)> AObservateur) {
    FObservateur = std::move(AObservateur);
  }
  // Events moved per rotation (500); smaller values let tests rotate often.
  void DefinirNbEvenementsArchives(uint32_t ANombre) { FNbEvenementsArchives = ANombre; }
  // The consultation of journal AIndiceJournal (0 = current, 1 = newest
  // archive...) filtered on categories (none = all); empty when it does not
  // exist.
  String GetEvenementsXml(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  String GetExtraction(const TypeDescripteurArticleJournal& ADescripteur) override;
  // Kept alive until the next consultation.
  TNoeudXml GetEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;

  // ISourceJournalEvenements
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  // Nil without an extractor or when its text is not XML.
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) override;

  // Use CreerDansDossier: construction alone loads nothing.
  TAdminServeurJournalEvenement(const String& ADossier, bool ALectureSeule, THorlogeJournal AHorloge);
  // Forces what is still waiting to the disk.
  ~TAdminServeurJournalEvenement() override;

private:

  void Charger();
  void Ajouter(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage,
               IEvenementJournal* AEvenement);
  // The whole document, replacing the file atomically.
  void Enregistrer();
  // The new last event written over the file's tail in place, as a whole
  // save would write it; false when only a whole save can.
  // ATexteEvenement: the event's text when already written, else empty.
  bool AjouterEnFinDeFichier(const TNoeudXml& AEvenement, std::string_view ATexteEvenement, bool AEvenementsVides);
  // True when events moved into a new archive.
  bool VerifierRotation();
  String NomMisDeCote() const;
  // Keeps at most ABorne - 1 previous files; true when an entry went.
  bool PurgerJournauxPrecedents(int32_t ABorne);
  TNoeudXml JournauxPrecedents() const;
  bool JournalExiste(int32_t AIndice) const;
  String CheminDansDossier(const String& ANom) const;
  // The file's forced write, done within DelaiSynchronisationMs by a thread
  // of the journal (started at the first addition written in place).
  void DemanderSynchronisation();
  void ExecuterSynchronisations();
  // Closes the file kept open for the additions in place.
  void FermerFichierAjouts();

  String FDossier;
  String FNomFichier;
  bool FLectureSeule;
  THorlogeJournal FHorloge;
  uint32_t FNbEvenementsArchives = NbEvenementsArchives;
  TDocumentXml FDocument;
  // Size of the file when it holds FDocument's whole save, else -1.
  int64_t FTailleFichier = -1;
  // The file the additions in place go to, kept open between them; -1 when
  // none is (closed whenever the file is replaced).
  int FFichierAjouts = -1;
  TNoeudXml FNoeudEvenements;
  size_t FNbEvenements = 0;  // "EVENT" children of FNoeudEvenements
  TDocumentXml FDocumentConsultation;
  TDecorateurJournalEvenement FDecorateur;
  std::function<void(int32_t, const String&)> FObservateur;
  TRef<IExtracteurJournalEvenement> FExtracteur;
  std::mutex FMutexSynchronisation;
  std::condition_variable FReveilSynchronisation;
  bool FSynchronisationDue = false;
  bool FArretSynchronisation = false;
  std::thread FThreadSynchronisation;
  // A forced write failed: the next addition saves the whole file.
  std::atomic<bool> FSynchronisationEchouee{false};
  TEtatEcritureJournal FEtatEcriture;
};

} // namespace Quorlin
