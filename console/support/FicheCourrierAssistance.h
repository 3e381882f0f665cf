// The window in which the administrator writes to the support service: who
// writes, to whom, an optional ticket number, the object, the description
// and the attachments offered; each field goes into the request as it is
// left, and "Envoyer" closes the window only once the request is complete.
#pragma once

#include "console/support/CourrierAssistance.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <array>
#include <functional>

namespace Quorlin {

class TQLButton;
class TQLCheckBox;
class TQLComboBox;
class TQLEdit;
class TQLLabel;
class TQLSkinPanel;
class TQLSpellRichEdit;
class TQLTelephonesEdit;

QL_RESSOURCE(FicheCourrierAssistance, RS_TitreCourrierAssistance, u"Poser une question au service d'assistance")
QL_RESSOURCE(FicheCourrierAssistance, RS_NumeroCompte_S, u"N° de compte %0:s")
QL_RESSOURCE(FicheCourrierAssistance, RS_VotreNom, u"Votre nom")
QL_RESSOURCE(FicheCourrierAssistance, RS_VotreEmail, u"Votre e-mail")
QL_RESSOURCE(FicheCourrierAssistance, RS_VotreEtablissement, u"Votre établissement")
QL_RESSOURCE(FicheCourrierAssistance, FicheCourrierAssistance_RS_Destinataire_S, u"À %0:s")
QL_RESSOURCE(FicheCourrierAssistance, RS_NumeroTicketEnCours, u"Numéro de ticket si dossier en cours")
QL_RESSOURCE(FicheCourrierAssistance, RS_Objet, u"Objet")
QL_RESSOURCE(FicheCourrierAssistance, RS_DetailDemande, u"Détail de ma demande")
QL_RESSOURCE(FicheCourrierAssistance, RS_FonctionConcernee, u"Fonction concernée :")
QL_RESSOURCE(FicheCourrierAssistance, RS_DescriptionDuProbleme, u"Description du problème :")
QL_RESSOURCE(FicheCourrierAssistance, RS_PlaceholderDescription,
             u"Bonjour, merci de formuler votre demande en fournissant un maximum de détails.")
QL_RESSOURCE(FicheCourrierAssistance, RS_Courtoisie,
             u"Veuillez noter que les demandes contenant des propos inappropriés ne seront pas traitées.")
QL_RESSOURCE(FicheCourrierAssistance, RS_ChampsObligatoiresAsterisque,
             u"Les champs marqués d'un astérisque (*) sont obligatoires.")
QL_RESSOURCE(FicheCourrierAssistance, RS_EnvoyerDemande, u"Envoyer")
QL_RESSOURCE(FicheCourrierAssistance, RS_FormatEmailIncorrect, u"Le format de votre adresse e-mail est incorrect.")
QL_RESSOURCE(FicheCourrierAssistance, RS_ChampObligatoireVide, u"Un des champs obligatoires n'est pas rempli.")
QL_RESSOURCE(FicheCourrierAssistance, RS_EnvoiImpossible, u"Envoi impossible !")
QL_RESSOURCE(FicheCourrierAssistance, RS_EmailDestinataire, u"E-mail du destinataire :")

// The recipient's address changed by hand: "Valider" only with a
// well-formed address; "Annuler" always closes, the address unchanged.
class TFicheChangementAdresseContact : public TQLSkinForm {
  QL_CLASSE(TFicheChangementAdresseContact, TQLSkinForm)
public:
  explicit TFicheChangementAdresseContact(TComponent* AOwner);
  void SetAdresse(const String& AAdresse);
  // As typed.
  String Adresse() const;
  TQLEdit* edtEmailContact = nullptr;
  TQLButton* btnOk = nullptr;
  TQLButton* btnCancel = nullptr;
};

class TFicheEnvoiCourrierAssistance : public TQLSkinForm {
  QL_CLASSE(TFicheEnvoiCourrierAssistance, TQLSkinForm)
public:
  explicit TFicheEnvoiCourrierAssistance(TComponent* AOwner);

  // The request the window edits (not owned), shown and filled.
  void Initialiser(TCourrierAssistance* ACourrier);

  TQLLabel* LabelReference = nullptr;
  TQLEdit* EditNom = nullptr;
  TQLEdit* EditEmail = nullptr;
  TQLEdit* EditEtablissement = nullptr;
  TQLTelephonesEdit* PanelTelephone = nullptr;
  TQLLabel* LabelAdresseDestinataire = nullptr;
  TQLEdit* EditNumTicket = nullptr;
  TQLEdit* EditObjet = nullptr;
  TQLSkinPanel* PanelFonctionDemande = nullptr;
  TQLComboBox* ComboFonction = nullptr;
  TQLSkinPanel* PanelPiecesJointes = nullptr;
  std::array<TQLCheckBox*, 2> CBPiecesJointes{};
  TQLSpellRichEdit* MemoDescription = nullptr;
  TQLButton* BtnValider = nullptr;
  TQLButton* BtnAnnuler = nullptr;

  // Runs the whole exchange: the window shown modally on a request filled
  // from the remembered fields, then the request sent on "Envoyer".  True
  // when it was sent.
  static bool Lancer(IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
                     IAttente* AAttente, const TypePiecesJointesCourrierAssistance& APiecesJointes);
  // Whether Shift and Ctrl are held (the program's keyboard); the recipient
  // changes on a double click of its label only then.
  static std::function<bool()> MajEtCtrlEnfoncees;
  // The recipient's dialog shown modally; true when it was validated.
  static std::function<bool(TFicheChangementAdresseContact*)> MontrerChangementAdresse;
  void ChangerDestinataire();

private:
  static String LegendeSiValeur(const TChaineRessource& AFormat, const String& AValeur);
  void Remplir();
  // Everything typed goes into the request.
  void Recopier();
  bool PeutEnvoyer();
  void Refuser(const String& AMessage, TWinControl* AFocus);

  TCourrierAssistance* FCourrier = nullptr;
};

} // namespace Quorlin
