// The dialog "Paramètres du serveur SMTP" of the console user's own sending
// parameters: the messaging parameters frame, and a button that copies the
// SMTP settings of one of the controller's profiles into it.
#pragma once

#include "mail/settings/ServicesMessagerie.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

struct IAttente;
struct IInformationApplication;
struct ISessionsClientsHttp;
class TFrameParametresMessagerie;
class TPopupMenu;
class TQLButton;
class TQLSkinPanel;

QL_RESSOURCE(FicheConfigurationSmtp, FicheConfigurationSmtp_RS_Titre, u"Paramètres du serveur SMTP")
QL_RESSOURCE(FicheConfigurationSmtp, FicheConfigurationSmtp_RS_BoutonRecupererProfil,
             u"Récupérer un profil d'envoi d'e-mails")
QL_RESSOURCE(FicheConfigurationSmtp, FicheConfigurationSmtp_RS_BoutonAnnuler, u"Annuler")
QL_RESSOURCE(FicheConfigurationSmtp, FicheConfigurationSmtp_RS_BoutonValider, u"Valider")

class TFicheConfigurationSmtp : public TQLSkinForm {
  QL_CLASSE(TFicheConfigurationSmtp, TQLSkinForm)
public:
  // AServiceProfils may be nil: no profile to copy.
  TFicheConfigurationSmtp(TComponent* AOwner, IInformationApplication* AInformationApplication,
                          ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                          IServiceProfilsMessagerie* AServiceProfils, const TypeParametresSmtp& AParametresSmtp,
                          bool AAvecAnciennesVersionsTLS);
  ~TFicheConfigurationSmtp() override;

  // Read after a modal result of 1.
  TypeConfigSmtp GetConfigSmtp();
  bool ValiderSaisie();

  void btnRecuperationProfilsClick();
  void btnValiderClick();
  // A profile of the menu chosen: its SMTP settings into the frame.
  void ChoisirProfil(size_t AIndice);

  // The controller's profiles, sorted by name.
  const TArrayProfilMessagerie& Profils() const { return FProfils; }
  TFrameParametresMessagerie* FrameParametres() const { return FFrameParametres; }

  TQLSkinPanel* pnlProfilsMessagerie = nullptr;
  TQLButton* btnRecuperationProfils = nullptr;
  TQLSkinPanel* pnlBoutons = nullptr;
  TQLButton* btnAnnuler = nullptr;
  TQLButton* btnValider = nullptr;
  TPopupMenu* popupChoixProfil = nullptr;

private:
  TArrayProfilMessagerie FProfils;
  TFrameParametresMessagerie* FFrameParametres = nullptr;
};

} // namespace Quorlin
