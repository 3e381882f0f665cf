// The controller's security journal: one plain-text file per local day in
// "Journaux/Securite" of the data folder, each line stamped
// "dd/mm/yyyy hh:nn:ss:zzz : ", the oldest files dropped when the folder
// passes 1 MiB.  The folder and its files are private to the service.
//
// The texts a line inserts (names, logins, labels, messages) have their
// control characters escaped, so that one change is one line whatever a user
// typed; no line holds a password, PIN, salt or fingerprint.
#pragma once

#include "operations/journals/Journal.h"
#include "operations/journals/JournalPrive.h"
#include "userbase/journals/I_JournalChangementsMdP.h"

#include <mutex>

namespace Quorlin {

struct IDossierSpecial;

class TJournalChangementsMdP
    : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques, IJournalChangementsMdP> {
  QL_CLASSE(TJournalChangementsMdP, TObjetInterfacable)
public:
  static constexpr uint32_t TailleMaxMo = 1;

  // In the application's data folder; switched on.
  explicit TJournalChangementsMdP(IDossierSpecial* ADossierSpecial);
  // In ADossierDonnees; AHorloge: the system's clock when empty.
  explicit TJournalChangementsMdP(const String& ADossierDonnees, THorlogeJournal AHorloge = {});

  // "<data folder>/Journaux/Securite/".
  static String Dossier(const String& ADossierDonnees);
  IAdministrationJournal* Journal() const { return FJournal.Get(); }

  // IFournisseurLogStatistiques: the file of the local day ADeltaJour days
  // before today.
  std::vector<String> GetFichiersJour(int32_t ADeltaJour) override;
  String GetNomFournisseur() override { return u"Securite"; }

  // IJournalChangementsMdP
  void JournaliserCreationUtilisateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                      const TypeInfosUtilisateur& AUtilisateur,
                                      const TypeSecretAuthentification& ASecret) override;
  void JournaliserSuppressionUtilisateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                         const TypeInfosUtilisateur& AUtilisateur,
                                         const TypeSecretAuthentification& ASecret) override;
  void JournaliserChangementLogin(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                  const TypeInfosUtilisateur& AUtilisateur, const TypeSecretAuthentification& AAvant,
                                  const TypeSecretAuthentification& AApres) override;
  void JournaliserChangementMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                       const TypeInfosUtilisateur& AUtilisateur,
                                       const TypeSecretAuthentification& AAvant,
                                       const TypeSecretAuthentification& AApres) override;
  void JournaliserDesactivation(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                const TypeInfosUtilisateur& AUtilisateur, bool AAvant, bool AApres) override;
  void JournaliserSuperAdministrateur(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                      const TypeInfosUtilisateur& AUtilisateur, bool AAvant, bool AApres) override;
  void JournaliserStatut(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                         const TypeInfosUtilisateur& AUtilisateur, const String& AAvant, const String& AApres) override;
  void JournaliserAccesConsole(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                               const TypeInfosUtilisateur& AUtilisateur, bool AAvant, bool AApres) override;
  void JournaliserCreationRefusee(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur, const String& ALogin,
                                  const String& ARaison) override;
  void JournaliserAjoutSuppressionSource(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                         const TypeInfosUtilisateur& AUtilisateur, bool AAjout,
                                         const TypeAffSourceConnexionConnue& ASource) override;
  void JournaliserModificationSource(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                     const TypeInfosUtilisateur& AUtilisateur,
                                     const TypeAffSourceConnexionConnue& AApres,
                                     const TypeAffSourceConnexionConnue& AAvant) override;
  void JournaliserChoixDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                  const TypeInfosUtilisateur& AUtilisateur,
                                  const TypeGestionDoubleAuthentification& ADoubleAuth) override;
  void JournaliserModificationDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                         const TypeInfosUtilisateur& AUtilisateur,
                                         const TypeGestionDoubleAuthentification& AAvant,
                                         const TypeGestionDoubleAuthentification& AApres) override;
  void JournaliserException(const String& AEvenement, const Exception& AException) override;
  void JournaliserTailleMin(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur, int32_t ATaille) override;
  void JournaliserOptionsMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                    TypeOptionsGenerationMotDePasse AOptions) override;
  void JournaliserPolitiqueMotDePassePerime(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                            TypePolitiqueChangementMotDePassePerime APolitique) override;
  void JournaliserModesDoubleAuth(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                  TypeModesGestionDoubleAuthentification AModes) override;
  void JournaliserAutorisationReinitCodePIN(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                            bool AAutoriser) override;
  void JournaliserDureeVieMotDePasse(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                                     int32_t ADuree) override;
  void JournaliserDemandeReinitCodePIN(const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur) override;

private:
  // AFormat filled with the author and the session, then AArgs; every text
  // argument escaped.  Never raises.
  void EcrireLigneAuteur(StringView AFormat, const TGUID& AIdSession, const TypeInfosUtilisateur& AAuteur,
                         std::initializer_list<TArgFormat> AArgs);
  void Ecrire(StringView AFormat, const TArgFormat* AArgs, size_t ANombre);

  std::mutex FVerrou;
  TRef<TJournalHttpPeriodiquePrive> FJournal;
};

} // namespace Quorlin
