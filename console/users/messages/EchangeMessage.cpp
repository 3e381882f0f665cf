#include "console/users/messages/EchangeMessage.h"

#include "common/foundation/I_InfosServeurConnecte.h"
#include "common/foundation/InformationApplication.h"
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

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace Quorlin {

namespace {

// The letter, printed once in the first block it gets.
class TImprimableEchangeMessage : public TImprimable {
  QL_CLASSE(TImprimableEchangeMessage, TImprimable)
public:
  TImprimableEchangeMessage(TRapport* ARapport, const String& AHtml) : TImprimable(ARapport), FHtml(AHtml) {
    Options = std::make_unique<TOptionsImprimable>();
  }
  bool ImprimerBloc(TBlocImpression* ABloc, bool) override {
    THtmlDocument document;
    document.SetHTMLString(FHtml);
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

// The letter opened for printing; its folder is given, no dialog asks.
class TSortieLettre : public TImplemente<TObjetInterfacable, ISortieFichiersPDF> {
  QL_CLASSE(TSortieLettre, TObjetInterfacable)
public:
  std::function<void(const String&)> Ouvrir;
  bool EnregistrerSous(String&, String&, bool) override { return false; }
  void OuvrirFichier(const String& AChemin) override {
    if (Ouvrir) Ouvrir(AChemin);
    else TQLDialogueFichiers::OuvertureExplorateur(AChemin);
  }
  void OuvrirDossier(const String&) override {}
};

} // namespace

// A folder of the user's alone, removed with its content.
class TDossierLettre {
public:
  TDossierLettre() {
    std::string modele = DossierExecutionUtilisateur() + "/lettre-XXXXXX";
    if (!mkdtemp(modele.data())) throw Exception(u"Impossible de créer le dossier de la lettre");
    FChemin = modele;
  }
  ~TDossierLettre() {
    std::error_code erreur;
    std::filesystem::remove_all(FChemin, erreur);
  }
  String Chemin() const { return Utf8VersChaine(FChemin.string()); }

private:
  std::filesystem::path FChemin;
};

namespace {

String Echapper(StringView ATexte) { return EncoderTexteMultiligneHtml(ATexte); }

TRef<IResultat> ErreurDe(const std::exception& E) { return TRef<IResultat>(CreerErreur(MessageException(E)).Get()); }

} // namespace

TGestionEchangeMessagePIN::TGestionEchangeMessagePIN(const typeInfoDestinataireEchange& ADestinataire,
                                                     IInformationApplication* AInformation,
                                                     IStockageParametresInternet* AStockage)
    : FDestinataire(ADestinataire), FInformation(AInformation), FStockage(AStockage) {}

TGestionEchangeMessagePIN::~TGestionEchangeMessagePIN() = default;

TRef<IInformationApplication> TGestionEchangeMessagePIN::GetInformationApplication() { return FInformation; }

void TGestionEchangeMessagePIN::GetParametresStockes(TypeParametresEmail& AParametres) {
  if (!FStockage) throw Exception(Res(RS_ParametresEnvoiIncomplets));
  FStockage->GetParametresEmail(AParametres);
}

bool TGestionEchangeMessagePIN::EnvoiMailPossible() {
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

TRef<IResultat> TUtilitaireEchangeMessage::ImprimerMessage(const String& AHtml) {
  try {
    FDossier.reset();
    FDossier = std::make_unique<TDossierLettre>();
    TRapport rapport;
    TOptionsRapport& options = *rapport.Options();
    options.Orientation = poPortrait;
    options.AvecNomEtab = true;
    options.AvecPage = false;
    options.MargesPage.SetValeur(0, 2.0);
    options.MargesPage.SetValeur(2, 2.0);
    options.NomDuJob = NomDuJob();
    Nouveau<TImprimableEchangeMessage>(&rapport, AHtml);
    std::unique_ptr<TCibleRapport, TLibereurObjet> cible(Nouveau<TCibleRapportPDF>(&rapport));
    rapport.SetCibleRapport(cible.get(), TypeCibleRapport::impCiblePDF);
    auto& pdf = static_cast<TCibleRapportPDF&>(*cible);
    TOptionsCiblePDF& optionsPDF = *pdf.OptionsPDF();
    optionsPDF.ConfirmationRepertoire = false;
    optionsPDF.Repertoire = FDossier->Chemin();
    optionsPDF.OuvertureFichier = true;
    TRef<TSortieLettre> sortie(Nouveau<TSortieLettre>());
    sortie->Ouvrir = OuvrirPourImprimer;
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

String NomProduitEchangeMessage(IInformationApplication* AInformation) {
  TRef<IInfosServeurConnecte> serveur;
  if (TSingletonDictionnaireExtensions::TryGetExtension(serveur) && serveur) return NomProduit(serveur->GetProduit());
  return AInformation ? NomProduit(AInformation->GetProduit()) : String();
}

String LettreCodePIN(const typeInfoDestinataireEchange& ADestinataire, const String& ANomProduit,
                     const String& ACodePIN) {
  // The parts present, one blank between them.
  String salutation;
  for (const String& partie : {ADestinataire.Civilite, ADestinataire.Prenom, ADestinataire.Nom}) {
    const String p = Trim(partie);
    if (!p.empty()) salutation += (salutation.empty() ? u"" : u" ") + p;
  }
  salutation = Echapper(salutation);
  // The PIN is generated digits: it goes in unescaped, inside <strong>.
  const String code = Format(Echapper(Res(RS_VotreNouveauCodePIN_S)), {u"<strong>" + ACodePIN + u"</strong>"});
  return Format(u"<p>%0:s,</p><p><br/>%1:s</p><p>%2:s</p><p>%3:s</p><p><br/>%4:s<br/>&nbsp;&nbsp;%5:s</p>",
                {salutation, Echapper(Format(Res(RS_EtablissementAReinitialise_S), {ANomProduit})), code,
                 Echapper(Res(RS_VeuillezModifier)), Echapper(Res(RS_Cordialement)),
                 Echapper(Res(RS_VotreAdministrateur))});
}

String HtmlFenetreCodePIN(const String& ACodePIN) {
  const String champ =
      Format(u"<input type=\"text\" value=\"%s\" readonly style=\"color: blue; font-size: 9pt; font-weight: bold;\"/>",
             {EncoderAttributHtml(ACodePIN)});
  return Format(u"<div style=\"font-weight: bold;\">%s</div><br /><div><span style=\"margin-right: 6px;\">%s</span>%s"
                u"<input type=\"button\" name=\"%s\" value=\"%s\" style=\"margin-left: 3px;\"/></div><br />%s",
                {EncoderAttributHtml(Res(RS_CodePINReinitialise)), EncoderTexteLignesHtml(Format(Res(RS_CodePIN_S), {String()})),
                 champ, String(u"BtnCopie"), EncoderAttributHtml(Res(RS_Copier)),
                 EncoderTexteLignesHtml(Res(RS_CopiezCeCode))});
}

TypeTextesEchangeMessage TextesCodePIN(const typeInfoDestinataireEchange& ADestinataire, const String& ANomProduit,
                                       const String& ACodePIN) {
  const String lettre = LettreCodePIN(ADestinataire, ANomProduit, ACodePIN);
  return {String(), lettre, lettre, ACodePIN};
}

} // namespace Quorlin
