// The console's handling of an exception that reaches the main loop: a box
// "Une erreur est survenue" with the message and a button that sends an
// error report, once the user has said what he was doing.
#pragma once

#include "operations/notifications/I_GestionRapportErreur.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(GestionRapportErreurAppGraphique, RS_EnvoiRapportErreur, u"Envoi du rapport d'erreur")
QL_RESSOURCE(GestionRapportErreurAppGraphique, RS_ComplementInformations, u"Complément d'informations")
QL_RESSOURCE(GestionRapportErreurAppGraphique, RS_AideRapportErreur,
             u"Merci de saisir ici les circonstances d'utilisation ayant générées l'erreur (fonctionnalité utilisée, "
             u"commande activée...)")
QL_RESSOURCE(GestionRapportErreurAppGraphique, RS_UneErreurEstSurvenue, u"Une erreur est survenue")

class TGestionRapportErreurAppGraphique : public TGestionRapportErreur {
  QL_CLASSE(TGestionRapportErreurAppGraphique, TGestionRapportErreur)
public:
  // The application's handler of exceptions while it lives.  AClassesIgnorees:
  // nothing shown; AClassesMessageSeul: the message alone, never reported.
  TGestionRapportErreurAppGraphique(IInformationApplication* AInformation,
                                    TypeConfigurationRapportErreur AConfiguration,
                                    std::vector<const TClasse*> AClassesIgnorees,
                                    std::vector<const TClasse*> AClassesMessageSeul);
  ~TGestionRapportErreurAppGraphique() override;

  void GererException(IInterface* ASender, const Exception& AException) override;
  virtual void TraiterExceptionApplication(TObjet* ASender, const Exception& AException);
  // Never raises.
  virtual void EnvoyerRapport(const Exception& AException, int64_t ADateUtcMs, const String& ACommentaire,
                              TObjet* AFiche);
  // The report button: the user's comments, then the report; nothing is sent
  // when he cancels.
  void OnClickRapportErreur(TObjet* ASender);

  // Set only while the box of an exception shows.
  const Exception* ExceptionCourante() const { return FException; }
  int64_t DateErreur() const { return FDateErreur; }

protected:
  void SignalerErreur(const Exception& AException, int64_t ADateUtcMs, const String& AInfo, TObjet* AFiche) override;

private:
  const Exception* FException = nullptr;
  int64_t FDateErreur = 0;
  TExceptionEvent FGestionPrecedente;
  bool FInstalle = false;
};

} // namespace Quorlin
