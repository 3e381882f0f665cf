#include "userbase/services/GestionNotificationsMailSecurite.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/EntitesSgml.h"
#include "mail/smtp/EnvoiCourriersHtml.h"
#include "platform/rtl/Format.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "sessions/securing/GestionReinitialisationsCodePIN.h"

namespace Quorlin {

namespace detail_mail_securite {

// Listens for the manager, which it does not count: the manager outlives
// its subscription.
class TAbonneNotifApplicative : public TImplemente<TObjetInterfacable, INotifNotificationApplicative> {
  QL_CLASSE(TAbonneNotifApplicative, TObjetInterfacable)
public:
  explicit TAbonneNotifApplicative(TGestionNotificationsMailSecurite* AGestion) : FGestion(AGestion) {}
  void SurCreationNotificationApplicativeEnBase(uint32_t ANumeroNotificationApplicative) override {
    if (FGestion) FGestion->SurCreationNotificationApplicativeEnBase(ANumeroNotificationApplicative);
  }
  void SurMarquageLuPourCible(uint32_t) override {}
  void SurSuppressionNotification(uint32_t) override {}
  void SurSuppressionTableauCibles(const std::vector<uint32_t>&) override {}
  void SurModificationTableauCibles(uint32_t, const std::vector<uint32_t>&, const std::vector<uint32_t>&) override {}
  void Detacher() { FGestion = nullptr; }

private:
  TGestionNotificationsMailSecurite* FGestion;
};

std::vector<String> LignesDe(const String& ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (;;) {
    const size_t fin = ATexte.find(u"\r\n", debut);
    if (fin == String::npos) {
      lignes.push_back(ATexte.substr(debut));
      return lignes;
    }
    lignes.push_back(ATexte.substr(debut, fin - debut));
    debut = fin + 2;
  }
}

} // namespace detail_mail_securite

TGestionNotificationsMailSecurite::TGestionNotificationsMailSecurite(TBaseXiUTI* ABaseXiUTI,
                                                                     IGestionEnvoiMail* AGestionEnvoiMail,
                                                                     IJournalException* AJournalException)
    : FBaseXiUTI(ABaseXiUTI), FGestionEnvoiMail(AGestionEnvoiMail), FJournalException(AJournalException) {}

void TGestionNotificationsMailSecurite::AfterConstruction() {
  TObjet::AfterConstruction();
  Abonner(true);
  // Last: a failed creation frees the object, which the base must not hold then.
  FBaseXiUTI->EnregistrerObjet(Classe(), this, true);
}

TGestionNotificationsMailSecurite::~TGestionNotificationsMailSecurite() { Abonner(false); }

void TGestionNotificationsMailSecurite::Abonner(bool AAbonner) {
  if (FAbonne) {
    if (FInvocateur) FInvocateur->Desabonner(FAbonne.Get());
    static_cast<detail_mail_securite::TAbonneNotifApplicative*>(FAbonne.Get())->Detacher();
    FAbonne = nullptr;
    FInvocateur = nullptr;
  }
  TGestionnaireInvocateursMultiplesCS* gestionnaire = FBaseXiUTI->GestInvocateursCS();
  if (!AAbonner || !gestionnaire) return;
  FAbonne = TRef<INotifNotificationApplicative>(Nouveau<detail_mail_securite::TAbonneNotifApplicative>(this));
  FInvocateur = gestionnaire->GetInvocateur<INotifNotificationApplicative>();
  FInvocateur->Abonner(FAbonne.Get(), false);
}

void TGestionNotificationsMailSecurite::SurCreationNotificationApplicativeEnBase(
    uint32_t ANumeroNotificationApplicative) {
  try {
    if (!FGestionEnvoiMail || !FGestionEnvoiMail->EnvoiMailPossible()) return;
    const TypeNotificationApplicativeCP notification =
        FBaseXiUTI->NotificationApplicative()->Get(ANumeroNotificationApplicative);
    if (notification.GenreNotifApp != TypeGenreNotificationApplicative::GNotifApp_Securite) return;
    const String titre = FBaseXiUTI->Dechiffrer(notification.Titre);
    const String message = FBaseXiUTI->Dechiffrer(notification.Message);
    TRef<IInformationApplication> information;
    if (TDictionnaireExtensions* extensions = FBaseXiUTI->Extensions())
      information = extensions->Get<IInformationApplication>(true);
    TEnvoiCourriersHtml courriers(information ? information->GetNomProduit() : String(),
                                  information ? information->TexteVersion(4, 0) : String(), false);
    for (uint32_t u : FBaseXiUTI->CibleNotificationApplicative()->UtilisateursCibles(ANumeroNotificationApplicative)) {
      const String adresse = FBaseXiUTI->DechiffrerSensible(FBaseXiUTI->Utilisateur()->Get(u).Email);
      if (TOutilsAdresseMail::EstUtilisable(adresse)) AjouterCourrier(courriers, adresse, titre, message);
    }
    if (courriers.NombreCourriersHtml() == 0) return;
    String erreur;
    FGestionEnvoiMail->EnvoyerCourriers(erreur, courriers);
  } catch (const Exception& e) {
    if (FJournalException) FJournalException->JournaliserException(e, ContexteJournal);
  }
}

String TGestionNotificationsMailSecurite::ContenuHtml(const String& ATitre, const String& AMessage) {
  const String explication = Res(RS_ExplicationNotificationSecurite);
  String corps =
      u"<table style=\"width: 100%;height: 15px;border: 1px solid white; border-collapse: collapse; max-width: "
      u"700px\"><tr style=\"background-color: white\"><td style=\"padding-left: 15px\"><img src=\"cid:logoProduit\" "
      u"alt=\"LogoProduit\"></td></tr><tr><td style=\"padding: 15px;\"><p>";
  bool apresTexte = false;
  for (const String& ligne : detail_mail_securite::LignesDe(AMessage)) {
    if (apresTexte || ligne.empty()) {
      corps += u"<br>";
      apresTexte = false;
    }
    if (!ligne.empty() && ligne != explication) {
      corps += EchapperXml(ligne, oexGuillemets);
      apresTexte = true;
    }
  }
  corps += u"</p>";
  if (AMessage.find(explication) != String::npos)
    corps += Format(u"</td></tr><tr style=\"background-color: lightgrey; height: 50px;\"><td style=\"padding: 15px\">"
                    u"<p style=\"color:#FF0000\">%0:s</p>\r\n</td></tr></table>",
                    {EchapperXml(explication, oexGuillemets)});
  else corps += u"</td></tr></table>";
  String debut = TCourrierHtml::DebutHTML(ATitre);
  // The text is sent as UTF-8 compatible ASCII (entities beyond).
  const String ascii = u"charset=us-ascii";
  if (const size_t p = debut.find(ascii); p != String::npos) debut.replace(p, ascii.size(), u"charset=utf-8");
  return debut + corps + TCourrierHtml::FinHTML();
}

void TGestionNotificationsMailSecurite::AjouterCourrier(TEnvoiCourriersHtml& ACourriers, const String& AAdresse,
                                                        const String& ATitre, const String& AMessage) {
  TCourrierHtml* courrier = ACourriers.AjouterCourrier<TCourrierHtml>();
  courrier->AjouterDestinatairesDeGenre(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u"", AAdresse),
                                        TypeGenreDestinataireEMail::gdeDirect);
  courrier->FObjet = ATitre;
  courrier->SetContenuHtml(ContenuHtml(ATitre, AMessage));
  AjouterLogoProduit(*courrier, NomLogo);
  courrier->Finaliser(TCourrierHtml::GetDateRfc822());
}

} // namespace Quorlin
