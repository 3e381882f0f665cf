// The console's window "Configuration HTTP": which proxy its outgoing HTTP
// client uses (the system's settings, custom ones, an auto-configuration
// address or WPAD detection), the proxies whose credentials are stored,
// whether old TLS versions are allowed, and a test of the configuration with
// the search for a better one.  The window only reads the configuration and
// changes one value at a time through it; it redraws on every change the
// configuration notifies, whoever made it.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "security/ConfigClientsHttp.h"
#include "security/SessionsClientsHttp.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TQLButton;
class TQLCheckBox;
class TQLEdit;
class TQLLabel;
class TQLPanelTitre;
class TQLRadioButton;
class TQLSkinListe;
class TQLSkinPanel;
struct IAttente;

QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Titre, u"Configuration HTTP")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ChoixProxy, u"Choix du serveur proxy")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ConfigSysteme, u"Utiliser les paramètres de proxy par défaut du système")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ConfigQuorlin, u"Utiliser des paramètres personnalisés")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_UrlConfig,
             u"Utiliser une adresse de configuration automatique (peut être lent)")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Wpad,
             u"Détecter automatiquement les paramètres (protocole WPAD, peut être très lent)")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ProxyHttp, u"Pour les connexions HTTP :")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ProxyHttps, u"Pour les connexions HTTPS :")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ServeursAccesDirect, u"Serveurs en accès direct")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Libelle_S, u"%s :")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Choisir, u"...")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_CopierVersSysteme, u"Copier ces paramètres vers ceux par défaut du système")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Authentification,
             u"Serveurs proxy pour lesquels des authentifiants sont enregistrés")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_AucunAuthentifiant, u"Aucun authentifiant n'est enregistré pour l'instant")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ColProxiesAvecAuth, u"Serveurs proxy avec authentifiants")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_SecuriteHttps, u"Sécurité des requêtes HTTPS")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_AnciennesVersionsTLS,
             u"Autoriser les anciennes versions de TLS (moins sécurisées)")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_HintCopierVersSysteme,
             u"Écrit les paramètres personnalisés ci-dessus comme paramètres de proxy par défaut de cette machine "
             u"(/etc/quorlin/registre.json), ceux que suivent ses programmes Varnelle réglés sur «\u00A0Utiliser les "
             u"paramètres de proxy par défaut du système\u00A0» ; cette console passe ensuite à ce réglage. Demande "
             u"les droits d'administrateur de la machine.")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ChoisirSansPersonnalises,
             u"Choisissez d'abord «\u00A0Utiliser des paramètres personnalisés\u00A0».")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ChoisirSansAdresseConfig,
             u"Choisissez d'abord «\u00A0Utiliser une adresse de configuration automatique\u00A0».")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_ChoixEnregistres,
             u"Chaque choix fait dans cette fenêtre est enregistré aussitôt : «\u00A0Fermer\u00A0» ne l'annule pas.")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Tester, u"Tester la configuration")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_Fermer, u"Fermer")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_PasDeProxy, u"(pas de serveur proxy)")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_AucunServeur, u"(aucun serveur)")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_AdresseADefinir, u"(adresse à définir)")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_TestConfigCourante, u"Test de la configuration courante")
QL_RESSOURCE(FicheConfigClientsHttp, CCH_RS_AucuneMeilleureConfig, u"Aucune meilleure configuration n'a été trouvée.")

class TFicheConfigClientsHttp;

// The pickers, the test results and the proposals the window opens.  One
// left empty does nothing (AfficherResultats: no search asked).
struct TypeDialoguesConfigClientsHttp {
  // The proxy of one protocol, the direct-access servers, the
  // auto-configuration address: each changes the configuration itself.
  std::function<void(TFicheConfigClientsHttp* AFiche, bool AHttps)> ChoisirProxy;
  std::function<void(TFicheConfigClientsHttp* AFiche)> ChoisirExceptions;
  std::function<void(TFicheConfigClientsHttp* AFiche)> ChoisirUrlConfig;
  // AOptions: 3 with failures (the search button), else 1; true when the
  // search for a better configuration was asked.
  std::function<bool(TFicheConfigClientsHttp* AFiche, const TypeTabResultatsTestsConfigClientsHttp& AResultats,
                     const String& ATitre, int32_t AOptions)>
      AfficherResultats;
  std::function<void(TFicheConfigClientsHttp* AFiche,
                     const std::vector<TypePropositionModifConfigClientsHttp>& APropositions)>
      AfficherPropositions;
  // The copy of the custom settings to the system's (the host configuration
  // window, elevated when needed).  Empty: the host window's own opening.
  std::function<void(TFicheConfigClientsHttp* AFiche)> CopierVersSysteme;
};
void DefinirDialoguesConfigClientsHttp(TypeDialoguesConfigClientsHttp ADialogues);
bool EstDefiniDialoguesConfigClientsHttp();

// The entries of a list as the window shows them: joined with ", ".
String JoindreListeHttp(const std::vector<String>& AListe);

// The one column of the list of proxies with stored credentials.
class TInfoColProxyAvecAuth : public TQLInfoColonneClientGraphique {
  QL_CLASSE(TInfoColProxyAvecAuth, TQLInfoColonneClientGraphique)
public:
  using TQLInfoColonneClientGraphique::TQLInfoColonneClientGraphique;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState) override;

  // '' outside the rows.
  String GetProxyALaLigne(int32_t ARow) const;
  std::vector<String> GetProxiesSelectionnes() const;
  void SetTabProxiesAvecInfoAuth(std::vector<String> AProxies) { FProxies = std::move(AProxies); }

  TQLSkinListe* FListe = nullptr;

private:
  std::vector<String> FProxies;
};

class TFicheConfigClientsHttp : public TImplemente<TQLSkinForm, IAbonneChangementConfigClientsHttp> {
  QL_CLASSE(TFicheConfigClientsHttp, TQLSkinForm)
public:
  // Subscribed to AConfig's changes until destroyed.  ARechercher: a better
  // configuration is looked for as soon as the window is shown.
  TFicheConfigClientsHttp(TComponent* AOwner, IConfigClientsHttp* AConfig, IAttente* AAttente, bool ARechercher);
  ~TFicheConfigClientsHttp() override;

  // Every control from the configuration; also the change notification.
  void Afficher();
  void ConfigClientsHttpChangee() override { Afficher(); }

  void RbConfigSystemeClick();
  void RbConfigQuorlinClick();
  void RbUrlConfigProxiesClick();
  void RbWpadClick();
  void BtnProxyHttpQuorlinClick();
  void BtnProxyHttpsQuorlinClick();
  void BtnTabExceptionsProxiesQuorlinClick();
  void BtnUrlConfigProxiesClick();
  void BtnCopierConfigQuorlinVersConfigSystemeClick();
  void LstProxiesAvecInfoAuthSurSuppression();
  String LstProxiesAvecInfoAuthSurAccederInfoFantome(int32_t ARow) const;
  void CbAnciennesVersionsTLSClick();
  // AShift: the modifiers held (Shift + Ctrl alone: the search at once).
  void BtnTesterClick(TShiftState AShift);
  void ChoisirProxy(bool AHttps);
  // The search asked at showing, unless the window was closed meanwhile.
  void SurMessageRecherche();

  IConfigClientsHttp* Config() const { return FConfig.Get(); }
  IAttente* Attente() const { return FAttente; }
  TColor CouleurLectureSeule() const { return FCouleurLectureSeule; }
  TColor CouleurEditable() const { return FCouleurEditable; }

  TQLRadioButton* RbConfigSysteme() const { return FRbConfigSysteme; }
  TQLRadioButton* RbConfigQuorlin() const { return FRbConfigQuorlin; }
  TQLRadioButton* RbUrlConfigProxies() const { return FRbUrlConfigProxies; }
  TQLRadioButton* RbWpad() const { return FRbWpad; }
  TQLEdit* EdProxyHttpSysteme() const { return FEdProxyHttpSysteme; }
  TQLEdit* EdProxyHttpsSysteme() const { return FEdProxyHttpsSysteme; }
  TQLEdit* EdTabExceptionsProxiesSysteme() const { return FEdTabExceptionsProxiesSysteme; }
  TQLEdit* EdProxyHttpQuorlin() const { return FEdProxyHttpQuorlin; }
  TQLEdit* EdProxyHttpsQuorlin() const { return FEdProxyHttpsQuorlin; }
  TQLEdit* EdTabExceptionsProxiesQuorlin() const { return FEdTabExceptionsProxiesQuorlin; }
  TQLEdit* EdUrlConfigProxies() const { return FEdUrlConfigProxies; }
  TQLButton* BtnProxyHttpQuorlin() const { return FBtnProxyHttpQuorlin; }
  TQLButton* BtnProxyHttpsQuorlin() const { return FBtnProxyHttpsQuorlin; }
  TQLButton* BtnTabExceptionsProxiesQuorlin() const { return FBtnTabExceptionsProxiesQuorlin; }
  TQLButton* BtnUrlConfigProxies() const { return FBtnUrlConfigProxies; }
  TQLButton* BtnCopierConfigQuorlinVersConfigSysteme() const { return FBtnCopier; }
  TQLSkinListe* LstProxiesAvecInfoAuth() const { return FLstProxiesAvecInfoAuth; }
  TInfoColProxyAvecAuth* ColProxyAvecAuth() const { return FColProxy; }
  TQLLabel* LbAucunAuthentifiant() const { return FLbAucunAuthentifiant; }
  TQLCheckBox* CbAnciennesVersionsTLS() const { return FCbAnciennesVersionsTLS; }
  TQLButton* BtnTester() const { return FBtnTester; }
  TQLButton* BtnFermer() const { return FBtnFermer; }
  TQLLabel* LbChoixEnregistres() const { return FLbChoixEnregistres; }

protected:
  void DoShow() override;

private:
  TQLEdit* PreparerEdit(TWinControl* AParent, const String& ANom, int32_t ALeft, int32_t ATop, int32_t AWidth);
  TQLButton* BoutonChoix(TWinControl* AParent, const String& ANom, int32_t ALeft, int32_t ATop,
                         std::function<void()> AClic, TQLEdit* AEdit);
  // An empty value shows its placeholder.
  static void AfficherValeur(TQLEdit* AEdit, const String& AValeur, const TChaineRessource& AVide);
  void Rechercher(bool AMessageSiAucune);

  TRef<IConfigClientsHttp> FConfig;
  IAttente* FAttente = nullptr;  // the caller's
  bool FRechercher = false;
  bool FAbonne = false;
  TColor FCouleurLectureSeule;
  TColor FCouleurEditable;

  TQLPanelTitre* FPtChoixProxy = nullptr;
  TQLRadioButton* FRbConfigSysteme = nullptr;
  TQLSkinPanel* FGpConfigSysteme = nullptr;
  TQLEdit* FEdProxyHttpSysteme = nullptr;
  TQLEdit* FEdProxyHttpsSysteme = nullptr;
  TQLEdit* FEdTabExceptionsProxiesSysteme = nullptr;
  TQLRadioButton* FRbConfigQuorlin = nullptr;
  TQLSkinPanel* FGpConfigQuorlin = nullptr;
  TQLEdit* FEdProxyHttpQuorlin = nullptr;
  TQLEdit* FEdProxyHttpsQuorlin = nullptr;
  TQLEdit* FEdTabExceptionsProxiesQuorlin = nullptr;
  TQLButton* FBtnProxyHttpQuorlin = nullptr;
  TQLButton* FBtnProxyHttpsQuorlin = nullptr;
  TQLButton* FBtnTabExceptionsProxiesQuorlin = nullptr;
  TQLButton* FBtnCopier = nullptr;
  TQLRadioButton* FRbUrlConfigProxies = nullptr;
  TQLEdit* FEdUrlConfigProxies = nullptr;
  TQLButton* FBtnUrlConfigProxies = nullptr;
  TQLRadioButton* FRbWpad = nullptr;
  TQLSkinListe* FLstProxiesAvecInfoAuth = nullptr;
  TInfoColProxyAvecAuth* FColProxy = nullptr;
  TQLLabel* FLbAucunAuthentifiant = nullptr;
  TQLCheckBox* FCbAnciennesVersionsTLS = nullptr;
  TQLButton* FBtnTester = nullptr;
  TQLButton* FBtnFermer = nullptr;
  TQLLabel* FLbChoixEnregistres = nullptr;
};

// Shows the window modally over AOwner (may be nil).
void AfficherFicheConfigClientsHttp(TComponent* AOwner, IConfigClientsHttp* AConfig, IAttente* AAttente,
                                    bool ARechercher);

} // namespace Quorlin
