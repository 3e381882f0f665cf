// The page on which an administrator sees and changes the delegations of
// authentication of a server: the settings sets of each protocol under the
// protocol's row (added, configured, activated, deleted), the assignment of
// each login mode and space to one protocol or to none, the certificate the
// delegations use, and the import of certificates into the machine's store.
// The page holds nothing of its own: it shows the entity's delegation
// management and sends every change through it.
#pragma once

#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLSkinFrame.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"
#include "ui/listframework/XiTableAffListe.h"

#include <functional>
#include <map>
#include <vector>

namespace Quorlin {

struct IAttente;
struct IGestionCacheImages;
struct IMonsieurFiche;
class TDrawButton;
class TEntiteAdministrable;
class TFrameASDelegationAuthentification;
class TQLButton;
class TQLEdit;
class TQLFlatBoutonImage;
class TQLGroupBox;
class TQLLabel;
class TQLPngImage;
class TQLSkinListe;
class TQLSkinPanel;

QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_GestionDelegations, u"Gestion des délégations")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ChoixDelegationModeConnexion,
             u"Choix de la délégation en fonction du mode de connexion")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_GestionCertificat, u"Gestion du certificat")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ChoisirCertificat, u"Choisir un certificat")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ImporterCertificat, u"Importer un certificat")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ObjetCertificat, u"Objet du certificat")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ModeDeConnexion, u"Mode de connexion")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_Protocole_S, u"Protocole %s")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_WsFederation, u"WS-Federation")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_DefinirDelegation_S, u"Définir une délégation %0:s")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ConfigurerProtocole, u"Configurer le protocole")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_Actif, u"Actif")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_NomDelegation, u"Nom délégation")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_Aucune, u"Aucune")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_DelegationAuthentification, u"Délégation d'authentification")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_CommandeIndisponiblePublie,
             u"Cette commande n'est pas disponible tant que le contrôleur est en service : désactivez-le d'abord "
             u"(bouton «\u00A0Désactiver le contrôleur\u00A0»).")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_DelegationsFigeesEnService,
             u"Le contrôleur est en service : ses délégations s'ajoutent, se modifient et se suppriment une fois "
             u"désactivé (bouton «\u00A0Désactiver le contrôleur\u00A0»).")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_SelectionnerDelegationASupprimer,
             u"Sélectionnez d'abord dans la liste la délégation à supprimer.")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ConfirmerSuppression_S,
             u"Confirmez-vous la suppression des paramètres de délégation «\u00A0%s\u00A0» ?")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_CertificatNeConvientPas_S,
             u"Le certificat ne convient pas car il ne correspond pas à l'url de service : %0:s")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ImportCertificats, u"Import de certificats")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ChoixCertificatAbsent,
             u"Le choix d'un certificat n'est pas disponible dans cette version de la console.")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_ImportEleve,
             u"L'import demande les droits d'administrateur de la machine.")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_CertificatSansDelegationActive,
             u"Le certificat sert aux délégations actives et aucune ne l'est : activez-en d'abord une (un clic "
             u"dans la colonne «\u00A0Actif\u00A0» de sa ligne, dans la liste ci-dessus).")
QL_RESSOURCE(FrameASDelegationAuthentification, FDA_RS_CertificatSansDelegation,
             u"Le certificat sert aux délégations actives et il n'y en a aucune : créez-en d'abord une (bouton "
             u"«\u00A0+\u00A0» de la ligne de son protocole, dans la liste ci-dessus), puis activez-la.")

// The rights given to the chosen certificate's private key: full access
// for the system and the administrators.
inline constexpr const char16_t* SddlCleCertificatDelegation = u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)";
inline constexpr const char16_t* FicheAideCertificat = u"MFicheCertificatAdfs";

// One row of the assignment list.
struct TypeAffDelegationParEspace {
  String NomEspace;
  TypeDelegationAuthentification TypeDelegation = TypeDelegationAuthentification::daAucune;
  bool EstUnEspace = false;
  TypeModeDeLogin ModeDeLogin{};
  uint8_t Espace = 0;
};

// One row of the settings list: a protocol's row, or one of its sets.
struct TypeAffParametreDelegation {
  int32_t FChampTri = 0;
  bool FAjoutPossible = false;
  bool FVisible = false;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  bool FEstUnProtocole = false;
  TypeDelegationAuthentification FProtocole = TypeDelegationAuthentification::daAucune;
  String FNom;
  // The set's entry in the management's Parametres; -1 on a protocol's row.
  int32_t FIndice = -1;
};
QL_CHAMPS(TypeAffParametreDelegation, FChampTri, FAjoutPossible, FVisible, FNumeroPere, FEstDeploye, FEstUnProtocole,
          FProtocole, FNom, FIndice)

// The tree of the settings list: the protocols' rows at the top, each
// protocol's sets under it, each level by name in the user's locale.
class TTableAffParametreDelegation : public TXiTableAffListe<TypeAffParametreDelegation> {
  QL_CLASSE(TTableAffParametreDelegation, TXiTableAffListe<TypeAffParametreDelegation>)
public:
  TTableAffParametreDelegation();
  ~TTableAffParametreDelegation() override;

  int32_t ComparerContenus(const TypeAffParametreDelegation& A, const TypeAffParametreDelegation& B) override;
  TypeInfoCumul InfoCumulContenu(uint32_t ANumero, const TypeAffParametreDelegation& ALigne) override;

  // The rows of the management's state.  AProtocoles: the protocols that
  // have a row.
  void Remplir(const TGestionASDelegationsAuthentification& AGestion,
               const std::vector<TypeDelegationAuthentification>& AProtocoles);
  // The record of a row of the list (the list's first data row is 1); 0
  // outside.
  uint32_t NumeroDeLaLigne(int32_t ALigne) { return NumeroDeLigne(ALigne); }
};

// The two columns of the settings list: "Actif" (the set's mark, toggled by
// a click) and "Nom délégation" (its name and its configure button).
class TInfoColonneParametreDelegation : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneParametreDelegation, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  static TInfoColonneParametreDelegation* CreatePrm(TFrameASDelegationAuthentification* AFrame,
                                                    TTableAffParametreDelegation* ATable, const String& ATitre,
                                                    int32_t ALargeur);

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TFrameASDelegationAuthentification* FFrame = nullptr;
  TTableAffParametreDelegation* FTable = nullptr;
  bool FColonneActif = false;
};

// The first column of the assignment list: the row's text.
class TInfoColonneModeLoginEspace : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneModeLoginEspace, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  static TInfoColonneModeLoginEspace* CreateLog(TFrameASDelegationAuthentification* AFrame, const String& ATitre);

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  // Its title once, on the row of the protocols' names; the row above
  // holds only the protocols' common title.
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;

  TFrameASDelegationAuthentification* FFrame = nullptr;
};

// A protocol's column of the assignment list, or "Aucune" (daAucune): the
// mark of the rows assigned to it, a click assigns the row.
class TInfoColonneDelegation : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColonneDelegation, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  static TInfoColonneDelegation* CreateDlg(TFrameASDelegationAuthentification* AFrame, const String& ATitre,
                                           TypeDelegationAuthentification AProtocole);

  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;
  // The first title row's common title spans the protocols' columns: the
  // first of them answers for them all.
  bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind ACellKind, int32_t AIndex, TListOrvikDrawState AState,
                         TypeInfosCell& AInfosCell) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

  TFrameASDelegationAuthentification* FFrame = nullptr;
  TypeDelegationAuthentification FProtocole = TypeDelegationAuthentification::daAucune;
  String FTitre;
};

class TFrameASDelegationAuthentification : public TImplemente<TQLSkinFrame, IActualisable> {
  using THerite = TImplemente<TQLSkinFrame, IActualisable>;
  QL_CLASSE(TFrameASDelegationAuthentification, TQLSkinFrame)
public:
  // The entity's dictionary must hold the delegation management.  The
  // page joins the entity's refreshes until it goes.
  TFrameASDelegationAuthentification(TComponent* AOwner, TEntiteAdministrable* AEntite, IAttente* AAttente,
                                     IMonsieurFiche* AMonsieurFiche, IGestionCacheImages* ACacheImages,
                                     std::vector<TypeModeDeLogin> AModesDeLogin, std::vector<uint8_t> AEspaces,
                                     const String& AEntete, const String& AExplication);
  ~TFrameASDelegationAuthentification() override;
  // Captions, rows, columns and the first display, from the server's
  // page's answers.
  void AfterConstruction() override;

  // The management's current state shown (the columns stay as made).
  void Actualiser() override;

  // --- What a server's page gives ------------------------------------------------
  virtual void AvantEnvoiAffectations() {}
  virtual void InitialiserLibelles();
  virtual bool EstPublie() = 0;
  virtual String GetTitreModeDeConnexion();
  virtual String GetLibelleModeDeLogin(TypeModeDeLogin AMode) = 0;
  virtual String GetLibelleEspace(uint8_t AEspace) = 0;

  // --- Commands -------------------------------------------------------------------
  void btnGestionCertificatClick();
  void btnImporterCertificatClick();
  void btnAideCertificatClick();
  // The plus button of a protocol's row (ANumero: its record).
  void ListeParametresDelegationsBoutonCumulClick(uint32_t ANumero);
  void ListeParametresDelegationsSurSuppression();
  // The configure button of a set's row (ANumero: its record).
  void ConfigurerParametres(uint32_t ANumero);
  // A click in the "Actif" column of a row of the list (from its first
  // data row, 1).
  void BasculerActif(int32_t ALigne);
  // A click on the cell of an assignment row (from 0) in a protocol's
  // column; nothing when the cell cannot be chosen.
  void Affecter(int32_t AAffectation, TypeDelegationAuthentification AProtocole);
  // Whether the cell can be chosen.
  bool EstCelluleEditable(int32_t AAffectation, TypeDelegationAuthentification AProtocole) const;
  // The parameter window of the provider; True when it was validated.
  bool Editer(IFournisseurInformationDelegation* AFournisseur, const String& ATitre);

  // The system's choice of a certificate in a store (nil when its user
  // cancels), given by the program; nil until then.
  static std::function<TRef<ICertificat>(const String& AMagasin)> ChoisirCertificatDansMagasin;
  // How the import runs for a user who is not an administrator; by
  // default the console started again elevated in its import mode, waited
  // for through the waiting service.
  static std::function<void(IAttente* AAttente)> ImporterCertificatsEleve;

  // --- What the lists read ------------------------------------------------------
  TGestionASDelegationsAuthentification* Gestion() const { return FGestion; }
  TTableAffParametreDelegation* Table() const { return FTable; }
  // The mark of the active sets and of the assignments: the page's image
  // cache's, or the console's without one.
  TQLPngImage* ImageCoche() const;
  const std::vector<TypeAffDelegationParEspace>& Affectations() const { return FAffectations; }
  // The protocols that have a column, in order, "Aucune" last.
  const std::vector<TypeDelegationAuthentification>& ColonnesProtocoles() const { return FColonnesProtocoles; }
  // The entry of the management a record shows; nil for a protocol's row.
  const TypeGestionParametreDelegationAuth* EntreeDe(uint32_t ANumero);
  // The record of a row of the settings list (grid row); 0 outside.
  uint32_t NumeroDeLigneGrille(int32_t ARow);
  // The configure button of a set's record; nil for another.
  TDrawButton* BoutonParametres(uint32_t ANumero) const;
  const String& Entete() const { return FEntete; }

  TQLGroupBox* grpDelegations = nullptr;
  TQLLabel* LabelExplication = nullptr;
  // In service, under the explanation: why the commands are greyed.
  TQLLabel* LabelEnService = nullptr;
  TQLSkinListe* ListeParametresDelegations = nullptr;
  TQLLabel* LabelModeLoginEspaces = nullptr;
  TQLSkinListe* ListeAffectations = nullptr;
  TQLGroupBox* grpCertificat = nullptr;
  TQLSkinPanel* pnlConteneurBoutonCertificat = nullptr;
  TQLButton* btnGestionCertificat = nullptr;
  TQLButton* btnImporterCertificat = nullptr;
  TQLLabel* LabelObjetCertificat = nullptr;
  TQLEdit* EditObjetCertificat = nullptr;
  TQLFlatBoutonImage* btnAideCertificat = nullptr;
  // The import asks for the administrator's rights.
  bool ImportEleve() const { return FImportEleve; }

protected:
  TEntiteAdministrable* Entite() const { return FEntite; }
  // Shown the refusal when published; True then.
  bool RefuserSiPublie();
  // The bin greyed while it cannot delete: no set's row selected, or the
  // controller published; its hint then says why.
  void ActualiserPoubelle();
  // The record of the first set's row selected; 0 without one.
  uint32_t NumeroSelectionSupprimable();

private:
  void RemplirTable();
  void CreerColonnesAffectations();
  void EnvoyerAffectations();
  void ChoisirCertificat();
  TRef<ICertificat> CertificatChoisi();
  String TitreFenetre(TypeDelegationAuthentification AProtocole) const;

  TEntiteAdministrable* FEntite;  // not owned
  TRef<IAttente> FAttente;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TRef<IGestionCacheImages> FCacheImages;
  std::vector<TypeModeDeLogin> FModesDeLogin;
  std::vector<uint8_t> FEspaces;
  String FEntete;
  String FExplication;
  TGestionASDelegationsAuthentification* FGestion = nullptr;  // the entity's
  TTableAffParametreDelegation* FTable = nullptr;
  std::vector<TypeAffDelegationParEspace> FAffectations;
  std::vector<TypeDelegationAuthentification> FColonnesProtocoles;
  std::map<uint32_t, TDrawButton*> FBoutonsParametres;  // the list's
  bool FImportEleve = false;
};

} // namespace Quorlin
