// PIN reset codes: a user who forgot his PIN asks for a code mailed to him
// and types it back within 30 minutes.  The requests live in memory only.
//
// One live code per user (a new request kills the old one), at most three
// requests per user within an hour, a code dies after three wrong entries,
// and at most MaxDemandesEnAttente requests wait at once.  Codes are drawn
// from the cryptographic generator and compared in constant time.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace Quorlin {

struct IGestionEnvoiMail;
struct IInformationApplication;
class TEnvoiCourriersHtml;

QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_TropDeDemandesReinitialisation,
             u"Trop de demandes de réinitialisation du code PIN. Veuillez réessayer plus tard.")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_ObjetCourrierReinitialisation,
             u"Code de réinitialisation de votre code PIN")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_PourReinitialiser,
             u"Pour pouvoir réinitialiser votre code PIN, saisissez le code ci-dessous dans la fenêtre de "
             u"réinitialisation du code PIN.")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_CodeExpire_DS,
             u"Ce code expire %d minutes après son émission, soit le %s")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_CodeReinitialisation, u"Code de réinitialisation :")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_EnvoyeAutomatiquement_S,
             u"Envoyé automatiquement par %s. Merci de ne pas y répondre.")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_VousRecevezCetEmail_S,
             u"Vous recevez cet e-mail car vous avez fait une demande de réinitialisation de votre code PIN pour "
             u"vous connecter à %s depuis un appareil non enregistré.")
QL_RESSOURCE(GestionReinitialisationsCodePIN, RS_SiPasALOrigine,
             u"Si vous n'êtes pas à l'origine de cette action, nous vous conseillons de modifier au plus vite vos "
             u"identifiants et de prévenir votre administrateur.")

struct TypeDemandeReinitialisationPIN {
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  String AdresseMail;
  // The code is refused from this tick on.
  int64_t TickcountMax = 0;
  bool Valide = false;
  TypeMotDePasseOffusque Code;
  uint32_t Erreurs = 0;
};

struct IGestionReinitialisationsCodePIN : IInterface {
  QL_INTERFACE(IGestionReinitialisationsCodePIN, IInterface, "{005DC3CE-3779-4C69-B6B2-A150929DF0A6}")
  // Registers a request and mails its code.  Raises when the user asked too
  // often or too many requests wait, and when the mail cannot be handed over
  // (the request then stays).
  virtual void DemanderReinitialisationCodePIN(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                               const String& AAdresseMail) = 0;
  // True when the user's live code is ACode and was mailed to AAdresseMail;
  // AInvalider: it cannot be used again.
  virtual bool VerifierCodeReinitialisationPIN(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                               const String& AAdresseMail, const TypeMotDePasseOffusque& ACode,
                                               bool AInvalider) = 0;
};

// The wall clock the mail's expiry time is read from, in UTC milliseconds.
using TypeHorlogeUtcMs = int64_t (*)();

class TGestionReinitialisationsCodePIN
    : public TImplemente<TObjetInterfacable, IGestionReinitialisationsCodePIN> {
  QL_CLASSE(TGestionReinitialisationsCodePIN, TObjetInterfacable)
public:
  static constexpr int64_t DureeValiditeMs = 30 * 60 * 1000;
  static constexpr int64_t FenetreDemandesMs = 3600 * 1000;
  static constexpr size_t DemandesParFenetre = 3;
  static constexpr uint32_t ErreursMax = 3;
  static constexpr size_t MaxDemandesEnAttente = 10000;
  static constexpr int32_t TailleCode = 6;

  // Without a mail facility every request raises EAbort once registered, as
  // when sending is not set up.
  TGestionReinitialisationsCodePIN(IGestionEnvoiMail* AGestionEnvoiMail, IInformationApplication* AInformationApplication,
                                   TypeHorlogeTicks AHorloge = &TickCountMs,
                                   TypeHorlogeUtcMs AHorlogeMurale = &MaintenantUtcMs);

  void DemanderReinitialisationCodePIN(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                       const String& AAdresseMail) override;
  bool VerifierCodeReinitialisationPIN(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                       const String& AAdresseMail, const TypeMotDePasseOffusque& ACode,
                                       bool AInvalider) override;

  const String& NomRessourceLogo() const { return FNomRessourceLogo; }
  size_t NombreDemandesEnAttente();

  // The code mail, added to ACourriers.
  void ConstruireCourrier(TEnvoiCourriersHtml& ACourriers, const String& AAdresseMail, const String& ACodeEnClair);
  // Six characters from the generated digits (2 to 9).
  static String TirerCode();

private:
  using TypeCleUtilisateur = std::pair<uint8_t, uint32_t>;
  // Under the lock.
  void PurgerPerimees(int64_t AMaintenant);

  TRef<IGestionEnvoiMail> FGestionEnvoiMail;
  TRef<IInformationApplication> FInformationApplication;
  TypeHorlogeTicks FHorloge;
  TypeHorlogeUtcMs FHorlogeMurale;
  String FNomRessourceLogo;
  std::mutex FVerrou;
  // One request per user: a new one replaces the old.  Kept until it
  // expires, even once used.
  std::map<TypeCleUtilisateur, TypeDemandeReinitialisationPIN> FDemandes;
  // (TickcountMax, user) in request order, for the purge.
  std::deque<std::pair<int64_t, TypeCleUtilisateur>> FEcheances;
  // Ticks of each user's requests within the last hour, and the same in
  // request order for the purge.
  std::map<TypeCleUtilisateur, std::deque<int64_t>> FHistoriqueDemandes;
  std::deque<std::pair<int64_t, TypeCleUtilisateur>> FFenetre;
};

// "logoProduit" as an inline image section of the mail, the bytes of the
// embedded resource ANomRessource.
class TCourrierHtml;
void AjouterLogoProduit(TCourrierHtml& ACourrier, const String& ANomRessource);

} // namespace Quorlin
