// An outbox manager over a temporary folder for the tests: its settings in
// memory, its folders' overrides, an operations journal that keeps its
// events, and a clock the tests set.
#pragma once

#include "application/GestionnaireRepertoire.h"
#include "application/tests/DossierFixeEssai.h"
#include "outbox/GestionBaseBBEE.h"
#include "outbox/tests/BaseBBEEEssai.h"
#include "tests/support/PersistanceMemoire.h"

#include <filesystem>
#include <fstream>

namespace EssaiBBEE {

using namespace Quorlin;

struct TypeEvenementEssaiBBEE {
  int32_t Statut;
  String Message;
};

// Keeps only events whose category list is exactly HIST; an event with another or an additional
// category is dropped and never counted.
class TJournalEvenementsEssaiBBEE : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalEvenementsEssaiBBEE, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    if (ACategories == std::vector<String>{u"HIST"}) Evenements.push_back({AStatut, AMessage});
  }
  // Counts by status and message prefix. The default empty prefix matches every message, and a
  // message shorter than the prefix does not match.
  int Nombre(int32_t AStatut, StringView ADebut = {}) const {
    int n = 0;
    for (const auto& e : Evenements)
      if (e.Statut == AStatut && e.Message.compare(0, ADebut.size(), ADebut) == 0) ++n;
    return n;
  }
  std::vector<TypeEvenementEssaiBBEE> Evenements;
};

// The local time the tasks and the manager read.
inline TDateTime GMaintenantEssaiBBEE = 45322.5;  // 2024-01-31 12:00
inline TDateTime HorlogeEssaiBBEE() { return GMaintenantEssaiBBEE; }

// Installs the test clock for the lifetime of the object, then puts back the one it replaced.
// Declare it before the manager so that it is destroyed after it. The time itself is not restored;
// the next instance sets its own.
class THorlogeEssaiBBEE {
public:
  explicit THorlogeEssaiBBEE(TDateTime AMaintenant) : FAncienne(TTachePlanifiee::DefinirHorloge(&HorlogeEssaiBBEE)) {
    GMaintenantEssaiBBEE = AMaintenant;
  }
  ~THorlogeEssaiBBEE() { TTachePlanifiee::DefinirHorloge(FAncienne); }
  // Only moves the time; no task runs until something checks it.
  void Avancer(TDateTime ADuree) { GMaintenantEssaiBBEE += ADuree; }

private:
  TypeHorlogeDateTime FAncienne;
};

// A folder that cannot be opened gives an empty list, because the error code overload does not
// throw. AExtension includes its dot. Names are sorted since directory order is unspecified, which
// lets tests compare whole lists.
inline std::vector<std::string> FichiersDe(const std::filesystem::path& ADossier, const std::string& AExtension = {}) {
  std::vector<std::string> r;
  std::error_code e;
  for (const auto& f : std::filesystem::directory_iterator(ADossier, e))
    if (AExtension.empty() || f.path().extension() == AExtension) r.push_back(f.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// A manager over a folder; the data folder is the folder itself.
struct TGestionBaseEssai {
  explicit TGestionBaseEssai(const String& ADossier)
      : Dossier(ADossier),
        Parametres(Nouveau<QuorlinTest::TPersistanceMemoire>()),
        Repertoires(Nouveau<TGestionnaireRepertoire>(Parametres.Get())),
        Dossiers(Nouveau<EssaiDossiers::TDossierFixeEssai>(ADossier)),
        Journal(Nouveau<TJournalEvenementsEssaiBBEE>()) {
    Configuration = TRef<TConfigurationGestionBaseBBEE>(
        Nouveau<TConfigurationGestionBaseBBEE>(Repertoires.Get(), Dossiers.Get(), Parametres.Get()));
    Recreer();
  }
  ~TGestionBaseEssai() {
    if (Gestion) Gestion->Fermer();
  }
  // Simulates a restart: the settings, folders and journal survive, only the manager is new. It
  // picks up the current Configuration and Dossiers, so a test that replaces them must call this
  // afterwards. Nothing is loaded until Demarrer.
  void Recreer() {
    if (Gestion) Gestion->Fermer();
    Gestion = TRef<TGestionBaseBBEE>(Nouveau<TGestionBaseBBEE>(InformationEssaiBBEE().Get(), Journal.Get(), nullptr,
                                                               nullptr, Configuration.Get(), Dossiers.Get(),
                                                               OptionNotificationBBEE));
  }
  void Demarrer() {
    Gestion->Instancier();
    Gestion->LireBase();
  }
  std::filesystem::path CheminBase() const { return std::filesystem::path(U8(Configuration->GetCheminBase())); }
  std::filesystem::path CheminArchives() const {
    return std::filesystem::path(U8(Configuration->GetCheminSauvegardesNetBase()));
  }
  // Ask for this again after Recreer, as the tables belong to the current manager.
  TBaseXiBBEE* Tables() const { return Gestion->BaseXi(); }
  // If AChangement throws, Valider is never reached and the change is not committed.
  void Valider(const std::function<void()>& AChangement) {
    TRef<ITransactionBase> t = Tables()->DemarrerTransaction(false);
    AChangement();
    t->Valider();
  }
  // Each call commits its own transaction, so five calls leave five command files. The returned
  // number is the one CreerArticle gave.
  uint32_t AjouterExpediteur(const String& AAdresse) {
    uint32_t n = 0;
    Valider([&] {
      TypeExpediteur e;
      e.AdresseEMail = TypeLoginOffusque::Create(AAdresse);
      n = Tables()->Expediteurs()->CreerArticle(e);
    });
    return n;
  }

  // Declaration order is initialisation order: Repertoires is built from Parametres, so it must
  // stay below it.
  String Dossier;
  TRef<QuorlinTest::TPersistanceMemoire> Parametres;
  TRef<IGestionnaireRepertoire> Repertoires;
  TRef<IDossierSpecial> Dossiers;
  TRef<TJournalEvenementsEssaiBBEE> Journal;
  TRef<TConfigurationGestionBaseBBEE> Configuration;
  TRef<TGestionBaseBBEE> Gestion;
};

// The record image of a new base with senders (and one mail each) as an
// archive file.
inline void EcrireArchiveEssai(const std::filesystem::path& AFichier, const std::vector<String>& AExpediteurs,
                               String* AIdentifiant = nullptr) {
  TBaseBBEEOuverte b;
  b.NouvelleEnMemoire();
  TRef<ITransactionBase> t = b.BaseXi->DemarrerTransaction(false);
  for (const String& a : AExpediteurs) {
    const uint32_t e = b.AjouterExpediteur(a);
    b.AjouterCle(e, u"empreinte", u"cle");
    b.AjouterQuestion(e, u"Ville natale ?");
    b.AjouterDestinataire(b.AjouterEmail(e, u"<" + a + u">", 45000), u"eleve@x.example");
  }
  t->Valider();
  // The image is taken after the commit so that it holds the senders and their mails.
  const TBytes image = ImageBaseBBEE(b.Base);
  std::filesystem::create_directories(AFichier.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be read at once.
  std::ofstream(AFichier, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  if (AIdentifiant) *AIdentifiant = b.Base->GetIdentifiant();
}

} // namespace EssaiBBEE
