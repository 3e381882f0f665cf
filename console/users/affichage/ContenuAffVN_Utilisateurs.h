// What the user list shows of the display table's rows: titles and hints of
// the columns (the family column named after the family it shows), the
// users' glyphs and pictures, the read-only cells, the rubric rows drawn as
// one bold cell, the title buttons (password options, families), the
// family choice of the family column and the refresh queued after them.
#pragma once

#include "console/users/affichage/TableAffVN_Utilisateurs.h"
#include "application/TraitementDiffere.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "database/commands/ResultatOperationTableau.h"
#include "foundation/I_Resultat.h"
#include "userbase/Types_BaseUtilisateurs.h"
#include "userbase/rights/ControleActes.h"
#include "ui/listframework/QLContenuSelecAff.h"
#include "ui/base/CrochetsObjets.h"

#include <functional>
#include <span>

namespace Quorlin {

struct IGestionTraitementDiffere;
struct IServiceUtilisateur;
struct IInformationApplication;
class TQLPngImage;
class TQLPopupMenu;

QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_MenuFamillesNouveau, u"Nouveau")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_ToutesLesFamilles, u"Toutes les familles")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_AccederListeFamilles, u"Accéder à la liste des familles")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintUtilisateurActif,
             u"Utilisateur actif : il peut se connecter. Double-cliquez sur la pastille (ou «\u00A0Désactiver\u00A0/\u00A0Activer\u00A0» "
             u"du menu de la ligne) pour le désactiver.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintUtilisateurDesactive,
             u"Utilisateur désactivé : il ne peut pas se connecter. Double-cliquez sur la pastille (ou «\u00A0Désactiver\u00A0/\u00A0"
             u"Activer\u00A0» du menu de la ligne) pour l'activer.")
// Each status named first, as its icon shows it: a person alone, with a
// gear, with a star.
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintStatutUtilisateur,
             u"Statut «\u00A0Utilisateur\u00A0» : des droits en consultation et/ou en modification en fonction des "
             u"droits de son groupe.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintStatutSuperAdministrateur,
             u"Statut «\u00A0Super-administrateur\u00A0» : des droits sur le contrôleur, notamment celui d'administrer "
             u"les utilisateurs, et sur toutes les bases de données dont il est administrateur.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintStatutAdminBase,
             u"Statut «\u00A0Administrateur de base\u00A0» : des droits d'administration sur les bases de données pour "
             u"lesquelles il appartient au groupe «\u00A0Administration\u00A0».")
// The password cell of a user whose security the session may not manage:
// what its dots say, the password itself left out.
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintMotDePasseInitial,
             u"Mot de passe initial, attribué par un administrateur.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_HintMotDePasseVide, u"Aucun mot de passe n'est défini pour cet utilisateur.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_ReglesMotsDePasse, u"Règles de sécurité des mots de passe")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_StrategiePasEncoreChoisie,
             u"L'utilisateur n'a pas encore choisi sa stratégie de sécurisation de compte.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_StrategieInactive,
             u"L'utilisateur a choisi de n'appliquer aucune sécurité supplémentaire.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_StrategieNotification,
             u"L'utilisateur a choisi de sécuriser son compte via l'envoi de notifications.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_StrategieCodePIN,
             u"L'utilisateur a choisi de sécuriser son compte via la saisie d'un code PIN.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_RechercheSuperAdministrateur, u"Super-administrateur")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_RechercheAdministrateurBase, u"Administrateur de base")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_DroitsInsuffisantsSecurite, u"Vos droits sont insuffisants.")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_NombreUtilisateurs_D, u"%d utilisateurs")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_SeulSuperAdministrateurStatut,
             u"Seul un super-administrateur peut permettre à un utilisateur de devenir «\u00A0Administrateur de base\u00A0».")
QL_RESSOURCE(ContenuAffVN_Utilisateurs, RS_PerteDroitsSuper,
             u"Attention, vous avez demandé de vous supprimer les droits de super-administrateur. Seul un autre "
             u"super-administrateur pourra vous restituer ces droits. Êtes-vous certain de vouloir modifier votre statut ?")

// The list's refresh, run later from the deferred work so that a menu or
// an editor closes first.
class TTraitementDiffereActualiserListe : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereActualiserListe, TTraitementDiffere)
public:
  explicit TTraitementDiffereActualiserListe(std::function<void()> ASurActualiser)
      : FSurActualiser(std::move(ASurActualiser)) {}
  bool Executer() override {
    if (FSurActualiser) FSurActualiser();
    return true;
  }

private:
  std::function<void()> FSurActualiser;
};

class TContenuAffUtilisateur : public TContenuSelecAff<TypeAffUtilisateur> {
  QL_CLASSE(TContenuAffUtilisateur, TContenuSelecAff<TypeAffUtilisateur>)
public:
  // Owns ATable.  ATraitements queues the refresh after a title button; nil
  // runs it at once.
  TContenuAffUtilisateur(TTableAffUtilisateur* ATable, IGestionBaseUtilisateurs* AGestionBase,
                         IInformationApplication* AInformationApplication, int32_t ANumeroServeurDonneesDuModifiant,
                         std::function<void()> ASurActualiser, IGestionTraitementDiffere* ATraitements);
  ~TContenuAffUtilisateur() override;

  TTableAffUtilisateur* Table() const { return static_cast<TTableAffUtilisateur*>(FTable); }

  // --- titles and hints of the columns -----------------------------------------------------------
  String GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  String GetTitreCourtColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  String GetHintTitre(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) override;
  bool GetOptionsTitre(TListeSelec* AListe, TypeLigneTitre ALigneTitre, int32_t ACol,
                       TypeOptionsAffichageTitre& AOptions) override;

  // --- the rows' cells ---------------------------------------------------------------------------
  void GetHintLigne(String& ATexte, TListeSelec* AListe, uint32_t ANumero, const TypeAffUtilisateur& ALigne,
                    int32_t AColonne, int32_t AElement, bool& AForcer) override;
  TQLPngImage* GetImageLigne(TListeSelec* AListe, uint32_t ANumero, const TypeAffUtilisateur& ALigne,
                             int32_t AColonne, int32_t AElement, TypeOptionsAffichageImageCellule& AOptionsImage) override;
  void GetCaractereLigne(TypeInfoChar& AInfoChar, TListeSelec* AListe, uint32_t ANumero,
                         const TypeAffUtilisateur& ALigne, int32_t AColonne, int32_t AElement,
                         TypeOptionsAffichageImageCellule& AOptionsImage) override;
  bool RemplirOptionsLigne(TListeSelec* AListe, uint32_t ANumero, const TypeAffUtilisateur& ALigne, int32_t AColonne,
                           int32_t AElement, TypeOptionsAffichageCellule& AOptions) override;
  // The creation row's values too on the middle of their cells.
  bool GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                         TypeOptionsAffichageCellule& AOptions) override;
  void CreerLigneRecherche(TypeAffUtilisateur& ALigne, TListeSelec* AListe, const String& ATexte,
                           int32_t AColonne) override;
  void InitialiserLigneNouvelle(TypeAffUtilisateur& ALigne) override;

  // --- cells edited in place (ContenuAffVN_UtilisateursEdition.cpp) ----------------------------
  // Rubric rows, the password of a user whose security the session may not
  // manage and a calling code without its number are never edited.
  bool EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  // The input of one cell into a copy of its row; True when the row changed
  // and must be sent.
  bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                        TypeAffUtilisateur& ALigne) override;
  // The change sent to the controller; the row then read again from the
  // copy and written back.  Raises with the failure's text.
  void ApresEditionCellule(uint32_t ANumero, const TypeAffUtilisateur& ALigne, int32_t AColonne) override;
  // The new line's user created by the controller; its row's article, 0
  // when none.
  void AjouterLigneTable(const TypeAffUtilisateur& ALigne, uint32_t& ANumero) override;
  // Every failure of an edit, a creation or a deletion told here.
  bool TraiterException(int32_t AContexte, const std::exception& E) override;

  // --- the list screen's steps -------------------------------------------------------------------
  // After each refresh: a selected row under a folded rubric unfolds it.
  void ApresActualisation(TListeSelec* AListe);
  // "Nouveau", then one entry per family of users by name: choosing one
  // makes it the family column's family, stores it and refreshes.
  void RemplirMenuFamilles();
  void AfficherMenuFamilles(TListeSelec* AListe, TPoint APoint);
  // The refresh handed to the deferred work, in the main queue.
  void ActualiserPlusTard();
  // The calling code of the distribution country.
  String IndicatifParDefaut() const;

  // The text the list's deletion request keeps: the last selected row's
  // display name, else its login.
  String TexteSuppression(TListeSelec* AListe);

  // --- commands on the selected users -----------------------------------------------------------
  // The users whose security the session may manage.
  std::vector<uint32_t> UtilisateursGerables(const std::vector<uint32_t>& AUtilisateurs);
  // Deletes the selected users the session may delete, after a question
  // that names those it may not; True when the deletion was confirmed.
  // ANombreSelectionnes: the elements selected in the list.
  bool SupprimerUtilisateurs(const std::vector<uint32_t>& AUtilisateurs, int32_t ANombreSelectionnes);
  // The list's deletion of its selection: the users of the selected rows
  // go through SupprimerUtilisateurs, which asks and deletes.
  bool ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) override;
  // The mobile calling code typed once for the users of the selected rows
  // (AArticles: the display table's); a user with a number and no code
  // gets the default one, and how many did is told.  The supervisor's row
  // is refused unless the connected user is a super administrator.
  void ModifierIndicatifTelPortable(const std::vector<uint32_t>& AArticles);
  // Why no new PIN can be given to the selection's user (several rows, the
  // console's identity not a super administrator, the user not on the PIN
  // strategy); empty when one can.
  String RaisonNouveauPINImpossible(const std::vector<uint32_t>& AArticles, int32_t ANombreSelectionnes);
  // A new PIN for the one selected row's user; with several selected,
  // only a message.  True when the PIN was renewed (the row then read again).
  bool GenererNouveauPIN(const std::vector<uint32_t>& AArticles, int32_t ANombreSelectionnes);
  // How a user's PIN is renewed and handed over (the PIN message's window,
  // above this library): given by the program; unset, no PIN is renewed.
  // True when the new PIN was shown.
  static std::function<bool(TBaseXiUTI* ABase, IInformationApplication* AInformation, uint32_t ANumeroUtilisateur)>
      ReinitialiserCodePIN;
  // The commands of the context menu on the rows AArticles (the display
  // table's, rubric rows included) of ANombreSelectionnes selected
  // elements.  The supervisor's row is refused (counted) unless the
  // connected user is a super administrator.
  void ModifierCodePostal(const std::vector<uint32_t>& AArticles);
  void ModifierVille(const std::vector<uint32_t>& AArticles);
  void ModifierRegion(const std::vector<uint32_t>& AArticles);
  void ModifierPays(const std::vector<uint32_t>& AArticles);
  void ModifierIndicatifTelFixe(const std::vector<uint32_t>& AArticles);
  // AFamille 0: every family of users.
  void ModifierFamille(TListeSelec* AListe, const std::vector<uint32_t>& AArticles, uint32_t AFamille);
  // True when confirmed.
  bool ModifierStatut(const std::vector<uint32_t>& AArticles, int32_t ANombreSelectionnes);
  // New generated passwords for the users the session may manage, handed
  // over by RemettreMotsDePasse; False.
  bool ReinitialiserMotDePasse(const std::vector<uint32_t>& AArticles);
  // How the new passwords of users, read from the copy, are shown to the
  // administrator and handed over (the message window, above this
  // library): given by the program; unset, they are not shown.
  static std::function<void(TBaseXiUTI* ABase, IInformationApplication* AInformation,
                            const std::vector<uint32_t>& AUtilisateurs)>
      RemettreMotsDePasse;
  // One password typed for them; False.
  bool ModifierMotDePasse(const std::vector<uint32_t>& AArticles);
  // True when rows were read again.
  bool ForcerChangementMotDePasse(const std::vector<uint32_t>& AArticles);
  bool PeutForcerChangementMotDePasse(const std::vector<uint32_t>& AArticles);
  void EffacerIdentifiants(const std::vector<uint32_t>& AArticles, TypeSrcIdentifiant ASource);
  // The rows of the users that still exist read again from the copy.
  void RelireLignes(const std::vector<uint32_t>& AArticles);

  // The password windows of the console (above this library): given by the
  // program.  VerifierMotDePasse checks a typed password against the rules
  // and tells what is missing (False); unset, only the length is checked.
  // SaisirMotDePasse opens the password entry window for the users
  // APourQui names ("Paul Morel (p.morel)", "3 utilisateurs"); unset, no
  // password is typed.
  static std::function<bool(int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions, const String& AMotDePasse,
                            std::span<const String> AChainesInterdites)>
      VerifierMotDePasse;
  static std::function<bool(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin, int32_t ALongueurMax,
                            const std::vector<String>& AChainesInterdites, IInformationApplication* AInformation,
                            const String& APourQui, String& AMotDePasse)>
      SaisirMotDePasse;
  // "%d/%d utilisateurs n'ont pas pu être modifiés", when some were refused.
  static void SignalerRefus(int32_t ARefuses, int32_t ANombreSelectionnes);
  // The connected user's number; 0 when the session is not a user's.
  virtual uint32_t NumeroUtilisateurConnecte();

  // The connected user, from the copy's session.
  virtual bool ConnecteEstSuperAdministrateur();
  // Why the controller would refuse the connected administrator AActe on
  // the user it names: its own sentence, decided over the copy
  // by the controller's one check; empty when it would let him.
  String RefusActeConnecte(const TActe& AActe);
  // A command on a selection is offered when one of its users may be
  // changed; otherwise the first user's refusal says why.
  String RefusActeSelection(TypeActe AActe, const std::vector<uint32_t>& AUtilisateurs);
  // AActe on the user as the commands do it: his activation turned over,
  // the administrator's function given or taken.
  TActe ActeSurUtilisateur(TypeActe AActe, uint32_t ANumeroUtilisateur);
  // The act the cell of AColonne changes on the row's user, if any.
  bool ActeDeColonne(const TypeAffUtilisateur& ALigne, int32_t AColonne, TActe& AActe);
  virtual bool PeutGererSecurite(uint32_t ANumeroUtilisateur);

  TQLPopupMenu* MenuFamilles() const { return FMenuFamilles; }
  // Opened by the title buttons; nothing when not set.
  std::function<void()> OuvrirEditeurFamilles;
  std::function<void()> OuvrirParametresSecuriteMotDePasse;
  TCrochetsObjet FCrochetsObjet{"TContenuAffUtilisateur",
                               {QL_CROCHET_OBJET(OuvrirEditeurFamilles), QL_CROCHET_OBJET(OuvrirParametresSecuriteMotDePasse)}};
  bool EditionEnCours = false;
  int32_t NumeroServeurDonneesDuModifiant = 0;

private:
  String NomFamille(uint32_t AFamille) const;
  // The controller's connection checked on a client installation; False
  // (told) when it is down.
  bool ControleurJoignable();
  // The rows that may be acted on: their articles; ARefuses counts the
  // supervisor's when the connected user is not a super administrator.
  std::vector<uint32_t> LignesModifiables(const std::vector<uint32_t>& AArticles, int32_t& ARefuses);
  bool EditerColonne(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                     TypeAffUtilisateur& ALigne);
  // The family choice of a family cell.
  bool EditerFamille(TListeSelec* AListe, int32_t AColonne, int32_t& ARow, TypeAffUtilisateur& ALigne);
  // The failure text of a change that raised, or the preset one.
  void ValiderColonne(TBaseXiUTI* ABase, TypeAffUtilisateur& ALigne, int32_t AColonne, String& AEchec);
  void ValiderIdentifiant(TBaseXiUTI* ABase, TypeAffUtilisateur& ALigne, TypeSrcIdentifiant ASource,
                          const String& AIdentifiant, String& AEchec);
  void ValiderTelephone(TBaseXiUTI* ABase, TypeAffUtilisateur& ALigne, bool APortable, bool ANumero);
  // A calling code typed once for the rows that may be acted on.
  void ModifierIndicatifs(const std::vector<uint32_t>& AArticles, bool APortable);
  // A place chosen once (ASaisir, from the last row's AChamp) for the rows
  // that may be acted on, sent by AEnvoyer.
  using TEnvoiLieu = TRef<IResultat> (IServiceUtilisateur::*)(const std::vector<uint32_t>&, uint32_t,
                                                             TypeOptionOperationTableau);
  void ModifierLieu(const std::vector<uint32_t>& AArticles, uint32_t TypeUtilisateur::*AChamp,
                    bool (*ASaisir)(TBaseXiUTI*, uint32_t&), TEnvoiLieu AEnvoyer);
  void ChoisirDansPopUpFamille(uint32_t AFamille);

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IGestionTraitementDiffere> FTraitements;
  std::function<void()> FSurActualiser;
  TQLPngImage* FImageMdpPersonnalise = nullptr;  // the cache's
  bool FImageCherchee = false;
  TQLPopupMenu* FMenuFamilles = nullptr;
  TQLPopupMenu* FMenuTitreFamilles = nullptr;
  TRef<TTraitementDiffereActualiserListe> FTraitementActualiser;
  TColor FCouleurPastilleDesactive;
};

} // namespace Quorlin
