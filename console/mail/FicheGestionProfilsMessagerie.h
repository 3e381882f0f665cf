// The window of the controller's mail profiles: the named SMTP
// configurations the consoles pick from.  The administrator creates,
// renames and deletes profiles and edits each one's SMTP settings in the
// messaging parameters frame; nothing reaches the controller before
// "Valider", which sends every change in one pass and tells all the
// failures together.
#pragma once

#include "database/tables/Xi.h"
#include "mail/settings/ServicesMessagerie.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <functional>

namespace Quorlin {

struct IAttente;
struct IInformationApplication;
struct ISessionsClientsHttp;
class TFicheGestionProfilsMessagerie;
class TFrameParametresMessagerie;
class TQLButton;
class TQLLabel;
class TQLSkinListe;
class TQLSkinPanel;

QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_TitreFenetre,
             u"Gestion des profils d'envoi d'e-mails")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_BoutonAnnuler, u"Annuler")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_BoutonValider, u"Valider")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_LibelleCreationProfilMessagerie,
             u"Nouveau profil d'envoi d'e-mails")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_LibelleSelectionnerDansListe,
             u"Sélectionnez un profil d'envoi d'e-mails dans la liste")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_LibelleCreationCourt, u"Nouveau profil")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_OuCreezEnUn,
             u"ou créez-en un avec «\u00a0Nouveau profil d'envoi d'e-mails\u00a0»")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_TitreNomProfil, u"Nom")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_ErreurModificationProfil, u"%d échec(s)")
QL_RESSOURCE(FicheGestionProfilsMessagerie, FicheGestionProfilsMessagerie_RS_ProfilExisteDeja,
             u"Un profil d'envoi d'e-mails existe déjà avec ce nom")

// The longest profile name typed in the list.
inline constexpr int32_t KLongueurMaxNomProfil = 100;

QL_ENUMERATION(TypeStatutModificationProfil, SMP_NonModifie, SMP_Cree, SMP_Modifie)

struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil;
  TypeStatutModificationProfil Statut = TypeStatutModificationProfil::SMP_NonModifie;
};
QL_CHAMPS(TypeAffProfilMessagerie, Profil, Statut)

// The window's working copy of the profiles: one record per name, shown in
// the order of the names.
class TAffichageProfilMessagerie : public TXi<TypeAffProfilMessagerie> {
  QL_CLASSE(TAffichageProfilMessagerie, TXi<TypeAffProfilMessagerie>)
public:
  TAffichageProfilMessagerie();
  // The record at the 1-based position of the names' order: its number, 0
  // when there is none.
  uint32_t GetProfilALaPosition(int32_t APosition, TypeAffProfilMessagerie& AProfil) const;
  // The 1-based position of a record; 0 when there is none.
  int32_t PositionDe(uint32_t ANumero) const;

  TIndexType<TypeAffProfilMessagerie> FIndexNom;
};

// The one column of the list: the profile's name, renamed in place.
class TInfoColProfilMessagerie : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColProfilMessagerie, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  static TInfoColProfilMessagerie* CreateCol(TFicheGestionProfilsMessagerie* AFiche, TQLSkinListe* AListe,
                                             const String& ANom, int32_t ALargeur);

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TFicheGestionProfilsMessagerie* FFiche = nullptr;
};

class TFicheGestionProfilsMessagerie : public TQLSkinForm {
  QL_CLASSE(TFicheGestionProfilsMessagerie, TQLSkinForm)
public:
  // Nothing without a service.  The listing's failure reaches the caller;
  // the changes are sent after "Valider", the failures told at the end.
  static void GererProfils(IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
                           IAttente* AAttente, bool AModifiable, IServiceProfilsMessagerie* AService,
                           bool AAvecAnciennesVersionsTLS);

  TFicheGestionProfilsMessagerie(TComponent* AOwner, IInformationApplication* AInformationApplication,
                                 ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                 bool AAvecAnciennesVersionsTLS);
  ~TFicheGestionProfilsMessagerie() override;

  void SetModifiable(bool A) { FModifiable = A; }
  // The controller's profiles, none changed.
  void ChargerProfils(const TArrayProfilMessagerie& AProfils);
  // Every change sent to the service; the failures told in one message.
  void AppliquerModifications(IServiceProfilsMessagerie* AService);

  // --- Handlers -------------------------------------------------------------------------------
  void QLSkinFormArrondieShow();
  String ListeProfilsSurAccederInfoFantome(int32_t ARow);
  bool ListeProfilsSurRequeteCreation();
  bool ListeProfilsSurRequeteSelection();
  void ListeProfilsSurSelection();
  void ListeProfilsSurSuppression();
  void BtnValiderClick();
  // The in-place input over the name of a data row (ARow from 1) or of the
  // creation row (0), then AppliquerNom.
  void EditerNom(int32_t ARow);
  // A validated name for that row: a new profile, or a renamed one.
  void AppliquerNom(int32_t ARow, const String& ANom);

  // The data row selected (from 1); 0 when none.
  int32_t LigneSelectionnee() const;
  void SelectionnerLigne(int32_t ARow);

  TAffichageProfilMessagerie& Profils() const { return *FProfils; }
  const std::vector<String>& IdentifiantsSupprimes() const { return FIdentifiantsSupprimes; }
  TFrameParametresMessagerie* FrameParametres() const { return FFrameParametres; }

  TQLSkinPanel* PanelListe = nullptr;
  TQLSkinListe* ListeProfils = nullptr;
  TQLSkinPanel* PanelParametres = nullptr;
  // Shown in the settings' place while no profile is selected.
  TQLLabel* LabelSelectionner = nullptr;
  TQLSkinPanel* PanelBoutons = nullptr;
  TQLButton* BtnValider = nullptr;
  TQLButton* BtnAnnuler = nullptr;

private:
  void ValiderFrame();
  void MajNombreLignes();
  // The invitation in the settings' place while no profile is selected.
  void AfficherInvitation();

  TRef<IInformationApplication> FInformationApplication;
  TRef<ISessionsClientsHttp> FSessionsHttp;
  TRef<IAttente> FAttente;
  bool FAvecAnciennesVersionsTLS;
  bool FModifiable = false;
  TRef<TAffichageProfilMessagerie> FProfils;
  std::vector<String> FIdentifiantsSupprimes;
  TFrameParametresMessagerie* FFrameParametres = nullptr;
};

} // namespace Quorlin
