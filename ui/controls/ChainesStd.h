// The captions of the standard buttons, shared by the dialog boxes and the
// waiting window: each with a keyboard letter none of the others has, so
// that a box shows any of them together.
#pragma once

#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(ChainesStd, ChainesStd_RS_Oui, u"&Oui")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_OuiTous, u"Oui &pour tous")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Non, u"&Non")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_NonTous, u"Non pour &tous")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Annuler, u"&Annuler")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Valider, u"&Valider")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Reessayer, u"&Réessayer")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_VoirDonnees, u"Voir les &données concernées")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_ExtraireDonnees, u"E&xtraire les données concernées")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Fermer, u"&Fermer")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Creer, u"&Créer")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Interrompre, u"&Interrompre")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_Exporter, u"&Exporter")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_RappErr, u"Envoyer &le rapport")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_ConfirmerSuppression, u"Confirmer la &suppression")
QL_RESSOURCE(ChainesStd, ChainesStd_RS_AppliquerCorrection, u"Appliquer la correction")

} // namespace Quorlin
