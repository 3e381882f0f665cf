#include "console/users/messages/EchangeMessage.h"

#include "application/MessageSimple.h"
#include "common/foundation/I_InfosServeurConnecte.h"
#include "common/foundation/I_GestionDernieresBasesOuvertes.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/NomFichier.h"
#include "common/foundation/UtilitairesHote.h"
#include "foundation/DictionnaireExtensions.h"
#include "mail/settings/CourrierHtml.h"
#include "mail/settings/NomsEtAdressesEMail.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/EnvoiCourriersHtml.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/ihm/PressePapiers.h"
#include "serialisation/Erreur.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/CibleRapportPDF.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsImprimable.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace Quorlin {

namespace {

// One letter of a mail merge: each source starts a page of its own.
class TSourceLettre : public TSourceImprimable {
  QL_CLASSE(TSourceLettre, TSourceImprimable)
public:
  explicit TSourceLettre(const String& AHtml) : Html(AHtml) {}
  String Html;
};

// The letter, printed once in the first block it gets (once for each letter
// of a mail merge).
class TImprimableEchangeMessage : public TImprimable {
  QL_CLASSE(TImprimableEchangeMessage, TImprimable)
public:
  TImprimableEchangeMessage(TRapport* ARapport, const String& AHtml) : TImprimable(ARapport), FHtml(AHtml) {
    Options = std::make_unique<TOptionsImprimable>();
  }
  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    THtmlDocument document;
    auto* lettre = dynamic_cast<TSourceLettre*>(SourceCourante);
    document.SetHTMLString(lettre ? lettre->Html : FHtml);
    TypeDrawErrors erreurs;
    TypeDrawOptions options;
    options.Inclure(TypeDrawOption::doPrintMode);
    document.Draw(ABloc->Canvas(), ABloc->GetLignes(0, ABloc->NbLignesLibres()), options, erreurs);
    return !erreurs.Contient(TypeDrawError::deNotFinished);
  }
  void Initialiser() override {
    FImprime = false;
    TImprimable::Initialiser();
  }
  void Suivant() override { FImprime = true; }
  bool EstTermine() override { return FImprime; }

private:
  String FHtml;
  bool FImprime = false;
};

// The letter saved where its user says (the save dialog, starting in his
// documents), then opened for printing when the desktop has a PDF viewer;
// he is told where it went, and that no viewer opened it when none could.
class TSortieLettre : public TImplemente<TObjetInterfacable, ISortieFichiersPDF> {
  QL_CLASSE(TSortieLettre, TObjetInterfacable)
public:
  std::function<void(const String&)> Ouvrir;
  std::function<bool(const String&, String&)> Choisir;
  bool EnregistrerSous(String& ARepertoire, String& ANom, bool AConfirmationEcrasement) override {
    if (!Choisir) {
      // The dialog titled with what it saves; it starts in the documents
      // folder, made when missing.
      TQLDialogueFichiers::CreerRepertoireSiAbsent(ARepertoire, u"pdf");
      TRef<ISortieFichiersPDF> dialogue(Nouveau<TSortiePDFAnnoncee>(String(), Res(RS_EnregistrerLaLettre)));
      return dialogue->EnregistrerSous(ARepertoire, ANom, AConfirmationEcrasement);
    }
    // The name proposed is a file's, as the dialog makes it.
    ANom = NettoyerNomFichier(ANom);
    if (!Choisir(ARepertoire, ANom)) return false;
    ARepertoire = Utf8VersChaine(std::filesystem::path(ChaineVersUtf8(ANom)).parent_path().string());
    return true;
  }
  void OuvrirFichier(const String& AChemin) override {
    if (Ouvrir) {
      Ouvrir(AChemin);
      return;
    }
    const bool visionneuse = OuvreurInstallePour(u"application/pdf");
    // Said at once, over the window the letter was printed from (an
    // information waits for the boxes open to close by default).
    AfficherMessageSimple(true,
                          Format(Res(RS_LettreEnregistree_S), {AChemin}) +
                              (visionneuse ? String() : u"\r\n" + Res(RS_AucuneVisionneusePdf)),
                          String(), KGenreMessageInformation, KBoutonsAnnuler, nullptr, false, true,
                          KMessageSansAttente, 0);
    if (visionneuse) TQLDialogueFichiers::OuvertureExplorateur(AChemin);
  }
  void OuvrirDossier(const String&) override {}
};

} // namespace

namespace {

String Echapper(StringView ATexte) { return EncoderTexteMultiligneHtml(ATexte); }

TRef<IResultat> ErreurDe(const std::exception& E) { return TRef<IResultat>(CreerErreur(MessageException(E)).Get()); }

} // namespace

TGestionEchangeMessageUtilisateur::TGestionEchangeMessageUtilisateur(const typeInfoDestinataireEchange& ADestinataire,
                                                                     IInformationApplication* AInformation,
                                                                     IStockageParametresInternet* AStockage,
                                                                     const String& ANomDocument)
    : FDestinataire(ADestinataire), FInformation(AInformation), FStockage(AStockage), FNomDocument(ANomDocument) {}

TGestionEchangeMessageUtilisateur::~TGestionEchangeMessageUtilisateur() = default;

TRef<IInformationApplication> TGestionEchangeMessageUtilisateur::GetInformationApplication() { return FInformation; }

void TGestionEchangeMessageUtilisateur::GetParametresStockes(TypeParametresEmail& AParametres) {
  if (!FStockage) throw Exception(Res(RS_ParametresEnvoiIncomplets));
  FStockage->GetParametresEmail(AParametres);
}

bool TGestionEchangeMessageUtilisateur::EnvoiMailPossible() {
  if (!FStockage) return false;
  try {
    TypeParametresSmtp parametres;
    FStockage->GetParametresSmtp(parametres);
    return !parametres.ParametresIncomplets();
  } catch (const std::exception&) {
    return false;
  }
}

TUtilitaireEchangeMessage::TUtilitaireEchangeMessage(IGestionEchangeMessage* AGestion) : FGestion(AGestion) {}

TUtilitaireEchangeMessage::~TUtilitaireEchangeMessage() = default;

TRef<IResultat> TUtilitaireEchangeMessage::EnvoyerMessageParMail(const String& AObjet, const String& AHtml) {
  try {
    TRef<IInformationApplication> information = FGestion->GetInformationApplication();
    const typeInfoDestinataireEchange destinataire = FGestion->GetInfoDestinataire();
    TEnvoiCourriersHtml envoi(information ? information->GetNomProduit() : String(),
                              information ? information->TexteVersion(4, 0) : String(), false);
    TCourrierHtml* courrier = envoi.AjouterCourrier();
    courrier->AjouterDestinataireDeGenre(
        TypeNomEtAdresseEMail::Create(Trim(destinataire.Prenom + u" " + destinataire.Nom), destinataire.AdresseMail),
        TypeGenreDestinataireEMail::gdeDirect);
    courrier->FObjet = AObjet;
    courrier->SetContenuHtml(AHtml);
    TypeParametresEmail parametres;
    FGestion->GetParametresStockes(parametres);
    return envoi.EnvoyerTout(parametres, false, nullptr, true, nullptr);
  } catch (const std::exception& e) {
    return ErreurDe(e);
  }
}

String TUtilitaireEchangeMessage::NomDuJob() {
  const typeInfoDestinataireEchange destinataire = FGestion->GetInfoDestinataire();
  String nom = FGestion->GetNomDocument();
  if (!destinataire.Prenom.empty()) nom += u"_" + destinataire.Prenom;
  if (!destinataire.Nom.empty()) nom += u"_" + destinataire.Nom;
  return nom;
}

TRef<IResultat> TUtilitaireEchangeMessage::ImprimerMessage(const String& AHtml) { return ImprimerMessages({AHtml}); }

TRef<IResultat> TUtilitaireEchangeMessage::ImprimerMessages(const std::vector<String>& ALettres) {
  try {
    TRapport rapport;
    TOptionsRapport& options = *rapport.Options();
    options.Orientation = poPortrait;
    options.AvecNomEtab = true;
    options.AvecPage = false;
    options.MargesPage.SetValeur(0, 2.0);
    options.MargesPage.SetValeur(2, 2.0);
    options.NomDuJob = ALettres.size() == 1 ? NomDuJob() : FGestion->GetNomDocument();
    Nouveau<TImprimableEchangeMessage>(&rapport, ALettres.size() == 1 ? ALettres.front() : String());
    if (ALettres.size() > 1)
      for (const String& lettre : ALettres) rapport.AjouterSourceImprimable(Nouveau<TSourceLettre>(lettre));
    std::unique_ptr<TCibleRapport, TLibereurObjet> cible(Nouveau<TCibleRapportPDF>(&rapport));
    rapport.SetCibleRapport(cible.get(), TypeCibleRapport::impCiblePDF);
    auto& pdf = static_cast<TCibleRapportPDF&>(*cible);
    TOptionsCiblePDF& optionsPDF = *pdf.OptionsPDF();
    optionsPDF.ConfirmationRepertoire = true;
    optionsPDF.Repertoire = DossierDocumentsUtilisateur();
    optionsPDF.OuvertureFichier = true;
    TRef<TSortieLettre> sortie(Nouveau<TSortieLettre>());
    sortie->Ouvrir = OuvrirPourImprimer;
    sortie->Choisir = EnregistrerSous;
    pdf.Sortie = TRef<ISortieFichiersPDF>(sortie.Get());
    rapport.Lancer();
    return nullptr;
  } catch (const std::exception& e) {
    return ErreurDe(e);
  }
}

TRef<IResultat> TUtilitaireEchangeMessage::ConvertirVersPressePapier(const String& AHtml) {
  try {
    FixerSecretPressePapiers(HtmlVersTexteBrut(AHtml), DelaiEffacementPressePapiersMs);
    return nullptr;
  } catch (const std::exception& e) {
    return ErreurDe(e);
  }
}

typeInfoDestinataireEchange DestinataireUtilisateur(TBaseXiUTI* ABase, const TypeUtilisateur& AUtilisateur) {
  typeInfoDestinataireEchange destinataire;
  destinataire.Genre = TypeEmailDestinataire::ED_Utilisateur;
  destinataire.Civilite = AUtilisateur.Civilite;
  destinataire.Nom = AUtilisateur.Nom;
  destinataire.Prenom = AUtilisateur.Prenom;
  destinataire.AdresseMail = ABase->DechiffrerSensible(AUtilisateur.Email);
  destinataire.AccepteMail = true;
  destinataire.AccepteSMS = true;
  destinataire.Telephone = AUtilisateur.TelephonePortable.GetNumero(ABase->GetFournisseurChiffreurs().Get());
  return destinataire;
}

String NomProduitEchangeMessage(IInformationApplication* AInformation) {
  TRef<IInfosServeurConnecte> serveur;
  if (TSingletonDictionnaireExtensions::TryGetExtension(serveur) && serveur) return NomProduit(serveur->GetProduit());
  return AInformation ? NomProduit(AInformation->GetProduit()) : String();
}

namespace {

// The salutation's parts present, one blank between them, escaped.
String Salutation(const typeInfoDestinataireEchange& ADestinataire) {
  String salutation;
  for (const String& partie : {ADestinataire.Civilite, ADestinataire.Prenom, ADestinataire.Nom}) {
    const String p = Trim(partie);
    if (!p.empty()) salutation += (salutation.empty() ? u"" : u" ") + p;
  }
  return Echapper(salutation);
}

// How the window names a user: his names, then his login in parentheses.
String LibelleUtilisateur(const TypeMotDePasseRemis& AMotDePasse) {
  const String noms = Trim(AMotDePasse.Destinataire.Prenom + u" " + AMotDePasse.Destinataire.Nom);
  return noms.empty() ? AMotDePasse.Login : noms + u" (" + AMotDePasse.Login + u")";
}

// A password shown as text: the layout engine keeps an input's value as it
// is written (no entity is read there), and a generated password may hold
// "&".
String TexteSecret(const String& ASecret) {
  return u"<span style=\"color: blue; font-size: 9pt; font-weight: bold;\">" + EncoderTexteHtml(ASecret) + u"</span>";
}

// The secret in a read-only field of the window.
String ChampSecret(const String& ASecret) {
  return Format(u"<input type=\"text\" value=\"%s\" readonly style=\"color: blue; font-size: 9pt; font-weight: bold;\"/>",
                {EncoderAttributHtml(ASecret)});
}

} // namespace

String LettreCodePIN(const typeInfoDestinataireEchange& ADestinataire, const String& ANomProduit,
                     const String& ACodePIN) {
  const String salutation = Salutation(ADestinataire);
  // The PIN is generated digits: it goes in unescaped, inside <strong>.
  const String code = Format(Echapper(Res(RS_VotreNouveauCodePIN_S)), {u"<strong>" + ACodePIN + u"</strong>"});
  return Format(u"<p>%0:s,</p><p><br/>%1:s</p><p>%2:s</p><p>%3:s</p><p><br/>%4:s<br/>&nbsp;&nbsp;%5:s</p>",
                {salutation, Echapper(Format(Res(RS_EtablissementAReinitialise_S), {ANomProduit})), code,
                 Echapper(Res(RS_VeuillezModifier)), Echapper(Res(RS_Cordialement)),
                 Echapper(Res(RS_VotreAdministrateur))});
}

// "Copier" as wide and as high as the box's own buttons: sized to its
// caption alone, the caption would touch its edges.  Apart from the secret
// by the room the secret keeps from its caption.
constexpr const char16_t* KStyleBoutonCopie = u"margin-left: 6px; width: 75px; height: 23px;";

String HtmlFenetreCodePIN(const String& ACodePIN) {
  const String champ = ChampSecret(ACodePIN);
  return Format(u"<div style=\"font-weight: bold;\">%s</div><br /><div><span style=\"margin-right: 6px;\">%s</span>%s"
                u"<input type=\"button\" name=\"%s\" value=\"%s\" style=\"%s\"/></div><br />%s",
                {EncoderAttributHtml(Res(RS_CodePINReinitialise)), EncoderTexteLignesHtml(Format(Res(RS_CodePIN_S), {String()})),
                 champ, String(u"BtnCopie"), EncoderAttributHtml(Res(RS_Copier)), String(KStyleBoutonCopie),
                 EncoderTexteLignesHtml(Res(RS_CopiezCeCode))});
}

TypeTextesEchangeMessage TextesCodePIN(const typeInfoDestinataireEchange& ADestinataire, const String& ANomProduit,
                                       const String& ACodePIN) {
  const String lettre = LettreCodePIN(ADestinataire, ANomProduit, ACodePIN);
  return {String(), lettre, lettre, ACodePIN};
}

String LettreMotDePasse(const TypeMotDePasseRemis& AMotDePasse, const String& ANomProduit) {
  // A password may hold any character: escaped, unlike the PIN's digits.
  const String valeurs = Format(Echapper(Res(RS_VotreIdentifiantEtMotDePasse_SS)),
                                {u"<strong>" + Echapper(AMotDePasse.Login) + u"</strong>",
                                 u"<strong>" + Echapper(AMotDePasse.MotDePasse) + u"</strong>"});
  return Format(u"<p>%0:s,</p><p><br/>%1:s</p><p>%2:s</p><p>%3:s</p><p><br/>%4:s<br/>&nbsp;&nbsp;%5:s</p>",
                {Salutation(AMotDePasse.Destinataire),
                 Echapper(Format(Res(RS_EtablissementAReinitialiseMotDePasse_S), {ANomProduit})), valeurs,
                 Echapper(Res(RS_VeuillezModifierMotDePasse)), Echapper(Res(RS_Cordialement)),
                 Echapper(Res(RS_VotreAdministrateur))});
}

String HtmlFenetreMotsDePasse(const std::vector<TypeMotDePasseRemis>& AMotsDePasse) {
  const bool seul = AMotsDePasse.size() == 1;
  const String bouton = Format(u"<input type=\"button\" name=\"BtnCopie\" value=\"%s\" style=\"%s\"/>",
                               {EncoderAttributHtml(Res(RS_Copier)), String(KStyleBoutonCopie)});
  String html = Format(u"<div style=\"font-weight: bold;\">%s</div><br />",
                       {EncoderAttributHtml(Res(seul ? RS_MotDePasseReinitialise : RS_MotsDePasseReinitialises))});
  for (const TypeMotDePasseRemis& m : AMotsDePasse)
    html += Format(u"<div><span style=\"margin-right: 6px;\">%s</span>%s%s</div>",
                   {EncoderTexteLignesHtml(Format(Res(RS_MotDePasse_S), {LibelleUtilisateur(m)})),
                    TexteSecret(m.MotDePasse), seul ? bouton : String()});
  if (!seul) html += u"<div>" + bouton + u"</div>";
  return html + u"<br />" + EncoderTexteLignesHtml(Res(seul ? RS_CopiezCeMotDePasse : RS_CopiezCesMotsDePasse));
}

String HtmlCopieMotsDePasse(const std::vector<TypeMotDePasseRemis>& AMotsDePasse) {
  // Escaped: its plain text is what the clipboard receives, tabs and line
  // breaks kept.
  if (AMotsDePasse.size() == 1) return EncoderTexteHtml(AMotsDePasse.front().MotDePasse);
  String html;
  for (const TypeMotDePasseRemis& m : AMotsDePasse)
    html += EncoderTexteHtml(m.Login) + u"\t" + EncoderTexteHtml(m.MotDePasse) + u"\r\n";
  return html;
}

} // namespace Quorlin
